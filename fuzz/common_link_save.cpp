// The cached data file CommonLink.save: whatever it reads must write back to the same bytes.
#include <cstdlib>

#include "fuzz/FuzzInput.h"
#include "game/ads/CommonLinkSave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes = fuzz::Text(data, size), text, error;
  if (icestand::CommonLinkSave::Decode(bytes, text, error) && icestand::CommonLinkSave::Encode(text) != bytes)
    std::abort();
  return 0;
}
