// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>

// What the help viewer's set-up asks of Qt's help engine. The module
// modules/helpengine.so implements it; the program loads that module the
// first time help is asked for.
namespace platform
{

// The viewer's window as this program sets it up: its icon (an image file's
// bytes, or empty) and its first layout (saved geometry and state of a main
// window, or empty).
struct HelpWindowSetup {
    QByteArray icon;
    QByteArray geometry;
    QByteArray state;
};

class HelpEngine
{
public:
    // Whether the database driver that the engine reads help files with is
    // installed.
    virtual bool hasDatabaseDriver() const = 0;
    // The namespace of a compiled help file; empty when the file is none.
    virtual QString namespaceName(const QString &helpFile) const = 0;
    // Makes collectionFile a collection that holds helpFile and nothing
    // else, with the viewer's window set up for this program. Returns an
    // empty string on success, otherwise why it failed.
    virtual QString writeCollection(const QString &helpFile, const QString &collectionFile,
                                    const HelpWindowSetup &window) const = 0;

protected:
    ~HelpEngine() = default;
};

// The help engine, loaded on first use; nullptr, and *problem, when its
// module cannot be loaded.
const HelpEngine *helpEngine(QString *problem);

} // namespace platform
