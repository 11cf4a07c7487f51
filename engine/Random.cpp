/*
 * Creates the shared generator on first use, seeded from the steady clock.
 */
#include "engine/Random.h"

#include <chrono>

namespace eng {

Random& sharedRandom() {
    static Random r(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return r;
}

}  // namespace eng
