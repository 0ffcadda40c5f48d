// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"

#include "version.h"

#include <QCommandLineParser>

#include <cstdio>

namespace commandline
{

namespace
{

// Decides from the arguments whether the program starts or prints something and exits. handle
// decodes argv and passes it to read, which returns nothing for a normal start or an Outcome with
// text and exit status; handle prints that and returns the status to its caller. read itself
// prints nothing, so it can be called without side effects.
constexpr const char *programName = "scribalon";

// Both %1 places take the program's name. Passing the two texts to one arg() call fills them in a
// single pass, so a "%1" inside the user's own argument is not replaced.
Outcome usageError(const QString &what)
{
    return {2,
            {},
            QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n")
                .arg(QLatin1String(programName), what)};
}

void print(std::FILE *stream, const QString &text)
{
    // An Outcome usually fills just one of its two texts, and handle passes both here.
    if (!text.isEmpty()) {
        std::fputs(text.toLocal8Bit().constData(), stream);
        std::fflush(stream);
    }
}

} // namespace

QString helpText()
{
    return QStringLiteral("Usage: scribalon [--help | --version]\n"
                          "\n"
                          "Write notes in Ancient Egyptian picture writing: every letter, digit,\n"
                          "comma, full stop and space typed into the entry box becomes a\n"
                          "hieroglyph in the glyph document below it, which can be printed.\n"
                          "Started without options, Scribalon opens its start screen.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help     Show this help and exit.\n"
                          "  -v, --version  Show the version and exit.\n"
                          "\n"
                          "Scribalon needs a desktop session: an X display (DISPLAY), or a\n"
                          "Wayland display (WAYLAND_DISPLAY) where no X server can be reached.\n"
                          "QT_QPA_PLATFORM chooses the window system instead.\n");
}

QString versionText()
{
    return QStringLiteral("Scribalon %1\n").arg(QLatin1String(scribalon::version::text));
}

std::optional<Outcome> read(const QStringList &arguments)
{
    if (arguments.size() <= 1)
        return std::nullopt;
    QCommandLineParser parser;
    // "-platform" is one unknown option, not eight unknown letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The descriptions are empty because helpText() is written by hand; a new option has to be
    // added there as well.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    parser.addOption(help);
    parser.addOption(version);
    // parse() only reports an error, where process() would print it and end the program itself.
    // Errors are checked before the options, so "--help extra" gives status 2 and no help.
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return usageError(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    // Help wins when both options are given, whatever their order.
    if (parser.isSet(help))
        return Outcome{0, helpText(), {}};
    if (parser.isSet(version))
        return Outcome{0, versionText(), {}};
    return std::nullopt; // only "--"
}

std::optional<int> handle(int argc, char **argv)
{
    // Also covers an argc of 0, where there is not even a program name to read.
    if (argc <= 1)
        return std::nullopt;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const std::optional<Outcome> outcome = read(arguments);
    if (!outcome)
        return std::nullopt;
    print(stdout, outcome->out);
    print(stderr, outcome->err);
    return outcome->status;
}

} // namespace commandline
