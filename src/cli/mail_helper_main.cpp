// tabiro-text-mail: the filter with reply-start, which tabiro-text hands over to it.
#include "cli/filter_process.h"

int main(int argc, char* argv[]) { return tabiro::cli::RunFilterProcess(argc, argv); }
