// SPDX-License-Identifier: GPL-3.0-or-later
#include "msgbox.h"

#include "application.h"

#include <QApplication>
#include <QMessageBox>

namespace platform
{

int MsgBox(const QString &prompt, int style, const QString &title)
{
    QMessageBox box(QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MsgBox"));
    box.setWindowTitle(title.isEmpty() ? appTitle() : title);
    box.setText(prompt);
    // Left to detect the format itself, Qt would render a prompt that looks like HTML as markup
    // instead of showing its characters.
    box.setTextFormat(Qt::PlainText);
    // Bits 4 to 6 choose the icon and bits 0 to 2 the buttons, so one style value carries both.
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
    if ((style & 0x7) == vbOKCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        // Escape or closing the window counts as Cancel here, whereas the box with OK alone
        // returns vbOK however it is closed.
        return box.exec() == QMessageBox::Ok ? vbOK : vbCancel;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return vbOK;
}

} // namespace platform
