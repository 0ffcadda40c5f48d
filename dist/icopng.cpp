// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the picture of one size from an icon file as PNG:
//   icopng IN.ico SIZE OUT.png
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // loads Qt's image plugins, ICO among them
    if (argc != 4) {
        std::fprintf(stderr, "usage: icopng IN.ico SIZE OUT.png\n");
        return 2;
    }
    const int size = QByteArray(argv[2]).toInt();
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i) {
        const QImage image = reader.read();
        if (image.width() == size && image.height() == size)
            return image.save(QString::fromLocal8Bit(argv[3]), "PNG") ? 0 : 1;
    }
    std::fprintf(stderr, "icopng: no %d px picture in %s\n", size, argv[1]);
    return 1;
}
