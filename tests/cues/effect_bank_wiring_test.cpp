// The effect and voice bank in the game's scenes: every one of its operations is wired to a control
// or a moment a player meets, in the gameplay or the topping scene.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "game/cues/OstrelParticle.h"

namespace {

using Json = nlohmann::json;

// Operations sent to the object named "EffectBank" by world buttons and wired calls of a scene file.
void CollectBankCalls(const Json& node, std::set<std::string>& ops) {
  if (node.is_object()) {
    if (node.value("type", "") == "MyButton" && node.value("targetObject", "") == "EffectBank")
      ops.insert(node.value("methodName", ""));
    if (node.contains("op") && node.value("target", "") == "EffectBank") ops.insert(node.value("op", ""));
  }
  if (node.is_structured())
    for (const Json& child : node) CollectBankCalls(child, ops);
}

TEST(EffectBankInPlay, EveryOperationIsWiredInTheGameScenes) {
  std::set<std::string> wired;
  for (const char* scene : {"mouldSelection", "toppingScene"}) {
    std::ifstream in(std::string(ICESTAND_SCENE_DIR) + "/" + scene + ".json");
    ASSERT_TRUE(in) << scene;
    Json doc = Json::parse(in, nullptr, true, true);
    CollectBankCalls(doc, wired);
  }
  std::set<std::string> missing;
  for (const auto& [name, op] : icestand::OstrelParticle::StaticType().operations)
    if (!wired.count(name)) missing.insert(name);
  EXPECT_EQ(missing, std::set<std::string>{});
}

}  // namespace
