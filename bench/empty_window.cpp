// SPDX-License-Identifier: GPL-3.0-or-later
// The smallest Qt program that shows a window: what start-up costs before
// the program does anything of its own. Its window has the start screen's
// size (6645 x 4890 twips).
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(443, 326);
    window.show();
    return app.exec();
}
