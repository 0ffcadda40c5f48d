#include "signs.h"

#include "artwork.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QRawFont>

#include <stdexcept>

namespace artgen
{

namespace
{

QFont signFont(int pixelSize)
{
    QFont font(SignPainter::family());
    font.setPixelSize(pixelSize);
    // Filled outlines without antialiasing fall apart into dots; the
    // font's own aliased rendering keeps the thin strokes whole.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QString text(char32_t sign)
{
    return QString::fromUcs4(&sign, 1);
}

} // namespace

SignPainter::SignPainter()
{
    if (!QFontDatabase::families().contains(family()) ||
        QFontInfo(signFont(32)).family() != family())
        throw FontMissing("the hieroglyph font \"Aegyptus\" is not installed "
                          "(Debian package fonts-ancient-scripts)");
}

QImage SignPainter::inkAt(char32_t sign, int pixelSize) const
{
    const QFont font = signFont(pixelSize);
    if (!QRawFont::fromFont(font).supportsCharacter(sign))
        throw std::runtime_error("Aegyptus has no sign U+" +
                                 QString::number(uint(sign), 16).toUpper().toStdString());
    const int side = pixelSize * 4;
    QImage canvas(side, side, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPoint(pixelSize, pixelSize * 2), text(sign));
    p.end();
    const QRect bounds = inkBounds(canvas);
    if (bounds.isNull())
        throw std::runtime_error("sign U+" + QString::number(uint(sign), 16).toStdString() +
                                 " draws nothing");
    return canvas.copy(bounds);
}

QImage SignPainter::ink(char32_t sign, int box) const
{
    for (int size = box * 2; size >= 6; --size) {
        const QImage image = inkAt(sign, size);
        if (image.width() <= box && image.height() <= box)
            return image;
    }
    throw std::runtime_error("sign does not fit its box");
}

QRect inkBounds(const QImage &image)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != 0xffffff) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace artgen
