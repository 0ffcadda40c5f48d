// SPDX-License-Identifier: GPL-3.0-or-later
// scribalon_artgen RESOURCES [--contact-sheet FILE.png]
//
// Draws all artwork and writes it under the folder RESOURCES (the source
// tree's resources/). With --contact-sheet it also writes every picture,
// enlarged, onto one PNG for looking at. Exits with 77 when the hieroglyph
// font is not installed, 1 on any other failure.

#include "artwork.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    // Drawing needs no screen, and a display's font settings must not
    // change the pixels: always the same platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Draws Scribalon's artwork into its resources folder.");
    parser.addHelpOption();
    parser.addPositionalArgument("resources", "The resources folder to write into.");
    QCommandLineOption sheet("contact-sheet", "Also write all pictures, enlarged, to <file>.",
                             "file");
    parser.addOption(sheet);
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(1);

    try {
        const artgen::Artwork art = artgen::drawArtwork();
        artgen::writeArtwork(art, parser.positionalArguments().first());
        if (parser.isSet(sheet))
            artgen::writeContactSheet(art, parser.value(sheet));
    } catch (const artgen::FontMissing &e) {
        std::fprintf(stderr, "scribalon_artgen: %s\n", e.what());
        return 77;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "scribalon_artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
