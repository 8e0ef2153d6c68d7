#pragma once

namespace icestand {

// The game's process-wide statics are what one scene hands the next (where the loading screen
// leads, the customer's order, the station choices) and the flags a panel raises. This puts every
// one back to its value at app start, as a fresh run of the app sees them; a new static gets its
// line here. (The controllers' `instance` statics clear themselves when their scene goes.)
void ResetStatics();

}  // namespace icestand
