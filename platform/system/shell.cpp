// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform
{

QString hostOf(const QString &address)
{
    return QUrl(address).host();
}

bool IsWebAddress(const QString &address)
{
    // Strict mode rejects a malformed address instead of repairing it.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool OpenAddress(const QString &address)
{
    // Other schemes, such as file:, stop here and never reach the desktop's handler. True
    // afterwards means the request was accepted, not that a page loaded.
    if (!IsWebAddress(address))
        return false;
    return QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

} // namespace platform
