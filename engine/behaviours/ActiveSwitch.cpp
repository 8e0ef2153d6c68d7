/*
 * Forwards two argument-free operations to SetActive on the wired target object.
 */
#include "engine/behaviours/ActiveSwitch.h"

namespace engine {

ICE_REGISTER(ActiveSwitch)

void ActiveSwitch::Show() { target->SetActive(true); }
void ActiveSwitch::Hide() { target->SetActive(false); }

}  // namespace engine
