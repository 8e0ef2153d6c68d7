// A runner script's text, checked line by line before it runs.
#include "engine/platform/headless/Script.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch();  // quiet log
  engine::Script script;
  engine::ParseScript(fuzz::Text(data, size), "script", script);
  return 0;
}
