/*
 * Draws every number from one function-local Mersenne Twister with a fixed starting seed, so runs
 * that never call Seed repeat too.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {

std::mt19937& Generator() {
    static std::mt19937 generator(12345u);
    return generator;
}

}  // namespace

void Random::Seed(uint32_t seed) {
    Generator().seed(seed);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min)
        return min;
    // Drawn by hand (not std::uniform_int_distribution) so results match on every standard library.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // For Range(5, 8) the span is 3, so a draw of 10 gives 5 + 10 % 3 = 6.
    return static_cast<int>(min + static_cast<int64_t>(Generator()() % span));
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

float Random::Value() {
    return static_cast<float>(Generator()()) / static_cast<float>(std::mt19937::max());
}

}  // namespace engine
