// SPDX-License-Identifier: GPL-3.0-or-later
// What each window and its controls are to assistive technology, read
// through the program's own accessibility interfaces: the window's role,
// and no object shown to the user without a name.
#include "about/frmAbout.h"
#include "about/frmMarquee.h"
#include "app/frmSplash.h"
#include "editor/frmNote.h"

#include <QAccessible>
#include <QMessageBox>
#include <QTest>

using namespace platform;

namespace
{

// The objects below iface that a reader meets (not invisible) without a
// name, as "role: class name".
QStringList unnamedShown(QAccessibleInterface *iface)
{
    // Walks the tree depth first and gathers the nameless objects of all levels in one list, so a
    // failed comparison shows every one of them at once.
    QStringList unnamed;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        // Skipping an invisible child skips everything below it as well, since the recursion comes
        // after this check.
        if (!child || child->state().invisible)
            continue;
        if (child->text(QAccessible::Name).isEmpty())
            unnamed << QStringLiteral("%1: %2")
                           .arg(int(child->role()))
                           .arg(QString::fromLatin1(child->object()->metaObject()->className()));
        // Goes down whether or not the child itself has a name.
        unnamed << unnamedShown(child);
    }
    return unnamed;
}

// Turns a name from the test table into the program's own window of that type. Any name other than
// the three tested for gives frmMarquee. The caller unloads the window when done.
Form &load(const QString &window)
{
    if (window == QLatin1String("frmSplash"))
        return Forms::Get<frmSplash>();
    if (window == QLatin1String("frmNote"))
        return Forms::Get<frmNote>();
    if (window == QLatin1String("frmAbout"))
        return Forms::Get<frmAbout>();
    return Forms::Get<frmMarquee>();
}

} // namespace

class RolesTest : public QObject
{
    Q_OBJECT

private slots:
    void windowsSayWhatTheyAre_data()
    {
        QTest::addColumn<QString>("window");
        // The role travels as an int, so both sides of the later comparison are cast to int.
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");

        QTest::newRow("start screen")
            << "frmSplash" << int(QAccessible::Window) << "Scribalon Version 2.0";
        QTest::newRow("editor") << "frmNote" << int(QAccessible::Window) << "Scribalon";
        QTest::newRow("about box") << "frmAbout" << int(QAccessible::Dialog) << "About Scribalon";
        QTest::newRow("credits") << "frmMarquee" << int(QAccessible::Dialog) << "Credits";
    }
    void windowsSayWhatTheyAre()
    {
        QFETCH(QString, window);
        QFETCH(int, role);
        QFETCH(QString, name);
        Form &form = load(window);
        form.Show();
        // The tree is read only once the window is on screen, because objects still invisible
        // would be passed over by unnamedShown().
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&form);
        QVERIFY(iface);
        QCOMPARE(int(iface->role()), role);
        QCOMPARE(iface->text(QAccessible::Name), name);
        QCOMPARE(unnamedShown(iface), QStringList());
        // A QPointer turns null when its object is destroyed, which gives a way to see the window
        // go without touching the form reference. QTRY_VERIFY keeps events running meanwhile, so a
        // deletion put off to the event loop counts too.
        QPointer<Form> gone(&form);
        form.Unload();
        QTRY_VERIFY(!gone);
    }

    // As the print command reports a failure.
    void messageBoxesAreDialogsOfNamedParts()
    {
        Form &editor = load(QStringLiteral("frmNote")); // installs the roles
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Whoops!"),
                        QStringLiteral("Error Number 1286\r\nThe printer is not accepting jobs."),
                        QMessageBox::Ok);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&box);
        QCOMPARE(iface->role(), QAccessible::Dialog);
        QCOMPARE(unnamedShown(iface), QStringList());
        // Collects the names of the graphics directly below the box. Exactly one is expected, the
        // icon, and its name has to say what kind of message this is.
        QStringList images;
        for (int i = 0; i < iface->childCount(); ++i) {
            if (iface->child(i)->role() == QAccessible::Graphic)
                images << iface->child(i)->text(QAccessible::Name);
        }
        QCOMPARE(images, QStringList{QStringLiteral("Warning")});
        box.close();
        // The editor stays loaded until the box has been checked, because loading it is what
        // installs the roles.
        editor.Unload();
    }
};

QTEST_MAIN(RolesTest)
#include "test_roles.moc"
