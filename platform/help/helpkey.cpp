// SPDX-License-Identifier: GPL-3.0-or-later
#include "helpkey.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace platform
{

namespace
{

class HelpKeyFilter : public QObject
{
public:
    HelpKeyFilter(std::function<void()> openHelp, QObject *parent)
        : QObject(parent), m_openHelp(std::move(openHelp))
    {
    }
    void setAction(std::function<void()> openHelp) { m_openHelp = std::move(openHelp); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A key from the keyboard comes to the window first and then to its
        // focused control. It is taken there, so that a window's own key
        // preview (a filter installed after this one) sees it first.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shift+F1 and the like stay with the controls (Qt's What's This).
        const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() != Qt::Key_F1 || held != Qt::NoModifier)
            return false;
        // A held key opens the help once, and its repeats go nowhere.
        if (!key->isAutoRepeat()) {
            // The action may replace this filter's action: call a copy.
            const auto openHelp = m_openHelp;
            openHelp();
        }
        return true;
    }

private:
    std::function<void()> m_openHelp;
};

QPointer<HelpKeyFilter> &installedFilter()
{
    static QPointer<HelpKeyFilter> filter;
    return filter;
}

} // namespace

void installHelpKey(std::function<void()> openHelp)
{
    QPointer<HelpKeyFilter> &filter = installedFilter();
    if (!openHelp) {
        delete filter.data();
        return;
    }
    if (filter) {
        filter->setAction(std::move(openHelp));
        return;
    }
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        qFatal("installHelpKey: there is no application object yet");
    filter = new HelpKeyFilter(std::move(openHelp), app);
    app->installEventFilter(filter);
}

} // namespace platform
