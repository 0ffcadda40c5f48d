// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowicon.h"

#include "platform/pictures/iconpixels.h"
#include "platform/pictures/picture.h"
#include "platform/system/xcbcalls.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QWidget>
#include <QWindow>

namespace platform
{

namespace
{

// The largest size offered while a window is created.
constexpr int SmallIconSize = 32;

// The stored pixels of every size, part of the program.
QByteArrayView programIconPixels()
{
    const QString file = QString::fromLatin1(ProgramIconPixelsResource);
    const QResource resource(file);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        throw MissingResource{file};
    const QByteArrayView pixels(reinterpret_cast<const char *>(resource.data()), resource.size());
    if (!windowIconSizes(pixels))
        throw MissingResource{file};
    return pixels;
}

// The program icon of the renderings up to maxSize (all for 0). The images
// share the resource's bytes; each becomes a pixmap only when it is added.
QIcon programIcon(int maxSize)
{
    QIcon icon;
    for (const QImage &picture : windowIconRenderings(programIconPixels())) {
        if (maxSize == 0 || picture.width() <= maxSize)
            icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}

// Stands for the program icon in a window until something asks for its
// pictures (the window system, when the window is created), so that
// building a window does not wait for them; then answers as that icon does,
// with only its small sizes while the offer says so.
class ProgramIconEngine final : public QIconEngine
{
public:
    explicit ProgramIconEngine(std::shared_ptr<const WindowIconOffer> offer)
        : m_offer(std::move(offer))
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("ProgramIconEngine"); }
    QIconEngine *clone() const override { return new ProgramIconEngine(m_offer); }

private:
    const QIcon &icon()
    {
        if (m_offer && m_offer->smallOnly) {
            if (m_small.isNull())
                m_small = programIcon(SmallIconSize);
            return m_small;
        }
        if (m_every.isNull())
            m_every = programIcon(0);
        return m_every;
    }

    std::shared_ptr<const WindowIconOffer> m_offer;
    QIcon m_small, m_every;
};

} // namespace

QIcon ProgramWindowIcon(std::shared_ptr<const WindowIconOffer> offer)
{
    return QIcon(new ProgramIconEngine(std::move(offer)));
}

bool windowIconCanGrow()
{
    return xcb::connection() != nullptr;
}

void offerEveryIconSize(QWidget *window)
{
    xcb_connection_t *c = xcb::connection();
    const auto id = xcb_window_t(window->internalWinId());
    if (!c || !id)
        return;
    if (Q_BYTE_ORDER != Q_LITTLE_ENDIAN) {
        // The property's values are words in this machine's order, the
        // stored ones little-endian: the toolkit gives them instead.
        if (QWindow *handle = window->windowHandle())
            handle->setIcon(window->windowIcon());
        return;
    }
    const QByteArrayView pixels = programIconPixels();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, xcb::atom(c, "_NET_WM_ICON"),
                        XCB_ATOM_CARDINAL, 32, std::uint32_t(pixels.size() / 4), pixels.data());
    xcb_flush(c);
}

} // namespace platform
