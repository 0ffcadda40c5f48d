// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibleroles.h"

#include "forms.h"
#include "plaincontrols.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMessageBox>

namespace platform
{

namespace
{

enum class Presence {
    Shown,    // as Qt tells: there when the widget is visible
    WhenSeen, // there only where the user can see some of it
    Never,    // decoration, or a part of a control that reads as one
};

class RoleAccessible : public QAccessibleWidget
{
public:
    RoleAccessible(QWidget *widget, QAccessible::Role role, Presence presence)
        : QAccessibleWidget(widget, role), m_presence(presence)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (m_presence == Presence::Never ||
            (m_presence == Presence::WhenSeen && widget()->visibleRegion().isEmpty())) {
            s.invisible = true;
        }
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            text =
                !m_name.isEmpty() || role() != QAccessible::Graphic ? m_name : widget()->toolTip();
        return text;
    }
    // The name when the widget has none of its own.
    void setFallbackName(const QString &name) { m_name = name; }

private:
    Presence m_presence;
    QString m_name;
};

// The application, with the context menus open now. Qt leaves popups out
// of the application's windows, though a popup menu names the application
// as its parent; a reader that walks the tree finds the open menu here,
// beside the windows, and the menu finds its way back.
class ApplicationAccessible : public QAccessibleApplication
{
public:
    int childCount() const override
    {
        return QAccessibleApplication::childCount() + int(openMenus().size());
    }
    QAccessibleInterface *child(int index) const override
    {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows)
            return QAccessibleApplication::child(index);
        const QList<QMenu *> menus = openMenus();
        return index - windows < menus.size()
                   ? QAccessible::queryAccessibleInterface(menus[index - windows])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int menu =
            child ? int(openMenus().indexOf(qobject_cast<QMenu *>(child->object()))) : -1;
        return menu >= 0 ? QAccessibleApplication::childCount() + menu
                         : QAccessibleApplication::indexOfChild(child);
    }

private:
    static QList<QMenu *> openMenus()
    {
        QList<QMenu *> open;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *menu = qobject_cast<QMenu *>(w); menu && menu->isVisible())
                open << menu;
        }
        return open;
    }
};

// A message box's icon says how grave its message is.
QString iconName(const QMessageBox *box)
{
    switch (box->icon()) {
    case QMessageBox::Warning:
        return QStringLiteral("Warning");
    case QMessageBox::Critical:
        return QStringLiteral("Error");
    case QMessageBox::Question:
        return QStringLiteral("Question");
    case QMessageBox::Information:
        return QStringLiteral("Information");
    default:
        return QString();
    }
}

QAccessibleInterface *messageBoxPart(QWidget *widget, const QMessageBox *box)
{
    if (qobject_cast<QDialogButtonBox *>(widget)) {
        auto *a = new RoleAccessible(widget, QAccessible::Grouping, Presence::Shown);
        a->setFallbackName(QStringLiteral("Buttons"));
        return a;
    }
    if (widget->objectName() == QLatin1String("qt_msgboxex_icon_label")) {
        auto *a = new RoleAccessible(widget, QAccessible::Graphic, Presence::Shown);
        a->setFallbackName(iconName(box));
        return a;
    }
    return nullptr;
}

// The property that ReadsAsOneText sets.
constexpr char readsAsOneText[] = "platformReadsAsOneText";

// Its viewport and scroll bars: the box reads as one text.
bool isInnerPartOfTextBox(const QWidget *widget)
{
    for (const QWidget *w = widget->parentWidget(); w && w != widget->window();
         w = w->parentWidget()) {
        if (w->property(readsAsOneText).toBool())
            return true;
    }
    return false;
}

QAccessibleInterface *create(const QString &, QObject *object)
{
    if (object == qApp)
        return new ApplicationAccessible;
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (auto *box = qobject_cast<QMessageBox *>(widget))
        return new RoleAccessible(box, QAccessible::Dialog, Presence::Shown);
    if (auto *box = qobject_cast<QMessageBox *>(widget->parentWidget()))
        return messageBoxPart(widget, box);
    if (auto *form = dynamic_cast<Form *>(widget)) {
        const bool dialog = form->windowType() == Qt::Dialog;
        return new RoleAccessible(form, dialog ? QAccessible::Dialog : QAccessible::Window,
                                  Presence::Shown);
    }
    if (dynamic_cast<ImageBox *>(widget))
        return new RoleAccessible(widget, QAccessible::Graphic, Presence::WhenSeen);
    if (dynamic_cast<Frame *>(widget))
        return new RoleAccessible(widget, QAccessible::Grouping, Presence::Shown);
    if (dynamic_cast<PictureBox *>(widget)) {
        const bool holdsControls = !widget->findChildren<QWidget *>().isEmpty();
        return new RoleAccessible(
            widget, holdsControls ? QAccessible::Grouping : QAccessible::Graphic, Presence::Shown);
    }
    if (dynamic_cast<Line *>(widget))
        return new RoleAccessible(widget, QAccessible::Separator, Presence::Never);
    if (dynamic_cast<Border *>(widget))
        return new RoleAccessible(widget, QAccessible::Client, Presence::Never);
    // The inner area of a picture box, which clips what it holds.
    if (widget->metaObject() == &QWidget::staticMetaObject &&
        dynamic_cast<PictureBox *>(widget->parentWidget()))
        return new RoleAccessible(widget, QAccessible::Client, Presence::Never);
    if (isInnerPartOfTextBox(widget))
        return new RoleAccessible(widget, QAccessible::Client, Presence::Never);
    return nullptr;
}

} // namespace

void ReadsAsOneText(QWidget *box)
{
    box->setProperty(readsAsOneText, true);
}

void installAccessibleRoles()
{
    static const bool installed = [] {
        QAccessible::installFactory(&create);
        // The application's object may have been made before the factory
        // was there (it is made once and kept): made again, it is ours.
        // Asked without asking whether assistive technology listens: that
        // question starts the toolkit's bridge to it (a connection to the
        // session bus, waited for), which the first window's show starts
        // anyway once the window is mapped.
        QAccessibleInterface *app = QAccessible::queryAccessibleInterface(qApp);
        if (app && !dynamic_cast<ApplicationAccessible *>(app))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(app));
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace platform
