#pragma once
// Instruments and noise shapes that the recipes combine. Each returns a finished note or burst
// (starting and ending at silence), to be mixed into a clip.
#include <vector>

#include "Dsp.h"

namespace synth {

using Samples = std::vector<float>;

// Sine blip whose pitch glides from hz0 to hz1 (exponentially) and decays with time constant tau.
Samples Blip(float hz0, float hz1, float seconds, float tau, float harmonic2 = 0.2f);
// Struck glass or metal: inharmonic partials, each with its own decay.
Samples Bell(float hz, float seconds, float brightness = 1);
// Mallet (marimba-like) note: warm, quick decay.
Samples Mallet(float hz, float seconds);
// Plucked soft-saw note through a closing low-pass (bass and lead).
Samples Pluck(float hz, float seconds, float cutoff, float tau);
// Soft detuned pad with slow attack and release.
Samples Pad(float hz, float seconds);
// Noise through a band-pass whose centre glides from hz0 to hz1; amplitude follows an
// attack / hold / release shape.
Samples Whoosh(float seconds, float hz0, float hz1, float q, float attack, float release, uint32_t seed);
// Soft kick, closed hi-hat tick and hand clap for the tune and jingles.
Samples Kick();
Samples Hat(uint32_t seed);
Samples Clap(uint32_t seed);
// Formant "voice": a buzzy source at pitch hz0 -> hz1 through three vowel formants that morph
// from vowel a to vowel b ('a', 'e', 'i', 'o', 'u').
Samples Voice(float seconds, float hz0, float hz1, char a, char b);

}  // namespace synth
