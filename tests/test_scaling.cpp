// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's pictures on a screen of any device pixel ratio, as the X
// server shows them: at 1 the 32-px bitmaps pixel for pixel, at any other
// ratio the vector forms rendered at the screen's resolution. The test runs
// once at the ratio the environment gives (QT_SCALE_FACTOR) and checks what
// that ratio promises.
#include "app/windowlist.h"
#include "editor/frmNote.h"
#include "editor/glyphs.h"
#include "platform/pictures/picture.h"
#include "platform/pictures/vectorsign.h"
#include "support/editorwindow.h"
#include "support/screenshot.h"

#include <QCursor>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QWindow>

using namespace platform;

namespace
{

// A widget's logical rectangle inside its window, in device pixels.
QRect deviceRect(QWidget *window, QWidget *widget, const QRect &logical, qreal ratio)
{
    const QPoint at = widget->mapTo(window, logical.topLeft());
    return QRect(QPoint(qRound(at.x() * ratio), qRound(at.y() * ratio)),
                 (QSizeF(logical.size()) * ratio).toSize());
}

// The part of a widget that no sibling above it covers, in its coordinates.
QRegion uncovered(QWidget *widget)
{
    QRegion region(widget->rect());
    const QObjectList &siblings = widget->parentWidget()->children();
    for (qsizetype i = siblings.indexOf(widget) + 1; i < siblings.size(); ++i)
        if (auto *above = qobject_cast<QWidget *>(siblings[i]); above && above->isVisible())
            region -= above->geometry().translated(-widget->pos());
    return region;
}

// Whether the screen shows a picture's opaque pixels (in device pixels)
// wherever no other widget covers them; through its clear ones shows what
// lies beneath.
bool showsOpaquePixels(const QImage &shown, const QImage &picture, const QRegion &visible,
                       qreal ratio)
{
    if (shown.size() != picture.size())
        return false;
    int compared = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qAlpha(p) != 255 || !visible.contains(QPoint(int(x / ratio), int(y / ratio))))
                continue;
            ++compared;
            if ((shown.pixel(x, y) | 0xff000000u) != p)
                return false;
        }
    return compared > 0;
}

// Whether a picture's opaque pixels (device pixels) show somewhere in an
// area of the screen, each of them exactly.
bool showsSomewhere(const QImage &screen, const QRect &area, const QImage &picture)
{
    QList<QPoint> opaque;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) == 255)
                opaque << QPoint(x, y);
    if (opaque.isEmpty())
        return false;
    for (int top = area.top(); top + picture.height() <= area.bottom() + 1; ++top)
        for (int left = area.left(); left + picture.width() <= area.right() + 1; ++left) {
            bool all = true;
            for (const QPoint &p : opaque)
                if ((screen.pixel(left + p.x(), top + p.y()) | 0xff000000u) != picture.pixel(p)) {
                    all = false;
                    break;
                }
            if (all)
                return true;
        }
    return false;
}

QImage onWhite(const QImage &image)
{
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, image);
    p.end();
    return out;
}

} // namespace

class ScalingTest : public QObject
{
    Q_OBJECT
    frmNote *w = nullptr;
    qreal ratio = 1;

    QString typedText() const
    {
        QString keys;
        for (int h = 0; h < editor::GlyphHolderCount; ++h) {
            for (int code = 32; code < 127; ++code)
                if (editor::GlyphForCharacter(code) == h) {
                    keys += QChar(code);
                    break;
                }
        }
        return keys;
    }

private slots:
    void initTestCase()
    {
        app::registerWindows();
        QVERIFY(showEditor(w));
        ratio = w->devicePixelRatioF();
        qInfo("device pixel ratio %g", ratio);
    }

    void cleanupTestCase() { QVERIFY(unloadEditor(w)); }

    // Every glyph typed into the document: each cell on screen is its
    // bitmap at 1, its vector form at the screen's resolution elsewhere,
    // and then not the blocks of its bitmap enlarged.
    void documentCells()
    {
        const QString keys = typedText();
        for (QChar c : keys)
            QTest::keyClick(w->txtEntry, char(c.unicode()));
        QCOMPARE(w->RchTxt->count(), editor::GlyphHolderCount);
        w->RchTxt->setSelStart(w->RchTxt->count());
        w->txtEntry->setFocus(); // no caret drawn over the cells
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Each cell as the screen shows it once the document has painted.
        auto cellShown = [this](int pos) {
            const QRect cell =
                w->RchTxt->characterRect(pos).translated(-w->RchTxt->viewport()->pos());
            return screenOf(w).copy(deviceRect(w, w->RchTxt->viewport(), cell, ratio));
        };
        for (int pos = 0; pos < w->RchTxt->count(); ++pos) {
            const int holder = editor::GlyphForCharacter(keys[pos].unicode());
            const QImage bitmap = w->glyphHolder[size_t(holder)]->picture().image().convertToFormat(
                QImage::Format_RGB32);
            const QString name = editor::glyphHolderName(holder);
            const int side = qRound(RichTextBox::CellSize * ratio);
            const QImage expected =
                ratio == 1
                    ? bitmap
                    : onWhite(VectorSign::forPicture(editor::glyphResource(holder)).render(side));
            QVERIFY2(QTest::qWaitFor([&] { return cellShown(pos) == expected; }, 5000),
                     qPrintable(name));
            if (ratio != 1 && holder != editor::HolderSpace) {
                const QImage blocks =
                    bitmap.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
                QVERIFY2(cellShown(pos) != blocks, qPrintable(name));
            }
        }
    }

    // Each toolbar button at rest (black and white) and under the pointer
    // (colour): at 1 its bitmap's pixels, elsewhere its vector form at the
    // screen's resolution, and then not its bitmap's pixels enlarged.
    void toolbarButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("lit");
        for (const char *button : {"cmdNew", "cmdPrint", "cmdHelp", "cmdAbout", "cmdExit"}) {
            QTest::addRow("%s at rest", button) << QString::fromLatin1(button) << false;
            QTest::addRow("%s lit", button) << QString::fromLatin1(button) << true;
        }
    }
    void toolbarButtons()
    {
        QFETCH(QString, button);
        QFETCH(bool, lit);
        auto *b = w->findChild<CommandButton *>(button);
        QVERIFY(b);
        // The real pointer, through the X server: over the button it is lit,
        // over the document it is at rest. Over the button it stays near
        // the bottom edge, so that a tool tip shows below the picture; it
        // goes back to the document after the row, so that no tool tip
        // stays over the palette.
        auto restOverDocument = [this] {
            QCursor::setPos(w->RchTxt->mapToGlobal(w->RchTxt->rect().center()));
        };
        const auto cleanup = qScopeGuard([&] {
            restOverDocument();
            QToolTip::hideText();
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000))
                qWarning("a tool tip stays up");
        });
        if (lit)
            QCursor::setPos(b->mapToGlobal(QPoint(b->width() / 2, b->height() - 2)));
        else
            restOverDocument();
        QTRY_COMPARE(w->isHighlighted(b), lit);
        const Picture &picture = b->picture();
        QVERIFY(!picture.vector().isNull());
        const QSize size = picture.image().size();
        const QImage expected =
            (ratio == 1 ? picture.pixmap() : vectorPixmap(picture.vector(), size, ratio))
                .toImage()
                .convertToFormat(QImage::Format_ARGB32);
        const QRect area = deviceRect(w, b, b->rect(), ratio);
        QVERIFY(QTest::qWaitFor([&] { return showsSomewhere(screenOf(w), area, expected); }, 5000));
        if (ratio != 1) {
            const QImage blocks =
                picture.image()
                    .convertToFormat(QImage::Format_ARGB32)
                    .scaled(expected.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            QVERIFY(!showsSomewhere(screenOf(w), area, blocks));
        }
    }

    // The palette shows each icon over the frame: at 1 the icon's own
    // pixels, elsewhere its vector form.
    void paletteImages()
    {
        const QImage screen = screenOf(w);
        for (ImageBox *image : w->imgT) {
            const Picture &picture = image->picture();
            QVERIFY2(!picture.vector().isNull(), qPrintable(image->objectName()));
            const QSize size = picture.image().size();
            const QImage expected =
                (ratio == 1 ? picture.pixmap() : vectorPixmap(picture.vector(), size, ratio))
                    .toImage()
                    .convertToFormat(QImage::Format_ARGB32);
            const QImage shown =
                screen.copy(deviceRect(w, image, QRect(QPoint(0, 0), size), ratio));
            QVERIFY2(showsOpaquePixels(shown, expected, uncovered(image), ratio),
                     qPrintable(image->objectName()));
        }
    }
};

QTEST_MAIN(ScalingTest)
#include "test_scaling.moc"
