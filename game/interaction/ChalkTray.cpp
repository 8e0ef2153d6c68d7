#include "game/interaction/ChalkTray.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/core/Required.h"
#include "engine/core/World.h"

namespace icestand {

using engine::LineRenderer;
using engine::Object;
using engine::Ref;
using engine::Required;
using engine::Vec2;

ICE_REGISTER(ChalkTray)

namespace {
// The point `along` world units down the polyline `way` (its end beyond it).
Vec2 PointAlong(const std::vector<Vec2>& way, float along) {
  for (size_t i = 1; i < way.size(); ++i) {
    const float length = engine::Distance(way[i - 1], way[i]);
    if (along <= length) return length > 0 ? way[i - 1] + (way[i] - way[i - 1]) * (along / length) : way[i];
    along -= length;
  }
  return way.back();
}
}  // namespace

void ChalkTray::Start() { ShowPicked(); }

void ChalkTray::PickChalk(int index) {
  LeaveNoChalk();
  (void)chalks[index], (void)colors[index];  // an index out of range changes nothing
  picked = index;
  ShowPicked();
}

// The picked piece raised over the glow, the others on the shelf; the pen's next lines in its colour.
void ChalkTray::ShowPicked() {
  if (restY_.size() != chalks.size()) {
    restY_.clear();
    for (auto& piece : chalks) restY_.push_back(Required(piece.get(), "a chalk piece").localPosition.y);
  }
  for (long i = 0; i < chalks.Length(); ++i) chalks[i]->localPosition.y = restY_[i] + (i == picked ? lift : 0);
  Object& piece = *chalks[picked];
  if (Object* g = glow.get()) g->localPosition = {piece.localPosition.x, restY_[picked] + lift, g->localPosition.z};
  Object* line = Required(pen.get(), "the pen").line.get();
  Required<LineRenderer>(line).color = colors[picked];
}

void ChalkTray::Wipe() {
  LeaveNoChalk();
  if (wiping_) return;
  DrawLine& p = Required(pen.get(), "the pen");
  Object& board = Required(p.lineParent.get(), "the pen's line parent");
  std::vector<Ref<LineRenderer>> lines;
  for (auto& child : board.children()) {
    // A line still being drawn stays: the pen writes to it.
    if (child->isPendingDestroy() || (p.isDrawLine && child.get() == p.currLine.get())) continue;
    if (auto* r = child->GetComponent<LineRenderer>()) lines.push_back(r);
  }
  wiping_ = true;
  StartSequence(Sweep(std::move(lines)));
}

void ChalkTray::LeaveNoChalk() {
  toolPress_ = true;
  toolLine_ = nullptr;
  lineBefore_ = pen ? pen->currLine.get() : nullptr;
}

void ChalkTray::Update() {
  if (!toolPress_) return;
  DrawLine* p = pen.get();
  if (!toolLine_ && p && p->currLine && p->currLine.get() != lineBefore_.get()) {
    toolLine_ = p->currLine.get();
    if (auto* r = toolLine_->GetComponent<LineRenderer>()) r->color.a = 0;
  }
  if (engine::Input::pointerHeld()) return;
  // The press is over: the pen no longer writes to its line.
  if (toolLine_) engine::Destroy(toolLine_.get());
  toolPress_ = false;
  toolLine_ = lineBefore_ = nullptr;
}

// The sponge goes along `sweep` and back to its rest while the lines fade into `fadeTo`; then they go.
engine::Sequence ChalkTray::Sweep(std::vector<Ref<LineRenderer>> lines) {
  std::vector<engine::Color> from;
  for (auto& l : lines) from.push_back(l->color);
  const engine::Vec3 rest = sponge ? sponge->localPosition : engine::Vec3{};
  std::vector<Vec2> way{{rest.x, rest.y}};
  way.insert(way.end(), sweep.begin(), sweep.end());
  way.push_back({rest.x, rest.y});
  float total = 0;
  for (size_t i = 1; i < way.size(); ++i) total += engine::Distance(way[i - 1], way[i]);

  for (float t = 0;; t += engine::World::Get().deltaTime()) {
    const float f = wipeSeconds > 0 ? std::min(1.0f, t / wipeSeconds) : 1.0f;
    if (Object* s = sponge.get()) {
      const Vec2 at = PointAlong(way, f * total);
      s->localPosition = {at.x, at.y, rest.z};
    }
    for (size_t i = 0; i < lines.size(); ++i)
      if (LineRenderer* l = lines[i].get()) {
        const engine::Color& c = from[i];
        l->color = {c.r + (fadeTo.r - c.r) * f, c.g + (fadeTo.g - c.g) * f, c.b + (fadeTo.b - c.b) * f, c.a};
      }
    if (f >= 1) break;
    co_await engine::WaitFrames(1);
  }
  for (auto& l : lines)
    if (l) engine::Destroy(l->gameObject());
  wiping_ = false;
}

}  // namespace icestand
