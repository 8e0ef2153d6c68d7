// The game headless at a moment of play: from the splash, the autoplay bot plays (on the fixed
// clock, no window) until the moment comes, then lets go of the input so the game runs on by itself.
#pragma once
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/core/World.h"
#include "engine/platform/headless/Session.h"
#include "engine/services/Log.h"
#include "game/Statics.h"
#include "game/autoplay/Bot.h"

namespace bench {

struct Moment {
  const char* name;
  const char* shot;   // the station of the bot's screenshot that marks it ("freezer" for its "07-freezer");
                      // null: a time into a scene
  const char* scene;  // with no shot: this many seconds after this scene loads
  double after = 0;
};

class PlayedMoment {
 public:
  static constexpr int kWidth = 540, kHeight = 960, kFps = 60;

  explicit PlayedMoment(const Moment& m) {
    engine::Log::SetEchoToStderr(false);
    icestand::ResetStatics();  // as at app start
    engine::World::Get().Reset();
    engine::Screen::SetSize(kWidth, kHeight);
    icestand::autoplay::Options options;
    options.orders = 0;
    options.machine = 0;
    options.seed = 3;
    options.screenshotsDir = "moment";  // nothing is written: the shots only mark the stations
    std::string wanted = m.shot ? std::string("-") + m.shot + ".png" : "";  // whatever its number
    options.shoot = [this, wanted](const std::string& path) {
      reached_ = reached_ || (!wanted.empty() && path.size() >= wanted.size() &&
                              path.compare(path.size() - wanted.size(), wanted.size(), wanted) == 0);
      return true;
    };
    auto bot = std::make_unique<icestand::autoplay::Bot>(options);
    bot->Attach();
    engine::HostOptions run;  // a fresh store in memory for the preferences
    run.seed = 3;
    run.fps = kFps;
    session_ = std::make_unique<engine::Session>(run);
    if (!session_->Start()) return;
    double since = -1;
    for (long frame = 0; frame < 600L * kFps && !session_->over(); ++frame) {
      session_->Frames(1);
      if (m.shot) {
        if (reached_) break;
      } else if (engine::World::Get().activeSceneName() == m.scene) {
        if (since < 0) since = engine::World::Get().preciseTime();
        if (engine::World::Get().preciseTime() - since >= m.after) {
          reached_ = true;
          break;
        }
      }
    }
  }
  ~PlayedMoment() { engine::World::Get().Reset(); }

  bool reached() const { return reached_; }
  void Frame() { session_->Frames(1); }

 private:
  bool reached_ = false;
  std::unique_ptr<engine::Session> session_;
};

}  // namespace bench
