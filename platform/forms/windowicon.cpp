// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowicon.h"

#include "platform/pictures/picture.h"
#include "platform/system/application.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <future>
#include <optional>
#include <vector>

namespace platform
{

namespace
{

// The icon file's picture, then the renderings at programIconSizes().
std::vector<QImage> decodeProgramIcon()
{
    const QString iconFile = QString::fromLatin1(ProgramIconResource);
    QImage picture = QImageReader(iconFile).read();
    if (picture.isNull())
        throw MissingResource{iconFile};
    std::vector<QImage> pictures{picture};
    for (int size : programIconSizes()) {
        picture = QImageReader(QStringLiteral(":/app/scribalon-%1.png").arg(size)).read();
        if (picture.size() == QSize(size, size))
            pictures.push_back(picture);
    }
    return pictures;
}

std::future<std::vector<QImage>> &pendingPictures()
{
    static std::future<std::vector<QImage>> pending;
    return pending;
}

// The program icon, built the first time anything asks for it. The
// pictures stay as images: a program-wide icon of pixmaps would outlive the
// toolkit.
QIcon programIcon()
{
    static std::optional<std::vector<QImage>> pictures;
    if (!pictures) {
        std::future<std::vector<QImage>> &pending = pendingPictures();
        pictures = pending.valid() ? pending.get() : decodeProgramIcon();
    }
    QIcon icon;
    for (const QImage &picture : *pictures)
        icon.addPixmap(QPixmap::fromImage(picture));
    return icon;
}

// Stands for the program icon in a window until something asks for its
// pictures (the window system, when the window is created), so that
// building a window does not wait for them; then answers as that icon does.
class ProgramIconEngine final : public QIconEngine
{
public:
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
    QIconEngine *clone() const override { return new ProgramIconEngine; }

private:
    const QIcon &icon()
    {
        if (m_icon.isNull())
            m_icon = programIcon();
        return m_icon;
    }

    QIcon m_icon;
};

} // namespace

QList<int> programIconSizes()
{
    return {16, 22, 24, 48, 64, 128, 256};
}

void beginProgramIcon()
{
    if (!pendingPictures().valid())
        pendingPictures() = std::async(std::launch::async, decodeProgramIcon);
}

void finishProgramIcon()
{
    if (pendingPictures().valid())
        pendingPictures().wait();
}

QIcon ProgramWindowIcon()
{
    return QIcon(new ProgramIconEngine);
}

} // namespace platform
