// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"
#include "app/windowlist.h"
#include "editor/frmNote.h"
#include "platform/forms/colors.h"
#include "platform/forms/forms.h"
#include "platform/forms/warmup.h"
#include "platform/pictures/picture.h"
#include "platform/system/application.h"
#include "platform/system/modules.h"
#include "platform/system/windowsystem.h"
#include "version.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QMessageBox>

#include <cstdio>

int main(int argc, char **argv)
{
    if (const std::optional<int> status = commandline::handle(argc, argv))
        return *status;
    const platform::WindowSystem windowSystem = platform::chooseWindowSystem();
    if (!windowSystem.problem.isEmpty()) {
        std::fprintf(stderr, "scribalon: %s\n", qPrintable(windowSystem.problem));
        return 1;
    }
    // The start screen's text and icon need it; it runs while the start
    // screen is built and mapped.
    platform::StartupWork startupWork;
    platform::PlatformRequest platformRequest(windowSystem.platform);
    QApplication app(argc, argv);
    startupWork.toolkitStarted();
    platformRequest.restore();
    // Another program can take the clipboard between our claim and the X
    // server's answer; the glyph composer then leaves that character out, as
    // it must. The toolkit would report every such lost claim on stderr.
    // (QT_LOGGING_RULES still overrides this.)
    QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.clipboard.warning=false"));
    QApplication::setApplicationName(platform::appTitle());
    QApplication::setApplicationVersion(QString::fromLatin1(scribalon::version::text));
    QApplication::setDesktopFileName(QStringLiteral("org.scribalon.Scribalon"));
    // The program ends when its last window is unloaded or its start screen
    // says so, not when the last visible window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    platform::KeepLightPalette();
    platform::Forms::setEndsApplication(true);

    app::registerWindows();
    try {
        platform::RequireResources(app::windowResourceFiles());
        platform::RequireModules();
    } catch (const platform::MissingResource &missing) {
        const QString text = QStringLiteral("Scribalon cannot start: the file %1 of the program "
                                            "is missing or unreadable.")
                                 .arg(missing.path);
        qCritical("%s", qPrintable(text));
        startupWork.finishFontConfiguration();
        QMessageBox::critical(nullptr, platform::appTitle(), text);
        return 1;
    }

    frmNote::InstallHelpKey();

    // Nothing measures text before the start screen's first paint, which
    // the event loop does.
    platform::Forms::Get("frmSplash").Show();
    startupWork.finishFontConfiguration();
    return app.exec();
}
