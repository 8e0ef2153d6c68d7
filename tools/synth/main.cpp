// icestand_synth: builds the game's sound clips from the recipe table.
// Usage: icestand_synth RECIPES OUT_DIR   writes OUT_DIR/<clip>.wav for every row.
#include <cstdio>
#include <filesystem>

#include "RecipeTable.h"
#include "Recipes.h"
#include "Wav.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: icestand_synth RECIPES OUT_DIR\n");
    return 2;
  }
  std::string error;
  const auto recipes = synth::ReadRecipes(argv[1], error);
  if (!recipes) {
    std::fprintf(stderr, "icestand_synth: %s\n", error.c_str());
    return 1;
  }
  const std::filesystem::path out = argv[2];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  for (const synth::Recipe& r : *recipes) {
    const synth::GeneratorInfo& gen = *synth::FindGenerator(r.generator);
    synth::Clip clip = gen.make(r.variant);
    clip.Normalize(r.peak);
    if (!gen.loops) clip.Fades();
    const auto file = out / (r.clip + ".wav");
    if (!synth::WriteWav(file.string(), clip.samples())) {
      std::fprintf(stderr, "icestand_synth: cannot write %s\n", file.string().c_str());
      return 1;
    }
  }
  return 0;
}
