#pragma once
// The class library's random generator: one per process, seeded from the system at start-up (as
// a program that randomizes when it starts), and reseeded by whoever needs a sequence that repeats.
#include <cstdint>
#include <string_view>

namespace sysutils {

// A random integer from 0 to limit - 1; 0 when limit is below 1.
int Random(int limit);
// A random number from 0 up to, not including, 1.
double Random();

// Starts the sequence again from seed: the same seed gives the same numbers.
void SetRandSeed(uint32_t seed);

// A seed that depends on name alone (its FNV-1a hash): the same name starts the same sequence
// on every run and machine.
uint32_t SeedOfName(std::string_view name);

}  // namespace sysutils
