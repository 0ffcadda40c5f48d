// SPDX-License-Identifier: GPL-3.0-or-later
#include "modal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

struct ModalAnswerer::Impl {
    QTimer timer;
};

ModalAnswerer::ModalAnswerer() : d(new Impl)
{
    d->timer.setInterval(20);
    QObject::connect(&d->timer, &QTimer::timeout, [this] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        m_seen.append({box->windowTitle(), box->text(), int(box->icon())});
        QAbstractButton *b = box->defaultButton();
        if (!b && !box->buttons().isEmpty())
            b = box->buttons().first();
        if (b)
            QTimer::singleShot(0, b, [b] { b->click(); });
    });
    d->timer.start();
}

ModalAnswerer::~ModalAnswerer()
{
    delete d;
}

void whenIdle(std::function<void()> action, int delayMs)
{
    QTimer::singleShot(delayMs, qApp, std::move(action));
}

bool withActiveModal(const char *className, const std::function<void(QWidget *)> &action,
                     int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w->inherits(className) && w->isVisible()) {
            action(w);
            return true;
        }
        QTest::qWait(10);
    }
    return false;
}
