// SPDX-License-Identifier: GPL-3.0-or-later
// The smallest Qt program that shows a window: what start-up costs before
// the program does anything of its own.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(590, 470);
    window.show();
    return app.exec();
}
