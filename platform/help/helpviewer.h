// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The help viewer: Qt Assistant, set up for this program through a help
// collection of the program's own in the user's cache folder.
namespace platform
{

enum class HelpOutcome {
    Opened,             // the viewer was started
    Raised,             // the viewer this program started was brought to the front
    UnknownCommand,     // the help command is not one the viewer offers
    NoHelpFile,         // there is no file at that path
    UnreadableHelpFile, // the file cannot be read or is no compiled help file
    NoHelpEngine,       // the program's help engine module cannot be loaded
    NoDatabaseDriver,   // the help engine's SQLite driver is not installed
    NoCollection,       // the viewer's collection could not be written
    NoViewer,           // the viewer program is not installed or could not be started
};

// Opens the viewer's Help Topics view (contents, index and search) on the
// compiled help file at the native path helpFile, and returns at once. The
// first call starts the viewer; while that viewer runs, later calls bring it
// to the front on its contents instead of starting another. When it fails,
// why (for NoHelpEngine and NoCollection) goes to *detail.
HelpOutcome openHelpTopics(const QString &helpFile, QString *detail = nullptr);

// The title of the viewer's window, and of its messages.
QString helpViewerTitle();
// What a user is told when the outcome is a failure that the user can mend:
// what is missing and how to get it. Empty for the other outcomes.
QString helpViewerMessage(HelpOutcome outcome, const QString &helpFile,
                          const QString &detail = QString());
// The process id of the running viewer that this program started, or 0.
qint64 runningHelpViewer();

// Makes collectionFile a collection that holds helpFile and nothing else,
// with the viewer's window set up for this program. Returns an empty string
// on success, otherwise why it failed.
QString writeHelpCollection(const QString &helpFile, const QString &collectionFile);

// Where openHelpTopics keeps its collection.
QString helpCollectionPath();
// The viewer program, in Qt's folder of executables.
QString helpViewerProgram();
// The arguments that open the Help Topics view of a collection.
QStringList helpTopicsArguments(const QString &collectionFile);

// The remote-control commands that bring a running viewer to the front on
// its contents, one a line.
QByteArray helpTopicsCommands();

// Starts a program apart from this one, without a shell; gives its process
// id, or 0 when it could not be started. The real starter keeps the viewer's
// standard input for its remote control, and the viewer outlives the
// program; a viewer that another starter started is never reused.
using ProcessStarter = std::function<qint64(const QString &program, const QStringList &arguments)>;
// Lets a test watch or replace how the viewer is started. Returns the
// starter in place before; an empty function restores the real one.
ProcessStarter setHelpViewerStarter(ProcessStarter starter);

} // namespace platform
