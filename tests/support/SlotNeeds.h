#pragma once
// What a controller's slot table must hold in its scene file: one row a slot, with the tags,
// colliders and components the controller's steps expect there.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/behaviours/ScalePulse.h"
#include "engine/core/Object.h"
#include "engine/media/Picture.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/physics/Colliders.h"
#include "engine/ui/Button.h"
#include "game/interaction/Collisions.h"
#include "game/interaction/Drag.h"
#include "game/interaction/MyButton.h"
#include "game/stations/machienOnAtmouseDown.h"

namespace slot_needs {

enum Need : unsigned {
  kShown = 1 << 0,       // active in the scene file
  kHidden = 1 << 1,      // inactive in the scene file
  kColliderOn = 1 << 2,  // a box collider, enabled
  kColliderOff = 1 << 3,
  kTrigger = 1 << 4,
  kDrag = 1 << 5,  // a Drag handle from the start (every other slot has none)
  kRouter = 1 << 6,  // Collisions
  kBody = 1 << 7,
  kPulse = 1 << 8,  // a ScalePulse
  kPulseOn = 1 << 9,  // ... enabled
  kPulseOff = 1 << 10,  // ... disabled
  kClear = 1 << 11,  // its picture starts transparent
  kHold = 1 << 12,   // machienOnAtmouseDown
  kPicture = 1 << 13,
  kRenderer = 1 << 14,  // its picture is a SpriteRenderer (switched off on its own)
  kButton = 1 << 15,  // a screen button, pressable at start
  kButtonOff = 1 << 16,  // a screen button, not pressable at start
};

struct SlotNeed {
  int slot;
  unsigned needs;
  const char* tag = "";
  const char* op = "";  // the operation its world button sends to the controller
};

inline void CheckSlot(const engine::Object& o, const SlotNeed& s, const engine::Object* controller) {
  if (s.needs & kShown) { EXPECT_TRUE(o.activeSelf()); }
  if (s.needs & kHidden) { EXPECT_FALSE(o.activeSelf()); }
  if (s.needs & (kColliderOn | kColliderOff)) {
    auto* box = o.GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->enabled(), (s.needs & kColliderOn) != 0);
    EXPECT_EQ(box->isTrigger, (s.needs & kTrigger) != 0);
  }
  EXPECT_EQ(o.GetComponent<icestand::Drag>() != nullptr, (s.needs & kDrag) != 0);
  if (s.needs & kRouter) { EXPECT_NE(o.GetComponent<icestand::Collisions>(), nullptr); }
  if (s.needs & kBody) { EXPECT_NE(o.GetComponent<engine::Rigidbody2D>(), nullptr); }
  if (s.needs & (kPulse | kPulseOn | kPulseOff)) {
    auto* pulse = o.GetComponent<engine::ScalePulse>();
    ASSERT_NE(pulse, nullptr);
    if (s.needs & (kPulseOn | kPulseOff)) { EXPECT_EQ(pulse->enabled(), (s.needs & kPulseOn) != 0); }
  }
  if (s.needs & kPicture) { EXPECT_TRUE(engine::Picture::Of(&o)); }
  if (s.needs & kClear) { EXPECT_EQ(engine::Picture::Of(&o).alpha(), 0); }
  if (s.needs & kRenderer) { EXPECT_NE(o.GetComponent<engine::SpriteRenderer>(), nullptr); }
  if (s.needs & kHold) { EXPECT_NE(o.GetComponent<icestand::machienOnAtmouseDown>(), nullptr); }
  if (s.needs & (kButton | kButtonOff)) {
    auto* button = o.GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->interactable, (s.needs & kButton) != 0);
  }
  EXPECT_EQ(o.tag, s.tag);
  if (*s.op) {
    auto* button = o.GetComponent<icestand::MyButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->methodName, s.op);
    EXPECT_EQ(button->targetObject.get(), controller);
  }
}

// Checks every row against `table[row.slot]` (named "<name>[i]"), and that each of the first
// `count` slots but the `unused` has a row; world buttons send to `controller`.
inline void CheckSlots(const std::string& name, const engine::Slots<engine::Ref<engine::Object>>& table, int count,
                       const std::set<int>& unused, const std::vector<SlotNeed>& rows,
                       const engine::Object* controller) {
  ASSERT_GE(table.Length(), count);
  std::set<int> checked;
  for (const SlotNeed& s : rows) {
    SCOPED_TRACE(name + "[" + std::to_string(s.slot) + "]");
    checked.insert(s.slot);
    const engine::Object* o = table[s.slot].get();
    ASSERT_NE(o, nullptr);
    CheckSlot(*o, s, controller);
  }
  for (int i = 0; i < count; ++i)
    if (!unused.count(i)) { EXPECT_TRUE(checked.count(i)) << name << "[" << i << "] has no row"; }
}

}  // namespace slot_needs
