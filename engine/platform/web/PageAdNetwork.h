#pragma once

namespace engine::ads {

// Installs the ad network of the page's game-ads placement API when the page's build names a
// publisher client id; without one the test network stays. Returns whether it installed.
bool InstallPageAdNetwork();

}  // namespace engine::ads
