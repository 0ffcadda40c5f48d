// SPDX-License-Identifier: GPL-3.0-or-later
#include "msgbox.h"

#include "platform/system/application.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace platform
{

namespace
{

// Shows the box and waits for it; then the window it was shown over is
// active again, also where no window manager hands the focus back.
int execOver(QMessageBox &box, QWidget *owner)
{
    const QPointer<QWidget> alive(owner);
    const int result = box.exec();
    if (alive && alive->isVisible())
        alive->activateWindow();
    return result;
}

} // namespace

int MsgBox(const QString &prompt, int style, const QString &title)
{
    QWidget *const owner = QApplication::activeWindow();
    QMessageBox box(owner);
    box.setObjectName(QStringLiteral("MsgBox"));
    box.setWindowTitle(title.isEmpty() ? appTitle() : title);
    box.setText(prompt);
    box.setTextFormat(Qt::PlainText);
    switch (style & 0x70) {
    case vbCritical:
        box.setIcon(QMessageBox::Critical);
        break;
    case vbQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case vbExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case vbInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    box.setStandardButtons(QMessageBox::Ok);
    execOver(box, owner);
    return vbOK;
}

} // namespace platform
