// The filter as a process: the arguments, standard input and output, the locale.
#pragma once

namespace tabiro::cli {

// Runs the command the arguments name on standard input and writes its result on standard
// output; returns the exit status.
int RunFilterProcess(int argc, char* argv[]);

}  // namespace tabiro::cli
