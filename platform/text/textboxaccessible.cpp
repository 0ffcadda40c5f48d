// SPDX-License-Identifier: GPL-3.0-or-later
#include "textboxaccessible.h"

#include "accessibletext.h"
#include "textbox.h"

#include <QAccessible>
#include <QMetaObject>
#include <utility>

#if QT_CONFIG(accessibility_atspi_bridge)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#endif

namespace platform
{

// What assistive technology reads of the box: its text, caret and
// selection, as of a plain text editor, and as its description what the box
// last said for another control (announce).
class TextBoxAccessible : public AccessibleTextWidget<TextBox>
{
public:
    explicit TextBoxAccessible(TextBox *box) : AccessibleTextWidget(box, QAccessible::EditableText)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->Text();
        if (t == QAccessible::Description && !box()->m_announcement.isEmpty())
            return box()->m_announcement;
        return QAccessibleWidget::text(t);
    }

    int cursorPosition() const override { return box()->m_caret; }
    QString text(int start, int end) const override
    {
        return box()->Text().mid(start, end - start);
    }
    int characterCount() const override { return int(box()->Text().size()); }
    QRect characterRect(int offset) const override
    {
        const QRect r = box()->characterRect(offset);
        return QRect(box()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return box()->positionAt(box()->viewport()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int) override { box()->setSelStart(start); }
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = *end = offset;
        return QString();
    }

    static void announce(TextBox *box, const QString &text)
    {
        box->m_pendingAnnouncement = text;
        if (box->m_announcing)
            return;
        box->m_announcing = true;
        QMetaObject::invokeMethod(
            box, [box] { tell(box); }, Qt::QueuedConnection);
    }

    static void clear(TextBox *box)
    {
        box->m_pendingAnnouncement.clear();
        if (!box->m_announcement.isEmpty())
            tellDescription(box, QString());
    }

private:
    static void tell(TextBox *box)
    {
        box->m_announcing = false;
        const QString text = std::exchange(box->m_pendingAnnouncement, QString());
        if (text.isEmpty())
            return;
        // A reader says a description when it changes: the same one again
        // goes by way of none.
        if (text == box->m_announcement)
            tellDescription(box, QString());
        tellDescription(box, text);
    }
    static void tellDescription(TextBox *box, const QString &text)
    {
        box->m_announcement = text;
        if (tellOverAtSpi(box, text))
            return;
        QAccessibleEvent event(box, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
    // AT-SPI carries the new description in its change event, and a reader
    // speaks what the event carries. Qt 6.4's bridge sends the object there
    // instead, which a reader cannot speak (Orca drops it as bad content),
    // so the event goes out here, on the bridge's own connection to the
    // accessibility bus and under the path by which the bridge publishes the
    // box. False when there is no such connection: then the toolkit tells.
    static bool tellOverAtSpi(TextBox *box, const QString &text)
    {
#if QT_CONFIG(accessibility_atspi_bridge)
        QDBusConnection bridge(QStringLiteral("a11y"));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
        if (!bridge.isConnected() || !iface)
            return false;
        QDBusMessage event = QDBusMessage::createSignal(
            QStringLiteral("/org/a11y/atspi/accessible/") +
                QString::number(QAccessible::uniqueId(iface)),
            QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
        event << QStringLiteral("accessible-description") << 0 << 0
              << QVariant::fromValue(QDBusVariant(text)) << QVariantMap();
        return bridge.send(event);
#else
        Q_UNUSED(box);
        Q_UNUSED(text);
        return false;
#endif
    }
};

QAccessibleInterface *textBoxAccessible(const QString &, QObject *object)
{
    auto *box = dynamic_cast<TextBox *>(object);
    return box ? new TextBoxAccessible(box) : nullptr;
}

namespace TextBoxAccessibility
{

void announce(TextBox *box, const QString &text)
{
    if (QAccessible::isActive())
        TextBoxAccessible::announce(box, text);
}

void clearAnnouncement(TextBox *box)
{
    if (QAccessible::isActive())
        TextBoxAccessible::clear(box);
}

} // namespace TextBoxAccessibility
} // namespace platform
