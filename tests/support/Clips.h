#pragma once
#include <string>

#include "engine/core/Assets.h"

// An in-memory clip of one second, for registries built in code.
inline engine::AudioClip MakeClip(const std::string& name) {
  engine::AudioClip c;
  c.key = c.name = name;
  c.seconds = 1;
  return c;
}
