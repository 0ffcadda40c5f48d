// SPDX-License-Identifier: GPL-3.0-or-later
#include "helpviewer.h"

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
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QUrl>
#include <QWidget>

namespace platform
{

namespace
{

// The program icon as the artwork provides it; the viewer takes the bytes of
// an image file.
const char *const programIconResource = ":/app/scribalon.ico";

qint64 startDetached(const QString &program, const QStringList &arguments)
{
    qint64 pid = 0;
    if (!QProcess::startDetached(program, arguments, QString(), &pid))
        return 0;
    return pid;
}

ProcessStarter &currentStarter()
{
    static ProcessStarter starter = startDetached;
    return starter;
}

QByteArray programIconData()
{
    QFile file(QString::fromLatin1(programIconResource));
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
    return {QStringLiteral("-collectionFile"), collectionFile,
            QStringLiteral("-show"),           QStringLiteral("contents"),
            QStringLiteral("-activate"),       QStringLiteral("contents")};
}

ProcessStarter setHelpViewerStarter(ProcessStarter starter)
{
    ProcessStarter previous = currentStarter();
    currentStarter() = starter ? std::move(starter) : ProcessStarter(startDetached);
    return previous;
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

HelpOutcome openHelpTopics(const QString &helpFile)
{
    if (QHelpEngineCore::namespaceName(helpFile).isEmpty())
        return HelpOutcome::NoHelpFile;
    const QString collection = helpCollectionPath();
    if (!writeHelpCollection(helpFile, collection).isEmpty())
        return HelpOutcome::NoCollection;
    if (currentStarter()(helpViewerProgram(), helpTopicsArguments(collection)) == 0)
        return HelpOutcome::NoViewer;
    return HelpOutcome::Opened;
}

} // namespace platform
