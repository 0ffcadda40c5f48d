// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One accessible object of another program, read over AT-SPI as a screen
// reader reads it: role, name, states, children, its text, caret and
// selection, its place on screen, and its actions. Uses the accessibility
// bus connection that AccessibilityBus opens.

#include "accessibility.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QRect>
#include <QTest>
#include <QVariant>

// AT-SPI's numbers for the roles and states the tests look at.
namespace atspi
{
enum Role : int {
    RoleDialog = 16,
    RoleFrame = 23,
    RoleImage = 27,
    RoleMenuItem = 35,
    RolePanel = 39,
    RolePopupMenu = 41,
    RolePushButton = 43,
    RoleText = 61,
    RoleApplication = 75,
    RoleDocumentFrame = 82,
};
enum State : int {
    StateFocused = 12,
    StatePressed = 20,
    StateShowing = 25,
    StateVisible = 30,
};
constexpr const char *busName = "scribalon_test_a11y";
} // namespace atspi

class AtspiObject
{
public:
    AtspiObject() = default;
    AtspiObject(QString service, QString path)
        : m_service(std::move(service)), m_path(std::move(path))
    {
    }
    // The program's application object.
    static AtspiObject root(const QString &service)
    {
        return AtspiObject(service, QStringLiteral("/org/a11y/atspi/accessible/root"));
    }

    bool isNull() const { return m_service.isEmpty(); }
    QString path() const { return m_path; }

    int role() const { return call("Accessible", "GetRole").toInt(); }
    QString roleName() const { return call("Accessible", "GetRoleName").toString(); }
    QString name() const { return property("Accessible", "Name").toString(); }
    QString description() const { return property("Accessible", "Description").toString(); }
    bool hasState(int state) const
    {
        const QDBusMessage reply = message("Accessible", "GetState");
        quint64 bits = 0;
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            QList<uint> words;
            reply.arguments().first().value<QDBusArgument>() >> words;
            for (int i = 0; i < words.size() && i < 2; ++i)
                bits |= quint64(words[i]) << (32 * i);
        }
        return bits >> state & 1;
    }
    // Shown to the user: visible and showing.
    bool isShowing() const
    {
        return hasState(atspi::StateVisible) && hasState(atspi::StateShowing);
    }

    // Its parent, and its place among the parent's children.
    AtspiObject parent() const
    {
        const QVariant p = property("Accessible", "Parent");
        AccessibleRef ref;
        p.value<QDBusArgument>() >> ref;
        return AtspiObject(ref.service, ref.path.path());
    }
    int indexInParent() const { return call("Accessible", "GetIndexInParent").toInt(); }
    bool operator==(const AtspiObject &other) const
    {
        return m_service == other.m_service && m_path == other.m_path;
    }

    QList<AtspiObject> children() const
    {
        QList<AtspiObject> list;
        const QDBusMessage reply = message("Accessible", "GetChildren");
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return list;
        QList<AccessibleRef> refs;
        reply.arguments().first().value<QDBusArgument>() >> refs;
        for (const AccessibleRef &r : refs)
            list << AtspiObject(r.service, r.path.path());
        return list;
    }
    // Every object below this one, depth first, this one first.
    QList<AtspiObject> all() const
    {
        QList<AtspiObject> list{*this};
        for (const AtspiObject &c : children())
            list << c.all();
        return list;
    }
    // The first object below this one (or this one) of the role and name.
    AtspiObject find(int role, const QString &name) const
    {
        if (this->role() == role && this->name() == name)
            return *this;
        for (const AtspiObject &c : children()) {
            const AtspiObject found = c.find(role, name);
            if (!found.isNull())
                return found;
        }
        return {};
    }

    // The text interface.
    QString text(int from = 0, int to = -1) const
    {
        const QVariant v = call("Text", "GetText", {from, to});
        return v.isValid() ? v.toString() : QStringLiteral("(no answer)");
    }
    int characterCount() const { return number(property("Text", "CharacterCount")); }
    int caretOffset() const { return number(property("Text", "CaretOffset")); }
    int selectionCount() const { return number(call("Text", "GetNSelections")); }
    // The first selection as start and end offsets.
    QPair<int, int> selection() const
    {
        const QDBusMessage reply = message("Text", "GetSelection", {0});
        if (reply.arguments().size() < 2)
            return {-1, -1};
        return {reply.arguments()[0].toInt(), reply.arguments()[1].toInt()};
    }
    // The text of one character and where it lies (offsets).
    QString characterAt(int offset) const
    {
        return call("Text", "GetTextAtOffset", {offset, 0}).toString();
    }

    // Its rectangle on the screen.
    QRect extents() const
    {
        const QDBusMessage reply = message("Component", "GetExtents", {uint(0)});
        if (reply.arguments().isEmpty())
            return {};
        int x = 0, y = 0, w = 0, h = 0;
        const QDBusArgument arg = reply.arguments().first().value<QDBusArgument>();
        arg.beginStructure();
        arg >> x >> y >> w >> h;
        arg.endStructure();
        return QRect(x, y, w, h);
    }
    // Runs its first action (a button's press), and returns once the press
    // has done its work: the toolkit animates a pressed button, which goes
    // down at once and clicks only when its animation ends, a moment (and
    // under load much more) later; a check made before then sees the
    // window as it was. Whether the program took the press and the button
    // came back up.
    bool press() const
    {
        if (!call("Action", "DoAction", {0}).toBool())
            return false;
        return QTest::qWaitFor([this] { return !hasState(atspi::StatePressed); }, 10000);
    }

    QString describe() const { return QStringLiteral("%1 \"%2\"").arg(roleName(), name()); }

private:
    static QDBusConnection bus() { return QDBusConnection(QString::fromLatin1(atspi::busName)); }
    QDBusMessage message(const char *interface, const char *method,
                         const QVariantList &args = {}) const
    {
        QDBusMessage m = QDBusMessage::createMethodCall(
            m_service, m_path, QStringLiteral("org.a11y.atspi.") + QLatin1String(interface),
            QLatin1String(method));
        m.setArguments(args);
        return bus().call(m, QDBus::Block, answerMs);
    }
    // A program slowed down by a busy machine still answers within this.
    static constexpr int answerMs = 25000;
    // A number the program gave; a call that failed gives -1, which no
    // count or offset equals, and so never passes for an answer of 0.
    static int number(const QVariant &v)
    {
        bool ok = false;
        const int n = v.toInt(&ok);
        return ok ? n : -1;
    }
    QVariant call(const char *interface, const char *method, const QVariantList &args = {}) const
    {
        const QDBusMessage reply = message(interface, method, args);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        return reply.arguments().first();
    }
    QVariant property(const char *interface, const char *name) const
    {
        QDBusMessage m = QDBusMessage::createMethodCall(
            m_service, m_path, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        m.setArguments(
            {QStringLiteral("org.a11y.atspi.") + QLatin1String(interface), QLatin1String(name)});
        const QDBusMessage reply = bus().call(m, QDBus::Block, answerMs);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        return reply.arguments().first().value<QDBusVariant>().variant();
    }

    QString m_service;
    QString m_path;
};
