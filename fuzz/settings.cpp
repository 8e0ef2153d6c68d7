// A --settings file's text.
#include "engine/platform/headless/Runner.h"
#include "engine/services/App.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch();  // quiet log
  // Overrides outlive a single call, so those left by the previous input are dropped before this
  // one applies.
  engine::App::ClearSettingOverrides();
  engine::ApplySettings(fuzz::Text(data, size), "settings");
  return 0;
}
