#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace icestand {

// A row of items that shows `visibleItems` of them at a time, side by side `spacing` canvas
// units apart, and scrolls by a drag along the row or by its previous and next buttons; it
// always comes to rest on a whole item. Each button press fires the cue "buttonPress". A drag
// that starts on an item's button takes the press from it (no click). With every item in view
// the buttons are hidden and nothing scrolls.
class SnapScrollList : public engine::Component {
  ICE_COMPONENT(SnapScrollList, engine::Component)
 public:
  engine::Slots<engine::Ref<engine::Object>> items;  // in row order; their y stays as placed
  float spacing = 220;
  int visibleItems = 3;
  float settleSeconds = 0.25f;
  engine::Ref<engine::Object> previousButton, nextButton;

  void Next();
  void Previous();
  void ScrollTo(int first);  // the item shown first (leftmost), kept within the row
  int first() const { return target_; }
  bool Shows(int item) const;  // the item is in view at rest
  bool moving() const { return dragging_ || settleTime_ >= 0; }
  // The button that brings `item` (one of the items, or inside one) nearer, or none.
  engine::Object* ButtonTowards(const engine::Object* item) const;

  void Start() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<SnapScrollList>& t);

 private:
  int lastFirst() const;
  bool Owns(const engine::Object* pressed) const;  // one of the items, or inside one
  float PointerX() const;                          // the pointer, in the row's canvas units
  void Place();                                    // items at the current offset, those out of view hidden
  void ShowButtons();

  float offset_ = 0;  // the scroll position, in items (fractional while moving)
  int target_ = 0;    // where it comes to rest
  float settleFrom_ = 0, settleTime_ = -1;
  const engine::Object* press_ = nullptr;  // the press being followed
  float pressX_ = 0, pressOffset_ = 0;
  bool dragging_ = false;
};

}  // namespace icestand
