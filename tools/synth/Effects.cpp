// Short effect clips: clicks, pops, chimes, pours, hums, whooshes, fruit and the effect bank's clips.
#include <algorithm>
#include <array>
#include <utility>

#include "Recipes.h"
#include "Voices.h"

namespace synth {
namespace {

// Renders `seconds` of a loop and folds an extra `fold` seconds over its start, so the end flows
// into the start without a seam.
template <typename Render>
Clip Looped(float seconds, float fold, Render render) {
  // The longer buffer goes to render, so c.size() and c.seconds() inside the callbacks include the
  // fold.
  Clip raw(seconds + fold);
  render(raw);
  Clip out(seconds);
  // f must not exceed n, since the fold is written over the first f samples of out.
  const size_t n = out.size(), f = raw.size() - n;
  for (size_t i = 0; i < n; ++i) out[i] = raw[i];
  for (size_t i = 0; i < f; ++i) {
    const float u = float(i) / float(f);
    // At i = 0 the weight is all on raw[n], the sample that follows raw[n - 1] at the end of out,
    // so the jump back continues the rendered sound; towards i = f it passes to raw[i]. The
    // squares of the two weights add up to 1, which keeps the level of unrelated noise steady
    // through the blend.
    out[i] = raw[i] * std::sqrt(u) + raw[n + i] * std::sqrt(1 - u);
  }
  return out;
}

Clip Pop(int v) {
  // 0: the button press, 1-3: the effect bank's clicks, 4-5: further takes of the button press.
  static constexpr std::array<std::pair<float, float>, 6> pitch = {
      {{900, 420}, {1300, 700}, {1050, 520}, {760, 380}, {960, 455}, {850, 395}}};
  // The remainder keeps the index inside the table: v = 7 gives entry 1, the same pitches as take
  // 1.
  const auto [a, b] = pitch[size_t(v) % pitch.size()];
  Clip c(0.14f);
  c.Mix(Blip(a, b, 0.12f, 0.025f, 0.25f), 0);
  c.Mix(Whoosh(0.02f, 3000, 2500, 1.5f, 0.001f, 0.015f, 11 + uint32_t(v)), 0, 0.25f);
  return c;
}

Clip Wood(int) {
  Clip c(0.3f);
  c.Mix(Mallet(Midi(88), 0.2f), 0);
  c.Mix(Mallet(Midi(95), 0.2f), 0.06f, 0.7f);
  return c;
}

Clip Bubble(int) {
  Clip c(0.28f);
  c.Mix(Blip(500, 1100, 0.09f, 0.04f), 0);
  c.Mix(Blip(700, 1500, 0.1f, 0.04f), 0.09f, 0.8f);
  return c;
}

// v 0 gives two bells; any other value gives the four-note run below, so higher values add no new
// takes.
Clip Chime(int v) {
  if (v == 0) {
    Clip c(1.0f);
    c.Mix(Bell(Midi(84), 0.9f, 0.6f), 0);
    c.Mix(Bell(Midi(91), 0.8f, 0.6f), 0.1f, 0.8f);
    return c;
  }
  Clip c(1.2f);
  // E, G, C, E of a C major chord going up, one note every 70 ms, each with a quiet bell an octave
  // (12 semitones) above.
  const float notes[] = {76, 79, 84, 88};
  for (int i = 0; i < 4; ++i) {
    c.Mix(Mallet(Midi(notes[i]), 0.5f), 0.07f * float(i), 0.8f);
    c.Mix(Bell(Midi(notes[i] + 12), 0.7f, 0.4f), 0.07f * float(i), 0.25f);
  }
  return c;
}

Clip Boing(int v) {
  if (v == 0) {  // play button: bouncy rise and a pop
    Clip c(0.6f);
    Samples s(size_t(0.4f * kSampleRate));
    Phase ph;
    for (size_t i = 0; i < s.size(); ++i) {
      const float t = float(i) / kSampleRate;
      // Before the wobble, the pitch climbs from 260 Hz by a factor of 3.4 to 884 Hz at 0.3 s and
      // then holds; halfway, at 0.15 s, it is about 479 Hz. The 12 Hz wobble of up to 6 % dies
      // away on top.
      const float hz = 260 * std::pow(3.4f, std::min(1.0f, t / 0.3f)) * (1 + 0.06f * Sine(12 * t) * Decay(t, 0.2f));
      s[i] = (Sine(ph.p) + 0.3f * Sine(2 * ph.p)) * Decay(t, 0.16f) * Attack(t, 0.003f);
      ph.Step(hz);
    }
    c.Mix(s, 0);
    c.Mix(Blip(1400, 600, 0.1f, 0.03f), 0.22f, 0.5f);
    c.Mix(Bell(Midi(96), 0.35f, 0.3f), 0.24f, 0.25f);
    return c;
  }
  // mould wobble: a jelly-like wobbling tone
  Clip c(0.7f);
  Samples s(size_t(0.6f * kSampleRate));
  Phase ph;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / kSampleRate;
    const float hz = 240 * (1 + 0.18f * Sine(9 * t) * Decay(t, 0.25f));
    const float p = ph.Step(hz);  // harmonics carry the wobble on a small speaker
    s[i] = (Sine(p) + 0.7f * Sine(2 * p) + 0.45f * Sine(3 * p) + 0.2f * Sine(4 * p)) * Decay(t, 0.18f) * Attack(t, 0.004f);
  }
  c.Mix(s, 0);
  c.Mix(Whoosh(0.12f, 900, 400, 2, 0.005f, 0.08f, 7), 0, 0.5f);
  return c;
}

Clip Clink(int v) {
  Clip c(0.6f);
  // 0: the jug's clink; 1: a duller glass; 2-3: further takes of the jug, a touch higher and lower.
  static constexpr std::array<std::pair<float, float>, 4> glass = {{{1900, 1.27f}, {1500, 1.27f}, {2010, 1.24f}, {1800, 1.31f}}};
  // Take 0 rings at 1900 Hz and, 35 ms later, at 1900 * 1.27 = 2413 Hz. v wraps round the table as
  // in Pop.
  const auto [base, second] = glass[size_t(v) % glass.size()];
  c.Mix(Bell(base, 0.5f, 0.9f), 0);
  c.Mix(Bell(base * second, 0.35f, 0.5f), 0.035f, 0.45f);
  c.Mix(Whoosh(0.015f, 5000, 4000, 2, 0.0005f, 0.01f, 3), 0, 0.2f);
  return c;
}

Clip Pour(int) {
  return Looped(3.0f, 0.3f, [](Clip& c) {
    Rng rng(21);
    Svf f1, f2;
    LowPass1 wobble;
    Samples bed(c.size());
    for (size_t i = 0; i < bed.size(); ++i) {
      const float t = float(i) / kSampleRate;
      // Noise filtered down to 6 Hz is left with little swing, so the factor 6 brings it back to a
      // useful size. A swing that takes hz very low ends at Svf's 10 Hz floor.
      const float m = wobble.Run(rng.Bipolar(), 6) * 6;
      const float hz = 900 + 350 * m + 120 * Sine(3.1f * t);
      bed[i] = f2.Run(f1.Run(rng.Bipolar(), hz, 1.6f).band, hz * 1.6f, 1.2f).band;
    }
    c.Mix(bed, 0, 0.9f);
    for (int k = 0; k < 40; ++k) {  // bubbles
      // The 0.08 s margin leaves room for the whole 0.05 s bubble, as Mix drops what runs past the
      // end. The draws go on from the generator that made the bed, so another bed length or draw
      // order changes the bubbles.
      const float at = rng.Uniform() * (c.seconds() - 0.08f);
      const float hz = 380 + rng.Uniform() * 700;
      c.Mix(Blip(hz, hz * 1.8f, 0.05f, 0.015f, 0), at, 0.25f + 0.2f * rng.Uniform());
    }
  });
}

Clip Squeeze(int) {  // cream pressed out of a piping bag: a soft, wet hiss that swells and sags
  return Looped(2.0f, 0.25f, [](Clip& c) {
    Rng rng(33);
    Svf f;
    LowPass1 wobble;
    Samples bed(c.size());
    for (size_t i = 0; i < bed.size(); ++i) {
      const float t = float(i) / kSampleRate;
      const float m = wobble.Run(rng.Bipolar(), 4) * 5;
      const float hz = 420 + 160 * m + 90 * Sine(2.0f * t);
      // The level moves between 0.5 and 1 once a second, which fits the 2 s loop exactly twice, so
      // the swell meets itself at the seam.
      bed[i] = f.Run(rng.Bipolar(), hz, 2.2f).band * (0.75f + 0.25f * Sine(1.0f * t));
    }
    c.Mix(bed, 0, 0.9f);
    for (int k = 0; k < 14; ++k) {  // little air pops in the cream
      const float at = rng.Uniform() * (c.seconds() - 0.06f);
      const float hz = 220 + rng.Uniform() * 260;
      c.Mix(Blip(hz, hz * 1.4f, 0.04f, 0.01f, 0), at, 0.18f + 0.12f * rng.Uniform());
    }
  });
}

Clip Hum(int) {  // freezer compressor
  return Looped(4.0f, 0.5f, [](Clip& c) {
    Rng rng(5);
    LowPass1 lp, hiss;
    Phase a;
    for (size_t i = 0; i < c.size(); ++i) {
      const float t = float(i) / kSampleRate;
      // Step returns a phase in [0, 1) that drops by 1 on wrapping, so the partials below must be
      // whole multiples of p or they would click. 55 Hz makes 220 whole cycles in the 4 s loop,
      // which brings the drone round in phase.
      const float p = a.Step(55);
      // The drone's upper harmonics (330-660 Hz) are what a phone speaker plays of it.
      const float tone = Sine(p) + 0.5f * Sine(2 * p) + 0.22f * Sine(3 * p) + 0.1f * Sine(4 * p) +
                         0.8f * Sine(6 * p) + 0.7f * Sine(8 * p) + 0.55f * Sine(10 * p) + 0.4f * Sine(12 * p);
      const float rattle = 1 + 0.12f * Sine(0.5f * t) + 0.05f * Sine(7.0f * t);
      c[i] = lp.Run(tone, 1200) * 0.6f * rattle + hiss.Run(rng.Bipolar(), 1500) * 0.25f;
    }
  });
}

Clip Motor(int) {  // shaping machine: whirr and crunch
  return Looped(3.0f, 0.4f, [](Clip& c) {
    Rng rng(9);
    LowPass1 lp;
    Phase a;
    for (size_t i = 0; i < c.size(); ++i) {
      const float t = float(i) / kSampleRate;
      const float p = a.Step(92 + 3 * Sine(0.7f * t));
      const float trem = 0.8f + 0.2f * Sine(6 * t);
      c[i] = lp.Run(SoftSaw(p, 12), 900) * 0.55f * trem;
    }
    for (int k = 0; k < 60; ++k) {
      const float at = rng.Uniform() * (c.seconds() - 0.05f);
      c.Mix(Whoosh(0.035f, 2600, 1800, 3, 0.002f, 0.03f, 100 + uint32_t(k)), at, 0.35f + 0.3f * rng.Uniform());
    }
  });
}

Clip Slide(int) {  // freezer door
  Clip c(0.75f);
  c.Mix(Whoosh(0.55f, 380, 1500, 1.4f, 0.08f, 0.3f, 31), 0);
  c.Mix(Blip(150, 75, 0.2f, 0.06f, 0.3f), 0.5f, 0.8f);
  return c;
}

Clip Plop(int) {
  Clip c(0.35f);
  c.Mix(Blip(520, 170, 0.22f, 0.06f, 0.3f), 0);
  c.Mix(Whoosh(0.06f, 1800, 900, 2, 0.002f, 0.05f, 41), 0, 0.3f);
  return c;
}

Clip Squeak(int) {
  Clip c(0.6f);
  // 0.28 s is the envelope's length of 0.2 plus its release of 0.08, so the tone reaches silence
  // as the buffer ends; change them together.
  Samples s(size_t(0.28f * kSampleRate));
  Phase ph;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / kSampleRate;
    // The pitch rises from 620 to 1320 Hz in 0.2 s and stays there, with a 3 % vibrato 22 times a
    // second.
    const float hz = (620 + 700 * std::min(1.0f, t / 0.2f)) * (1 + 0.03f * Sine(22 * t));
    s[i] = (Sine(ph.Step(hz)) + 0.2f * Sine(2 * ph.p)) * Adsr(t, 0.2f, 0.01f, 0.05f, 0.8f, 0.08f);
  }
  c.Mix(s, 0, 0.8f);
  c.Mix(Bell(Midi(100), 0.3f, 0.3f), 0.2f, 0.3f);
  return c;
}

Clip Swish(int) {
  Clip c(0.7f);
  c.Mix(Whoosh(0.35f, 900, 4200, 1.2f, 0.1f, 0.2f, 51), 0);
  for (int i = 0; i < 3; ++i) c.Mix(Bell(Midi(96 + 3 * float(i)), 0.3f, 0.3f), 0.25f + 0.06f * float(i), 0.22f);
  return c;
}

Clip Fruit(int v) {
  static constexpr std::array<float, 4> pitch = {420, 560, 340, 700};
  const float hz = pitch[size_t(v) % pitch.size()];
  Clip c(0.4f);
  // For v 0 (420 Hz) the first blip is given 672 and 252 Hz and the late one, at 0.12 s, 924 and
  // 1260 Hz, so the takes differ in pitch but keep one shape.
  c.Mix(Blip(hz * 1.6f, hz * 0.6f, 0.16f, 0.05f, 0.2f), 0);
  c.Mix(Whoosh(0.12f, 2200, 1200, 4, 0.003f, 0.1f, 60 + uint32_t(v)), 0.01f, 0.55f);
  c.Mix(Blip(hz * 2.2f, hz * 3.0f, 0.06f, 0.02f, 0), 0.12f, 0.25f);
  return c;
}

Clip Sparkle(int v) {
  Clip c(0.9f);
  // Seeding from v gives each take its own draw of notes, the same again on every run.
  Rng rng(70 + uint32_t(v));
  if (v == 1) c.Mix(Whoosh(0.5f, 600, 3000, 1.2f, 0.2f, 0.2f, 71), 0, 0.6f);
  for (int i = 0; i < 6; ++i) {
    const float note = 88 + float(rng.Next() % 10);
    c.Mix(Bell(Midi(note), 0.4f, 0.3f), 0.05f + 0.07f * float(i), 0.3f);
  }
  return c;
}

Clip Light(int v) {
  Clip c(0.35f);
  c.Mix(Blip(2200, 1800, 0.02f, 0.005f, 0), 0, 0.6f);
  c.Mix(v == 0 ? Blip(500, 1000, 0.2f, 0.08f) : Blip(900, 420, 0.2f, 0.08f), 0.02f, 0.7f);
  return c;
}

Clip Cheer(int) {  // a "yay!" with claps
  Clip c(1.1f);
  c.Mix(Voice(0.5f, 330, 440, 'i', 'e'), 0.02f);
  for (int i = 0; i < 5; ++i) c.Mix(Clap(80 + uint32_t(i)), 0.12f * float(i), 0.4f);
  c.Mix(Bell(Midi(91), 0.5f, 0.4f), 0.45f, 0.3f);
  return c;
}

// The effect bank's character clips.
Clip Character(int v) {
  // Values 0 to 8 have their own case; any other, negative ones included, ends in the default.
  switch (v) {
    case 0: {  // blower
      Clip c(1.3f);
      c.Mix(Whoosh(1.25f, 250, 700, 0.8f, 0.25f, 0.5f, 90), 0);
      c.Mix(Whoosh(1.25f, 1200, 2400, 0.8f, 0.25f, 0.5f, 91), 0, 0.4f);
      return c;
    }
    case 1: {  // boom
      Clip c(1.2f);
      c.Mix(Blip(110, 30, 1.0f, 0.3f, 0.2f), 0);
      c.Mix(Whoosh(1.0f, 400, 80, 0.7f, 0.005f, 0.8f, 92), 0, 0.7f);
      // The crack and rumble a small speaker can play.
      c.Mix(Whoosh(0.6f, 1600, 400, 0.8f, 0.002f, 0.5f, 120), 0, 1.3f);
      c.Mix(Blip(480, 140, 0.7f, 0.2f, 0.6f), 0, 1.0f);
      return c;
    }
    case 2: {  // dust remover: a vacuum that spins up and down
      Clip c(1.4f);
      Samples s(size_t(1.35f * kSampleRate));
      Phase ph;
      LowPass1 lp;
      for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kSampleRate;
        // A ramp up over the first 0.4 s times a ramp down over the last 0.4 s, and 1 between 0.4
        // and 0.95 s. It drives pitch and level together: at 0.2 s it is 0.5, so the pitch is 270
        // Hz at half level.
        const float up = std::min(1.0f, t / 0.4f) * std::min(1.0f, (1.35f - t) / 0.4f);
        s[i] = lp.Run(SoftSaw(ph.Step(140 + 260 * up), 10), 1400) * up;
      }
      c.Mix(s, 0, 0.7f);
      c.Mix(Whoosh(1.35f, 1800, 2600, 0.9f, 0.4f, 0.4f, 93), 0, 0.6f);
      return c;
    }
    case 3: {  // paint brush: two strokes
      Clip c(0.9f);
      c.Mix(Whoosh(0.3f, 2500, 4000, 1.5f, 0.08f, 0.15f, 94), 0);
      c.Mix(Whoosh(0.3f, 3600, 2400, 1.5f, 0.08f, 0.15f, 95), 0.4f);
      return c;
    }
    case 4: {  // shower
      Clip c(1.5f);
      c.Mix(Whoosh(1.45f, 2600, 2300, 0.9f, 0.1f, 0.4f, 96), 0, 0.7f);
      Rng rng(97);
      for (int k = 0; k < 30; ++k) c.Mix(Blip(1500 + 1500 * rng.Uniform(), 2500, 0.03f, 0.01f, 0), rng.Uniform() * 1.4f, 0.2f);
      return c;
    }
    case 5: {  // spider boom: a springy drop and a thump
      Clip c(1.1f);
      c.Mix(Boing(1), 0, 0.6f);
      c.Mix(Blip(100, 35, 0.6f, 0.2f, 0.2f), 0.35f);
      c.Mix(Blip(420, 150, 0.35f, 0.1f, 0.5f), 0.35f, 0.6f);  // the thump's knock on a small speaker
      c.Mix(Whoosh(0.25f, 1200, 400, 0.8f, 0.002f, 0.2f, 121), 0.35f, 0.5f);
      return c;
    }
    case 6: {  // sponge: squish squish
      Clip c(0.9f);
      for (int i = 0; i < 2; ++i) {
        c.Mix(Whoosh(0.22f, 700, 1600, 3, 0.02f, 0.15f, 98 + uint32_t(i)), 0.4f * float(i));
        c.Mix(Blip(300, 180, 0.15f, 0.05f), 0.4f * float(i) + 0.02f, 0.4f);
      }
      return c;
    }
    case 7: {  // wiper: rubber squeaks back and forth
      Clip c(1.0f);
      for (int i = 0; i < 2; ++i) {
        Samples s(size_t(0.35f * kSampleRate));
        Phase ph;
        Rng rng(99 + uint32_t(i));
        for (size_t j = 0; j < s.size(); ++j) {
          const float t = float(j) / kSampleRate;
          // The first stroke goes from 900 to 1400 Hz and the second back from 1400 to 900, with 2
          // % random jitter for roughness. Starting 0.45 s apart, the 0.35 s strokes leave a 0.1 s
          // gap.
          const float hz = (i == 0 ? 900 + 500 * t / 0.35f : 1400 - 500 * t / 0.35f) * (1 + 0.02f * rng.Bipolar());
          s[j] = Tri(ph.Step(hz)) * Adsr(t, 0.28f, 0.03f, 0.05f, 0.7f, 0.07f) * 0.6f;
        }
        c.Mix(s, 0.45f * float(i));
      }
      return c;
    }
    case 8: {  // pluck leaves: three snaps
      Clip c(0.9f);
      for (int i = 0; i < 3; ++i) {
        c.Mix(Whoosh(0.04f, 3000, 2000, 2, 0.001f, 0.03f, 110 + uint32_t(i)), 0.22f * float(i), 0.8f);
        c.Mix(Pluck(Midi(76 + 3 * float(i)), 0.25f, 3000, 0.08f), 0.22f * float(i) + 0.01f, 0.5f);
      }
      return c;
    }
    default: {  // put strawberry: a plop and a pleased "mm!"
      Clip c(1.0f);
      c.Mix(Plop(0), 0);
      c.Mix(Voice(0.45f, 260, 340, 'u', 'o'), 0.3f, 0.6f);
      return c;
    }
  }
}

struct Entry {
  std::string_view name;
  GeneratorInfo info;
};

// The flag is true for the four clips built with Looped and for tune; keep it in step when a
// generator starts or stops looping. Each function accepts the take number, even where it ignores
// it, so that they all fit one table.
constexpr Entry kGenerators[] = {
    {"pop", {Pop, false}},         {"wood", {Wood, false}},       {"bubble", {Bubble, false}},
    {"chime", {Chime, false}},     {"boing", {Boing, false}},     {"clink", {Clink, false}},
    {"pour", {Pour, true}},        {"hum", {Hum, true}},          {"motor", {Motor, true}},
    {"slide", {Slide, false}},     {"plop", {Plop, false}},       {"squeak", {Squeak, false}},
    {"swish", {Swish, false}},     {"fruit", {Fruit, false}},     {"sparkle", {Sparkle, false}},
    {"light", {Light, false}},     {"cheer", {Cheer, false}},     {"character", {Character, false}},
    {"tune", {Tune, true}},        {"win", {WinJingle, false}},   {"lose", {LoseSting, false}},
    {"fanfare", {Fanfare, false}}, {"squeeze", {Squeeze, true}},
};

}  // namespace

// Compares names exactly, one by one, and returns null for an unknown name, which the caller must
// check. The pointer leads into the static table, so it stays valid for the whole run and is not
// to be freed.
const GeneratorInfo* FindGenerator(std::string_view name) {
  for (const Entry& e : kGenerators)
    if (e.name == name) return &e.info;
  return nullptr;
}

}  // namespace synth
