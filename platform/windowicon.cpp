// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowicon.h"

#include "application.h"
#include "picture.h"

#include <QImageReader>
#include <QPixmap>
#include <QThread>
#include <future>
#include <optional>
#include <vector>

namespace platform
{

namespace
{

// The renderings at programIconSizes(). They need no more of the toolkit
// than its image decoder, so they can be decoded before it has started.
std::vector<QImage> decodeRenderings()
{
    std::vector<QImage> pictures;
    for (int size : programIconSizes()) {
        const QImage picture =
            QImageReader(QStringLiteral(":/app/scribalon-%1.png").arg(size)).read();
        if (picture.size() == QSize(size, size))
            pictures.push_back(picture);
    }
    return pictures;
}

std::future<std::vector<QImage>> &pendingRenderings()
{
    static std::future<std::vector<QImage>> pending;
    return pending;
}

// The icon file's picture, then the renderings.
const std::vector<QImage> &programIconPictures()
{
    static std::optional<std::vector<QImage>> pictures;
    if (!pictures) {
        // Icon files are read by a plugin that draws, which needs the
        // toolkit: this one is read here, on the main thread.
        pictures =
            std::vector<QImage>{LoadPicture(QString::fromLatin1(ProgramIconResource)).image()};
        std::future<std::vector<QImage>> &pending = pendingRenderings();
        const std::vector<QImage> renderings = pending.valid() ? pending.get() : decodeRenderings();
        pictures->insert(pictures->end(), renderings.begin(), renderings.end());
    }
    return *pictures;
}

} // namespace

QList<int> programIconSizes()
{
    return {16, 22, 24, 48, 64, 128, 256};
}

void beginProgramIcon()
{
    // The toolkit takes the first thread that uses it for its main thread;
    // this is it, and not the one that decodes.
    QThread::currentThread();
    if (!pendingRenderings().valid())
        pendingRenderings() = std::async(std::launch::async, decodeRenderings);
}

void finishProgramIcon()
{
    if (pendingRenderings().valid())
        pendingRenderings().wait();
}

QIcon ProgramWindowIcon()
{
    QIcon icon;
    for (const QImage &picture : programIconPictures())
        icon.addPixmap(QPixmap::fromImage(picture));
    return icon;
}

} // namespace platform
