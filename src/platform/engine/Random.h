// Random numbers for game code from the engine's seeded generator (--seed), so a run repeats exactly.
#pragma once

namespace eng {

// Random numbers from the engine's seeded generator.
namespace Random {
int Range(int inMin, int inMaxExclusive);
float Range(float inMin, float inMax);
float value();
} // namespace Random

} // namespace eng
