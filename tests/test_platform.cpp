// SPDX-License-Identifier: GPL-3.0-or-later
// The platform layer's own rules: centring, the fixed-seed generator, the
// window registry and modal shows, colours.
#include "platform/forms/colors.h"
#include "platform/forms/forms.h"
#include "platform/forms/screentwips.h"
#include "platform/system/random.h"
#include "platform/system/shell.h"
#include "support/modal.h"
#include "support/urlrecorder.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace platform;

namespace
{
// The least a Form needs for the registry: a name to be found by and a size, 3000 by 1500 twips,
// which at 15 twips to the pixel is 200 by 100 pixels.
class Probe : public Form
{
public:
    static constexpr const char *formName = "Probe";
    Probe() : Form(formName, 3000, 1500) {}
    // Counts per object. A window made afresh starts at zero again, so a 1 after a reload means a
    // new object that was loaded once.
    int loads = 0;

protected:
    void Form_Load() override { ++loads; }
};
} // namespace

class PlatformTest : public QObject
{
    Q_OBJECT
private slots:
    void centredOffset_data()
    {
        QTest::addColumn<float>("screen");
        QTest::addColumn<float>("window");
        QTest::addColumn<int>("expected");
        // The difference is first rounded to a whole number, halves going to the even one, and
        // then halved with the remainder dropped: 15360 - 11249 = 4111, and half of that is 2055.
        QTest::newRow("odd difference loses its remainder") << 15360.f << 11249.f << 2055;
        // 4110.5 becomes 4110 and gives 2055, while in the next row 4111.5 becomes 4112 and gives
        // 2056. Rounding halves always upwards would fail the first of the two.
        QTest::newRow("half rounds down to even") << 15360.f << 11249.5f << 2055;
        QTest::newRow("half rounds up to even") << 15360.f << 11248.5f << 2056;
        // The difference is -7, and half of it is cut to -3; rounding down would give -4.
        QTest::newRow("larger than the screen truncates toward zero") << 1000.f << 1007.f << -3;
        QTest::newRow("even difference") << 15360.f << 7680.f << 3840;
        QTest::newRow("minus half rounds to even zero") << 1000.f << 1000.5f << 0;
    }
    void centredOffset()
    {
        QFETCH(float, screen);
        QFETCH(float, window);
        QFETCH(int, expected);
        // The namespace is needed because the test method of the same name would be found first.
        QCOMPARE(platform::centredOffset(screen, window), expected);
    }

    void realWindowIsCentredOnTheScreen()
    {
        // Get loads the window without showing it, so it is centred before it first appears.
        Probe &w = Forms::Get<Probe>();
        CentreOnScreen(w);
        w.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The whole screen counts, not the part that panels leave free.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect frame = w.frameGeometry();
        // Twips of 15 to the pixel: the rule's own rounding, in pixels.
        QCOMPARE(frame.left(),
                 pixelsX(float(platform::centredOffset(twipsX(screen.width()), w.Width()))));
        QCOMPARE(frame.top(),
                 pixelsY(float(platform::centredOffset(twipsY(screen.height()), w.Height()))));
        // A second check that does not use the rule itself; the dropped halves can shift the
        // centre by a pixel.
        QVERIFY(qAbs(frame.center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(frame.center().y() - screen.center().y()) <= 1);
        w.Unload();
    }

    void generatorIsTheSameInEveryRun()
    {
        // Neither generator is given a seed, so both must start from the same fixed one and agree
        // draw by draw. The range leaves out 1, which code that turns a draw into an index relies
        // on.
        UniformRandom a, b;
        QList<float> first;
        for (int i = 0; i < 1000; ++i) {
            const float r = a.next();
            QVERIFY(r >= 0.0f && r < 1.0f);
            QCOMPARE(b.next(), r);
            first.append(r);
        }
        // The classic generator's first draws.
        UniformRandom c;
        // The draws are compared as whole ten-millionths: 0.7055475 becomes 7055475, which keeps
        // float noise out of the comparison.
        QCOMPARE(qRound(c.next() * 1e7), 7055475);
        QCOMPARE(qRound(c.next() * 1e7), 5334240);
    }

    void generatorIsUniformOverSixColours()
    {
        // The fixed seed makes the counts the same in every run, so the bounds below cannot fail
        // by chance.
        UniformRandom g;
        int counts[6] = {};
        for (int i = 0; i < 60000; ++i) {
            // A draw of 0 gives 10, and one just below 1 gives 15, so the six numbers from 10 to
            // 15 each cover a sixth of the range.
            const int index = int(std::floor(g.next() * 6 + 10));
            QVERIFY(index >= 10 && index <= 15);
            ++counts[index - 10];
        }
        // An even spread puts 10000 of the 60000 draws on each number; a tenth more or less is
        // allowed.
        for (int c : counts)
            QVERIFY2(c > 9000 && c < 11000, qPrintable(QString::number(c)));
    }

    void registryLoadsOnFirstUseAndAfreshAfterUnload()
    {
        // Holds only if the tests before have unloaded their Probe, so each test here must leave
        // none behind.
        QVERIFY(!Forms::Loaded<Probe>());
        Probe &w = Forms::Get<Probe>();
        QCOMPARE(w.loads, 1);
        // A second Get must return the same object and must not load it again.
        QCOMPARE(&Forms::Get<Probe>(), &w);
        QCOMPARE(w.loads, 1);
        // Unload takes the window out of the registry at once but destroys it later, so its
        // reference must not be used once the event loop has run. The guarded pointer turns null
        // at that moment.
        QPointer<Probe> old(&w);
        w.Unload();
        QVERIFY(!Forms::Loaded<Probe>());
        QTRY_VERIFY(!old); // destroyed once control is back in the event loop
        Probe &again = Forms::Get<Probe>();
        QCOMPARE(again.loads, 1);
        again.Unload();
    }

    void registryLoadsAWindowByItsName()
    {
        // Finding a window by its name needs its type registered first; registering alone loads
        // nothing.
        Forms::Register<Probe>();
        QVERIFY(!Forms::Loaded("Probe"));
        Form &w = Forms::Get("Probe");
        QCOMPARE(w.formName(), "Probe");
        // Name and type lead to one and the same window, not to two of them.
        QCOMPARE(&w, Forms::Loaded<Probe>());
        QCOMPARE(Forms::Loaded<Probe>()->loads, 1);
        QCOMPARE(&Forms::Get("Probe"), &w);
        QCOMPARE(Forms::Loaded<Probe>()->loads, 1);
        QPointer<Form> old(&w);
        Forms::Unload("Probe");
        QVERIFY(!Forms::Loaded("Probe"));
        QTRY_VERIFY(!old);
    }

    void hiddenOrUnloadedIsRaisedOnce_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("how");
        QTest::newRow("Hide of a shown window") << true << "Hide";
        QTest::newRow("Hide of a hidden window") << false << "Hide";
        QTest::newRow("Unload of a shown window") << true << "Unload";
        QTest::newRow("Unload of a hidden window") << false << "Unload";
        QTest::newRow("hidden from outside") << true << "hidden from outside";
        QTest::newRow("close box") << true << "close box";
    }
    void hiddenOrUnloadedIsRaisedOnce()
    {
        QFETCH(bool, shown);
        QFETCH(QString, how);
        // Get leaves the window loaded but hidden, which is the starting state of the rows that do
        // not show it.
        Probe &w = Forms::Get<Probe>();
        if (shown) {
            w.Show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
        }
        QPointer<Probe> alive(&w);
        // The spy is set up after the showing, so that it counts only what the hiding or unloading
        // raises.
        QSignalSpy raised(&w, &Form::hiddenOrUnloaded);
        // The outside case goes through the plain QWidget interface, as code that knows nothing of
        // Form would; the close box goes through close().
        if (how == QLatin1String("Hide"))
            w.Hide();
        else if (how == QLatin1String("Unload"))
            w.Unload();
        else if (how == QLatin1String("hidden from outside"))
            static_cast<QWidget &>(w).setVisible(false);
        else
            w.close();
        // Checked before any event is processed, so the signal must come from within the call
        // itself.
        QCOMPARE(raised.count(), 1);
        // Nothing more follows once the event loop has run (and destroyed an
        // unloaded window).
        if (Forms::Loaded<Probe>()) {
            // A hidden window is still loaded; it must stay silent while the events run and is
            // unloaded here for the next row.
            QCoreApplication::processEvents();
            QCOMPARE(raised.count(), 1);
            w.Unload();
        } else {
            QTRY_VERIFY(!alive);
        }
    }

    void modalShowEndsWhenHiddenOrUnloaded_data()
    {
        QTest::addColumn<bool>("unload");
        QTest::newRow("hidden") << false;
        QTest::newRow("unloaded") << true;
    }
    void modalShowEndsWhenHiddenOrUnloaded()
    {
        QFETCH(bool, unload);
        Probe &w = Forms::Get<Probe>();
        bool wasModal = false;
        // Has to be set up before ShowModal, which returns only when the window is hidden or
        // unloaded; without it the test would wait there for ever.
        whenTrue([&] { return w.isShownModally(); },
                 [&] {
                     // Noted while the window is still up, since after ShowModal returns the state
                     // is gone.
                     wasModal = w.isShownModally() && w.isVisible();
                     if (unload)
                         w.Unload();
                     else
                         w.Hide();
                 });
        w.ShowModal(nullptr);
        QVERIFY(wasModal);
        // Hiding ends the modal show but keeps the window in the registry; unloading removes it as
        // well.
        QCOMPARE(Forms::Loaded<Probe>() != nullptr, !unload);
        if (!unload)
            w.Unload();
    }

    void onlyWebAddressesAreOpened_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://scribalon.example" << true;
        QTest::newRow("http with a path") << "http://www.example.org/a?b=c" << true;
        QTest::newRow("upper-case scheme") << "HTTPS://example.org" << true;
        QTest::newRow("a file") << "file:///etc/passwd" << false;
        QTest::newRow("a program path") << "/usr/bin/xterm" << false;
        QTest::newRow("a relative path") << "scribalon" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("mailto") << "mailto:someone@example.org" << false;
        // The scheme is right, but there is no host to go to.
        QTest::newRow("no host") << "https://" << false;
        QTest::newRow("empty") << "" << false;
        // With a host, so that only the scheme can refuse them.
        QTest::newRow("ftp") << "ftp://example.org/" << false;
        QTest::newRow("upper-case ftp") << "FTP://EXAMPLE.ORG/" << false;
        QTest::newRow("a file on a host") << "file://host/path" << false;
        QTest::newRow("sftp") << "sftp://example.org/notes" << false;
        QTest::newRow("a scheme that begins as http") << "httpx://example.org/" << false;
        QTest::newRow("javascript with a host") << "javascript://example.org/%0Aalert(1)" << false;
        QTest::newRow("upper-case http with a host") << "HTTP://EXAMPLE.ORG/" << true;
        QTest::newRow("https with a port and a path") << "https://example.org:8443/notes" << true;
        QTest::newRow("http to an address") << "http://192.0.2.7/" << true;
    }
    void onlyWebAddressesAreOpened()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        // Every scheme of the rows goes to the recorder, so that an address
        // let through is seen here and never reaches the desktop.
        const QStringList schemes{"http", "https", "ftp",        "file",
                                  "sftp", "httpx", "javascript", "mailto"};
        UrlRecorder recorder;
        for (const QString &scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, &recorder, "open");
        // Declared after the recorder and so run before the recorder is destroyed, also when a
        // failed check returns early. A handler left behind would point to an object that no
        // longer exists.
        const auto unset = qScopeGuard([&] {
            for (const QString &scheme : schemes)
                QDesktopServices::unsetUrlHandler(scheme);
        });
        // The test that decides and the call that opens must agree on each address.
        QCOMPARE(OpenAddress(address), opened);
        QCOMPARE(IsWebAddress(address), opened);
        // Counting shows that a refused address went nowhere and an accepted one was passed on
        // exactly once.
        QCOMPARE(recorder.opened.size(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(recorder.opened.first().toString().toLower(), address.toLower());
    }

    void colours_data()
    {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QColor>("expected");
        // Red is the lowest byte: 0x0080C0FF splits into ff = 255 for red, c0 = 192 for green and
        // 80 = 128 for blue.
        QTest::newRow("blue in the high byte") << quint32(0x0080C0FF) << QColor(255, 192, 128);
        QTest::newRow("dark red") << quint32(0x000000C0) << QColor(192, 0, 0);
        QTest::newRow("navy") << quint32(0x00800000) << QColor(0, 0, 128);
        // With the top bit set the value is no mixture of bytes but the number of a system colour,
        // here 11; read as bytes it would come out nearly black.
        QTest::newRow("inactive border") << quint32(0x8000000B) << QColor(212, 208, 200);
    }
    void colours()
    {
        QFETCH(quint32, value);
        QFETCH(QColor, expected);
        QCOMPARE(vbColor(value), expected);
    }
};

QTEST_MAIN(PlatformTest)
#include "test_platform.moc"
