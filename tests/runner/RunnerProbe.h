#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Wiring.h"

// Test-only component for scene file and runner fixtures: fields of every kind the loader and
// target navigation meet, and operations that leave their mark in the log.
namespace runnertest {

struct RunnerEntry {
  ICE_RECORD(RunnerEntry)
  engine::Ref<engine::Object> thing;
  int weight = 0;
  static void Reflect(engine::RecordBuilder<RunnerEntry>& b) {
    b.Field("thing", &RunnerEntry::thing).Field("weight", &RunnerEntry::weight);
  }
};

class RunnerProbe : public engine::Component {
  ICE_COMPONENT(RunnerProbe, engine::Component)
 public:
  int count = 0;
  std::string label;
  engine::Ref<engine::Object> target;
  engine::Ref<RunnerProbe> peer;
  engine::Slots<engine::Ref<engine::Object>> items;
  engine::Slots<const engine::Sprite*> pictures;
  std::vector<RunnerEntry> entries;
  engine::Wiring onFire;

  // Lifecycle calls of every probe, "<hook> <object>", in order.
  static std::vector<std::string>& calls();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnPress() override;
  void OnRelease() override;
  void Fire(int n);
  void GoTo(std::string scene);
  void Quit();
  void SwitchCollider(bool on);

  static void Reflect(engine::TypeBuilder<RunnerProbe>& t) {
    t.Field("count", &RunnerProbe::count).Field("label", &RunnerProbe::label).Field("target", &RunnerProbe::target)
        .Field("peer", &RunnerProbe::peer).Field("items", &RunnerProbe::items)
        .Field("pictures", &RunnerProbe::pictures).Field("entries", &RunnerProbe::entries)
        .Field("onFire", &RunnerProbe::onFire)
        .Op("Fire", &RunnerProbe::Fire).Op("GoTo", &RunnerProbe::GoTo).Op("Quit", &RunnerProbe::Quit)
        .Op("SwitchCollider", &RunnerProbe::SwitchCollider);
  }
};

// Registers the in-memory sprite "runner/dot" (name "dot") the fixtures use.
void AddTestSprites();

}  // namespace runnertest
