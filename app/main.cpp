// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/frmAbout.h"
#include "about/frmMarquee.h"
#include "app/commandline.h"
#include "app/frmSplash.h"
#include "editor/frmNote.h"
#include "platform/application.h"
#include "platform/commondialog.h"
#include "platform/helpkey.h"
#include "platform/picture.h"
#include "platform/windowsystem.h"
#include "version.h"

#include <QApplication>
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
    platform::PlatformRequest platformRequest(windowSystem.platform);
    QApplication app(argc, argv);
    platformRequest.restore();
    QApplication::setApplicationName(platform::appTitle());
    QApplication::setApplicationVersion(QString::fromLatin1(scribalon::version::text));
    QApplication::setDesktopFileName(QStringLiteral("scribalon"));
    // The program ends when its last window is unloaded or its start screen
    // says so, not when the last visible window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    platform::Forms::setEndsApplication(true);

    try {
        platform::RequireResources(frmSplash::resourceFiles() + frmNote::resourceFiles() +
                                   frmAbout::resourceFiles() + frmMarquee::resourceFiles());
    } catch (const platform::MissingResource &missing) {
        const QString text = QStringLiteral("Scribalon cannot start: the file %1 of the program "
                                            "is missing or unreadable.")
                                 .arg(missing.path);
        qCritical("%s", qPrintable(text));
        QMessageBox::critical(nullptr, platform::appTitle(), text);
        return 1;
    }

    // F1 anywhere opens the help file as the editor's Help button does.
    platform::CommonDialog helpDialog;
    platform::installHelpKey([&helpDialog] {
        frmNote::ShowProgramHelp(helpDialog);
        if (frmNote *note = platform::Forms::Loaded<frmNote>(); note && note->isActiveWindow())
            note->txtEntry->setFocus();
    });

    platform::Forms::Get<frmSplash>().Show();
    return app.exec();
}
