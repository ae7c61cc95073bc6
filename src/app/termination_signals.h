// A logout or a kill (SIGTERM, SIGHUP) ends the program as a close would, from the event loop:
// the handler itself only wakes the loop, as nothing else is safe in a signal handler.
#pragma once

#include <functional>

namespace tabiro {

// Calls `end` from the event loop when the process receives SIGTERM or SIGHUP. Once per
// process; needs the application object.
void EndOnTerminationSignals(std::function<void()> end);

}  // namespace tabiro
