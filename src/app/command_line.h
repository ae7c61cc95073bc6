// The program's command line, read before anything needs a display: `tabiro [FILE]...`,
// --help and --version.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tabiro {

struct ProgramCommandLine {
    QStringList files;              // to open, in the order given
    std::optional<int> exitStatus;  // set: print `out` and `err` and end with it, no window
    QString out;
    QString err;
};

// `arguments` without the program's name; messages in Japanese when `japanese`, else English.
// Exit 0 for --help and --version, 2 for an unknown option, 1 for a file that cannot be read.
ProgramCommandLine ParseProgramCommandLine(const QStringList& arguments, bool japanese);

}  // namespace tabiro
