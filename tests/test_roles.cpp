// What each window and its controls are to assistive technology, read
// through the program's own accessibility interfaces: the window's role,
// and no object shown to the user without a name.
#include "about/frmAbout.h"
#include "about/frmMarquee.h"
#include "app/frmSplash.h"
#include "editor/frmNote.h"

#include <QAccessible>
#include <QTest>

using namespace platform;

namespace
{

// The objects below iface that a reader meets (not invisible) without a
// name, as "role: class name".
QStringList unnamedShown(QAccessibleInterface *iface)
{
    QStringList unnamed;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        if (!child || child->state().invisible)
            continue;
        if (child->text(QAccessible::Name).isEmpty())
            unnamed << QStringLiteral("%1: %2")
                           .arg(int(child->role()))
                           .arg(QString::fromLatin1(child->object()->metaObject()->className()));
        unnamed << unnamedShown(child);
    }
    return unnamed;
}

template <class T> Form &load()
{
    return Forms::Get<T>();
}

} // namespace

class RolesTest : public QObject
{
    Q_OBJECT

private slots:
    void windowsSayWhatTheyAre_data()
    {
        QTest::addColumn<void *>("loader");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");

        QTest::newRow("start screen") << reinterpret_cast<void *>(&load<frmSplash>)
                                      << int(QAccessible::Window) << "Scribalon Version 2.0";
        QTest::newRow("editor") << reinterpret_cast<void *>(&load<frmNote>)
                                << int(QAccessible::Window) << "Scribalon";
        QTest::newRow("about box") << reinterpret_cast<void *>(&load<frmAbout>)
                                   << int(QAccessible::Dialog) << "About Scribalon";
        QTest::newRow("credits") << reinterpret_cast<void *>(&load<frmMarquee>)
                                 << int(QAccessible::Dialog) << "Credits";
    }
    void windowsSayWhatTheyAre()
    {
        QFETCH(void *, loader);
        QFETCH(int, role);
        QFETCH(QString, name);
        Form &window = reinterpret_cast<Form &(*)()>(loader)();
        window.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&window);
        QVERIFY(iface);
        QCOMPARE(int(iface->role()), role);
        QCOMPARE(iface->text(QAccessible::Name), name);
        QCOMPARE(unnamedShown(iface), QStringList());
        QPointer<Form> gone(&window);
        window.Unload();
        QTRY_VERIFY(!gone);
    }
};

QTEST_MAIN(RolesTest)
#include "test_roles.moc"
