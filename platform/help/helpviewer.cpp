// SPDX-License-Identifier: GPL-3.0-or-later
#include "helpviewer.h"

#include "helpengine.h"
#include "platform/system/application.h"
#include "platform/system/modules.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QWidget>

namespace platform
{

namespace
{

// The viewer that this program started and may still command.
QPointer<QProcess> &runningViewer()
{
    static QPointer<QProcess> viewer;
    return viewer;
}

bool isRunning(const QProcess *viewer)
{
    return viewer && viewer->state() == QProcess::Running;
}

// Starts the viewer with its standard input kept for remote control. The
// process object is never destroyed while the viewer runs, because
// destroying it would end the viewer: like any help viewer, it stays open
// after the program ends (its remote control then reads the end of input
// and carries on). Once the viewer ends, the object goes.
qint64 startRemoteControlled(const QString &program, const QStringList &arguments)
{
    auto *viewer = new QProcess;
    viewer->setProcessChannelMode(QProcess::ForwardedChannels);
    viewer->start(program, arguments);
    if (!viewer->waitForStarted()) {
        delete viewer;
        return 0;
    }
    QObject::connect(viewer, &QProcess::finished, viewer, &QObject::deleteLater);
    runningViewer() = viewer;
    return viewer->processId();
}

ProcessStarter &currentStarter()
{
    static ProcessStarter starter = startRemoteControlled;
    return starter;
}

// Hands the running viewer the commands that show its contents; false when
// there is no running viewer to take them.
bool raiseRunningViewer()
{
    QProcess *viewer = runningViewer();
    if (!isRunning(viewer))
        return false;
    viewer->write(helpTopicsCommands());
    return viewer->waitForBytesWritten(5000) && isRunning(viewer);
}

QByteArray programIconData()
{
    QFile file(QString::fromLatin1(ProgramIconResource)); // the viewer takes an image file's bytes
    if (file.open(QIODevice::ReadOnly))
        return file.readAll();
    // Before the artwork is there, the window icon of the program, if any.
    const QIcon icon = QGuiApplication::windowIcon();
    if (icon.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    icon.pixmap(32, 32).save(&buffer, "PNG");
    return png;
}

// The viewer's first window: a comfortable size in the middle of the screen,
// with Contents, Index, Bookmarks and Search as tabs of one pane and the list
// of open pages put away. It is given in the forms in which the viewer
// stores its own window (geometry, and the state of a main window whose
// panes bear these object names); the viewer keeps the user's own changes
// afterwards. Empty without a screen.
std::pair<QByteArray, QByteArray> firstWindowLayout()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return {};
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    const auto pane = [&](const char *name) {
        auto *dock = new QDockWidget;
        dock->setObjectName(QLatin1String(name));
        window.addDockWidget(Qt::LeftDockWidgetArea, dock);
        return dock;
    };
    QDockWidget *contents = pane("ContentWindow");
    window.tabifyDockWidget(contents, pane("IndexWindow"));
    window.tabifyDockWidget(contents, pane("BookmarkWindow"));
    window.tabifyDockWidget(contents, pane("SearchWindow"));
    pane("Open Pages")->hide();
    const QRect area = screen->availableGeometry();
    const QSize size = QSize(900, 700).boundedTo(area.size());
    window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
    return {window.saveGeometry(), window.saveState()};
}

} // namespace

QString helpCollectionPath()
{
    // The viewer keeps its working copy of a collection under the
    // collection's file name: the name must be this program's own.
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/help/scribalon-help.qhc");
}

QString helpViewerProgram()
{
    return QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/assistant");
}

QStringList helpTopicsArguments(const QString &collectionFile)
{
    return {QStringLiteral("-collectionFile"),
            collectionFile,
            QStringLiteral("-enableRemoteControl"),
            QStringLiteral("-show"),
            QStringLiteral("contents"),
            QStringLiteral("-activate"),
            QStringLiteral("contents")};
}

QByteArray helpTopicsCommands()
{
    // Each command also raises and activates the viewer's window.
    return QByteArrayLiteral("show contents\nactivate contents\n");
}

ProcessStarter setHelpViewerStarter(ProcessStarter starter)
{
    ProcessStarter previous = currentStarter();
    currentStarter() = starter ? std::move(starter) : ProcessStarter(startRemoteControlled);
    return previous;
}

qint64 runningHelpViewer()
{
    QProcess *viewer = runningViewer();
    return isRunning(viewer) ? viewer->processId() : 0;
}

QString helpViewerTitle()
{
    return QStringLiteral("Scribalon Help");
}

QString helpViewerMessage(HelpOutcome outcome, const QString &helpFile, const QString &detail)
{
    const QString path = QDir::toNativeSeparators(helpFile);
    switch (outcome) {
    case HelpOutcome::NoHelpFile:
        return QStringLiteral("The help file %1 is missing.\n\n"
                              "It belongs in the folder of the Scribalon program. "
                              "Installing Scribalon again puts it back.")
            .arg(path);
    case HelpOutcome::UnreadableHelpFile:
        return QStringLiteral("The help file %1 cannot be read: it is not a help file, "
                              "or it is damaged or locked.\n\n"
                              "Installing Scribalon again replaces it.")
            .arg(path);
    case HelpOutcome::NoDatabaseDriver:
        return QStringLiteral("The help cannot be shown: the SQLite database driver of Qt, "
                              "which the help viewer reads help files with, is not "
                              "installed.\n\n"
                              "On Debian, install the package libqt6sql6-sqlite "
                              "(sudo apt-get install libqt6sql6-sqlite).");
    case HelpOutcome::NoViewer: {
        const QString viewer = QDir::toNativeSeparators(helpViewerProgram());
        if (QFileInfo(viewer).isExecutable())
            return QStringLiteral("The help cannot be shown: the help viewer, Qt Assistant "
                                  "(%1), could not be started.\n\n"
                                  "On Debian, install the package assistant-qt6 again "
                                  "(sudo apt-get install --reinstall assistant-qt6).")
                .arg(viewer);
        return QStringLiteral("The help cannot be shown: the help viewer, Qt Assistant, "
                              "is not installed (it was looked for as %1).\n\n"
                              "On Debian, install the package assistant-qt6 "
                              "(sudo apt-get install assistant-qt6).")
            .arg(viewer);
    }
    case HelpOutcome::NoHelpEngine:
        return QStringLiteral("The help cannot be shown: a part of Scribalon is missing or "
                              "damaged (%1).\n\n"
                              "Installing Scribalon again puts it back.")
            .arg(detail);
    case HelpOutcome::NoCollection:
        return QStringLiteral("The help viewer's list of help files, %1, could not be "
                              "written: %2.\n\n"
                              "Check that your cache folder can be written to.")
            .arg(QDir::toNativeSeparators(helpCollectionPath()), detail);
    case HelpOutcome::Opened:
    case HelpOutcome::Raised:
    case HelpOutcome::UnknownCommand:
        break;
    }
    return {};
}

QString writeHelpCollection(const QString &helpFile, const QString &collectionFile)
{
    QString problem;
    const HelpEngine *engine = helpEngine(&problem);
    if (!engine)
        return problem;
    const auto [geometry, state] = firstWindowLayout();
    return engine->writeCollection(helpFile, collectionFile,
                                   HelpWindowSetup{programIconData(), geometry, state});
}

const HelpEngine *helpEngine(QString *problem)
{
    return static_cast<const HelpEngine *>(moduleInterface(HelpEngineModule, problem));
}

HelpOutcome openHelpTopics(const QString &helpFile, QString *detail)
{
    const QFileInfo file(helpFile);
    if (!file.exists())
        return HelpOutcome::NoHelpFile;
    QString problem;
    const HelpEngine *engine = helpEngine(&problem);
    if (!engine) {
        if (detail)
            *detail = problem;
        return HelpOutcome::NoHelpEngine;
    }
    // The help engine reads its files through this driver; without it every
    // help file would look unreadable.
    if (!engine->hasDatabaseDriver())
        return HelpOutcome::NoDatabaseDriver;
    if (!file.isFile() || !file.isReadable() || engine->namespaceName(helpFile).isEmpty())
        return HelpOutcome::UnreadableHelpFile;
    if (raiseRunningViewer())
        return HelpOutcome::Raised;
    const QString collection = helpCollectionPath();
    const QString failure = writeHelpCollection(helpFile, collection);
    if (!failure.isEmpty()) {
        if (detail)
            *detail = failure;
        return HelpOutcome::NoCollection;
    }
    if (currentStarter()(helpViewerProgram(), helpTopicsArguments(collection)) == 0)
        return HelpOutcome::NoViewer;
    return HelpOutcome::Opened;
}

} // namespace platform
