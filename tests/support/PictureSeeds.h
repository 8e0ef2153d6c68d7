#pragma once
// Pictures for the decoder tests: the fuzz target's seeds, and flat pixels of any size.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/services/ImageCodec.h"

namespace testpictures {

// The bytes of one seed of the picture fuzz target.
inline std::string Seed(const std::string& name) {
  std::ifstream in(std::string(ICESTAND_TEST_DIR) + "/../fuzz/seeds/picture/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_TRUE(in.good() || in.eof()) << name;
  return bytes.str();
}

// A w x h picture of one grey.
inline engine::Pixels Flat(int w, int h) {
  engine::Pixels p;
  p.width = w;
  p.height = h;
  p.rgba.assign(engine::ImageCodec::DecodedBytes(w, h), 77);
  return p;
}

}  // namespace testpictures
