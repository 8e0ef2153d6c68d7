#include <memory>

#include "engine/core/Assets.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "physics_scene.h"

using namespace engine;
using namespace physics_test;

namespace {

class ShapeTest : public SceneTest {};

// Every screen keeps the 9:16 design area in view and shows more of the world around it, up to
// 3:4 and 9:21; beyond those the view stands centred between side panels. A banner's strip
// leaves the view and never adds panels.
TEST_F(ShapeTest, CameraFillsPortraitScreensAndRoundTrips) {
  struct Case {
    int w, h;
    float bannerBottom;
    float vx, vy, vw, vh;  // the viewport
    float halfW, halfH;    // the view around the camera, world units
  };
  const Case cases[] = {
      {540, 960, 0, 0, 0, 540, 960, 2.8125f, 5},          // exactly 9:16
      {600, 800, 0, 0, 0, 600, 800, 3.75f, 5},            // 3:4, a tablet: wider
      {540, 1260, 0, 0, 0, 540, 1260, 2.8125f, 6.5625f},  // 9:21, a tall phone: taller
      {600, 800, 80, 0, 80, 600, 720, 600.0f / 720 * 5, 5},  // 3:4 with a banner: wider still, no panels
      {540, 960, 90, 0, 90, 540, 870, 540.0f / 870 * 5, 5},  // the runner's screen with a banner
      {1000, 1000, 0, 125, 0, 750, 1000, 3.75f, 5},          // square: panels left and right
      {900, 3000, 0, 0, 450, 900, 2100, 2.8125f, 6.5625f},   // taller than 9:21: above and below
  };
  Camera* cam = MakeCamera({1, 2, -10})->GetComponent<Camera>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " banner " << c.bannerBottom);
    Screen::SetSize(c.w, c.h);
    Screen::SetReserved(0, c.bannerBottom);
    float x, y, w, h;
    cam->Viewport(x, y, w, h);
    EXPECT_FLOAT_EQ(x, c.vx);
    EXPECT_FLOAT_EQ(y, c.vy);
    EXPECT_FLOAT_EQ(w, c.vw);
    EXPECT_FLOAT_EQ(h, c.vh);
    EXPECT_NEAR(cam->HalfExtents().x, c.halfW, 1e-4);
    EXPECT_NEAR(cam->HalfExtents().y, c.halfH, 1e-4);
    // The viewport's corners are the view's corners; the centre is the camera's x, y.
    Vec3 low = cam->ScreenToWorldPoint({c.vx, c.vy, 0});
    Vec3 high = cam->ScreenToWorldPoint({c.vx + c.vw, c.vy + c.vh, 0});
    EXPECT_NEAR(low.x, 1 - c.halfW, 1e-4);
    EXPECT_NEAR(low.y, 2 - c.halfH, 1e-4);
    EXPECT_NEAR(high.x, 1 + c.halfW, 1e-4);
    EXPECT_NEAR(high.y, 2 + c.halfH, 1e-4);
    // Depth moves z only; the way back returns the screen point.
    Vec3 deep = cam->ScreenToWorldPoint({123, 456, 10});
    EXPECT_NEAR(deep.z, 0, 1e-5);
    Vec3 back = cam->WorldToScreenPoint(deep);
    EXPECT_NEAR(back.x, 123, 1e-3);
    EXPECT_NEAR(back.y, 456, 1e-3);
    EXPECT_NEAR(back.z, 10, 1e-5);
  }
  Screen::SetReserved(0, 0);
  Screen::SetSize(540, 960);
}

TEST_F(ShapeTest, MainCameraIsTheFirstActiveOne) {
  EXPECT_EQ(Camera::main(), nullptr);
  Object* first = MakeCamera();
  Object* second = MakeCamera();
  EXPECT_EQ(Camera::main(), first->GetComponent<Camera>());
  first->SetActive(false);
  EXPECT_EQ(Camera::main(), second->GetComponent<Camera>());
}

TEST_F(ShapeTest, CollidersFollowTheirParentsTransform) {
  Object* parent = CreateObject("Parent");
  parent->localPosition = {1, 0, 0};
  parent->localScale = {2, 2, 1};
  parent->localRotation = 90;
  Object* child = Box("Child", {1, 0});  // local (1, 0) → world (1, 2), 2 x 2
  child->SetParent(parent, false);
  auto* box = child->GetComponent<Collider2D>();
  EXPECT_TRUE(box->OverlapPoint({1, 2}));
  EXPECT_TRUE(box->OverlapPoint({1.9f, 2.9f}));
  EXPECT_FALSE(box->OverlapPoint({2.1f, 2}));
  parent->localScale = {-2, 2, 1};  // mirrored: still a proper outline
  EXPECT_TRUE(box->OverlapPoint(child->position().xy()));
  parent->localScale = {0, 2, 1};  // flattened: no area, nothing inside
  EXPECT_FALSE(box->OverlapPoint(child->position().xy()));
}

TEST_F(ShapeTest, RotatedBoxesOverlapBySeparatingAxes) {
  Object* a = Box("A", {0, 0});
  Object* b = Box("B", {1.2f, 0});
  auto *ca = a->GetComponent<Collider2D>(), *cb = b->GetComponent<Collider2D>();
  EXPECT_FALSE(ca->Overlaps(*cb));
  b->localRotation = 45;  // its corner reaches to 1.2 - 0.707
  EXPECT_TRUE(ca->Overlaps(*cb));
  b->localPosition = {0.9f, 0.9f, 0};  // corner to edge along the diagonal, apart
  EXPECT_FALSE(ca->Overlaps(*cb));
}

const Sprite* MakeSprite(const std::string& key, int w, int h, bool (*opaque)(int x, int y)) {
  auto s = std::make_unique<Sprite>();
  s->key = s->name = key;
  s->width = w;
  s->height = h;
  s->rgba.assign(static_cast<size_t>(w) * h * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s->rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] = opaque(x, y) ? 255 : 0;
  return Assets::Get().AddSprite(std::move(s));
}

TEST_F(ShapeTest, PolygonFitsTheOpaquePixelsOfItsSprite) {
  // 100 x 50 px with an opaque block at columns 20..39, rows 10..29 (rows from the top).
  const Sprite* block = MakeSprite("test/block", 100, 50, [](int x, int y) { return x >= 20 && x < 40 && y >= 10 && y < 30; });
  Object* o = CreateObject("Fitted");
  o->AddComponent<SpriteRenderer>()->sprite = block;
  auto* poly = o->AddComponent<PolygonCollider2D>();
  poly->fitToSprite = true;
  poly->Awake();
  ASSERT_EQ(poly->points.size(), 4u);
  EXPECT_TRUE(poly->OverlapPoint({-0.2f, 0.05f}));
  EXPECT_TRUE(poly->OverlapPoint({-0.3f, 0.15f}));   // corner
  EXPECT_FALSE(poly->OverlapPoint({-0.31f, 0.05f}));
  EXPECT_FALSE(poly->OverlapPoint({-0.2f, -0.06f}));
  EXPECT_FALSE(poly->OverlapPoint({0, 0}));          // centre of the picture, transparent

  // A triangle (opaque where x <= y): the hull cuts the diagonal, not the bounding box.
  const Sprite* tri = MakeSprite("test/triangle", 100, 100, [](int x, int y) { return x <= y; });
  poly->FitTo(*tri);
  EXPECT_TRUE(poly->OverlapPoint({-0.4f, -0.3f}));
  EXPECT_FALSE(poly->OverlapPoint({0.3f, 0.4f}));
  for (size_t i = 0; i < poly->points.size(); ++i) {  // convex, counter-clockwise
    Vec2 a = poly->points[i], b = poly->points[(i + 1) % poly->points.size()],
         c = poly->points[(i + 2) % poly->points.size()];
    EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0);
  }

  const Sprite* clear = MakeSprite("test/clear", 10, 10, [](int, int) { return false; });
  poly->FitTo(*clear);
  EXPECT_TRUE(poly->points.empty());
  EXPECT_FALSE(poly->OverlapPoint({0, 0}));
}

TEST_F(ShapeTest, CanvasMapsReferenceUnitsOntoTheCameraView) {
  MakeCamera({2, -1, -10});
  Object* canvasObject = CreateObject("Canvas");
  auto* canvas = canvasObject->AddComponent<Canvas>();
  Object* full = CreateObject("Full", canvasObject);
  full->AddComponent<Image>()->size = {1080, 1920};
  Step();
  EXPECT_FLOAT_EQ(canvas->unitsToWorld(), 10.0f / 1920);
  EXPECT_EQ(canvasObject->position().xy(), (Vec2{2, -1}));
  auto* image = full->GetComponent<Image>();
  EXPECT_TRUE(image->ContainsScreenPoint({2 + 2.8f, -1 + 4.99f}));
  EXPECT_FALSE(image->ContainsScreenPoint({2 + 2.85f, -1}));
  full->localScale = {0, 0, 1};
  EXPECT_FALSE(image->ContainsScreenPoint({2, -1}));
}

}  // namespace
