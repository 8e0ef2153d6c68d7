/*
 * Scrolls a row using two values: offset_, the fractional position being drawn, and target_, the
 * whole item it will rest on. A drag moves offset_ directly; releasing it, or pressing a button,
 * goes through ScrollTo, which sets target_ and starts a timed settle. Update advances either
 * motion and calls Place to position the items. ShowButtons follows target_, so the buttons change
 * as a settle begins, not when it ends.
 */
#include "game/utility/SnapScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/routing/Pointer.h"
#include "engine/view/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/cues/AudioManager.h"

namespace icestand {

ICE_REGISTER(SnapScrollList)

namespace {
constexpr float kDragStart = 24;     // canvas units the pointer moves before a press becomes a drag
constexpr float kOverscroll = 0.3f;  // items a drag may pull past either end
}  // namespace

void SnapScrollList::Reflect(engine::TypeBuilder<SnapScrollList>& t) {
  t.Field("items", &SnapScrollList::items)
      .Field("spacing", &SnapScrollList::spacing)
      .Field("visibleItems", &SnapScrollList::visibleItems)
      .Field("settleSeconds", &SnapScrollList::settleSeconds)
      .Field("previousButton", &SnapScrollList::previousButton)
      .Field("nextButton", &SnapScrollList::nextButton)
      .Op("Next", &SnapScrollList::Next)
      .Op("Previous", &SnapScrollList::Previous)
      .Op("ScrollTo", &SnapScrollList::ScrollTo);
}

// The largest allowed target_: 7 items with 3 visible give 4, and 2 items with 3 visible give 0,
// meaning nothing scrolls.
int SnapScrollList::lastFirst() const { return std::max(0, static_cast<int>(items.Length()) - std::max(1, visibleItems)); }

bool SnapScrollList::Shows(int item) const { return item >= target_ && item < target_ + std::max(1, visibleItems); }

void SnapScrollList::Start() {
  offset_ = static_cast<float>(target_);
  Place();
  ShowButtons();
}

void SnapScrollList::Next() {
  if (AudioManager::instance) AudioManager::instance->Play("buttonPress");
  ScrollTo(target_ + 1);
}

void SnapScrollList::Previous() {
  if (AudioManager::instance) AudioManager::instance->Play("buttonPress");
  ScrollTo(target_ - 1);
}

void SnapScrollList::ScrollTo(int first) {
  target_ = std::clamp(first, 0, lastFirst());
  // Settling starts from the drawn position, so a call made in mid-motion carries on without a
  // jump.
  settleFrom_ = offset_;
  settleTime_ = 0;
  ShowButtons();
}

bool SnapScrollList::Owns(const engine::Object* pressed) const {
  // A press may land on a child of an item, so the search climbs through the parents.
  for (const engine::Object* o = pressed; o; o = o->parent())
    for (long i = 0; i < items.Length(); ++i)
      if (items[i].get() == o) return true;
  return false;
}

engine::Object* SnapScrollList::ButtonTowards(const engine::Object* item) const {
  for (const engine::Object* o = item; o; o = o->parent())
    for (long i = 0; i < items.Length(); ++i)
      if (items[i].get() == o) {
        if (Shows(static_cast<int>(i))) return nullptr;
        return (i < target_ ? previousButton : nextButton).get();
      }
  return nullptr;
}

float SnapScrollList::PointerX() const {
  engine::Canvas* canvas = engine::Canvas::Of(gameObject());
  float perUnit = canvas ? canvas->unitsToWorld() : 1;
  // Dividing by the canvas scale makes the distance comparable with spacing and kDragStart.
  return engine::Camera::PointerWorldPoint().x / (perUnit > 0 ? perUnit : 1);
}

void SnapScrollList::Update() {
  const engine::Object* pressed = engine::Pointer::pressed();
  if (pressed && pressed != press_ && Owns(pressed)) {  // a press on the row begins
    press_ = pressed;
    pressX_ = PointerX();
    pressOffset_ = offset_;
    dragging_ = false;
  }
  // While the press is held this branch returns early, which also pauses a running settle; a
  // release without a drag lets it resume.
  if (press_ && pressed == press_ && lastFirst() > 0) {
    float dx = PointerX() - pressX_;
    if (!dragging_ && std::abs(dx) > kDragStart) {
      dragging_ = true;
      // The finger is moving the row, not choosing: the item's button gets no click.
      for (engine::Object* o = const_cast<engine::Object*>(press_); o; o = o->parent())
        if (auto* button = o->GetComponent<engine::Button>()) button->CancelPress();
    }
    if (dragging_) {
      // Dragging left raises the offset: from 1, a dx of -330 at spacing 220 gives 2.5. The clamp
      // leaves a small pull past the ends.
      offset_ = std::clamp(pressOffset_ - dx / spacing, -kOverscroll, lastFirst() + kOverscroll);
      // Cancels any settle, which would otherwise pull against the finger after release.
      settleTime_ = -1;
      Place();
    }
    return;
  }
  if (press_ && pressed != press_) {  // the press ended
    // Rounds to the nearest item, so 1.4 rests on 1 and 1.6 on 2; ScrollTo brings an overscrolled
    // value back into range.
    if (dragging_) ScrollTo(static_cast<int>(std::lround(offset_)));
    press_ = nullptr;
    dragging_ = false;
  }
  if (settleTime_ >= 0) {
    settleTime_ += engine::World::Get().deltaTime();
    float k = settleSeconds > 0 ? std::min(1.0f, settleTime_ / settleSeconds) : 1;
    // Fast at first, then slowing: half the time covers three quarters of the way.
    float eased = 1 - (1 - k) * (1 - k);  // out-quad
    offset_ = settleFrom_ + (target_ - settleFrom_) * eased;
    if (k >= 1) {
      // Lands on the exact whole number, free of float rounding.
      offset_ = static_cast<float>(target_);
      settleTime_ = -1;
    }
    Place();
  }
}

void SnapScrollList::Place() {
  int shown = std::max(1, visibleItems);
  // Centres the visible items on x = 0: three at spacing 220 sit at -220, 0 and 220.
  float left = -(shown - 1) * spacing / 2;
  for (long i = 0; i < items.Length(); ++i) {
    engine::Object* item = items[i].get();
    if (!item) continue;
    float slot = static_cast<float>(i) - offset_;
    item->localPosition.x = left + slot * spacing;
    // An item hides once it is half a slot or more outside the view. At offset 1.4 with three
    // visible, item 1 (slot -0.4) still shows and item 4 (slot 2.6) does not.
    item->SetActive(slot > -0.5f && slot < shown - 0.5f);
  }
}

void SnapScrollList::ShowButtons() {
  bool scrolls = lastFirst() > 0;
  if (engine::Object* b = previousButton.get()) {
    b->SetActive(scrolls);
    // At either end the matching button stays visible but cannot be pressed.
    engine::SetInteractable(b, target_ > 0);
  }
  if (engine::Object* b = nextButton.get()) {
    b->SetActive(scrolls);
    engine::SetInteractable(b, target_ < lastFirst());
  }
}

}  // namespace icestand
