// The test ad network's layer, drawn by the renderer above everything else.
#include <algorithm>
#include <cmath>

#include "engine/platform/testads/TestAdsLayer.h"

#include "engine/input/Input.h"
#include "engine/platform/testads/TestAdNetwork.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
using ads::AdKind;
using ads::TestAdNetwork;

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

const char* KindTitle(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "Banner";
    case AdKind::Interstitial: return "Interstitial";
    case AdKind::Rewarded: return "Rewarded";
    case AdKind::RewardedInterstitial: return "Rewarded interstitial";
    case AdKind::AppOpen: return "App open";
  }
  return "";
}
}  // namespace

void DrawTestAds(Renderer& draw) {
  TestAdNetwork* net = TestAdNetwork::Current();
  if (!net) return;
  const TestAdNetwork::Creative& look = TestAdNetwork::creative();
  float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());

  for (const auto& strip : net->visibleBanners()) {
    const auto& r = strip.rect;
    draw.ScreenRect(r.x, r.y, r.w, r.h, look.accent);
    draw.ScreenRect(r.x + 4, r.y + 4, r.w - 8, r.h - 8, look.card, r.h * 0.2f);
    float pill = r.h * 1.1f;  // the "Test ad" label at the left, then the picture, then the words
    draw.ScreenRect(r.x + 12, r.y + r.h / 2 - r.h * 0.16f, pill, r.h * 0.32f, look.accent, r.h * 0.16f);
    draw.ScreenText("Test ad", look.font, r.x + 12, r.y + r.h / 2 - r.h * 0.16f, pill, r.h * 0.32f, r.h * 0.2f, look.card);
    float pictureX = r.x + 20 + pill + r.h * 0.4f;
    draw.ScreenPicture(look.picture, pictureX, r.y + r.h / 2, r.h * 0.8f, r.h * 0.75f);
    float textX = pictureX + r.h * 0.5f;
    draw.ScreenText(look.bannerText, look.font, textX, r.y, r.x + r.w - 12 - textX, r.h, r.h * 0.3f, look.ink);
  }

  const TestAdNetwork::Showing* ad = net->showing();
  if (!ad) return;
  float u = std::min(W, H) / 540;  // one unit of the ad's layout
  draw.ScreenRect(0, 0, W, H, look.background);
  // The label: what this is and which unit shows it.
  draw.ScreenRect(W / 2 - 220 * u, H - 170 * u, 440 * u, 60 * u, look.accent, 30 * u);
  draw.ScreenText(std::string("Test ad: ") + KindTitle(ad->kind), look.font, W / 2 - 220 * u, H - 170 * u, 440 * u,
                60 * u, 28 * u, look.card);
  // The card with the app's picture and headline.
  float cardW = 440 * u, cardH = 560 * u, cardX = (W - cardW) / 2, cardY = H / 2 - cardH / 2 - 20 * u;
  draw.ScreenRect(cardX + 6 * u, cardY - 8 * u, cardW, cardH, Shade(look.background, 0.85f), 36 * u);
  draw.ScreenRect(cardX, cardY, cardW, cardH, look.card, 36 * u);
  draw.ScreenPicture(look.picture, W / 2, cardY + cardH * 0.6f, cardW * 0.7f, cardH * 0.6f);
  draw.ScreenText(look.headline, look.font, cardX + 20 * u, cardY + 70 * u, cardW - 40 * u, 80 * u, 34 * u, look.ink);

  // The line under the card: the reward's countdown, or how long until the ad can be closed.
  std::string line;
  int left = static_cast<int>(std::ceil(ad->rewardIn()));
  if (ad->rewarded) line = ad->closeShown() ? "Reward earned!" : "Reward in " + std::to_string(left);
  else if (!ad->closeShown()) line = "Close in " + std::to_string(left);
  if (!line.empty()) {
    draw.ScreenRect(W / 2 - 180 * u, cardY - 100 * u, 360 * u, 60 * u, Shade(look.accent, 0.9f), 30 * u);
    draw.ScreenText(line, look.font, W / 2 - 180 * u, cardY - 100 * u, 360 * u, 60 * u, 28 * u, look.card);
  }
  if (ad->closeShown()) {
    auto c = net->closeControl();
    draw.ScreenDisc(c.x + c.w / 2, c.y + c.h / 2, c.w / 2, look.ink);
    draw.ScreenText("X", look.font, c.x, c.y, c.w, c.h, c.h * 0.5f, look.card);
  }
}

}  // namespace engine
