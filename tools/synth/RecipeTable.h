#pragma once
// The recipe table: one row a clip, "<clip> <generator> <loudness> [variant]", '#' starts a comment.
#include <optional>
#include <string>
#include <vector>

namespace synth {

struct Recipe {
  std::string clip;       // output file name without ".wav": the cue name
  std::string generator;  // a name FindGenerator knows
  float loudness = -16;   // the clip's level in LUFS (its loudest 400 ms), -40 <= loudness < 0
  int variant = 0;
};

// No sample of a finished clip goes past this (-1 dBFS): transients are limited, not clipped.
constexpr float kClipCeiling = 0.89f;

// The finished clip of a row: generated, brought to its loudness, limited, faded unless it loops.
class Clip;
Clip Render(const Recipe& recipe);

// Reads the table; on a bad line writes one error line (file:line: what) to `error` and returns nothing.
std::optional<std::vector<Recipe>> ReadRecipes(const std::string& path, std::string& error);

}  // namespace synth
