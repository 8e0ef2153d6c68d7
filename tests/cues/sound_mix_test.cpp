// The mix as a phone speaker plays it: every clip synthesized from the recipe table, measured,
// and set against the volume its player has in the scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "tools/synth/Loudness.h"
#include "tools/synth/Recipes.h"
#include "tools/synth/RecipeTable.h"
#include "engine/media/PeakLimiter.h"

namespace {

const std::filesystem::path kRoot = std::filesystem::path(ICESTAND_TEST_DIR).parent_path();

struct Measured {
  synth::Loudness loudness;
  std::vector<float> samples;
};

const std::map<std::string, Measured>& Clips() {
  static const std::map<std::string, Measured> clips = [] {
    std::map<std::string, Measured> out;
    std::string error;
    const auto recipes = synth::ReadRecipes((kRoot / "assets/sounds/recipes.txt").string(), error);
    EXPECT_TRUE(recipes) << error;
    if (recipes)
      for (const synth::Recipe& r : *recipes) {
        synth::Clip clip = synth::Render(r);
        out[r.clip] = {synth::Measure(clip.samples()), clip.samples()};
      }
    return out;
  }();
  return clips;
}

// The volume each clip plays at: a cue entry's own volume, otherwise the volume of the audio
// player on the object whose components name the clip.
void CollectVolumes(const nlohmann::json& node, float playerVolume, std::map<std::string, float>& out) {
  if (node.is_object()) {
    if (node.contains("clip") && node.contains("volum") && node["clip"].is_string()) {
      out[node["clip"].get<std::string>()] = node["volum"].get<float>();
      return;
    }
    if (node.contains("components") && node["components"].is_array()) {
      playerVolume = 1;
      for (const auto& c : node["components"])
        if (c.value("type", "") == "AudioSource") playerVolume = c.value("volume", 1.0f);
    }
    for (const auto& [key, value] : node.items()) CollectVolumes(value, playerVolume, out);
  } else if (node.is_array()) {
    for (const auto& value : node) CollectVolumes(value, playerVolume, out);
  } else if (node.is_string() && Clips().count(node.get<std::string>())) {
    out.emplace(node.get<std::string>(), playerVolume);
  }
}

const std::map<std::string, float>& Volumes() {
  static const std::map<std::string, float> volumes = [] {
    std::map<std::string, float> out;
    for (const auto& file : std::filesystem::recursive_directory_iterator(kRoot / "scenes"))
      if (file.path().extension() == ".json") {
        std::ifstream in(file.path());
        CollectVolumes(nlohmann::json::parse(in, nullptr, true, true), 1, out);
      }
    return out;
  }();
  return volumes;
}

std::string CueOf(const std::string& clip) { return clip.substr(0, clip.find('+')); }

// The level a clip reaches in the game: its loudness at its player's volume.
float InGame(const std::string& clip) {
  auto it = Volumes().find(CueOf(clip));
  const float volume = it == Volumes().end() ? 1.0f : it->second;
  return Clips().at(clip).loudness.lufs + 20 * std::log10(volume);
}

TEST(SoundMix, EffectsSitTogetherAndTheMusicNearThem) {
  ASSERT_FALSE(Clips().empty());
  std::vector<float> effects;
  for (const auto& [clip, m] : Clips())
    if (clip != "bg") effects.push_back(InGame(clip));
  std::sort(effects.begin(), effects.end());
  const float median = effects[effects.size() / 2];
  for (const auto& [clip, m] : Clips()) {
    if (clip == "bg") continue;
    EXPECT_LE(std::fabs(InGame(clip) - median), 2.0f) << clip << " at " << InGame(clip) << " LUFS, the effects at " << median;
  }
  EXPECT_LE(std::fabs(InGame("bg") - median), 6.0f) << "music at " << InGame("bg") << " LUFS";
}

TEST(SoundMix, EveryClipIsHeardOnAPhoneSpeakerAndNoneReachesFullScale) {
  for (const auto& [clip, m] : Clips()) {
    EXPECT_LE(m.loudness.lufs - m.loudness.lufsAbove300, 4.0f) << clip << " is mostly below 300 Hz";
    EXPECT_LE(m.loudness.peak, synth::kClipCeiling + 1e-3f) << clip;
  }
}

TEST(SoundMix, TheMostRepeatedCuesHaveFurtherTakes) {
  for (const char* cue : {"jugHit", "buttonPress"}) {
    ASSERT_TRUE(Clips().count(cue + std::string("+2"))) << cue;
    EXPECT_NE(Clips().at(cue).samples, Clips().at(cue + std::string("+2")).samples) << cue;
  }
}

// The win moment starts the button press, the panel chime, a celebration and the win jingle in
// one frame. Mixed as the game mixes (6 dB of headroom, the master limiter making it up), no
// sample reaches full scale, where the plain sum would.
TEST(SoundMix, TheWinMomentThroughTheMasterLimiterStaysUnderFullScale) {
  const char* moment[] = {"buttonPress", "panelComplete", "celebration_1", "won"};
  size_t length = 0;
  for (const char* clip : moment) length = std::max(length, Clips().at(clip).samples.size());
  std::vector<float> plain(length, 0.0f);
  for (const char* clip : moment) {
    const float volume = std::pow(10.0f, (InGame(clip) - Clips().at(clip).loudness.lufs) / 20);
    const auto& s = Clips().at(clip).samples;
    for (size_t i = 0; i < s.size(); ++i) plain[i] += s[i] * volume;
  }
  std::vector<float> mixed = plain;
  for (float& v : mixed) v = std::clamp(v * 0.5f, -1.0f, 1.0f);  // the voices' headroom
  engine::PeakLimiter limiter(synth::kSampleRate, 1, 0.89f, 2.0f);
  limiter.Process(mixed.data(), mixed.size());
  const auto peak = [](const std::vector<float>& s) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    return m;
  };
  EXPECT_GT(peak(plain), 1.0f) << "the moment no longer needs the limiter: pick a louder one";
  EXPECT_LE(peak(mixed), 0.89f + 1e-6f);
}

}  // namespace
