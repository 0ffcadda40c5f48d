// SPDX-License-Identifier: GPL-3.0-or-later
#include "helpviewer.h"

#include "application.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEngineCore>
#include <QIcon>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QStyle>
#include <QUrl>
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

// The page the viewer opens first: the one the help file names as its
// "startPage" in its metadata, else its first HTML page.
QString startPage(QHelpEngineCore &engine, const QString &helpFile, const QString &ns)
{
    const QString wanted =
        QHelpEngineCore::metaData(helpFile, QStringLiteral("startPage")).toString();
    const QList<QUrl> pages = engine.files(ns, QString(), QStringLiteral("html"));
    for (const QUrl &page : pages) {
        if (!wanted.isEmpty() && page.path().endsWith(QLatin1Char('/') + wanted))
            return page.toString();
    }
    return pages.isEmpty() ? QString() : pages.first().toString();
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
    const QString ns = QHelpEngineCore::namespaceName(helpFile);
    if (ns.isEmpty())
        return QStringLiteral("%1 is no compiled help file").arg(helpFile);
    if (!QDir().mkpath(QFileInfo(collectionFile).absolutePath()))
        return QStringLiteral("cannot create the folder of %1").arg(collectionFile);

    QHelpEngineCore engine(collectionFile);
    engine.setReadOnly(false);
    if (!engine.setupData())
        return QStringLiteral("cannot open %1: %2").arg(collectionFile, engine.error());

    // The collection holds exactly this file: whatever else an earlier run
    // registered (another folder, another edition) goes.
    const QString absoluteFile = QFileInfo(helpFile).absoluteFilePath();
    for (const QString &registered : engine.registeredDocumentations()) {
        if (registered == ns &&
            QFileInfo(engine.documentationFileName(registered)).absoluteFilePath() == absoluteFile)
            continue;
        if (!engine.unregisterDocumentation(registered))
            return QStringLiteral("cannot remove %1 from %2: %3")
                .arg(registered, collectionFile, engine.error());
    }
    if (!engine.registeredDocumentations().contains(ns) && !engine.registerDocumentation(helpFile))
        return QStringLiteral("cannot register %1 in %2: %3")
            .arg(helpFile, collectionFile, engine.error());

    const QString home = startPage(engine, helpFile, ns);
    const QByteArray icon = programIconData();
    const auto [geometry, state] = firstWindowLayout();
    const QDateTime now = QDateTime::currentDateTime();
    // The viewer's window for this program: its title, icon and start page,
    // and none of the panes that would let a user change the collection.
    const QList<std::pair<QString, QVariant>> settings = {
        {QStringLiteral("WindowTitle"), QStringLiteral("Scribalon Help")},
        {QStringLiteral("homepage"), home},
        {QStringLiteral("defaultHomepage"), home},
        {QStringLiteral("LastShownPages"), home},
        {QStringLiteral("EnableFilterFunctionality"), false},
        {QStringLiteral("HideFilterFunctionality"), true},
        {QStringLiteral("EnableDocumentationManager"), false},
        {QStringLiteral("EnableAddressBar"), false},
        {QStringLiteral("HideAddressBar"), true},
        // The viewer works on a copy of the collection and takes these
        // settings over again only when this time is newer than the copy's.
        {QStringLiteral("CreationTime"), static_cast<uint>(now.toSecsSinceEpoch())},
        {QStringLiteral("LastRegisterTime"), now},
    };
    for (const auto &[key, value] : settings) {
        if (!engine.setCustomValue(key, value))
            return QStringLiteral("cannot set %1 in %2").arg(key, collectionFile);
    }
    if (!geometry.isEmpty() &&
        (!engine.setCustomValue(QStringLiteral("MainWindowGeometry"), geometry) ||
         !engine.setCustomValue(QStringLiteral("MainWindow"), state)))
        return QStringLiteral("cannot set the window's layout in %1").arg(collectionFile);
    // Without an icon of ours the viewer shows its own; an icon that an
    // earlier run stored may or may not be there to remove.
    if (icon.isEmpty())
        engine.removeCustomValue(QStringLiteral("ApplicationIcon"));
    else if (!engine.setCustomValue(QStringLiteral("ApplicationIcon"), icon))
        return QStringLiteral("cannot set the icon in %1").arg(collectionFile);
    return {};
}

HelpOutcome openHelpTopics(const QString &helpFile, QString *detail)
{
    const QFileInfo file(helpFile);
    if (!file.exists())
        return HelpOutcome::NoHelpFile;
    // The help engine reads its files through this driver; without it every
    // help file would look unreadable.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return HelpOutcome::NoDatabaseDriver;
    if (!file.isFile() || !file.isReadable() || QHelpEngineCore::namespaceName(helpFile).isEmpty())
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
