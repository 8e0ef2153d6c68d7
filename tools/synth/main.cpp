// icestand_synth: builds the game's sound clips from the recipe table.
// Usage: icestand_synth RECIPES OUT_DIR   writes OUT_DIR/<clip>.wav for every row.
//        icestand_synth --report RECIPES   prints each clip's loudness, loudness above 300 Hz and peak.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "Loudness.h"
#include "RecipeTable.h"
#include "Recipes.h"
#include "Wav.h"

int main(int argc, char** argv) {
  const bool report = argc == 3 && std::strcmp(argv[1], "--report") == 0;
  if (argc != 3) {
    std::fprintf(stderr, "usage: icestand_synth RECIPES OUT_DIR | --report RECIPES\n");
    return 2;
  }
  std::string error;
  const auto recipes = synth::ReadRecipes(argv[report ? 2 : 1], error);
  if (!recipes) {
    std::fprintf(stderr, "icestand_synth: %s\n", error.c_str());
    return 1;
  }
  const std::filesystem::path out = argv[2];
  std::error_code ec;
  if (!report) std::filesystem::create_directories(out, ec);
  for (const synth::Recipe& r : *recipes) {
    const synth::Clip clip = synth::Render(r);
    if (report) {
      const synth::Loudness l = synth::Measure(clip.samples());
      std::printf("%-18s %7.1f LUFS %7.1f above 300 Hz  peak %.2f\n", r.clip.c_str(), l.lufs, l.lufsAbove300, l.peak);
      continue;
    }
    const auto file = out / (r.clip + ".wav");
    if (!synth::WriteWav(file.string(), clip.samples())) {
      std::fprintf(stderr, "icestand_synth: cannot write %s\n", file.string().c_str());
      return 1;
    }
  }
  return 0;
}
