// What every ad backend shares: error texts, kind names, the installed network.
#include "engine/services/AdNetwork.h"

#include <cstdio>
#include <cstdlib>

namespace engine::ads {

std::string AdError::ToString() const {
  if (code == 0 && message.empty()) return "";
  return "Error " + std::to_string(code) + ": " + message;
}

const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "banner";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
    case AdKind::RewardedInterstitial: return "rewardedInterstitial";
    case AdKind::AppOpen: return "appOpen";
  }
  return "?";
}

namespace {
// Kept to the very end of the process: banner views owned by objects may outlive any static.
AdNetwork*& Installed() {
  static AdNetwork* network = nullptr;
  return network;
}
}  // namespace

AdNetwork& AdNetwork::Get() {
  AdNetwork* n = Installed();
  if (!n) {
    std::fprintf(stderr, "icestand: no ad network installed (the host installs one at start)\n");
    std::abort();
  }
  return *n;
}

bool AdNetwork::installed() { return Installed() != nullptr; }

void AdNetwork::Install(std::unique_ptr<AdNetwork> network) {
  delete Installed();
  Installed() = network.release();
}

}  // namespace engine::ads
