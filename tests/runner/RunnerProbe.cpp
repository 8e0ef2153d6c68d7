/*
 * Turns what happens to a probe into records a test can compare: lifecycle hooks go to one static
 * list shared by all probes, presses and Fire go to the log. The list outlives a test, so a test
 * that compares it must clear it first.
 */
#include "tests/runner/RunnerProbe.h"

#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/services/App.h"
#include "engine/services/Log.h"

namespace runnertest {

std::vector<std::string>& RunnerProbe::calls() {
  static std::vector<std::string> c;
  return c;
}

void RunnerProbe::Awake() { calls().push_back("Awake " + name()); }
void RunnerProbe::OnEnable() { calls().push_back("OnEnable " + name()); }
void RunnerProbe::Start() { calls().push_back("Start " + name()); }
void RunnerProbe::OnPress() { engine::Log::Info(name() + " pressed"); }
void RunnerProbe::OnRelease() { engine::Log::Info(name() + " released"); }

// Logs before invoking the wiring, so in a chain the caller's line comes first: "Stand fire 4",
// then "Button fire 9".
void RunnerProbe::Fire(int n) {
  engine::Log::Info(name() + " fire " + std::to_string(n));
  onFire.Invoke();
}

void RunnerProbe::GoTo(std::string scene) { engine::World::Get().LoadScene(scene); }
void RunnerProbe::Quit() { engine::App::Quit(); }
void RunnerProbe::SwitchCollider(bool on) { GetComponent<engine::Collider2D>()->SetEnabled(on); }

ICE_REGISTER(RunnerProbe)

void AddTestSprites() {
  auto dot = std::make_unique<engine::Sprite>();
  dot->key = "runner/dot";
  dot->name = "dot";
  dot->width = dot->height = 100;
  // Four bytes a pixel, all 255: an opaque white square of 40000 bytes.
  dot->rgba.assign(100 * 100 * 4, 255);
  engine::Assets::Get().AddSprite(std::move(dot));
}

}  // namespace runnertest
