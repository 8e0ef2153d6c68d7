/*
 * Runs one game from start-up to its end on top of the global World. Configure installs the engine
 * passes, resets shared state and applies settings; Start opens the preferences, installs the
 * scene files and loads the first scene; after that Frame or Advance drives Step. A failed scene
 * load, a quit or Close makes over() true, which stops Advance from stepping. Much of the state is
 * global, so Configure clears what an earlier run left, and the destructor takes back the hooks
 * Start put into the World.
 */
#include "engine/platform/Host.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/FieldOverrides.h"
#include "engine/input/Input.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/routing/Pointer.h"
#include "engine/physics/Contacts.h"
#include "engine/platform/testads/TestAdNetwork.h"
#include "engine/platform/testads/TestAdsLayer.h"
#include "engine/render/Renderer.h"
#include "engine/services/App.h"
#include "engine/services/JsonText.h"
#include "engine/services/Log.h"
#include "engine/services/Prefs.h"
#include "engine/services/Random.h"
#include "engine/services/Trace.h"
#include "engine/services/WebRequest.h"
#include "engine/services/PictureDecoder.h"

namespace engine {

void InstallEnginePasses() {
  // The ad backend: the platform's, else the test network, drawn above everything.
  if (!ads::AdNetwork::installed()) ads::AdNetwork::Install(std::make_unique<ads::TestAdNetwork>());
  // The layer is set whenever the test network is the current one, whether it was installed here
  // or earlier.
  if (ads::TestAdNetwork::Current()) Renderer::SetTopLayer(DrawTestAds);
  World& world = World::Get();
  world.SetPasses({
      {FramePhase::Driver, Input::RunDriver},
      {FramePhase::Overlay, [] { ads::AdNetwork::Get().Tick(World::Get().unscaledDeltaTime()); }},
      {FramePhase::Input, Pointer::Route},
      {FramePhase::Input, WebRequest::Poll},
      {FramePhase::Contacts, Contacts::Pass},
      {FramePhase::FrameDone, Input::EndFrame},
      {FramePhase::Reset, Pointer::Reset},
      {FramePhase::Reset, Contacts::Reset},
      {FramePhase::Reset, [] { ads::AdNetwork::Get().Reset(); }},
      {FramePhase::Reset, WebRequest::DropAll},
      {FramePhase::Reset, PictureDecoder::Forget},
      {FramePhase::Reset, ForgetPrefabTemplates},
  });
}

// Applies entries one by one: a scalar that fails CheckSetting is logged and skipped, while an
// array, object or null stops the loop with false. Entries applied before that point are not taken
// back.
bool ApplySettings(const std::string& text, const std::string& name) {
  if (text.empty()) return true;
  nlohmann::json doc;
  std::string error;
  if (!ParseJson(text, doc, error)) {
    Log::Error(name + ": " + error);
    return false;
  }
  if (!doc.is_object()) {
    Log::Error(name + ": expected an object of settings {\"key\": value}");
    return false;
  }
  for (auto& [key, value] : doc.items()) {
    std::string problem;
    if ((value.is_string() || value.is_boolean() || value.is_number()) && !CheckSetting(key, value, problem)) {
      // A typo must not pass unnoticed, nor stop the run: the entry is left out.
      Log::Error(name + ": setting \"" + Printable(key) + "\": " + problem + "; left out");
      continue;
    }
    if (value.is_string()) App::OverrideSetting(key, value.get<std::string>());
    else if (value.is_boolean() || value.is_number()) App::OverrideSetting(key, value.dump());
    else {
      Log::Error(name + ": /" + Printable(key) + ": expected a string, number or bool, got " + Excerpt(value));
      return false;
    }
  }
  return true;
}

Host::Host(HostOptions options) : options_(std::move(options)) {}

Host::~Host() {
  World::Get().onSceneLoaded = nullptr;
  // The builder set in Start captures this Host, so one that captures nothing must replace it
  // before the Host is gone.
  World::Get().SetSceneBuilder([](const SceneEntry& entry) { return LoadSceneFile(entry.file); });
}

bool Host::Configure() {
  configured_ = true;
  InstallEnginePasses();
  // The passes go in first so that this reset reaches their Reset phase too.
  World::Get().Reset();
  Input::Reset();
  Random::Seed(options_.seed);
  // Cleared before the new settings are read, so overrides from an earlier run do not linger.
  App::ClearSettingOverrides();
  return ApplySettings(options_.settingsJson, options_.settingsName);
}

bool Host::Start() {
  if (!configured_ && !Configure()) return false;
  World& world = World::Get();
  Prefs::Get().Open(options_.prefsFile);
  if (beforeFirstScene && !beforeFirstScene()) return false;
  // The comma expression also marks the run as failed, so failed() and over() agree with the false
  // result.
  if (!InstallSceneFiles(options_.sceneDir.empty() ? DefaultSceneDir() : options_.sceneDir))
    return sceneFailed_ = true, false;
  // A scene that fails to load later (at the end of some frame) ends the run too.
  world.SetSceneBuilder([this](const SceneEntry& entry) {
    bool ok = LoadSceneFile(entry.file);
    if (!ok) sceneFailed_ = true;
    return ok;
  });
  world.onSceneLoaded = [](const std::string& name) { Trace::Emit({{"ev", "scene"}, {"name", name}}); };
  if (!world.LoadSceneNow(world.buildList().front().name)) sceneFailed_ = true;
  sleepAllowed_ = App::screenSleepAllowed();
  if (keepAwake) keepAwake(!sleepAllowed_);
  return !sceneFailed_;
}

void Host::Step(float dt) {
  if (beforeStep) beforeStep();
  World::Get().Step(dt);
  ++steps_;
  if (afterStep) afterStep();
  // keepAwake is called on a change only, not at every step.
  if (App::screenSleepAllowed() != sleepAllowed_) {
    sleepAllowed_ = App::screenSleepAllowed();
    if (keepAwake) keepAwake(!sleepAllowed_);
  }
}

void Host::Frame(float dt) {
  Step(dt);
  if (present) present();
}

void Host::Advance(double realSeconds) {
  // Time owed is capped at six steps, about 0.1 s, so a one-second stall costs six steps and the
  // rest is dropped.
  due_ = std::min(due_ + realSeconds, static_cast<double>(kMostSteps * kLiveStep));
  bool stepped = false;
  // Time short of a whole step stays in due_: 0.02 s gives one step and leaves about 0.0033 s for
  // the next call.
  for (; due_ >= kLiveStep && !over(); due_ -= kLiveStep) {
    Step(kLiveStep);
    stepped = true;
  }
  if (stepped && !over() && present) present();
}

bool Host::over() const { return closed_ || sceneFailed_ || App::quitRequested(); }

}  // namespace engine
