// Every pressable thing of every scene, measured from the scene files (scales included) in design
// pixels of the 1080 x 1920 screen: at least 44 pt on a 390-pt phone (122 px) each way, and
// neighbours at least 8 pt (22 px) apart with no overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneFile.h"
#include "engine/physics/Colliders.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/interaction/Drag.h"
#include "game/interaction/DragDrop2D.h"
#include "game/interaction/DragRotation.h"
#include "game/interaction/MyButton.h"
#include "game/stations/machienOnAtmouseDown.h"
#include "tests/support/GameTest.h"

using engine::Object;

namespace {

constexpr double kPxPerUnit = 1920.0 / 10;  // design pixels per world unit (half-height 5)
constexpr double kMinSide = 122;            // 44 pt of a 390-pt-wide phone, in design px
constexpr double kMinGap = 22;              // 8 pt

struct Rect {
  double x0, y0, x1, y1;
  double w() const { return x1 - x0; }
  double h() const { return y1 - y0; }
  };

struct Target {
  std::string path;
  const Object* parent;
  Rect rect;     // design px, origin at the screen's centre
  bool pressable;  // as the scene file leaves it: its object shown, its collider on
};

// A local rectangle (centre, size) through the object's world matrix, as the pointer sees it.
Rect Through(const Object& o, engine::Vec2 centre, engine::Vec2 size) {
  engine::Affine m = o.WorldMatrix();
  Rect r{1e9, 1e9, -1e9, -1e9};
  for (float sx : {-0.5f, 0.5f})
    for (float sy : {-0.5f, 0.5f}) {
      engine::Vec2 p = m.Apply({centre.x + sx * size.x, centre.y + sy * size.y});
      r = {std::min(r.x0, p.x * kPxPerUnit), std::min(r.y0, p.y * kPxPerUnit), std::max(r.x1, p.x * kPxPerUnit),
           std::max(r.y1, p.y * kPxPerUnit)};
    }
  return r;
}

// A press handler, or a body: what the stations give a drag handle at run time (bottle, mould).
bool TakesPresses(const Object& o) {
  return o.GetComponent<icestand::MyButton>() || o.GetComponent<icestand::Drag>() || o.GetComponent<engine::Rigidbody2D>() ||
         o.GetComponent<icestand::DragRotation>() || o.GetComponent<icestand::DragDrop2D>() ||
         o.GetComponent<icestand::machienOnAtmouseDown>();
}

std::vector<Target> TargetsOf(const std::string& scene) {
  std::vector<Target> out;
  engine::World::Get().ForEachObject([&](Object& o) {
    if (engine::Canvas::Of(&o)) {
      auto* image = o.GetComponent<engine::Image>();
      bool control = o.GetComponent<engine::Button>() || o.GetComponent<engine::Slider>();
      if (image && image->raycastTarget && control) {
        engine::Vec2 size = image->size + image->raycastPadding * 2;
        out.push_back({scene + ": " + o.Path(), o.parent(), Through(o, {0, 0}, size), o.activeSelf()});
      }
      return;
    }
    auto* box = o.GetComponent<engine::BoxCollider2D>();
    if (box && TakesPresses(o))
      out.push_back({scene + ": " + o.Path(), o.parent(), Through(o, box->offset, box->size), o.activeSelf() && box->enabled()});
  });
  return out;
}

bool OnScreen(const Rect& r) { return r.x1 > -540 && r.x0 < 540 && r.y1 > -960 && r.y0 < 960; }

double Gap(const Rect& a, const Rect& b) {
  return std::max({b.x0 - a.x1, a.x0 - b.x1, b.y0 - a.y1, a.y0 - b.y1});
}

// A close control on the picture it closes.
bool IntendedOverlap(const std::string& a, const std::string& b) {
  auto pair = [&](const char* x, const char* y) { return (a == x && b == y) || (a == y && b == x); };
  return pair("splash: CrossPromotion/Canvas/Interstitial/Picture", "splash: CrossPromotion/Canvas/Interstitial/Close");
}

class TouchTargets : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(engine::InstallSceneFiles(engine::DefaultSceneDir()));
  }
  // The scene as it settles: the menu's controls fly in to their places; a panel that lays out its
  // row when shown (a scroll list) is shown first.
  std::vector<Target> Load(const std::string& scene, float settle = 0, const char* show = nullptr) {
    engine::World::Get().Reset();
    EXPECT_TRUE(engine::World::Get().LoadSceneNow(scene)) << scene;
    if (show)
      engine::World::Get().ForEachObject([&](Object& o) {
        if (o.Path() == show) o.SetActive(true);
      });
    Seconds(settle);
    return TargetsOf(scene);
  }
  static const Target* Named(const std::vector<Target>& all, const std::string& path) {
    for (auto& t : all)
      if (t.path == path) return &t;
    ADD_FAILURE() << "no target " << path;
    return nullptr;
  }
};

TEST_F(TouchTargets, EveryTargetIsAtLeast44PointsAndNeighboursStandApart) {
  size_t measured = 0;
  struct Scene { const char* name; float settle; const char* show; } scenes[] = {
      {"splash", 0.1f, nullptr}, {"mainMenu", 8, nullptr}, {"Loading", 0, nullptr}, {"mouldSelection", 0, nullptr},
      {"toppingScene", 0.1f, "Canvas/Panels/FruitPanel"}};
  for (auto [scene, settle, show] : scenes) {
    std::vector<Target> all = Load(scene, settle, show);
    measured += all.size();
    for (auto& t : all) {
      EXPECT_GE(t.rect.w(), kMinSide) << t.path;
      EXPECT_GE(t.rect.h(), kMinSide) << t.path;
    }
    // Neighbours: targets that share a parent, on screen and pressable as the file leaves them (a
    // control waiting off screen, a collider switched on later, belongs to a later moment).
    for (size_t i = 0; i < all.size(); ++i)
      for (size_t j = i + 1; j < all.size(); ++j)
        if (all[i].parent == all[j].parent && all[i].pressable && all[j].pressable && OnScreen(all[i].rect) &&
            OnScreen(all[j].rect) && !IntendedOverlap(all[i].path, all[j].path)) {
          EXPECT_GE(Gap(all[i].rect, all[j].rect), kMinGap) << all[i].path << " and " << all[j].path;
        }
  }
  EXPECT_GT(measured, 60u);
}

// The sauce panel's done control, on screen with the sauce bottle at rest (where each bottle choice
// brings it, beside the treat) and with the tab row (its tabs take presses before they show): none
// of them in its parent.
TEST_F(TouchTargets, TheSauceDoneControlStandsClearOfTheRestingBottleAndTheTabs) {
  Load("toppingScene");
  Object* bottle = nullptr;
  engine::World::Get().ForEachObject([&](Object& o) {
    if (o.Path() == "BottleAnchor/Bottle") bottle = &o;
  });
  ASSERT_NE(bottle, nullptr);
  bottle->localPosition = {162, -236, 0};
  std::vector<Target> all = TargetsOf("toppingScene");
  const Target* done = Named(all, "toppingScene: Canvas/Panels/SaucePanel/SauceDone");
  ASSERT_NE(done, nullptr);
  for (const char* other : {"BottleAnchor/Bottle", "Canvas/Tabs/SauceTab", "Canvas/Tabs/ConeTab", "Canvas/Tabs/FaceTab",
                            "Canvas/Tabs/RibbonTab", "Canvas/Tabs/FruitTab"}) {
    const Target* t = Named(all, std::string("toppingScene: ") + other);
    if (t) {
      EXPECT_GE(Gap(t->rect, done->rect), kMinGap) << other;
    }
  }
}

}  // namespace
