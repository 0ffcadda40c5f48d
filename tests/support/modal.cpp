// SPDX-License-Identifier: GPL-3.0-or-later
#include "modal.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

// Works from timers, so it goes on inside the nested event loop of a modal box that blocks the
// test. The answerer polls every 20 ms and queues a click; whenIdle and whenTrue return at once,
// while withActiveModal waits, running the loop itself.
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
        // Marked on the box itself, so ticks before the queued click don't record it twice.
        box->setProperty("answered", true);
        m_seen.append({box->windowTitle(), box->text(), int(box->icon())});
        QAbstractButton *b = box->defaultButton();
        if (!b && !box->buttons().isEmpty())
            b = box->buttons().first();
        // The click waits for this handler to return, and is dropped if the button dies first.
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

void whenTrue(std::function<bool()> condition, std::function<void()> action, int timeoutMs)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(1);
    auto deadline = std::make_shared<QDeadlineTimer>(timeoutMs);
    QObject::connect(
        timer, &QTimer::timeout, timer,
        [timer, deadline, condition = std::move(condition), action = std::move(action)] {
            if (!condition() && !deadline->hasExpired())
                return;
            // Stopped before action runs: a nested loop inside it would otherwise fire the timer
            // and run action again.
            timer->stop();
            timer->deleteLater();
            action();
        });
    timer->start();
}

bool withActiveModal(const char *className, const std::function<void(QWidget *)> &action,
                     int timeoutMs)
{
    QWidget *w = nullptr;
    const bool came = QTest::qWaitFor(
        [&] {
            w = QApplication::activeModalWidget();
            return w && w->inherits(className) && w->isVisible();
        },
        timeoutMs);
    // After a timeout w may be null or another class.
    if (came)
        action(w);
    return came;
}
