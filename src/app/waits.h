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
    // The version check: the start-up check, the end of the start-up phase, the periodic check
    // and the question after a newer version was found.
    int verCheckMs = 4000;
    int closeMs = 17000;
    int verCheck2Ms = 950000;
    int newVersionQuestionMs = 1000;
};

Waits& Current();

// Makes the blocking waits zero (tests); the timers keep their intervals, and tests call
// their handlers directly.
void UseNoWaits();

}  // namespace tabiro::waits
