// SPDX-License-Identifier: GPL-3.0-or-later
#include "aside.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <exception>
#include <thread>

namespace platform
{

void runAside(const std::function<void()> &work)
{
    std::exception_ptr thrown;
    QEventLoop loop;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            thrown = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop also ends when the program does; the work still ends first.
    worker.join();
    if (thrown)
        std::rethrow_exception(thrown);
}

void runAsideThen(QObject *context, std::function<int()> work, std::function<void(int)> then)
{
    // The result travels through the application object, which outlives
    // every window; context is looked at on its own thread only. The global
    // pool's threads are waited for when the program ends.
    QThreadPool::globalInstance()->start([alive = QPointer<QObject>(context),
                                          work = std::move(work),
                                          then = std::move(then)]() mutable {
        const int result = work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [alive = std::move(alive), then = std::move(then), result] {
                if (alive)
                    then(result);
            },
            Qt::QueuedConnection);
    });
}

} // namespace platform
