// SPDX-License-Identifier: GPL-3.0-or-later
// Shows a few link labels in a plain window. The first run places new
// instances; on closing, the window's description is written to a file, and
// the next run restores the labels from it. What the demo does not know in
// that file (comments, other keys) and what did not change stays as it was.
// Esc or Ctrl+Q closes it.
//
//   linklabel_demo [description file]
//
// The file defaults to linklabel-demo.txt in the user's configuration folder.

#include "controls/controlcontainer.h"
#include "controls/olecolor.h"
#include "controls/xlinklabel.h"
#include "platform/system/shell.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QShortcut>
#include <QStandardPaths>
#include <QTextStream>

using namespace controls;

namespace
{

void placeNewLabels(ControlContainer &window)
{
    XLinkLabel *home = window.addLinkLabel(QStringLiteral("lnkHome"), QPoint(240, 240));
    home->resize(260, 24);
    home->setCaption(QStringLiteral("Scribalon on the web"));
    home->setHoverTextColor(oleRgb(0, 0, 0xcc));

    XLinkLabel *docs = window.addLinkLabel(QStringLiteral("lnkDocs"), QPoint(240, 720));
    docs->resize(260, 24);
    docs->setCaption(QStringLiteral("Sign list (underlined until hovered)"));
    docs->setURL(QStringLiteral("https://www.example.com/signs"));
    docs->setNormTextColor(oleRgb(0, 0x80, 0));
    docs->setHoverTextColor(oleRgb(0xcc, 0, 0));
    docs->setNormUnderline(true);
    docs->setHoverUnderline(false);

    XLinkLabel *mail = window.addLinkLabel(QStringLiteral("lnkMail"), QPoint(240, 1200));
    mail->resize(260, 24);
    mail->setCaption(QStringLiteral("Not a web address: never opened"));
    mail->setURL(QStringLiteral("mailto:scribe@example.com"));

    // A new instance as it comes: its own name, the window's colours.
    XLinkLabel *plain = window.addLinkLabel(QStringLiteral("lnkPlain"), QPoint(240, 1680));
    plain->resize(260, 24);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("linklabel-demo"));
    QTextStream err(stderr);

    const QStringList args = QApplication::arguments();
    if (args.size() > 2) {
        err << "usage: linklabel_demo [description file]\n";
        return 2;
    }
    QString path = args.value(1);
    if (path.isEmpty()) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        if (!QDir().mkpath(folder)) {
            err << "linklabel_demo: cannot create " << folder << "\n";
            return 1;
        }
        path = folder + QStringLiteral("/linklabel-demo.txt");
    }

    ControlContainer window;
    window.setAddressOpener([](const QString &address) { platform::OpenAddress(address); });
    window.setWindowTitle(QStringLiteral("XLinkLabel"));
    window.resize(320, 150);
    QObject::connect(&window, &ControlContainer::propertyChanged,
                     [](const QString &instance, const QString &property) {
                         QTextStream(stdout) << instance << "." << property << " changed\n";
                     });

    QString error;
    if (QFileInfo::exists(path)) {
        // A file that cannot be read is left alone: the demo ends without
        // writing it. Values it cannot take are named and kept as they are.
        QStringList warnings;
        if (!window.loadDescription(path, &error, &warnings)) {
            err << "linklabel_demo: " << error << "\n";
            return 1;
        }
        for (const QString &warning : warnings)
            err << "linklabel_demo: " << warning << "\n";
        err.flush();
    } else {
        placeNewLabels(window);
    }
    // Without a window manager there is no close box: Esc closes too.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Quit)})
        QObject::connect(new QShortcut(key, &window), &QShortcut::activated, &window,
                         &QWidget::close);
    window.show();
    const int status = app.exec();

    if (!window.saveDescription(path, &error)) {
        err << "linklabel_demo: " << error << "\n";
        return 1;
    }
    return status;
}
