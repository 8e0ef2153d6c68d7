// Pictures per scene: a window's textures follow the scene loads, no pixels stay on the CPU
// once a texture has them, and a picture nobody loaded is loaded when it is needed.
#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/SceneFile.h"
#include "engine/services/App.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "support/EngineTest.h"
#include "support/SoftwareWindow.h"
#include "support/TempDir.h"

using namespace engine;

namespace {
// A picture no scene uses.
constexpr const char* kUnused = "fruit/fruit_0";

using Window = SoftwareWindow;

bool OnCpu(const Sprite* s) { return !s->rgba.empty(); }

int FileSpritesOnCpu(const SpriteSet& sprites) {
  int n = 0;
  for (const Sprite* s : sprites) n += !s->file.empty() && OnCpu(s);
  return n;
}
}  // namespace

class ScenePictures : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Assets::Get().InUse({});  // what earlier tests left on the CPU goes
    App::OverrideSetting("AdsManager.consentDialogue", "null");  // the splash as it draws without the age dialog
    ASSERT_TRUE(InstallSceneFiles(DefaultSceneDir()));
    splash_ = World::Get().buildList().front().name;
  }
  std::string splash_;
};

TEST_F(ScenePictures, AWindowHoldsTexturesOfWhatTheLiveObjectsUseAndNoPixels) {
  Window window;
  Renderer renderer(window.sdl);
  const TextureCache& textures = renderer.textures();
  ASSERT_TRUE(World::Get().LoadSceneNow(splash_));
  SpriteSet atSplash = SpritesInUse();
  ASSERT_FALSE(atSplash.empty());
  EXPECT_EQ(textures.spriteTextures(), static_cast<int>(atSplash.size()));
  EXPECT_EQ(FileSpritesOnCpu(atSplash), 0);

  ASSERT_TRUE(World::Get().LoadSceneNow("mainMenu"));
  SpriteSet atMenu = SpritesInUse();
  EXPECT_EQ(textures.spriteTextures(), static_cast<int>(atMenu.size()));  // the splash's own went
  int splashOnly = 0;
  for (const Sprite* s : atSplash) splashOnly += !atMenu.count(s);
  EXPECT_GT(splashOnly, 0);
  EXPECT_EQ(FileSpritesOnCpu(atMenu), 0);

  // Every picture the menu draws was loaded with it.
  Step();
  renderer.DrawFrame();
  EXPECT_EQ(textures.spriteTextures(), static_cast<int>(atMenu.size()));
  EXPECT_EQ(Assets::Get().FilePixelBytes(), 0u);
}

TEST_F(ScenePictures, APictureNobodyLoadedIsLoadedWhenDrawnAndLeavesTheCpu) {
  Window window;
  Renderer renderer(window.sdl);
  ASSERT_TRUE(World::Get().LoadSceneNow(splash_));
  int loaded = renderer.textures().spriteTextures();
  const Sprite* late = Assets::Get().GetSprite(kUnused);
  ASSERT_FALSE(late->placeholder);
  EXPECT_FALSE(OnCpu(late));  // known by its header alone
  CreateObject("late")->AddComponent<SpriteRenderer>()->sprite = late;
  renderer.DrawFrame();
  EXPECT_EQ(renderer.textures().spriteTextures(), loaded + 1);
  EXPECT_FALSE(OnCpu(late));
}

TEST_F(ScenePictures, WithoutAWindowPicturesAreReadForAShotAndDroppedAtTheNextLoad) {
  TempDir tmp;
  ASSERT_TRUE(World::Get().LoadSceneNow(splash_));
  SpriteSet atSplash = SpritesInUse();
  EXPECT_EQ(FileSpritesOnCpu(atSplash), 0);  // headless: nothing is decoded for a load
  Step();
  ASSERT_TRUE(SaveScreenshot(tmp.file("splash.png")));
  EXPECT_GT(FileSpritesOnCpu(atSplash), 0);

  ASSERT_TRUE(World::Get().LoadSceneNow("mainMenu"));
  SpriteSet atMenu = SpritesInUse();
  for (const Sprite* s : atSplash)
    if (!atMenu.count(s)) {
      EXPECT_FALSE(OnCpu(s)) << s->key;
    }
}

TEST_F(ScenePictures, AnOutlineFittedToAPictureOffTheCpuReadsItsFile) {
  const Sprite* fruit = Assets::Get().GetSprite(kUnused);
  ASSERT_FALSE(OnCpu(fruit));
  auto* fromFile = CreateObject("a")->AddComponent<PolygonCollider2D>();
  fromFile->FitTo(*fruit);
  EXPECT_FALSE(OnCpu(fruit));
  Assets::Get().Pixels(*fruit);
  auto* fromCpu = CreateObject("b")->AddComponent<PolygonCollider2D>();
  fromCpu->FitTo(*fruit);
  EXPECT_GT(fromFile->points.size(), 4u);  // the fruit's round outline, not its box
  EXPECT_EQ(fromFile->points, fromCpu->points);
  Assets::Get().Release(*fruit);
}

// The web build draws its pictures itself (a platform reader, asked for the size first): they
// are drawn when a texture needs them, leave the CPU once it has them, like a file's, and are
// drawn again at their first size.
TEST_F(ScenePictures, APlatformReadersPicturesAreDrawnWhenNeededAndLeaveTheCpu) {
  std::vector<std::pair<int, int>> asked;  // the size each read was given
  Assets::Get().SetSpriteReader([&](const std::string& key, Sprite& out) {
    if (key != "drawn/badge") return false;
    asked.emplace_back(out.width, out.height);
    if (out.width == 0) out.width = 30, out.height = 20, out.pixelsPerUnit = 250;
    else out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 200);
    return true;
  });
  struct Restore {
    ~Restore() { Assets::Get().SetSpriteReader(nullptr); }
  } restore;
  ASSERT_TRUE(World::Get().LoadSceneNow(splash_));
  const Sprite* badge = Assets::Get().GetSprite("drawn/badge");
  const Sprite* none = Assets::Get().GetSprite("drawn/none");
  EXPECT_TRUE(none->placeholder);
  EXPECT_FALSE(badge->placeholder);
  EXPECT_FALSE(OnCpu(badge));
  EXPECT_FLOAT_EQ(badge->worldWidth(), 30 / 250.0f);

  Window window;
  Renderer renderer(window.sdl);
  CreateObject("badge")->AddComponent<SpriteRenderer>()->sprite = badge;
  CreateObject("none")->AddComponent<SpriteRenderer>()->sprite = none;
  renderer.DrawFrame();
  EXPECT_FALSE(OnCpu(badge));  // the texture has them
  EXPECT_EQ(Assets::Get().Pixels(*badge).size(), 30u * 20 * 4);
  ASSERT_EQ(asked.size(), 3u);  // its size, the texture's pixels, these
  EXPECT_EQ(asked[1], std::make_pair(30, 20));
  EXPECT_EQ(asked[2], std::make_pair(30, 20));
  EXPECT_FLOAT_EQ(badge->worldWidth(), 30 / 250.0f);
  Assets::Get().InUse({});
  EXPECT_FALSE(OnCpu(badge));
  EXPECT_TRUE(OnCpu(none));  // a placeholder is made here and kept
}
