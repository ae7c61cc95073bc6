// Every wait of the user interface comes from here, so tests can shorten them all at once.
#pragma once

namespace tabiro::waits {

struct Waits {
    int flashOnMs = 400;   // FlashControl: coloured
    int flashOffMs = 200;  // FlashControl: own colour again
    int dropBlinkOnMs = 200;
    int dropBlinkOffMs = 100;
    int startTimerMs = 1000;
    int focusTimerMs = 500;
    int eventTimerMs = 600;
};

Waits& Current();

// Makes the blocking waits zero (tests); the timers keep their intervals, and tests call
// their handlers directly.
void UseNoWaits();

}  // namespace tabiro::waits
