// The cross-promotion data file, as downloaded or read back from the cache.
#include "fuzz/FuzzInput.h"
#include "game/ads/CrossPromotionData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  icestand::CrossPromotionData parsed;
  std::string error;
  icestand::ParseCrossPromotionData(fuzz::Text(data, size), parsed, error);
  return 0;
}
