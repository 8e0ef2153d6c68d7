#include <stb/stb_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/core/Assets.h"
#include "engine/media/Animator.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/view/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

using namespace engine;

namespace {
struct Rgb {
  int r, g, b;
  friend bool operator==(Rgb, Rgb) = default;
  friend std::ostream& operator<<(std::ostream& os, Rgb c) { return os << c.r << "," << c.g << "," << c.b; }
};

// A saved screenshot read back.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  Rgb At(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  int Count(Rgb c) const {
    int n = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) n += At(x, y) == c;
    return n;
  }
};

constexpr Rgb kSky{0, 0, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kWhite{255, 255, 255};
const Rgb kBar{Renderer::kBarColor.r, Renderer::kBarColor.g, Renderer::kBarColor.b};
}  // namespace

class Render : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Object* cam = CreateObject("Main Camera");
    cam->localPosition = {0, 0, -10};
    cam->AddComponent<Camera>()->background = {0, 0, 1, 1};
  }

  // A solid square sprite of `pixels` x `pixels`.
  static const Sprite* Solid(Rgb c, int pixels = 100) {
    auto s = std::make_unique<Sprite>();
    static int made = 0;
    s->key = s->name = "test/solid_" + std::to_string(++made);
    s->width = s->height = pixels;
    for (int i = 0; i < pixels * pixels; ++i)
      s->rgba.insert(s->rgba.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255});
    return Assets::Get().AddSprite(std::move(s));
  }
  static SpriteRenderer* Put(const Sprite* s, Vec3 at, int order = 0, Object* parent = nullptr) {
    Object* o = CreateObject("sprite", parent);
    o->localPosition = at;
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = s;
    r->sortingOrder = order;
    return r;
  }
  static Image* CanvasImage(Vec2 size) {
    Object* canvas = CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto* img = CreateObject("img", canvas)->AddComponent<Image>();
    img->size = size;
    return img;
  }
  TempDir tmp;
  Picture Shot(int w = 540, int h = 960) {
    std::string file = tmp.file("render_test.png");
    EXPECT_TRUE(SaveScreenshot(file, w, h));
    Picture p;
    int n = 0;
    stbi_uc* data = stbi_load(file.c_str(), &p.width, &p.height, &n, 4);
    if (data) p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
    stbi_image_free(data);
    return p;
  }
};

// 400 x 400 is wider than the widest view: 300 x 400 in the middle, 40 px per world unit, and
// decorated panels at the sides.
TEST_F(Render, ScreenshotDrawsSpritesBySortingOrderThenSceneOrderBetweenSidePanels) {
  Put(Solid(kRed), {0, 0}, 1);
  Put(Solid(kGreen), {0, 0}, 0);      // later in the scene, but lower order: under the red
  Put(Solid(kRed), {-1.5f, -2}, 0);
  Put(Solid(kGreen), {-1.5f, -2}, 0);  // same order, later: on top
  Put(Solid(kRed), {-4.5f, 0}, 0);     // beyond the view: under the panel
  Picture p = Shot(400, 400);
  ASSERT_EQ(p.width, 400);
  ASSERT_EQ(p.height, 400);
  EXPECT_EQ(p.At(200, 200), kRed);
  EXPECT_EQ(p.At(200 - 60, 200 + 80), kGreen);
  EXPECT_EQ(p.At(200 + 60, 200), kSky);
  EXPECT_EQ(p.At(200, 219), kRed);  // a 1-unit sprite spans 40 px: rows 180..219
  EXPECT_EQ(p.At(200, 220), kSky);
  EXPECT_EQ(p.At(52, 10), kSky);     // the view reaches x = 50
  for (auto [x, y] : {std::pair{20, 200}, {380, 10}, {30, 390}}) {
    EXPECT_NE(p.At(x, y), kSky) << x << "," << y;
    EXPECT_NE(p.At(x, y), kRed) << x << "," << y;
    EXPECT_NE(p.At(x, y), kBar) << x << "," << y;
  }
}

// Every portrait shape from 3:4 to 9:21 is all view, edge to edge: the design area in the middle
// at the same scale along its tighter side, more world around it.
TEST_F(Render, PortraitScreensFromThreeByFourToNineByTwentyOneHaveNoPanels) {
  Put(Solid(kRed, 100), {0, 0});  // 1 x 1 unit at the centre
  struct Case { int w, h; int unit; };
  for (Case c : {Case{300, 400, 40}, Case{360, 640, 64}, Case{270, 630, 48}, Case{390, 844, 69}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    Picture p = Shot(c.w, c.h);
    for (auto [x, y] : {std::pair{0, 0}, {c.w - 1, 0}, {0, c.h - 1}, {c.w - 1, c.h - 1}, {0, c.h / 2}, {c.w / 2, 0}})
      EXPECT_EQ(p.At(x, y), kSky) << x << "," << y;
    int reds = p.Count(kRed);
    EXPECT_NEAR(reds, c.unit * c.unit, 2 * c.unit + 2);
  }
}

TEST_F(Render, MissingSpriteShowsAsMagentaAndWhiteChecker) {
  Put(Assets::Get().GetSprite("test/no_such_sprite"), {0, 0})->gameObject()->localScale = {4, 4, 1};
  Picture p = Shot();
  EXPECT_GT(p.Count({255, 0, 255}), 10000);
  EXPECT_GT(p.Count(kWhite), 10000);
  EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(Render, FillAmountShowsThatShareOfTheImage) {
  struct Case { FillMethod method; float amount; };
  for (Case c : {Case{FillMethod::Horizontal, 0.5f}, Case{FillMethod::Vertical, 0.5f},
                 Case{FillMethod::Radial360, 0.5f}, Case{FillMethod::Radial360, 0.3f},
                 Case{FillMethod::Horizontal, 0.25f}, Case{FillMethod::Radial360, 0.0f}}) {
    World::Get().Reset();
    SetUp();
    Image* img = CanvasImage({960, 960});  // 5 world units: 480 px
    img->fillMethod = c.method;
    int full = Shot().Count(kWhite);
    img->fillAmount = c.amount;
    int part = Shot().Count(kWhite);
    EXPECT_NEAR(full, 480 * 480, 2 * 480);
    EXPECT_NEAR(static_cast<float>(part) / full, c.amount, 0.01f)
        << "method " << static_cast<int>(c.method) << " amount " << c.amount;
  }
}

TEST_F(Render, RadialFillStartsAtTheTopAndTurnsClockwise) {
  Image* img = CanvasImage({960, 960});
  img->fillMethod = FillMethod::Radial360;
  img->fillAmount = 0.25f;  // the top right quarter
  Picture p = Shot();
  EXPECT_EQ(p.At(270 + 100, 480 - 100), kWhite);
  EXPECT_EQ(p.At(270 - 100, 480 - 100), kSky);
  EXPECT_EQ(p.At(270 + 100, 480 + 100), kSky);
}

TEST_F(Render, MaskedSpriteShowsOnlyInsideItsMaskAndNotAtAllWithoutOne) {
  Object* maskObject = CreateObject("mask");
  maskObject->AddComponent<SpriteMask>()->size = {1, 1};
  SpriteRenderer* big = Put(Solid(kRed, 300), {0, 0}, 0, maskObject);  // 3 x 3 units
  big->maskInteraction = MaskInteraction::VisibleInsideMask;
  Picture p = Shot();  // 96 px per unit: the mask spans 222..318 x 432..528
  EXPECT_EQ(p.At(270, 480), kRed);
  EXPECT_EQ(p.At(315, 525), kRed);
  EXPECT_EQ(p.At(270 + 60, 480), kSky);
  EXPECT_EQ(p.At(270, 480 - 100), kSky);
  EXPECT_NEAR(p.Count(kRed), 96 * 96, 2 * 96);

  maskObject->GetComponent<SpriteMask>()->SetEnabled(false);
  EXPECT_EQ(Shot().Count(kRed), 0);
}

TEST_F(Render, TextDrawsGlyphsInItsColourInsideItsBox) {
  Object* canvas = CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto* text = CreateObject("label", canvas)->AddComponent<Text>();
  text->text = "Hello ice";
  text->color = {1, 1, 1, 1};
  text->fontSize = 120;
  text->size = {800, 200};  // 400 x 100 px around the centre
  Picture p = Shot();
  int inside = 0, outside = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.At(x, y) == kWhite) (std::abs(x - 270) <= 200 && std::abs(y - 480) <= 50 ? inside : outside)++;
  EXPECT_GT(inside, 300);
  EXPECT_EQ(outside, 0);
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

// 540 x 960: 96 px per world unit, the origin at (270, 480).
TEST_F(Render, ALineIsARoundJoinedStrokeThatTapersFromItsStartWidthToItsEndWidth) {
  auto* line = CreateObject("Line")->AddComponent<LineRenderer>();
  line->color = {1, 0, 0, 1};
  line->startWidth = line->endWidth = 1;
  line->positions = {{-2, 2, 0}, {0, -2, 0}, {2, 2, 0}};  // a sharp V
  auto px = [](float x, float y) { return std::pair{static_cast<int>(270 + x * 96), static_cast<int>(480 - y * 96)}; };
  auto at = [&](const Picture& p, float x, float y) { auto [u, v] = px(x, y); return p.At(u, v); };
  Picture v = Shot();
  EXPECT_EQ(at(v, 0, -2), kRed);
  EXPECT_EQ(at(v, 0, -2.45f), kRed);  // the join is round: half a width below the corner ...
  EXPECT_EQ(at(v, 0, -2.6f), kSky);   // ... and no mitre spike beyond it
  EXPECT_EQ(at(v, -2, 2.45f), kRed);  // round caps
  EXPECT_EQ(at(v, 0, 0), kSky);       // inside the V

  line->positions = {{-2, 0, 0}, {2, 0, 0}};
  line->startWidth = 1, line->endWidth = 0.2f;
  Picture taper = Shot();
  EXPECT_EQ(at(taper, -1.5f, 0.4f), kRed);
  EXPECT_EQ(at(taper, 1.5f, 0.4f), kSky);
  EXPECT_EQ(at(taper, 1.5f, 0.05f), kRed);
  // The rim blends: somewhere along the edge a pixel lies between line and background.
  int blended = 0;
  for (int y = 0; y < 960; ++y) {
    Rgb c = taper.At(135, y);
    blended += c != kRed && c != kSky;
  }
  EXPECT_GE(blended, 1);
}

TEST_F(Render, AMaskThatKeepsItsTrailLeavesEveryPlaceItPassedRevealed) {
  Object* maskObject = CreateObject("mask");
  maskObject->localPosition = {-1, 0, 0};
  auto* mask = maskObject->AddComponent<SpriteMask>();
  mask->size = {1, 1};
  mask->keepTrail = true;
  SpriteRenderer* big = Put(Solid(kRed, 400), {0, 0});  // 4 x 4 units, not under the mask
  big->maskInteraction = MaskInteraction::VisibleInsideMask;
  Step();
  for (float x = -0.8f; x <= 1.0f; x += 0.2f) {  // swept to the right
    maskObject->localPosition = {x, 0, 0};
    Step();
  }
  Picture p = Shot();
  EXPECT_EQ(p.At(270 - 96, 480), kRed);  // where it started
  EXPECT_EQ(p.At(270, 480), kRed);       // on the way
  EXPECT_EQ(p.At(270 + 96, 480), kRed);  // where it is
  EXPECT_EQ(p.At(270, 480 - 96), kSky);  // never passed over
  mask->trail.clear();
  EXPECT_EQ(Shot().At(270 - 96, 480), kSky);  // without the trail only the mask itself shows
}

// The other side of a trail: a sprite set to show outside the mask is carved away wherever the
// mask is or has been, drawn whole elsewhere, and whole while no mask is active.
TEST_F(Render, ASpriteOutsideTheMaskIsCarvedAwayAlongItsTrail) {
  Object* maskObject = CreateObject("mask");
  maskObject->localPosition = {-1, 0, 0};
  auto* mask = maskObject->AddComponent<SpriteMask>();
  mask->size = {1, 1};
  mask->keepTrail = true;
  SpriteRenderer* big = Put(Solid(kRed, 400), {0, 0});  // 4 x 4 units
  big->maskInteraction = MaskInteraction::VisibleOutsideMask;
  Step();
  for (float x = -0.8f; x <= 1.0f; x += 0.2f) {
    maskObject->localPosition = {x, 0, 0};
    Step();
  }
  Picture p = Shot();
  for (int x : {270 - 96, 270, 270 + 96}) EXPECT_EQ(p.At(x, 480), kSky) << x;  // swept
  EXPECT_EQ(p.At(270, 480 - 96), kRed);                                        // above the sweep
  EXPECT_EQ(p.At(270 - 170, 480 + 20), kRed);                                  // left of where it began
  EXPECT_EQ(p.At(270 + 170, 480), kRed);                                       // right of where it is
  EXPECT_EQ(p.At(270 + 250, 480), kSky);                                       // beyond the sprite
  EXPECT_NEAR(p.Count(kRed), 384 * 384 - (96 * 96 + 96 * 2 * 96), 6 * 96);     // all but the swept band

  mask->SetEnabled(false);
  EXPECT_EQ(Shot().Count(kRed), 384 * 384);
}

std::vector<char> ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The byte offset of a font table's directory record.
size_t TableRecord(const std::vector<char>& font, const char* tag) {
  int tables = (uint8_t(font[4]) << 8) | uint8_t(font[5]);
  for (int i = 0; i < tables; ++i)
    if (std::memcmp(font.data() + 12 + 16 * i, tag, 4) == 0) return 12 + 16 * i;
  ADD_FAILURE() << "no table " << tag;
  return 0;
}

void PutU32(std::vector<char>& font, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) font[at + k] = char(v >> (24 - 8 * k));
}

uint32_t GetU32(const std::vector<char>& font, size_t at) {
  uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v = (v << 8) | uint8_t(font[at + k]);
  return v;
}

// A damaged font is refused on load with one line, and its text draws in the ui font instead.
TEST_F(Render, DamagedFontFallsBackToTheUiFontWithOneLine) {
  const std::string fonts = Assets::Get().root() + "/fonts/";
  const std::vector<char> ui = ReadBytes(fonts + "ui.ttf"), title = ReadBytes(fonts + "title.ttf");
  ASSERT_GT(ui.size(), 1000u);
  ASSERT_GT(title.size(), 1000u);
  auto outside = [](std::vector<char> f, const char* tag) {
    PutU32(f, TableRecord(f, tag) + 8, uint32_t(f.size()) + 100);
    return f;
  };
  auto wildGlyphs = [](std::vector<char> f) {
    size_t loca = GetU32(f, TableRecord(f, "loca") + 8), length = GetU32(f, TableRecord(f, "loca") + 12);
    f[loca + length - 2] = f[loca + length - 1] = char(0xff);  // the last glyph ends far past the table
    return f;
  };
  auto renamed = [](std::vector<char> f, const char* tag) {
    f[TableRecord(f, tag)] = 'x';
    return f;
  };
  const struct {
    const char* what;
    std::vector<char> bytes;
    std::string why;
  } cases[] = {
      {"truncated TrueType", {ui.begin(), ui.begin() + ui.size() / 2}, "lies outside the file"},
      {"truncated CFF", {title.begin(), title.begin() + title.size() * 6 / 10}, "lies outside the file"},
      {"a table outside the file", outside(ui, "glyf"), "the glyf table lies outside the file"},
      {"a CFF table outside the file", outside(title, "CFF "), "the CFF  table lies outside the file"},
      {"glyph offsets past the glyph table", wildGlyphs(ui), "a glyph lies outside the glyf table"},
      {"no character map", renamed(ui, "cmap"), "the font has no cmap table"},
      {"not a font", {'h', 'e', 'l', 'l', 'o', ' ', 'f', 'o', 'n', 't', '!', '\n'}, "not a TrueType or OpenType font"},
  };
  TempDir tmp;
  std::filesystem::create_directories(tmp.path() / "fonts");
  std::ofstream(tmp.file("fonts/ui.ttf"), std::ios::binary).write(ui.data(), std::streamsize(ui.size()));
  struct RootBack {
    std::string root = Assets::Get().root();
    ~RootBack() { Assets::Get().SetRoot(root); }
  } back;
  Assets::Get().SetRoot(tmp.str());
  auto inBox = [](const Picture& p) {
    int n = 0;
    for (int y = 430; y <= 530; ++y)
      for (int x = 70; x <= 470; ++x) n += p.At(x, y) == kWhite;
    return n;
  };
  Object* canvas = CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto* text = CreateObject("label", canvas)->AddComponent<Text>();
  text->text = "Hello ice";
  text->color = {1, 1, 1, 1};
  text->fontSize = 120;
  text->size = {800, 200};
  const std::string damaged = tmp.file("fonts/title.ttf");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(damaged, std::ios::binary | std::ios::trunc).write(c.bytes.data(), std::streamsize(c.bytes.size()));
    text->font = "title";
    log.Clear();
    EXPECT_GT(inBox(Shot()), 300);  // drawn, in the ui font
    ASSERT_EQ(log.errors().size(), 1u);
    const std::string line = log.errors()[0];
    EXPECT_EQ(line.rfind("Cannot read font '" + damaged + "' (", 0), 0u) << line;
    EXPECT_NE(line.find(c.why), std::string::npos) << line;
    EXPECT_NE(line.find("): text falls back to " + tmp.file("fonts/ui.ttf")), std::string::npos) << line;
  }
  // With the ui font itself damaged, text is not drawn and nothing breaks.
  std::ofstream(tmp.file("fonts/ui.ttf"), std::ios::binary | std::ios::trunc).write(ui.data(), std::streamsize(ui.size() / 3));
  text->font = "ui";
  log.Clear();
  EXPECT_EQ(inBox(Shot()), 0);
  EXPECT_EQ(log.errors().size(), 1u);
}
