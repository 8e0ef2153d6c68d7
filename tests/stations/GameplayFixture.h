/*
 * Builds the objects a gameplay test needs directly in code and gives tests short ways to drive
 * and inspect them. SetUp installs a trace sink, then builds the cue registry, the settings panel
 * and the game with its slots. Tests call operations by name, let time run, and read the results
 * from the objects or from the recorded trace. Several lookups go by child or list index, so the
 * order in which objects are made is part of the contract. Sprites and clips are owned by the
 * fixture, while the objects belong to the world.
 */
#pragma once
// A small gameplay world built in code: a cue registry holding every cue name of the game, and a
// B_GamePlay with every slot it touches wired to plain objects (pictures, box colliders, pulses).
#include <deque>
#include <string>
#include <vector>

#include "engine/behaviours/ScalePulse.h"
#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "engine/media/Animator.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/physics/Colliders.h"
#include "engine/services/Trace.h"
#include "engine/ui/Image.h"
#include "game/ads/AdsPanelOpen.h"
#include "game/app/settingManager.h"
#include "game/cues/AudioManager.h"
#include "game/interaction/Drag.h"
#include "game/stations/B_GamePlay.h"
#include "tests/support/GameTest.h"

class GameplayWorld : public GameTest {
 protected:
  using Object = engine::Object;

  icestand::B_GamePlay* game = nullptr;
  Object* settingsPanel = nullptr;
  // Events in the order they arrived, from the start of SetUp on; the fixture itself does not
  // clear them.
  std::vector<nlohmann::json> trace;

  void SetUp() override {
    GameTest::SetUp();
    // Installed before anything is built, so events raised during the building are recorded too.
    // The lambda holds a pointer to this fixture.
    engine::Trace::SetSink([this](const nlohmann::json& e) { trace.push_back(e); });
    BuildCues();
    BuildSettings();
    BuildGame();
  }
  void TearDown() override {
    // Removed first, so events raised by the base teardown no longer reach this fixture.
    engine::Trace::SetSink(nullptr);
    GameTest::TearDown();
  }

  // Valid for 0 to 70; the index is not checked.
  Object* G(int i) { return game->G_items[i].get(); }
  Object* Panel(int i) { return game->panelScenes[i].get(); }
  // Follows the static selection, so the result changes when another mould is chosen. The list has
  // three entries, which limits the selection to 0 to 2.
  Object* Mould() { return game->mouldData[icestand::B_GamePlay::selectedMouldes].mouldObject.get(); }
  Object* Bowl() { return bowl_; }
  // Depends on BuildGame adding three machines to this panel before the receiver.
  Object* Receiver() { return Panel(5)->GetChild(3); }

  // A named operation as a control or router would call it (through the call guard).
  void Call(const std::string& op, engine::Arg arg = {}) { engine::SendMessage(game->gameObject(), op, arg); }
  void Call(const std::string& op, int i) { Call(op, engine::Arg::Int(i)); }

  // The object must carry a collider, as the result of GetComponent is used unchecked; Alpha needs
  // a SpriteRenderer in the same way.
  static bool ColliderOn(Object* o) { return o->GetComponent<engine::Collider2D>()->enabled(); }
  static float Alpha(Object* o) { return o->GetComponent<engine::SpriteRenderer>()->alpha(); }
  // Compares x and y only; z is ignored.
  static void ExpectAt(engine::Vec3 p, float x, float y, float eps = 1e-3f) {
    EXPECT_NEAR(p.x, x, eps);
    EXPECT_NEAR(p.y, y, eps);
  }

  // The names of the sound and particle events traced so far, in order, with "+"/"-" for play/stop.
  std::vector<std::string> Cues() const {
    // Rebuilt from the trace on each call. A sound event named jugHit gives "+jugHit" when its act
    // is "play" and "-jugHit" for any other act; other kinds of event are skipped.
    std::vector<std::string> out;
    for (auto& e : trace)
      if (e["ev"] == "sound" || e["ev"] == "particle")
        out.push_back((e["act"] == "play" ? "+" : "-") + e["name"].get<std::string>());
    return out;
  }
  std::vector<std::string> CuesSinceMark() const {
    auto all = Cues();
    // The minimum keeps the start inside the list if a test has emptied the trace: with a mark of
    // 5 and 3 cues left, the result is empty instead of a range past the end.
    return {all.begin() + static_cast<long>(std::min(mark_, all.size())), all.end()};
  }
  // Counts cues, not trace entries, so it matches the list that Cues returns.
  void Mark() { mark_ = Cues().size(); }

  void OpenSettings(bool open) { settingsPanel->SetActive(open); }

  // Runs the shop walk-in and the mould choice: the pouring station is ready.
  void ToPouring(int mould = 1) {
    // The waits belong to the sequence: time has to pass before the shop call and again after the
    // mould choice, 5.8 seconds in total.
    Seconds(2.1f);
    Call("ShopSceneOf");
    Call("SelectButton", mould);
    Seconds(3.7f);
  }

  // Returns a pointer that lives as long as the fixture. Calling twice with one name gives two
  // separate sprites.
  const engine::Sprite* NewSprite(const std::string& name) {
    auto& s = sprites_.emplace_back();
    s.key = "test/" + name;
    s.name = name;
    return &s;
  }

 private:
  // Activity is set before the caller adds components, so a component added to an inactive object
  // does not wake until the object is activated.
  Object* Make(const std::string& name, Object* parent = nullptr, bool active = true) {
    Object* o = engine::CreateObject(name, parent);
    o->SetActive(active);
    return o;
  }
  Object* Picture(const std::string& name, Object* parent = nullptr, float alpha = 1, bool active = true) {
    Object* o = Make(name, parent, active);
    o->AddComponent<engine::SpriteRenderer>()->SetAlpha(alpha);
    return o;
  }

  void BuildCues() {
    static const char* kSounds[] = {"bg", "afterDrag", "buttonPress", "buttonpress2", "buttonpress3", "coneToping",
                                    "faceTopping", "Freezer", "jugHit", "lose", "machine", "mouldscale",
                                    "panelComplete", "panelComplete2", "playButton", "ribbonTopping",
                                    "waterPouring", "won"};
    static const char* kParticles[] = {"faceupdate", "FruitHit", "gameWin", "HiT", "Home", "iceDrop",
                                       "IceDrop2", "nextSceen3", "NextScene", "nextScene1", "nextScene2",
                                       "playButton", "RibbonUpdate", "win1", "win2"};
    // Made inactive so that the registry cannot wake while its lists are still empty.
    Object* cues = Make("Cues", nullptr, false);
    auto* registry = cues->AddComponent<icestand::AudioManager>();
    for (const char* name : kSounds) {
      // The registry keeps the address of this clip. A deque does not move its elements when it
      // grows at the end, so earlier addresses stay valid.
      auto& clip = clips_.emplace_back();
      clip.key = clip.name = name;
      clip.seconds = 30;
      icestand::Sound s;
      s.name = name;
      s.clip = &clip;
      registry->sounds.push_back(s);
    }
    for (const char* name : kParticles) {
      icestand::MyParticles p;
      p.name = name;
      // Each effect sits on its own child of the registry's object and becomes active together
      // with it.
      p.Particles = Make(name, cues)->AddComponent<engine::ParticleSystem>();
      registry->particles.push_back(p);
    }
    // Has to come last: activation wakes the registry, which by now has its full lists.
    cues->SetActive(true);
  }

  void BuildSettings() {
    // Starts closed, so its slots are filled before OpenSettings first shows it.
    settingsPanel = Make("Settings", nullptr, false);
    auto* s = settingsPanel->AddComponent<icestand::settingManager>();
    s->settingPannel = settingsPanel;
    s->musicOn = Make("musicOn", settingsPanel);
    s->musicOff = Make("musicOff", settingsPanel);
    s->soundOn = Make("soundOn", settingsPanel);
    s->soundOff = Make("soundOff", settingsPanel);
  }

  // Fills the slots by position. No frame runs in between, so the game's first update finds them
  // complete.
  void BuildGame() {
    Object* root = Make("GamePlay");
    game = root->AddComponent<icestand::B_GamePlay>();
    auto& g = *game;
    // Ten panels, of which only the last, index 9, starts active.
    for (int i = 0; i < 10; ++i) g.panelScenes.push_back(Make("Panel" + std::to_string(i), nullptr, i == 9));
    // Unmoulding panel: the bowl is child 3 and holds one child of its own.
    for (int c = 0; c < 3; ++c) Make("Filler" + std::to_string(c), Panel(3));
    // Bowl() returns this stored pointer, while code that goes through the panel finds the bowl as
    // child 3, after the three fillers.
    bowl_ = Make("Bowl", Panel(3));
    bowl_->localScale = {0.5f, 0.5f, 1};
    bowl_->AddComponent<engine::BoxCollider2D>()->SetEnabled(false);
    Make("BowlBack", bowl_);
    // Machines panel: three machines and the receiver.
    for (int m = 0; m < 3; ++m) Make("Machine" + std::to_string(m), Panel(5), false);
    Make("Receiver", Panel(5));

    // Each item gets a picture and a box collider, so Alpha and ColliderOn work for any index. The
    // lines after the loop change the few that start differently.
    for (int i = 0; i < 71; ++i) {
      Object* o = Picture("G" + std::to_string(i), nullptr, 1);
      o->AddComponent<engine::BoxCollider2D>();
      g.G_items.push_back(o);
    }
    G(0)->tag = "Jug";
    G(0)->AddComponent<icestand::Drag>();
    G(0)->AddComponent<engine::Rigidbody2D>();
    G(19)->tag = "Hint";
    G(19)->SetActive(false);
    // These start fully transparent but stay active; apart from item 8, their colliders remain on.
    for (int i : {8, 10, 11, 24, 29, 30, 45, 65}) G(i)->GetComponent<engine::SpriteRenderer>()->SetAlpha(0);
    G(7)->AddComponent<engine::ScalePulse>();
    // Item 8 starts with both its pulse and its collider off, whereas item 7 has both on.
    G(8)->AddComponent<engine::ScalePulse>()->SetEnabled(false);
    G(8)->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    G(66)->GetComponent<engine::SpriteRenderer>()->sprite = NewSprite("jug_pour");
    G(67)->GetComponent<engine::SpriteRenderer>()->sprite = NewSprite("jug_up");
    G(35)->tag = "spoon";
    G(35)->AddComponent<icestand::Drag>();

    for (int m = 0; m < 3; ++m) {
      std::string n = std::to_string(m);
      // The mould is inactive inside its holder, and the water and ice pictures are its siblings,
      // so hiding the mould does not hide them.
      Object* holder = Make("Holder" + n, Panel(1));
      Object* mould = Make("Mould" + n, holder, false);
      mould->tag = "waterMould";
      mould->AddComponent<engine::BoxCollider2D>();
      mould->AddComponent<engine::Rigidbody2D>();
      // Child order matters: the markers are children 0 to 3, at x = 0, 0.5, 1 and 1.5, and the
      // pieces are children 4 to 7.
      for (int c = 0; c < 4; ++c) Picture("Marker" + std::to_string(c), mould)->localPosition = {0.5f * c, 1, 0};
      for (int c = 0; c < 4; ++c) Picture("Piece" + std::to_string(c), mould);
      icestand::MouldData d;
      d.mouldID = "mould " + n;
      d.mouldObject = mould;
      // Four layers per mould, kept in step by index and starting transparent. For mould 1 and
      // layer 2 the sprite is named "ice_1_2".
      for (int k = 0; k < 4; ++k) {
        d.waterLayers.push_back(Picture("Water" + std::to_string(k), holder, 0)->GetComponent<engine::SpriteRenderer>());
        d.iceSpriteRender.push_back(Picture("Ice" + std::to_string(k), holder, 0)->GetComponent<engine::SpriteRenderer>());
        d.iceLayers.push_back(NewSprite("ice_" + n + "_" + std::to_string(k)));
      }
      // Both lists receive the same mould at the same index, so one selection number fits either.
      g.mould_selected.push_back(mould);
      g.mouldData.push_back(d);
    }
    for (int i = 0; i < 3; ++i) g.shopCharacters.push_back(Picture("Customer" + std::to_string(i), nullptr, 1, false));
    for (int i = 0; i < 5; ++i) {
      // The ice in the bowl starts shown and the ice at the cone hidden, with matching indexes.
      g.iceInBowl.push_back(Make("BowlIce" + std::to_string(i)));
      g.IceAtCone.push_back(Make("ConeIce" + std::to_string(i), nullptr, false));
    }
    // The hint pictures are children of item 19, which is inactive, so they appear only once that
    // item is shown.
    g.hints.cone = Picture("HintCone", G(19))->GetComponent<engine::SpriteRenderer>();
    g.hints.iceShape = Picture("HintIce", G(19))->GetComponent<engine::SpriteRenderer>();
    g.hints.ribbon = Picture("HintRibbon", G(19))->GetComponent<engine::SpriteRenderer>();
    for (int i = 0; i < 4; ++i) {
      g.hints.coneBg.push_back(NewSprite("cone_" + std::to_string(i)));
      g.hints.iceStyle.push_back(NewSprite("ice_" + std::to_string(i)));
      g.hints.iceRibbon.push_back(NewSprite("ribbon_" + std::to_string(i)));
    }
    Object* animated = Make("BowlAnim");
    auto* anim = animated->AddComponent<engine::Animator>();
    anim->SetEnabled(false);
    g.anims.push_back(anim);
    Object* frame = Make("BarFrame", nullptr, false);
    // The bar's fill lies two levels below an inactive frame, so showing the bar means activating
    // the frame and not the image.
    g.slider = Make("Fill", Make("BarBack", frame))->AddComponent<engine::Image>();
    g.slider->fillAmount = 0;
    for (int i = 0; i < 4; ++i) g.particles.push_back(Make("Effect" + std::to_string(i))->AddComponent<engine::ParticleSystem>());
    for (int c = 0; c < 4; ++c) {
      icestand::ConeShape s;
      s.conId = "cone " + std::to_string(c);
      auto* r = Picture("Cone" + std::to_string(c), Panel(8), 1, false)->GetComponent<engine::SpriteRenderer>();
      // Such a renderer draws only where a sprite mask covers it.
      r->maskInteraction = engine::MaskInteraction::VisibleInsideMask;
      s.coneRenderer = r;
      g.coneShapes.push_back(s);
    }
    g.AdPanel = Make("AdPanel", nullptr, false);
  }

  // Deques, because objects hold raw pointers to these elements while more are being added; a
  // vector could move them as it grows.
  std::deque<engine::Sprite> sprites_;
  std::deque<engine::AudioClip> clips_;
  Object* bowl_ = nullptr;
  // Zero until Mark is called, so CuesSinceMark then returns the whole list.
  size_t mark_ = 0;
};
