/*
 * Computes notes and noise bursts sample by sample: an oscillator or seeded noise, in some voices
 * filtered, is multiplied by an envelope, and Edge then fades both ends. Kick differs in that it
 * reshapes a finished Blip. Phases, filters and noise generators are locals of each call, so notes
 * do not influence one another. Output is not normalised; the caller sets the level when mixing.
 */
#include "Voices.h"

#include <algorithm>
#include <array>

namespace synth {
namespace {

// Drops any fraction of a sample: 0.5 s gives 22050. A length under one sample gives an empty
// buffer, which the loops simply skip.
size_t Count(float seconds) { return size_t(seconds * kSampleRate); }

// Ends every note softly so nothing clicks when it is cut.
void Edge(Samples& s, float in = 0.002f, float out = 0.01f) {
  // Ramps are cut to the note's length, so a very short note stays in bounds; a ramp of zero
  // samples skips its loop and with it the division.
  const size_t a = std::min(s.size(), Count(in)), b = std::min(s.size(), Count(out));
  for (size_t i = 0; i < a; ++i) s[i] *= float(i) / float(a);
  for (size_t i = 0; i < b; ++i) s[s.size() - 1 - i] *= float(i) / float(b);
}

}  // namespace

Samples Blip(float hz0, float hz1, float seconds, float tau, float harmonic2) {
  Samples s(Count(seconds));
  Phase ph;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / kSampleRate;
    // Equal times give equal pitch ratios, so 130 to 45 Hz passes about 76 Hz halfway. Both ends
    // must be above zero.
    const float hz = hz0 * std::pow(hz1 / hz0, std::min(1.0f, t / seconds));
    const float p = ph.Step(hz);
    s[i] = (Sine(p) + harmonic2 * Sine(2 * p)) * Decay(t, tau) * Attack(t, 0.002f);
  }
  Edge(s);
  return s;
}

Samples Bell(float hz, float seconds, float brightness) {
  static constexpr std::array<float, 5> ratio = {1.0f, 2.76f, 5.40f, 8.93f, 13.34f};
  static constexpr std::array<float, 5> amp = {1.0f, 0.5f, 0.28f, 0.14f, 0.07f};
  Samples s(Count(seconds));
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / kSampleRate;
    float v = 0;
    for (size_t k = 0; k < ratio.size(); ++k) {
      const float partialHz = hz * ratio[k];
      // Keeps partials well below half the sample rate, where they would fold back as false tones.
      // Ratios rise, so the first one too high ends the loop: at 2000 Hz three remain.
      if (partialHz > 16000) break;
      // Brightness scales the overtones but not the fundamental. Higher partials die sooner: in a
      // 0.6 s bell the first has a time constant of 0.27 s, the fifth about 0.06 s.
      v += amp[k] * (k == 0 ? 1 : brightness) * Sine(partialHz * t) * Decay(t, seconds * 0.45f / (1 + float(k) * 0.9f));
    }
    s[i] = v * Attack(t, 0.0015f);
  }
  Edge(s);
  return s;
}

// The decay times are fixed, so seconds only decides where the note is cut. The partials at 4 and
// 10 times the pitch fade first and leave a plain sine.
Samples Mallet(float hz, float seconds) {
  Samples s(Count(seconds));
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / kSampleRate;
    s[i] = (Sine(hz * t) * Decay(t, 0.32f) + 0.35f * Sine(4 * hz * t) * Decay(t, 0.05f) +
            0.15f * Sine(10 * hz * t) * Decay(t, 0.012f)) *
           Attack(t, 0.002f);
  }
  Edge(s);
  return s;
}

Samples Pluck(float hz, float seconds, float cutoff, float tau) {
  Samples s(Count(seconds));
  Phase ph;
  LowPass1 lp1, lp2;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / kSampleRate;
    const float x = SoftSaw(ph.Step(hz), 10);
    // The cutoff sinks towards the note's own pitch, never below it, so the fundamental survives.
    // It falls faster than the level, so the note dulls before it fades.
    const float c = hz + cutoff * Decay(t, tau * 0.6f);
    s[i] = lp2.Run(lp1.Run(x, c), c) * Decay(t, tau) * Attack(t, 0.003f);
  }
  Edge(s, 0.002f, 0.03f);
  return s;
}

Samples Pad(float hz, float seconds) {
  Samples s(Count(seconds));
  Phase a, b, c;
  LowPass1 lp;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / kSampleRate;
    // The two main oscillators sit 0.3% either side of the pitch and beat slowly, about 1.6 times
    // a second at 262 Hz.
    const float x = Tri(a.Step(hz * 0.997f)) + Tri(b.Step(hz * 1.003f)) + 0.5f * Tri(c.Step(hz * 2.001f));
    s[i] = lp.Run(x, 1800) * Adsr(t, seconds - 0.35f, 0.25f, 0.3f, 0.75f, 0.35f) * 0.4f;
  }
  Edge(s);
  return s;
}

Samples Whoosh(float seconds, float hz0, float hz1, float q, float attack, float release, uint32_t seed) {
  Samples s(Count(seconds));
  Rng rng(seed);
  Svf f1, f2;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / kSampleRate;
    const float u = t / seconds;
    const float hz = hz0 * std::pow(hz1 / hz0, u);
    // The floor on release prevents a division by zero when the caller asks for none.
    const float env = Attack(t, attack) * std::min(1.0f, (seconds - t) / std::max(release, 0.001f));
    // Two band-passes in series, both following the glide, cut the noise outside the band more
    // steeply than one.
    const float band = f2.Run(f1.Run(rng.Bipolar(), hz, q).band, hz, q).band;
    s[i] = band * env;
  }
  Edge(s);
  return s;
}

Samples Kick() {
  Samples s = Blip(130, 45, 0.28f, 0.09f, 0.0f);
  // Rounds off the peaks, 1 becoming about 0.91, and thickens the tone. Zero stays zero, so the
  // ends faded by Blip remain silent.
  for (float& v : s) v = std::tanh(v * 1.5f);
  return s;
}

Samples Hat(uint32_t seed) {
  Samples s(Count(0.06f));
  Rng rng(seed);
  HighPass1 hp;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / kSampleRate;
    s[i] = hp.Run(rng.Bipolar(), 6000) * Decay(t, 0.012f);
  }
  // A fade-in of 22 samples instead of the default 88 keeps the tick sharp.
  Edge(s, 0.0005f);
  return s;
}

Samples Clap(uint32_t seed) {
  Samples s(Count(0.22f));
  Rng rng(seed);
  Svf f;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / kSampleRate;
    // three quick bursts and a tail, as hands do
    float env = Decay(t, 0.05f);
    // The test keeps a burst from sounding before its start at 0, 11 or 22 ms.
    for (float b : {0.0f, 0.011f, 0.022f}) env += (t >= b ? Decay(t - b, 0.006f) : 0);
    s[i] = f.Run(rng.Bipolar(), 1400, 1.2f).band * env;
  }
  Edge(s, 0.0005f);
  return s;
}

namespace {

struct Formants {
  float f1, f2, f3;
};

// Centre frequencies in Hz. A letter outside the five is not reported; it sounds as 'u'.
Formants VowelFormants(char v) {
  switch (v) {
    case 'a': return {800, 1200, 2500};
    case 'e': return {500, 1900, 2500};
    case 'i': return {300, 2300, 3000};
    case 'o': return {500, 850, 2500};
    default: return {330, 800, 2300};  // 'u'
  }
}

}  // namespace

Samples Voice(float seconds, float hz0, float hz1, char a, char b) {
  Samples s(Count(seconds));
  const Formants fa = VowelFormants(a), fb = VowelFormants(b);
  Phase ph, vib;
  Svf r1, r2, r3;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / kSampleRate;
    const float u = t / seconds;
    // Eases in and out: a quarter of the way through, m is only about 0.16. Pitch and formants
    // share it, so they move together.
    const float m = u * u * (3 - 2 * u);
    const float hz = (hz0 + (hz1 - hz0) * m) * (1 + 0.012f * Sine(vib.Step(5.5f)));
    const float src = SoftSaw(ph.Step(hz), 24);
    const float f1 = fa.f1 + (fb.f1 - fa.f1) * m, f2 = fa.f2 + (fb.f2 - fa.f2) * m, f3 = fa.f3 + (fb.f3 - fa.f3) * m;
    const float v = r1.Run(src, f1, 6).band + 0.6f * r2.Run(src, f2, 8).band + 0.25f * r3.Run(src, f3, 10).band;
    s[i] = v * Adsr(t, seconds - 0.12f, 0.03f, 0.08f, 0.85f, 0.12f);
  }
  Edge(s);
  return s;
}

}  // namespace synth
