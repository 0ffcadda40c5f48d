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
    Opened,         // the viewer was started
    UnknownCommand, // the help command is not one the viewer offers
    NoHelpFile,     // the file is missing or is no compiled help file
    NoCollection,   // the viewer's collection could not be written
    NoViewer,       // the viewer program could not be started
};

// Opens the viewer's Help Topics view (contents, index and search) on the
// compiled help file at the native path helpFile, and returns at once.
HelpOutcome openHelpTopics(const QString &helpFile);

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

// Starts a program apart from this one, without a shell; gives its process
// id, or 0 when it could not be started.
using ProcessStarter = std::function<qint64(const QString &program, const QStringList &arguments)>;
// Lets a test watch or replace how the viewer is started. Returns the
// starter in place before; an empty function restores the real one.
ProcessStarter setHelpViewerStarter(ProcessStarter starter);

} // namespace platform
