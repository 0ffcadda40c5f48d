// SPDX-License-Identifier: GPL-3.0-or-later
// The editor under a dark desktop palette: the glyph document stays white
// paper, and the drawings keep their contrast against what is behind them,
// as the X server shows them.
#include "app/windowlist.h"
#include "editor/frmNote.h"
#include "platform/forms/colors.h"
#include "support/editorwindow.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QWindow>

using namespace platform;

namespace
{

double luminance(QColor c)
{
    auto channel = [](double v) {
        v /= 255;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The contrast ratio of two colours, 1 to 21.
double contrast(QColor a, QColor b)
{
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// A dark desktop palette, as dark themes give it.
QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(53, 53, 53));
    p.setColor(QPalette::WindowText, QColor(238, 238, 236));
    p.setColor(QPalette::Base, QColor(45, 45, 45));
    p.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    p.setColor(QPalette::Text, QColor(238, 238, 236));
    p.setColor(QPalette::Button, QColor(60, 60, 60));
    p.setColor(QPalette::ButtonText, QColor(238, 238, 236));
    p.setColor(QPalette::Highlight, QColor(21, 83, 158));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

} // namespace

class PaletteTest : public QObject
{
    Q_OBJECT
    frmNote *w = nullptr;

private slots:
    void initTestCase()
    {
        app::registerWindows();
        // Dark already where the desktop theme is (QT_QPA_PLATFORMTHEME).
        if (QApplication::palette().color(QPalette::Window).lightness() > 128)
            QApplication::setPalette(darkPalette());
        KeepLightPalette();
    }

    // The desktop turns dark before the editor opens, or while it is open.
    void drawingsKeepTheirContrast_data()
    {
        QTest::addColumn<bool>("whileOpen");
        QTest::newRow("dark from the start") << false;
        QTest::newRow("turned dark while open") << true;
    }
    void drawingsKeepTheirContrast()
    {
        QFETCH(bool, whileOpen);
        QVERIFY(showEditor(w));
        if (whileOpen)
            QApplication::setPalette(darkPalette());
        const QPalette pal = QApplication::palette();
        QVERIFY2(pal.color(QPalette::Window).lightness() >
                     pal.color(QPalette::WindowText).lightness(),
                 "the dark palette stayed");
        // The frame behind the palette's black and navy drawings, and the
        // buttons' captions on their faces.
        QTRY_VERIFY(QTest::qWaitForWindowExposed(w));
        const QImage screen = screenOf(w);
        const QPoint frameAt = w->CoolBarFrame->mapTo(w, QPoint(2, 2));
        const QColor frame = screen.pixelColor(frameAt);
        QVERIFY2(contrast(frame, QColor(0, 0, 128)) >= 3,
                 qPrintable(QStringLiteral("navy on %1").arg(frame.name())));
        QVERIFY2(contrast(frame, Qt::black) >= 3,
                 qPrintable(QStringLiteral("black on %1").arg(frame.name())));
        QVERIFY(contrast(pal.color(QPalette::Button), pal.color(QPalette::ButtonText)) >= 3);
        // The glyph document is white paper, however the desktop is.
        const QPoint paperAt = w->RchTxt->viewport()->mapTo(
            w, w->RchTxt->viewport()->rect().bottomRight() - QPoint(4, 4));
        QCOMPARE(screen.pixelColor(paperAt), QColor(Qt::white));
        QVERIFY(unloadEditor(w));
    }
};

QTEST_MAIN(PaletteTest)
#include "test_palette.moc"
