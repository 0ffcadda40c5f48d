// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the command line asks for before any window exists: scribalon takes
// no arguments but --help and --version.
namespace commandline
{

// The text of --help, as the manual page describes the program too.
QString helpText();
// The line --version prints: "Scribalon 2.0.0".
QString versionText();

// The outcome of reading the arguments (the program's name first):
// nothing when the program is to start, else what to print where and the
// exit status (0 for --help and --version, 2 for anything else).
struct Outcome {
    int status = 0;
    QString out; // for standard output
    QString err; // for standard error
};
std::optional<Outcome> read(const QStringList &arguments);

// read() on main()'s arguments, printing the outcome; the exit status when
// the program is not to start.
std::optional<int> handle(int argc, char **argv);

} // namespace commandline
