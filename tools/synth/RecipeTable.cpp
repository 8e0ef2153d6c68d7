/*
 * Turns the text table into checked rows, and a row into a finished clip. ReadRecipes stops at the
 * first bad row and refuses generator names that FindGenerator does not know. Render depends on
 * that: it dereferences the lookup without a test, so a Recipe built by hand must name a known
 * generator. Levels are measured with MomentaryMax, the same loudest-window figure the table asks
 * for.
 */
#include "RecipeTable.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "Loudness.h"
#include "Recipes.h"
#include "engine/media/PeakLimiter.h"

namespace synth {

namespace {
// Peaks above the ceiling brought down; the limiter's look-ahead delay taken back out.
void Limit(Clip& clip) {
  engine::PeakLimiter limiter(kSampleRate, 1, kClipCeiling);
  std::vector<float> s = clip.samples();
  limiter.Process(s.data(), s.size());
  // The shifted copy below reads up to index size + latency - 1, so the flushed tail has to supply
  // the last latency() samples.
  const std::vector<float> tail = limiter.Flush();
  s.insert(s.end(), tail.begin(), tail.end());
  for (size_t i = 0; i < clip.size(); ++i) clip[i] = s[i + limiter.latency()];
}
}  // namespace

Clip Render(const Recipe& r) {
  const GeneratorInfo& gen = *FindGenerator(r.generator);
  const Clip raw = gen.make(r.variant);
  // Level, then limit; limiting takes some loudness off a clip with sharp peaks, so level the
  // raw clip again by what was lost, a few times.
  float gainDb = 0;
  Clip clip = raw;
  for (int pass = 0; pass < 4; ++pass) {
    const float now = MomentaryMax(clip.samples(), false);
    // Silence measures -inf, which no gain can raise, so it leaves the loop unchanged.
    if (!std::isfinite(now) || std::fabs(r.loudness - now) < 0.1f) break;
    gainDb += r.loudness - now;
    // Each pass starts from the raw clip, so limiting never stacks, while gainDb adds up. With a
    // target of -16 and a raw -20, the first gain is 4 dB; if the limited result reads -16.5, the
    // next is 4.5 dB.
    clip = raw;
    clip.Gain(std::pow(10.0f, gainDb / 20));
    Limit(clip);
  }
  if (!gen.loops) clip.Fades();
  return clip;
}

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
    if (!(line >> r.generator >> r.loudness)) return fail("expected '<clip> <generator> <loudness> [variant]'");
    if (!(line >> r.variant)) {
      // A missing variant runs into the end of the row and becomes 0; a word such as "loud" stops
      // before it and is an error.
      if (!line.eof()) return fail("variant must be an integer");
      r.variant = 0;
    }
    std::string rest;
    if (line >> rest) return fail("unexpected '" + rest + "'");
    if (r.clip.find_first_of("/\\.") != std::string::npos) return fail("clip name '" + r.clip + "' must be a plain name");
    if (!FindGenerator(r.generator)) return fail("unknown generator '" + r.generator + "'");
    // The negated form also turns away NaN, which fails both comparisons.
    if (!(r.loudness >= -40 && r.loudness < 0)) return fail("loudness must be in [-40, 0) LUFS");
    if (!seen.insert(r.clip).second) return fail("clip '" + r.clip + "' listed twice");
    rows.push_back(r);
  }
  return rows;
}

}  // namespace synth
