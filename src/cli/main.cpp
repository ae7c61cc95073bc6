// tabiro-text: every command but reply-start, which runs in the mail helper.
#include "cli/filter_process.h"
#include "cli/mail_helper.h"

int main(int argc, char* argv[]) {
    tabiro::cli::HandReplyStartToMailHelper(argc, argv);
    return tabiro::cli::RunFilterProcess(argc, argv);
}
