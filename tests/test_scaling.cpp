// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's pictures on a screen of any device pixel ratio, as the X
// server shows them: at 1 the 32-px bitmaps pixel for pixel, at any other
// ratio the vector forms rendered at the screen's resolution. The test runs
// once at the ratio the environment gives (QT_SCALE_FACTOR) and checks what
// that ratio promises.
#include "app/windows.h"
#include "editor/frmNote.h"
#include "editor/glyphs.h"
#include "platform/picture.h"
#include "platform/vectorsign.h"
#include "support/editorwindow.h"

#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWindow>

using namespace platform;

namespace
{

// What the X server shows of a window, in device pixels.
QImage screenOf(QWidget *w)
{
    return w->windowHandle()
        ->screen()
        ->grabWindow(w->winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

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
