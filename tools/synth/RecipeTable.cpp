#include "RecipeTable.h"

#include <fstream>
#include <set>
#include <sstream>

#include "Recipes.h"

namespace synth {

std::optional<std::vector<Recipe>> ReadRecipes(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open recipe table";
    return std::nullopt;
  }
  std::vector<Recipe> rows;
  std::set<std::string> seen;
  std::string text;
  for (int lineNo = 1; std::getline(in, text); ++lineNo) {
    const auto hash = text.find('#');
    if (hash != std::string::npos) text.resize(hash);
    std::istringstream line(text);
    Recipe r;
    if (!(line >> r.clip)) continue;  // blank or comment
    const auto fail = [&](const std::string& what) {
      error = path + ":" + std::to_string(lineNo) + ": " + what;
      return std::nullopt;
    };
    if (!(line >> r.generator >> r.peak)) return fail("expected '<clip> <generator> <peak> [variant]'");
    if (!(line >> r.variant)) {
      if (!line.eof()) return fail("variant must be an integer");
      r.variant = 0;
    }
    std::string rest;
    if (line >> rest) return fail("unexpected '" + rest + "'");
    if (r.clip.find_first_of("/\\.") != std::string::npos) return fail("clip name '" + r.clip + "' must be a plain name");
    if (!FindGenerator(r.generator)) return fail("unknown generator '" + r.generator + "'");
    if (!(r.peak > 0 && r.peak <= 1)) return fail("peak must be in (0, 1]");
    if (!seen.insert(r.clip).second) return fail("clip '" + r.clip + "' listed twice");
    rows.push_back(r);
  }
  return rows;
}

}  // namespace synth
