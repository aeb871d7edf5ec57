#include "Random.h"

#include <random>

namespace sysutils {
namespace {
std::mt19937& Engine() {
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}
}  // namespace

int Random(int limit) {
  if (limit <= 0) return 0;
  return std::uniform_int_distribution<int>(0, limit - 1)(Engine());
}

double Random() {
  return std::uniform_real_distribution<double>(0.0, 1.0)(Engine());
}

void SetRandSeed(uint32_t seed) { Engine().seed(seed); }

uint32_t SeedOfName(std::string_view name) {
  uint32_t seed = 2166136261u;
  for (const unsigned char c : name) seed = (seed ^ c) * 16777619u;
  return seed;
}

}  // namespace sysutils
