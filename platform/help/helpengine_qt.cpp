// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's help engine: the module modules/helpengine.so.
#include "helpengine.h"
#include "platform/system/module_entry.h"
#include "platform/system/modules.h"
#include "version.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHelpEngineCore>
#include <QSqlDatabase>
#include <QUrl>
#include <QVariant>

namespace platform
{
namespace
{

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

class QtHelpEngine final : public HelpEngine
{
public:
    bool hasDatabaseDriver() const override
    {
        return QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"));
    }

    QString namespaceName(const QString &helpFile) const override
    {
        return QHelpEngineCore::namespaceName(helpFile);
    }

    QString writeCollection(const QString &helpFile, const QString &collectionFile,
                            const HelpWindowSetup &window) const override;
};

QString QtHelpEngine::writeCollection(const QString &helpFile, const QString &collectionFile,
                                      const HelpWindowSetup &window) const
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
    const QByteArray &icon = window.icon;
    const QByteArray &geometry = window.geometry;
    const QByteArray &state = window.state;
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

const QtHelpEngine engine;

} // namespace
} // namespace platform

SCRIBALON_MODULE_ENTRY(platform::HelpEngineModule, const platform::HelpEngine, platform::engine)
