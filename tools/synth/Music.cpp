// The background tune and the jingles.
#include <array>

#include "Recipes.h"
#include "Voices.h"

namespace synth {
namespace {

constexpr float kBeat = 0.5f;  // 120 beats a minute

// beat is the start and beats the length, both counted in beats: Tune scales them by kBeat, while
// Fanfare reads the same fields at 0.25 s a beat.
struct Note {
  float beat, beats, midi;
};

// Eight bars in C major: C Am F G C Am Dm G, two passes of a small pentatonic tune.
constexpr std::array<Note, 41> kMelody = {{
    {0, 1, 76},      {1, 0.5f, 79},   {1.5f, 0.5f, 81}, {2, 1, 79},       {3, 1, 76},
    {4, 1, 72},      {5, 0.5f, 76},   {5.5f, 0.5f, 74}, {6, 1.5f, 72},
    {8, 1, 81},      {9, 1, 84},      {10, 0.5f, 81},   {10.5f, 0.5f, 79}, {11, 1, 77},
    {12, 1.5f, 79},  {13.5f, 0.5f, 74}, {14, 0.5f, 79}, {14.5f, 0.5f, 81}, {15, 1, 74},
    {16, 1, 76},     {17, 0.5f, 79},  {17.5f, 0.5f, 81}, {18, 1, 84},      {19, 1, 79},
    {20, 1, 81},     {21, 0.5f, 84},  {21.5f, 0.5f, 81}, {22, 1.5f, 76},
    {24, 1, 77},     {25, 0.5f, 81},  {25.5f, 0.5f, 77}, {26, 1, 74},      {27, 1, 76},
    {28, 1, 74},     {29, 0.5f, 71},  {29.5f, 0.5f, 74}, {30, 1.5f, 79},   {31.5f, 0.25f, 74},
    {31.75f, 0.25f, 76}, {3.5f, 0.5f, 74}, {7.5f, 0.5f, 74},
}};

// Pitches are MIDI note numbers. The tones rise in order, which the arpeggio in Tune relies on.
struct Chord {
  float bass;
  std::array<float, 3> tones;
};

// One chord a bar. The row count drives both the bar loop and the clip length in Tune, so one more
// row makes the tune 2 s longer.
constexpr std::array<Chord, 8> kChords = {{
    {48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}},
    {48, {60, 64, 67}}, {45, {57, 60, 64}}, {50, {57, 62, 65}}, {43, {55, 59, 62}},
}};

float At(float beat) { return beat * kBeat; }

}  // namespace

// Builds the loop layer by layer: chords, bass, arpeggio and drums bar by bar, then the melody
// over the whole length. Notes may outlast the clip: the last pad starts at 14 s and runs 2.4 s,
// past the 16 s end. Each Mix here passes true as its last argument, which the one-shot jingles
// leave out.
Clip Tune(int) {
  const int bars = int(kChords.size());
  Clip c(float(bars) * 4 * kBeat);  // 16 s
  for (int bar = 0; bar < bars; ++bar) {
    const Chord& ch = kChords[size_t(bar)];
    const float b0 = float(bar) * 4;
    // Each pad lasts 0.4 s longer than its bar, so its tail covers the slow attack of the next
    // chord.
    for (float t : ch.tones) c.Mix(Pad(Midi(t), 4 * kBeat + 0.4f), At(b0), 0.16f, true);
    c.Mix(Pluck(Midi(ch.bass), 0.9f, 900, 0.35f), At(b0), 0.5f, true);
    // The fifth above the root (7 semitones) falls on the third beat; the root comes back half a
    // beat before the next bar to lead into it.
    c.Mix(Pluck(Midi(ch.bass + 7), 0.6f, 900, 0.25f), At(b0 + 2), 0.35f, true);
    c.Mix(Pluck(Midi(ch.bass), 0.4f, 900, 0.2f), At(b0 + 3.5f), 0.3f, true);
    // 0 to 2 pick a chord tone one octave up, and 3 stands for the lowest tone two octaves up.
    // Over the first chord this plays 72, 76, 79, 84, 79, 76, 79, 84.
    static constexpr int arp[] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int i = 0; i < 8; ++i) {
      const float midi = arp[i] == 3 ? ch.tones[0] + 24 : ch.tones[size_t(arp[i])] + 12;
      c.Mix(Mallet(Midi(midi), 0.35f), At(b0 + 0.5f * float(i)), 0.1f, true);
    }
    for (int beat = 0; beat < 4; ++beat) {
      // Kick on the first and third beats, clap on the second and fourth, hat halfway between
      // beats. Seeds follow the position in the tune, so hits differ in their noise; hats start at
      // 200 to stay clear of the clap seeds, which end at 31.
      if (beat % 2 == 0) c.Mix(Kick(), At(b0 + float(beat)), 0.35f, true);
      else c.Mix(Clap(uint32_t(bar * 4 + beat)), At(b0 + float(beat)), 0.09f, true);
      c.Mix(Hat(uint32_t(200 + bar * 4 + beat)), At(b0 + float(beat) + 0.5f), 0.08f, true);
    }
  }
  // The table needs no time order, as each note is placed by its own beat; its last two rows
  // belong to beats 3.5 and 7.5.
  for (const Note& n : kMelody) {
    // Longer notes also fade more slowly: half a beat gives a time constant of 0.45 s, one and a
    // half beats 0.65 s.
    c.Mix(Pluck(Midi(n.midi), n.beats * kBeat + 0.25f, 2200, 0.35f + 0.2f * n.beats), At(n.beat), 0.26f, true);
    c.Mix(Bell(Midi(n.midi + 12), 0.6f, 0.2f), At(n.beat), 0.05f, true);
  }
  return c;
}

Clip WinJingle(int) {
  // The serve button's pop and the panel chime start in the same frame: the jingle waits for
  // the pop to pass, so the moment is heard as a sequence rather than one loud stack.
  const float lead = 0.15f;
  // The closing chord starts at 0.65 s and its longest note lasts 1.4 s, so it is over at 2.05 s,
  // inside the 2.35 s clip.
  Clip c(2.2f + lead);
  const float notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    c.Mix(Mallet(Midi(notes[i]), 0.6f), lead + 0.11f * float(i), 0.8f);
    c.Mix(Pluck(Midi(notes[i]), 0.3f, 2500, 0.15f), lead + 0.11f * float(i), 0.3f);
  }
  for (float t : {72.0f, 76.0f, 79.0f, 84.0f, 88.0f}) {
    c.Mix(Pluck(Midi(t), 1.4f, 2000, 0.6f), lead + 0.5f, 0.22f);
    c.Mix(Bell(Midi(t + 12), 1.2f, 0.3f), lead + 0.5f, 0.08f);
  }
  c.Mix(Clap(1), lead + 0.5f, 0.4f);
  c.Mix(Kick(), lead + 0.5f, 0.4f);
  return c;
}

Clip LoseSting(int) {
  // A gentle "wah, wah, wah, waaah" descending, muted-horn voice.
  Clip c(2.4f);
  const float notes[] = {67, 66, 65, 64};
  for (int i = 0; i < 4; ++i) {
    // Short notes leave a 0.04 s gap before the next start. The last begins at 1.26 s and ends at
    // 2.36 s, just within the clip.
    const float len = i == 3 ? 1.1f : 0.38f;
    Samples s(size_t(len * kSampleRate));
    Phase ph, vib;
    Svf wah;
    for (size_t j = 0; j < s.size(); ++j) {
      const float t = float(j) / kSampleRate;
      // Only the held last note has vibrato, growing to 2% of the pitch over its first 0.3 s.
      const float v = i == 3 ? 0.02f * Sine(vib.Step(5)) * std::min(1.0f, t / 0.3f) : 0;
      const float x = SoftSaw(ph.Step(Midi(notes[i] - 12) * (1 + v)), 14);
      // The cutoff follows half a sine, 500 to 1400 and back to 500 Hz, which forms the "wah". On
      // the long note this takes 0.5 s, after which min holds it closed.
      const float open = 500 + 900 * std::sin(kPi * std::min(1.0f, t / std::min(len, 0.5f)));
      s[j] = wah.Run(x, open, 2.5f).low * Adsr(t, len - 0.12f, 0.03f, 0.1f, 0.8f, 0.12f);
    }
    c.Mix(s, 0.42f * float(i));
  }
  return c;
}

Clip Fanfare(int) {
  Clip c(1.8f);
  const Note phrase[] = {{0, 0.5f, 67}, {0.5f, 0.5f, 72}, {1, 0.5f, 76}, {1.5f, 2, 79}};
  for (const Note& n : phrase) {
    for (float o : {0.0f, -12.0f}) c.Mix(Pluck(Midi(n.midi + o), n.beats * 0.25f + 0.3f, 2600, 0.4f), n.beat * 0.25f, 0.45f);
    c.Mix(Bell(Midi(n.midi + 12), 0.6f, 0.3f), n.beat * 0.25f, 0.12f);
  }
  // The claps start together with the last, held note at 0.375 s and repeat every 0.125 s.
  for (int i = 0; i < 4; ++i) c.Mix(Clap(40 + uint32_t(i)), 0.375f + 0.125f * float(i), 0.3f);
  return c;
}

}  // namespace synth
