#pragma once
// The recipe table: one row a clip, "<clip> <generator> <peak> [variant]", '#' starts a comment.
#include <optional>
#include <string>
#include <vector>

namespace synth {

struct Recipe {
  std::string clip;       // output file name without ".wav": the cue name
  std::string generator;  // a name FindGenerator knows
  float peak = 0.8f;      // normalized peak level, 0 < peak <= 1
  int variant = 0;
};

// Reads the table; on a bad line writes one error line (file:line: what) to `error` and returns nothing.
std::optional<std::vector<Recipe>> ReadRecipes(const std::string& path, std::string& error);

}  // namespace synth
