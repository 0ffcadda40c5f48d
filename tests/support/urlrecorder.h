// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QObject>
#include <QUrl>

// Stands for the desktop's handler of web addresses: install it with
// QDesktopServices::setUrlHandler(scheme, &recorder, "open") and read what
// was opened, without starting a browser.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};
