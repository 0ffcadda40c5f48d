// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Answers modal windows from a timer, as a user would: while a test runs a
// call that shows a modal box, the answerer waits for each box, records what
// it showed and closes it.
struct SeenBox {
    QString title;
    QString text;
    int icon = 0; // QMessageBox::Icon
};

class ModalAnswerer
{
public:
    // Starts watching; every message box that appears is recorded and
    // answered with OK (or the default button).
    ModalAnswerer();
    ~ModalAnswerer();
    const QList<SeenBox> &seen() const { return m_seen; }

private:
    struct Impl;
    Impl *d;
    QList<SeenBox> m_seen;
};

// Runs action once the event loop has control, e.g. to act inside a modal
// window that the test is about to open.
void whenIdle(std::function<void()> action, int delayMs = 0);

// Runs action once condition holds, looking at every turn of the event
// loop, a nested one (a modal show) included: e.g. to act inside a modal
// window that the test is about to open, once it is up. After timeoutMs the
// action runs all the same, so that a test waiting in a modal show ends;
// the action checks what it finds.
void whenTrue(std::function<bool()> condition, std::function<void()> action, int timeoutMs = 20000);

// Waits until a widget of the given class is the active modal widget, then
// runs action on it. Returns false when none came within timeoutMs.
bool withActiveModal(const char *className, const std::function<void(QWidget *)> &action,
                     int timeoutMs = 5000);
