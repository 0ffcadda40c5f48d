// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading another program's windows as a screen reader does: its tree of
// accessible objects over the accessibility bus (AT-SPI on D-Bus). The test
// command turns accessibility on for every program it starts
// (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1) inside its D-Bus session.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The accessibility tree of another program, read over AT-SPI: how a screen
// reader sees its windows.
struct AccessibleRef {
    QString service;
    QDBusObjectPath path;
};
inline QDBusArgument &operator<<(QDBusArgument &arg, const AccessibleRef &ref)
{
    arg.beginStructure();
    arg << ref.service << ref.path;
    arg.endStructure();
    return arg;
}
inline const QDBusArgument &operator>>(const QDBusArgument &arg, AccessibleRef &ref)
{
    arg.beginStructure();
    arg >> ref.service >> ref.path;
    arg.endStructure();
    return arg;
}

struct AccessibleNode {
    QString role;
    QString name;
    QList<AccessibleNode> children;
};

class AccessibilityBus
{
public:
    AccessibilityBus()
    {
        qDBusRegisterMetaType<AccessibleRef>();
        qDBusRegisterMetaType<QList<AccessibleRef>>();
        const QDBusReply<QString> address =
            QDBusInterface("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus").call("GetAddress");
        if (address.isValid())
            m_bus = std::make_unique<QDBusConnection>(
                QDBusConnection::connectToBus(address.value(), "scribalon_test_a11y"));
    }
    ~AccessibilityBus()
    {
        m_bus.reset();
        QDBusConnection::disconnectFromBus("scribalon_test_a11y");
    }
    bool isConnected() const { return m_bus && m_bus->isConnected(); }

    // The bus name under which the process pid publishes its window.
    QString serviceOf(qint64 pid) const
    {
        QDBusConnectionInterface *names = m_bus->interface();
        for (const QString &name : names->registeredServiceNames().value()) {
            if (name.startsWith(':') && names->servicePid(name).value() == pid)
                return name;
        }
        return {};
    }

    AccessibleNode tree(const QString &service) const
    {
        return node(service, QDBusObjectPath("/org/a11y/atspi/accessible/root"), 0);
    }

    // The text of the first object of that name in the program's tree, as
    // its Text interface gives it; a null string when there is none.
    QString textOf(const QString &service, const QString &name) const
    {
        const AccessibleRef found =
            find({service, QDBusObjectPath("/org/a11y/atspi/accessible/root")}, name, 0);
        if (found.service.isEmpty())
            return QString();
        QDBusInterface text(found.service, found.path.path(), "org.a11y.atspi.Text", *m_bus);
        const int count = text.property("CharacterCount").toInt();
        return QDBusReply<QString>(text.call("GetText", 0, count)).value();
    }

    // The names of the objects that have the keyboard focus now (AT-SPI's
    // focused state), as a screen reader announces them.
    QStringList focused(const QString &service) const
    {
        QStringList names;
        std::function<void(const AccessibleRef &, int)> walk = [&](const AccessibleRef &ref,
                                                                   int depth) {
            QDBusInterface object(ref.service, ref.path.path(), "org.a11y.atspi.Accessible",
                                  *m_bus);
            const QDBusReply<QList<uint>> state = object.call("GetState");
            constexpr uint Focused = 12; // ATSPI_STATE_FOCUSED
            if (state.isValid() && state.value().size() == 2 &&
                (state.value()[Focused / 32] >> (Focused % 32) & 1))
                names << object.property("Name").toString();
            if (depth > 12)
                return;
            const QDBusReply<QList<AccessibleRef>> children = object.call("GetChildren");
            for (const AccessibleRef &child : children.value())
                walk(child, depth + 1);
        };
        walk({service, QDBusObjectPath("/org/a11y/atspi/accessible/root")}, 0);
        return names;
    }

private:
    AccessibleRef find(const AccessibleRef &at, const QString &name, int depth) const
    {
        QDBusInterface object(at.service, at.path.path(), "org.a11y.atspi.Accessible", *m_bus);
        if (object.property("Name").toString() == name)
            return at;
        if (depth > 12)
            return {};
        const QDBusReply<QList<AccessibleRef>> children = object.call("GetChildren");
        for (const AccessibleRef &child : children.value()) {
            const AccessibleRef found = find(child, name, depth + 1);
            if (!found.service.isEmpty())
                return found;
        }
        return {};
    }
    AccessibleNode node(const QString &service, const QDBusObjectPath &path, int depth) const
    {
        QDBusInterface object(service, path.path(), "org.a11y.atspi.Accessible", *m_bus);
        AccessibleNode n;
        n.role = QDBusReply<QString>(object.call("GetRoleName")).value();
        n.name = object.property("Name").toString();
        // Menus hold nothing a page or its contents would show.
        if (depth > 12 || n.role == "menu bar" || n.role == "popup menu")
            return n;
        const QDBusReply<QList<AccessibleRef>> children = object.call("GetChildren");
        for (const AccessibleRef &child : children.value())
            n.children << node(child.service, child.path, depth + 1);
        return n;
    }
    std::unique_ptr<QDBusConnection> m_bus;
};

// The names of the nodes of the given role below the first node of role
// within, named withinName.
inline QStringList namesIn(const AccessibleNode &root, const QString &within,
                           const QString &withinName, const QString &role)
{
    std::function<const AccessibleNode *(const AccessibleNode &)> find =
        [&](const AccessibleNode &n) -> const AccessibleNode * {
        if (n.role == within && n.name == withinName)
            return &n;
        for (const AccessibleNode &c : n.children) {
            if (const AccessibleNode *found = find(c))
                return found;
        }
        return nullptr;
    };
    QStringList names;
    std::function<void(const AccessibleNode &)> collect = [&](const AccessibleNode &n) {
        if (n.role == role && !n.name.isEmpty())
            names << n.name;
        for (const AccessibleNode &c : n.children)
            collect(c);
    };
    if (const AccessibleNode *area = find(root))
        collect(*area);
    return names;
}

Q_DECLARE_METATYPE(AccessibleRef)
