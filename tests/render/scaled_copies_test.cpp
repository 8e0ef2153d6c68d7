// A window on SDL's software renderer draws steady sprites from copies already scaled to their
// drawn size: the frame must match one drawn straight from the textures (a screenshot), and a
// copy must never outlive the texture it was made from.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/view/Camera.h"
#include "engine/render/Renderer.h"
#include "support/EngineTest.h"
#include "support/SoftwareWindow.h"

using namespace engine;

namespace {
using Target = SoftwareWindow;

// The largest difference of any channel between the two frames.
int MaxDifference(const Target& a, const Target& b) {
  int most = 0;
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 540; ++x) {
      uint32_t p = a.At(x, y), q = b.At(x, y);
      for (int shift : {0, 8, 16}) most = std::max(most, std::abs(int(p >> shift & 255) - int(q >> shift & 255)));
    }
  return most;
}

void Draw(Renderer& renderer, SDL_Renderer* sdl, int frames = 1) {
  for (int i = 0; i < frames; ++i) {
    renderer.DrawFrame();
    SDL_RenderFlush(sdl);
  }
}

// 100 x 100 pixels that differ from their neighbours (so a texel sampled one over shows), with
// full alpha or an alpha ramp from clear to full.
Sprite* Pattern(bool translucent) {
  auto s = std::make_unique<Sprite>();
  static int made = 0;
  s->key = s->name = "test/pattern_" + std::to_string(++made);
  s->width = s->height = 100;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      s->rgba.insert(s->rgba.end(), {uint8_t(x * 37 + y * 11), uint8_t(x * 5 ^ y * 29), uint8_t(200 - x - y),
                                     uint8_t(translucent ? x * 255 / 99 : 255)});
  Sprite* raw = s.get();
  Assets::Get().AddSprite(std::move(s));
  return raw;
}
}  // namespace

class ScaledCopiesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Fresh();
  }
  // An empty world with its camera: 96 px per unit at 540 x 960, so 100 px art scales.
  static void Fresh() {
    World::Get().Reset();
    Object* cam = CreateObject("Main Camera");
    cam->localPosition = {0, 0, -10};
    cam->AddComponent<Camera>()->background = {0.3f, 0.6f, 0.9f, 1};
  }
  static SpriteRenderer* Put(const Sprite* s, Vec2 at, Color color = {1, 1, 1, 1}, float scale = 1) {
    Object* o = CreateObject("sprite");
    o->localPosition = {at.x, at.y, 0};
    o->localScale = {scale, scale, 1};
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = s;
    r->color = color;
    return r;
  }
};

TEST_F(ScaledCopiesTest, AWindowFrameFromCopiesMatchesOneDrawnStraightFromTheTextures) {
  struct Case {
    const char* what;
    bool translucent;
    Color color;
    int most;  // the largest channel difference allowed
  };
  // SDL blends an unscaled translucent picture dividing by 256 where its scaled draw divides by
  // 255: a channel may come out 1 or 2 off. An opaque result is the same pixels.
  const Case cases[] = {
      {"opaque", false, {1, 1, 1, 1}, 0},
      {"opaque and tinted", false, {1, 0.5f, 0.25f, 1}, 0},
      {"opaque and faded", false, {1, 1, 1, 0.5f}, 2},
      {"translucent", true, {1, 1, 1, 1}, 2},
      {"translucent and faded", true, {1, 1, 1, 0.6f}, 2},
      {"translucent and tinted", true, {0.5f, 1, 1, 1}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    const Sprite* s = Pattern(c.translucent);
    Put(s, {0, 0}, c.color);
    Put(s, {-2.6f, 3}, c.color, 1.7f);  // across the left edge of the output
    Put(s, {1.5f, -3}, c.color, 0.55f);
    Target window, shot;
    Renderer lasting(window.sdl);
    Draw(lasting, window.sdl, 3);
    EXPECT_EQ(lasting.textures().scaledCopies(), 3);
    Renderer once(shot.sdl, TextureCache::Life::OneFrame);
    Draw(once, shot.sdl);
    EXPECT_LE(MaxDifference(window, shot), c.most);
  }
}

TEST_F(ScaledCopiesTest, ACopyGoesWithItsTextureAndWhenItsSizeIsNoLongerDrawn) {
  Sprite* s = Pattern(false);
  SpriteRenderer* r = Put(s, {0, 0});
  Target window;
  Renderer renderer(window.sdl);
  Draw(renderer, window.sdl, 3);
  ASSERT_EQ(renderer.textures().scaledCopies(), 1);

  // A scene load that leaves the sprite unused destroys its texture, and the copy with it (a
  // new texture may come at the same address).
  Assets::Get().InUse({});
  EXPECT_EQ(renderer.textures().spriteTextures(), 0);
  EXPECT_EQ(renderer.textures().scaledCopies(), 0);

  // New pixels make a new texture: the frames show them, from a new copy once it is steady.
  std::vector<uint8_t> blue;
  for (int i = 0; i < 100 * 100; ++i) blue.insert(blue.end(), {0, 0, 255, 255});
  s->rgba = std::move(blue);
  for (int frame = 0; frame < 3; ++frame) {
    Draw(renderer, window.sdl);
    EXPECT_EQ(window.At(270, 480), 0x0000ffu);
  }
  EXPECT_EQ(renderer.textures().scaledCopies(), 1);

  // A size that changes every frame makes no copies, and the old size's copy goes.
  for (int i = 1; i <= 3; ++i) {
    r->gameObject()->localScale = {1.0f + 0.1f * i, 1.0f + 0.1f * i, 1};
    Draw(renderer, window.sdl);
  }
  EXPECT_EQ(renderer.textures().scaledCopies(), 0);
  EXPECT_EQ(window.At(270, 480), 0x0000ffu);
}

TEST_F(ScaledCopiesTest, TurnedSpritesDrawFromTurnedCopiesThatMatchTheirOwnDraw) {
  struct Case {
    const char* what;
    bool translucent;
    Color color;
    float degrees, scale;
  };
  // The copy's blit blends dividing by 256 where SDL's turned draw divides by 255.
  const Case cases[] = {
      {"opaque", false, {1, 1, 1, 1}, 30, 1},
      {"opaque, faded and scaled", false, {1, 1, 1, 0.5f}, 200, 1.3f},
      {"translucent and tinted", true, {0.5f, 1, 0.8f, 1}, 75, 0.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    const Sprite* s = Pattern(c.translucent);
    for (Vec2 at : {Vec2{0.13f, 0.07f}, Vec2{-2.7f, 3.2f}, Vec2{1.4f, -4.9f}}) {  // two across the output's edges
      SpriteRenderer* r = Put(s, at, c.color, c.scale);
      r->gameObject()->localRotation = c.degrees;
    }
    Target window, shot;
    Renderer lasting(window.sdl);
    Draw(lasting, window.sdl, 3);
    EXPECT_EQ(lasting.textures().turnedCopies(), 3);
    Renderer once(shot.sdl, TextureCache::Life::OneFrame);
    Draw(once, shot.sdl);
    EXPECT_LE(MaxDifference(window, shot), 2);
  }
}

TEST_F(ScaledCopiesTest, ATurnedCopyFollowsItsSpriteAcrossWholePixelsAndGoesWhenTheTurnChanges) {
  SpriteRenderer* r = Put(Pattern(true), {0.3f, 0.2f});
  r->gameObject()->localRotation = 40;
  Target window, shot;
  Renderer renderer(window.sdl);
  Draw(renderer, window.sdl, 3);
  ASSERT_EQ(renderer.textures().turnedCopies(), 1);

  // Moved by whole pixels (96 a unit), the same copy draws it where it went.
  r->gameObject()->localPosition = {0.3f + 5 / 96.0f, 0.2f - 12 / 96.0f, 0};
  Draw(renderer, window.sdl);
  EXPECT_EQ(renderer.textures().turnedCopies(), 1);
  Renderer once(shot.sdl, TextureCache::Life::OneFrame);
  Draw(once, shot.sdl);
  EXPECT_LE(MaxDifference(window, shot), 2);

  // A turn that changes every frame makes no copies, and the old turn's copy goes.
  for (int i = 1; i <= 3; ++i) {
    r->gameObject()->localRotation = 40.0f + 7 * i;
    Draw(renderer, window.sdl);
  }
  EXPECT_EQ(renderer.textures().turnedCopies(), 0);
}
