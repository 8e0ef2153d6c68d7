/*
 * Draws come from one shared Mersenne Twister, seeded with 1 until Seed is called, so results
 * depend on the seed and on the order of all calls before them.
 */
#include "engine/services/Random.h"

#include <random>

namespace engine {

namespace {
std::mt19937_64& Gen() {
  static std::mt19937_64 gen(1);
  return gen;
}
}  // namespace

namespace Random {
void Seed(uint64_t seed) { Gen().seed(seed); }
int Range(int a, int b) {
  // An empty range returns without drawing, so the sequence does not advance.
  if (b <= a) return a;
  return std::uniform_int_distribution<int>(a, b - 1)(Gen());
}
float Range(float a, float b) {
  if (b <= a) return a;
  // Inclusive of both ends.
  double u = static_cast<double>(Gen()()) / static_cast<double>(std::mt19937_64::max());
  return static_cast<float>(a + (b - a) * u);
}
float Value() { return Range(0.0f, 1.0f); }
}  // namespace Random

}  // namespace engine
