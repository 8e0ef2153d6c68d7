#pragma once
#include <cstdint>

namespace engine {

// The one shared generator; deterministic for a seed.
namespace Random {
void Seed(uint64_t seed);
int Range(int a, int b);        // uniform in [a, b); a when b <= a
float Range(float a, float b);  // uniform in [a, b]
float Value();                  // [0, 1]
}  // namespace Random

}  // namespace engine
