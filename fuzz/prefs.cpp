// The preference file, read when the store opens it; a damaged one is kept aside in the scratch folder.
#include "engine/services/Prefs.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string file = fuzz::WriteInput("prefs.json", data, size);
  engine::Prefs prefs;
  prefs.Open(file);
  prefs.GetInt("unlocked");
  return 0;
}
