/*
 * Keeps one shared Waits, made on first use, and zeroes its flash and blink waits.
 */
#include "app/waits.h"

namespace tabiro::waits {

Waits& Current() {
    static Waits waits;
    return waits;
}

void UseNoWaits() {
    Waits& waits = Current();
    // Only the four flash and blink waits are zeroed; the timer intervals keep their values.
    waits.flashOnMs = waits.flashOffMs = 0;
    waits.dropBlinkOnMs = waits.dropBlinkOffMs = 0;
}

}  // namespace tabiro::waits
