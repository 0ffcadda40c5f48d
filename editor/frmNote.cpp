// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmNote.h"

#include "platform/document/picturecopy.h"
#include "platform/forms/colors.h"
#include "platform/forms/design.h"
#include "platform/forms/fonts.h"
#include "platform/forms/keys.h"
#include "platform/forms/messages.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/screentwips.h"
#include "platform/help/commondialog.h"
#include "platform/help/helpkey.h"
#include "platform/print/printers.h"
#include "platform/system/application.h"
#include "platform/system/clipboard.h"
#include "platform/text/textmoves.h"

using namespace platform;
using editor::GlyphForCharacter;

namespace
{

// The window's design. Places and sizes in twips; controls inside the frame
// are placed relative to its top left corner.
constexpr float ClientWidth = 8850, ClientHeight = 7050;

using editor::ToolbarButtonCount;
using editor::ToolbarButtonDesign;
using editor::toolbarButtons;

// The toolbar's pictures: each holder's, and each button's own.
QString toolbarPicture(const char *control)
{
    return QStringLiteral(":/toolbar/") + QString::fromLatin1(control) + QStringLiteral(".ico");
}

ButtonDesign toolbarButtonDesign(const ToolbarButtonDesign &b)
{
    return {.name = b.name,
            .place = {b.place.left, b.place.top, b.place.width, b.place.height},
            .caption = QString::fromLatin1(b.caption),
            .graphical = true};
}

// ResetToolbarButtons goes through the buttons in the toolbar's order, but
// Print last.
constexpr std::array<std::size_t, ToolbarButtonCount> resetOrder()
{
    constexpr std::size_t print = editor::toolbarButtonIndex("cmdPrint");
    static_assert(print < ToolbarButtonCount);
    std::array<std::size_t, ToolbarButtonCount> order{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < ToolbarButtonCount; ++i)
        if (i != print)
            order[at++] = i;
    order[at] = print;
    return order;
}

// The toolbar's picture holders lie under RchTxt, between Left 1425 and 5580
// at Top 3810 to 3885, in the order of the toolbar (colour, then black and
// white).
constexpr float HolderLeft = 1425, HolderRight = 5580, HolderTop = 3810, HolderTop2 = 3885;
constexpr float HolderSize = 480;
constexpr int ToolbarHolderCount = 2 * int(ToolbarButtonCount);
// Image1(0), the space's holder, is visible but placed beyond the client
// area; the other glyph holders are hidden.
const PlaceDesign spaceHolderDesign = {.name = "Image1(0)",
                                       .place = {9525, 375, HolderSize, HolderSize}};

// The glyph palette, inside the frame: imgTA to imgTZ, one image a letter in
// alphabetical order. Each one's tool tip and accessible name is its
// letter's glyph name in the sign table (editor/glyphtable.h), so that the
// palette and the document's reading of a glyph never disagree.
// clang-format off
const ImageDesign paletteDesigns[26] = {
    {.name = "imgTA", .place = {1335,  345, HolderSize, HolderSize}, .picture = ":/palette/imgTA.ico"},
    {.name = "imgTB", .place = {4410,  210, HolderSize, HolderSize}, .picture = ":/palette/imgTB.ico"},
    {.name = "imgTC", .place = {5100,  180, HolderSize, HolderSize}, .picture = ":/palette/imgTC.ico"},
    {.name = "imgTD", .place = {5775,  120, HolderSize, HolderSize}, .picture = ":/palette/imgTD.ico"},
    {.name = "imgTE", .place = {900,   615, HolderSize, HolderSize}, .picture = ":/palette/imgTE.ico"},
    {.name = "imgTF", .place = {6405,  195, HolderSize, HolderSize}, .picture = ":/palette/imgTF.ico"},
    {.name = "imgTG", .place = {285,   180, HolderSize, HolderSize}, .picture = ":/palette/imgTG.ico"},
    {.name = "imgTH", .place = {540,  1035, HolderSize, HolderSize}, .picture = ":/palette/imgTH.ico"},
    {.name = "imgTI", .place = {1725,  150, HolderSize, HolderSize}, .picture = ":/palette/imgTI.ico"},
    {.name = "imgTJ", .place = {6780,  105, HolderSize, HolderSize}, .picture = ":/palette/imgTJ.ico"},
    {.name = "imgTK", .place = {7305,  150, HolderSize, HolderSize}, .picture = ":/palette/imgTK.ico"},
    {.name = "imgTL", .place = {8040,  135, HolderSize, HolderSize}, .picture = ":/palette/imgTL.ico"},
    {.name = "imgTM", .place = {3765,  150, HolderSize, HolderSize}, .picture = ":/palette/imgTM.ico"},
    {.name = "imgTN", .place = {2655,  180, HolderSize, HolderSize}, .picture = ":/palette/imgTN.ico"},
    {.name = "imgTO", .place = {8265,  540, HolderSize, HolderSize}, .picture = ":/palette/imgTO.ico"},
    {.name = "imgTP", .place = {15,    690, HolderSize, HolderSize}, .picture = ":/palette/imgTP.ico"},
    {.name = "imgTQ", .place = {2130,  150, HolderSize, HolderSize}, .picture = ":/palette/imgTQ.ico"},
    {.name = "imgTR", .place = {3180,  165, HolderSize, HolderSize}, .picture = ":/palette/imgTR.ico"},
    {.name = "imgTS", .place = {840,   120, HolderSize, HolderSize}, .picture = ":/palette/imgTS.ico"},
    {.name = "imgTT", .place = {1770,  795, HolderSize, HolderSize}, .picture = ":/palette/imgTT.ico"},
    {.name = "imgTU", .place = {7365, 1095, HolderSize, HolderSize}, .picture = ":/palette/imgTU.ico"},
    {.name = "imgTV", .place = {7080,  645, HolderSize, HolderSize}, .picture = ":/palette/imgTV.ico"},
    {.name = "imgTW", .place = {7770,  585, HolderSize, HolderSize}, .picture = ":/palette/imgTW.ico"},
    {.name = "imgTX", .place = {6585,  960, HolderSize, HolderSize}, .picture = ":/palette/imgTX.ico"},
    {.name = "imgTY", .place = {1320, 1095, HolderSize, HolderSize}, .picture = ":/palette/imgTY.ico"},
    {.name = "imgTZ", .place = {8130, 1065, HolderSize, HolderSize}, .picture = ":/palette/imgTZ.ico"},
};
// clang-format on

const PlaceDesign frameDesign = {.name = "CoolBarFrame", .place = {15, 15, 8805, 2895}};
const PlaceDesign entryDesign = {.name = "txtEntry", .place = {150, 1620, 8670, 1125}};
const PlaceDesign documentDesign = {.name = "RchTxt", .place = {30, 2895, 8805, 4095}};

constexpr std::uint32_t WindowBackColor = 0x00FFFFFF;
constexpr std::uint32_t EntryBackColor = 0x00C0C0C0; // silver
constexpr std::uint32_t EntryForeColor = 0x00800000; // navy

constexpr const char *HelpFileName = "\\ScribaHelp.HLP";

} // namespace

struct frmNote::ToolbarControls {
    CommandButton *frmNote::*button;
    ImageBox *frmNote::*color;
    ImageBox *frmNote::*bw;
    void (frmNote::*click)();
};

const frmNote::ToolbarControls frmNote::toolbarControls[] = {
    {.button = &frmNote::cmdNew,
     .color = &frmNote::imgNewColor,
     .bw = &frmNote::imgNewBW,
     .click = &frmNote::cmdNew_Click},
    {.button = &frmNote::cmdPrint,
     .color = &frmNote::imgPrintColor,
     .bw = &frmNote::imgPrintBW,
     .click = &frmNote::cmdPrint_Click},
    {.button = &frmNote::cmdHelp,
     .color = &frmNote::imgHelpColor,
     .bw = &frmNote::imgHelpBW,
     .click = &frmNote::cmdHelp_Click},
    {.button = &frmNote::cmdAbout,
     .color = &frmNote::imgAboutColor,
     .bw = &frmNote::imgAboutBW,
     .click = &frmNote::cmdAbout_Click},
    {.button = &frmNote::cmdExit,
     .color = &frmNote::imgExitColor,
     .bw = &frmNote::imgExitBW,
     .click = &frmNote::cmdExit_Click},
};

frmNote::frmNote() : Form(formName, ClientWidth, ClientHeight)
{
    setupWindow();
    setupHolders();
    setupToolbar();
    setupPalette();
    setupBoxes();
    setupMenuAndDialog();
    setupTabOrder();
    setupHandlers();
    setupHover();
}

frmNote::~frmNote() = default;

QStringList frmNote::resourceFiles()
{
    QStringList files;
    for (const ToolbarButtonDesign &b : toolbarButtons)
        files << toolbarPicture(b.name) << toolbarPicture(b.colorHolder)
              << toolbarPicture(b.bwHolder);
    for (const ImageDesign &d : paletteDesigns)
        files << QString::fromLatin1(d.picture);
    for (int h = 0; h < editor::GlyphHolderCount; ++h)
        files << editor::glyphResource(h);
    return files;
}

void frmNote::setupWindow()
{
    setCaption(QStringLiteral("Scribalon"));
    setBackColor(WindowBackColor);
    setForeColor(vbWindowText);
    setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    setMouseTracking(true);
}

void frmNote::setupHolders()
{
    // The toolbar's picture holders, and the holders of the glyphs: invisible
    // to the user. The toolbar holders lie under RchTxt, built after them.
    for (int i = 0; i < ToolbarHolderCount; ++i) {
        const ToolbarButtonDesign &b = toolbarButtons[i / 2];
        const ToolbarControls &c = toolbarControls[i / 2];
        const bool color = i % 2 == 0;
        const char *name = color ? b.colorHolder : b.bwHolder;
        const QByteArray picture = toolbarPicture(name).toLatin1();
        const float left =
            HolderLeft + float(i) * (HolderRight - HolderLeft) / float(ToolbarHolderCount - 1);
        this->*(color ? c.color : c.bw) = build(
            this,
            ImageDesign{.name = name,
                        .place = {left, color ? HolderTop : HolderTop2, HolderSize, HolderSize},
                        .picture = picture.constData()});
    }
    for (int h = 0; h < editor::GlyphHolderCount; ++h) {
        auto *holder = new ImageBox(this, editor::glyphHolderName(h));
        holder->setPicture(LoadPicture(editor::glyphResource(h)));
        if (h == editor::HolderSpace) {
            place(holder, spaceHolderDesign);
        } else {
            place(holder, 0, 0, HolderSize, HolderSize);
            holder->setVisible(false);
        }
        glyphHolder[size_t(h)] = holder;
    }
}

void frmNote::setupToolbar()
{
    CoolBarFrame = new Frame(this, QString::fromLatin1(frameDesign.name), vbMenuBar);
    place(CoolBarFrame, frameDesign);
    CoolBarFrame->setAccessibleName(QStringLiteral("Toolbar"));

    static_assert(std::size(toolbarControls) == ToolbarButtonCount,
                  "one row of members for each toolbar button");
    for (std::size_t i = 0; i < ToolbarButtonCount; ++i) {
        const ToolbarButtonDesign &b = toolbarButtons[i];
        CommandButton *button = build(CoolBarFrame, toolbarButtonDesign(b));
        button->setToolTip(QString::fromLatin1(b.toolTip));
        button->setAccessibleDescription(QString::fromLatin1(b.toolTip));
        button->setPicture(LoadPicture(toolbarPicture(b.name)));
        this->*toolbarControls[i].button = button;
    }
}

void frmNote::setupPalette()
{
    static_assert(std::size(paletteDesigns) == std::tuple_size_v<decltype(imgT)>);
    for (size_t i = 0; i < imgT.size(); ++i) {
        ImageBox *image = build(CoolBarFrame, paletteDesigns[i]);
        const QString name = editor::glyphName(editor::HolderA + int(i));
        image->setToolTip(name);
        image->setAccessibleName(name);
        imgT[i] = image;
    }
}

void frmNote::setupBoxes()
{
    txtEntry = new TextBox(CoolBarFrame, QString::fromLatin1(entryDesign.name));
    place(txtEntry, entryDesign);
    txtEntry->setBackColor(EntryBackColor);
    txtEntry->setForeColor(EntryForeColor);
    txtEntry->setFont(designFont(QStringLiteral("Arial"), 11.25, true));
    txtEntry->setAccessibleName(QStringLiteral("Entry"));

    RchTxt = new RichTextBox(this, QString::fromLatin1(documentDesign.name));
    place(RchTxt, documentDesign);
    RchTxt->setAccessibleName(QStringLiteral("Glyph document"));
    RchTxt->raise(); // covers the toolbar holders
    // Each glyph reads as its hieroglyph and its name.
    RchTxt->DescribePicture = [this](const QImage &picture) { return GlyphOfPicture(picture); };
    // A screen reader stays in the entry box: it hears each glyph there.
    RchTxt->setAnnouncer(txtEntry);
}

void frmNote::setupMenuAndDialog()
{
    mnuCopy = new PopupMenu(this, QStringLiteral("mnuCopy"));
    mnuCopy->setAccessibleName(QStringLiteral("Copy"));
    mnuCopyText = new MenuItem(mnuCopy, QStringLiteral("mnuCopyText"),
                               QStringLiteral("Copy as Hieroglyph Text"));
    mnuCopyPicture =
        new MenuItem(mnuCopy, QStringLiteral("mnuCopyPicture"), QStringLiteral("Copy as Picture"));
    CommonDialog1 = std::make_unique<CommonDialog>();
}

void frmNote::setupTabOrder()
{
    // txtEntry first; RchTxt takes the focus only when clicked; the frame
    // takes none; then the toolbar's buttons, left to right.
    QWidget *previous = txtEntry;
    for (const ToolbarControls &c : toolbarControls) {
        setTabOrder(previous, this->*c.button);
        previous = this->*c.button;
    }
    txtEntry->setFocus();
}

void frmNote::setupHandlers()
{
    txtEntry->KeyDown = [this](int &k, int s) { txtEntry_KeyDown(k, s); };
    txtEntry->KeyPress = [this](int &k) { txtEntry_KeyPress(k); };
    txtEntry->Change = [this] { txtEntry_Change(); };
    RchTxt->Change = [this] { RchTxt_Change(); };
    RchTxt->Click = [this] { RchTxt_Click(); };
    RchTxt->KeyDown = [this](int &k, int s) { RchTxt_KeyDown(k, s); };
    RchTxt->KeyPress = [this](int &k) { RchTxt_KeyPress(k); };
    RchTxt->MouseUp = [this](int b, int s, float x, float y) { RchTxt_MouseUp(b, s, x, y); };
    mnuCopyText->Click = [this] { mnuCopyText_Click(); };
    mnuCopyPicture->Click = [this] { mnuCopyPicture_Click(); };
    for (const ToolbarControls &c : toolbarControls)
        (this->*c.button)->Click = [this, click = c.click] { (this->*click)(); };
}

void frmNote::setupHover()
{
    // The buttons highlight themselves; the palette and the entry box reset
    // them, and so do the frame's bare background, the window's background,
    // the glyph document and leaving the window.
    for (const ToolbarControls &c : toolbarControls) {
        CommandButton *b = this->*c.button;
        b->MouseMove = [this, b](int, int, float, float) { HighlightToolbarButton(b); };
    }
    for (ImageBox *image : imgT)
        image->MouseMove = [this](int, int, float, float) { ResetToolbarButtons(); };
    txtEntry->MouseMove = [this](int, int, float, float) { ResetToolbarButtons(); };
    CoolBarFrame->MouseMove = [this](int, int, float, float) { ResetToolbarButtons(); };
    RchTxt->MouseMove = [this](int, int, float, float) { ResetToolbarButtons(); };
}

void frmNote::Form_Load()
{
    setMousePointer(MousePointer::Default);
    // The print system may be slow to answer: the window shows at once, and
    // Print greys once the count says there is no printer.
    Printers::CountLater(this, [this](int count) {
        if (count == 0)
            cmdPrint->setEnabled(false);
    });
    Clipboard::Clear();
    CentreOnScreen(*this);
    // Two settings of the rich text control of old (automation ids 17 and
    // 21); nothing reads them, and the glyph document has no use for them.
    RchTxt->setProperty("dispid17", qint16(500));
    RchTxt->setProperty("dispid21", qint16(500));
    // The window's surface is kept by the toolkit's backing store.
}

void frmNote::Form_CloseBox()
{
    // Closing the editor leaves it as its Exit button does, so that the
    // program never runs on without a visible window. Queued: the close
    // event returns first.
    runAfterEvent([this] { cmdExit_Click(); });
}

// ---- Glyph composer -------------------------------------------------------

void frmNote::SyncGlyphCaret()
{
    RchTxt->setSelStart(txtEntry->SelStart());
}

void frmNote::MirrorEntrySelection()
{
    // The document's caret and selection stand where the entry box's are
    // before anything changes it, so a glyph always goes where its letter
    // goes and a deletion removes the same positions in both boxes.
    RchTxt->setSelStart(txtEntry->SelStart());
    RchTxt->setSelLength(txtEntry->SelLength());
}

void frmNote::txtEntry_KeyDown(int &KeyCode, int Shift)
{
    m_keyDownCode = KeyCode;
    if (KeyCode == VK_APPS || (KeyCode == VK_F10 && (Shift & ShiftMask))) {
        // The context menu keys open the glyph document's menu at its caret.
        KeyCode = 0;
        ShowCopyMenu(RchTxt->characterRect(RchTxt->SelStart()).bottomLeft());
        return;
    }
    switch (KeyCode) {
    case VK_LEFT:
    case VK_RIGHT: {
        // The document, given the bare key, moves by one glyph; the entry
        // box moves by a word with Ctrl, and keeps its selection's anchor
        // with Shift. The document's caret goes where the entry box's is
        // going, with no selection of its own.
        const int caret = txtEntry->cursorPosition();
        const int anchor =
            caret == txtEntry->SelStart() ? caret + txtEntry->SelLength() : txtEntry->SelStart();
        const int target = horizontalMove(txtEntry->Text(), caret, anchor, KeyCode == VK_RIGHT,
                                          Shift & CtrlMask, Shift & ShiftMask);
        MirrorEntrySelection();
        SendMessage(RchTxt->hWnd(), WM_KEYDOWN, std::uintptr_t(KeyCode), 0);
        RchTxt->setSelStart(target);
        txtEntry->setFocus();
        break; // the entry box then acts on the key itself
    }
    case VK_UP:
    case VK_DOWN:
        // Each box moves by its own lines, from where the entry box's caret
        // stands (the end of its selection that the keys move).
        RchTxt->setSelStart(txtEntry->cursorPosition());
        SendMessage(RchTxt->hWnd(), WM_KEYDOWN, std::uintptr_t(KeyCode), 0);
        txtEntry->setFocus();
        break;
    case VK_BACK:
    case VK_INSERT:
    case VK_DELETE: {
        MirrorEntrySelection();
        const HWND document = RchTxt->hWnd();
        SendMessage(document, WM_KEYDOWN, std::uintptr_t(KeyCode), 0);
        // A key that neither moved nor deleted (Insert, Backspace at the
        // start) would leave the mirrored selection behind, unseen in the
        // entry box once it moves its caret, but printed and painted.
        if (RchTxt->SelLength() != 0)
            SyncGlyphCaret();
        // The deletion is on screen before the clipboard's question to the
        // X server (the Backspace character's Clear) and before the entry
        // box lays out and paints its own part.
        RchTxt->Refresh();
        txtEntry->setFocus();
        break; // the entry box then acts on the key itself
    }
    default:
        KeyCode = 0;
        txtEntry->setFocus();
        break;
    }
}

void frmNote::txtEntry_KeyPress(int &KeyAscii)
{
    const int holder = GlyphForCharacter(KeyAscii);
    const bool backspaceKey = KeyAscii == VK_BACK && m_keyDownCode == VK_BACK;
    m_keyDownCode = 0;
    if (holder != editor::NoGlyph) {
        const QImage &picture = glyphHolder[size_t(holder)]->picture().image();
        // The glyph is the clipboard's for this character: the paste takes
        // it from there whatever another program does with the desktop's
        // clipboard meanwhile, and never takes anything of that program's.
        Clipboard::Carry(picture);
        if (!PasteGlyph(picture))
            KeyAscii = 0; // no glyph, no letter: neither box changes
        // The glyph is on screen before the clipboard's round trips to the
        // X server in Clear.
        RchTxt->Refresh();
    } else if (!backspaceKey) {
        // No glyph: swallowed. So is a Backspace character that another
        // key typed (Ctrl+H), whose key-down deleted no glyph.
        KeyAscii = 0;
    }
    // Also ends the glyph's step: other programs see the clipboard hold it
    // and then empty, before the next key is taken.
    Clipboard::Clear();
    txtEntry->setFocus();
}

bool frmNote::PasteGlyph(const QImage &picture)
{
    // The glyph replaces what the entry box's character will replace.
    MirrorEntrySelection();
    const int at = RchTxt->SelStart();
    const int expected = RchTxt->count() - RchTxt->SelLength() + 1;
    const HWND document = RchTxt->hWnd();
    SendMessage(document, EM_EMPTYUNDOBUFFER, 0, 0);
    SendMessage(document, WM_PASTE, 0, 0);
    if (RchTxt->count() == expected && RchTxt->pictureKeyAt(at) == picture.cacheKey())
        return true;
    // The paste did not put this glyph there (the clipboard held no
    // picture of this program's). Take back whatever entered and leave the
    // caret where the letter's is.
    SendMessage(document, WM_UNDO, 0, 0);
    SyncGlyphCaret();
    return false;
}

void frmNote::txtEntry_Change()
{
    SyncGlyphCaret();
}

void frmNote::RchTxt_Change()
{
    SyncGlyphCaret();
}

void frmNote::RchTxt_Click()
{
    txtEntry->setFocus();
}

void frmNote::RchTxt_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(KeyCode);
    Q_UNUSED(Shift);
}

void frmNote::RchTxt_KeyPress(int &KeyAscii)
{
    Q_UNUSED(KeyAscii);
}

// ---- Copying the note out ------------------------------------------------
// What a copy puts on the clipboard stays there until the next character
// typed, whose glyph takes its place; the menu changes neither box.

void frmNote::RchTxt_MouseUp(int button, int Shift, float X, float Y)
{
    Q_UNUSED(Shift);
    if (button == vbRightButton)
        ShowCopyMenu(QPoint(pixelsX(X), pixelsY(Y)));
}

void frmNote::ShowCopyMenu(QPoint at)
{
    const bool empty = RchTxt->count() == 0;
    mnuCopyText->setEnabled(!empty);
    mnuCopyPicture->setEnabled(!empty);
    // The keyboard stays with the entry box once the menu has gone.
    txtEntry->setFocus();
    mnuCopy->PopupAt(RchTxt, at);
}

void frmNote::mnuCopyText_Click()
{
    // The entry box's selection, or else the whole note.
    const int length = txtEntry->SelLength();
    const int from = length ? txtEntry->SelStart() : 0;
    const int to = length ? from + length : RchTxt->count();
    Clipboard::SetText(RchTxt->textOf(from, to));
    txtEntry->setFocus();
}

void frmNote::mnuCopyPicture_Click()
{
    // Only the document's still copy is made here, four bytes a glyph;
    // the pictures are made when another program reads them.
    // As sharp as the screen shows the note.
    const auto copy =
        std::make_shared<const PictureCopy>(RchTxt->sheet(), RchTxt->devicePixelRatioF());
    Clipboard::SetPicture(copy);
    if (copy->pngIsCut())
        MsgBox(PictureTooTallText(*copy), vbInformation | vbOKOnly);
    txtEntry->setFocus();
}

QString frmNote::PictureTooTallText(const PictureCopy &copy)
{
    const auto number = [](qint64 n) {
        QString digits = QString::number(n);
        for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
            digits.insert(at, QLatin1Char(','));
        return digits;
    };
    return QStringLiteral("This note is too long for one picture: as a PNG it would be ") +
           number(copy.fullPngHeight()) +
           QStringLiteral(" pixels high, and most programs open pictures up to ") +
           number(PictureCopy::MaxPngHeight) + QStringLiteral(" pixels high.\r\n\r\n") +
           QStringLiteral("Copied instead: a PNG picture of its first ") + number(copy.pngLines()) +
           QStringLiteral(" lines (") + number(copy.pngGlyphs()) + QStringLiteral(" of ") +
           number(copy.glyphs()) +
           QStringLiteral(" glyphs), and the whole note as a vector picture (SVG).");
}

RichTextBox::PictureText frmNote::GlyphOfPicture(const QImage &picture) const
{
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    for (int h = 0; h < editor::GlyphHolderCount; ++h) {
        const QImage &glyph = glyphHolder[size_t(h)]->picture().image();
        if (glyph.cacheKey() == picture.cacheKey() ||
            glyph.convertToFormat(QImage::Format_ARGB32) == pixels)
            return {editor::glyphText(h), editor::glyphName(h), editor::glyphResource(h)};
    }
    return {QString(QChar(0xFFFC)), QString(), QString()};
}

// ---- Document commands ----------------------------------------------------

void frmNote::cmdNew_Click()
{
    txtEntry->setText(QString());
    txtEntry->setEnabled(true);
    RchTxt->setText(QString());
    txtEntry->setFocus();
}

void frmNote::cmdPrint_Click()
{
    // The pages are drawn and sent aside while the window repaints and
    // answers; the hourglass shows meanwhile. A click on Print waits for the
    // print before it, as all input does; a press from anywhere else while
    // one runs is refused.
    if (m_printing || Forms::Loaded<frmNote>() != this)
        return;
    m_printing = true;
    const MousePointer pointer = mousePointer();
    setMousePointer(MousePointer::Hourglass);
    // Each statement that fails is reported, and the next still runs.
    try {
        RchTxt->SelPrint(Printer::hDC());
    } catch (const PrintError &e) {
        ReportPrintError(e.number, e.description);
    }
    try {
        Printer::EndDoc();
    } catch (const PrintError &e) {
        ReportPrintError(e.number, e.description);
    }
    setMousePointer(pointer);
    m_printing = false;
    if (m_exitAfterPrint)
        runAfterEvent([this] { cmdExit_Click(); });
}

void frmNote::ReportPrintError(int number, const QString &description)
{
    MsgBox(QStringLiteral("Error Number ") + QString::number(number) + QStringLiteral("\r\n") +
               description,
           vbExclamation | vbOKOnly, QStringLiteral("Whoops!"));
}

void frmNote::cmdHelp_Click()
{
    ShowHelpTopics(*CommonDialog1);
    txtEntry->setFocus();
}

void frmNote::InstallHelpKey()
{
    installHelpKey([dialog = std::make_shared<CommonDialog>()] {
        if (frmNote *note = Forms::Loaded<frmNote>(); note && note->isActiveWindow())
            note->cmdHelp_Click();
        else
            ShowHelpTopics(*dialog);
    });
}

void frmNote::ShowHelpTopics(CommonDialog &dialog)
{
    // The program's own folder and the file name, joined as they are.
    dialog.setHelpFile(appPath() + QString::fromLatin1(HelpFileName));
    dialog.setHelpCommand(CommonDialog::HELP_FINDER);
    dialog.ShowHelp();
}

void frmNote::cmdAbout_Click()
{
    Forms::Get("frmAbout").ShowModal(this);
    txtEntry->setFocus();
}

void frmNote::cmdExit_Click()
{
    // Asked while a print runs (by the close box, which the window manager
    // sends, or by an assistive technology): the window goes once the print
    // is done.
    if (m_printing) {
        m_exitAfterPrint = true;
        return;
    }
    setMousePointer(MousePointer::Default);
    Unload();
    // The start screen's modal show begins once this window is destroyed:
    // nothing of the editor lives on while the user is at the start screen.
    Forms::AfterUnload([] { Forms::Get("frmSplash").ShowModal(nullptr); });
}

// ---- Toolbar hover highlighting -------------------------------------------

std::array<frmNote::ToolbarPictures, ToolbarButtonCount> frmNote::toolbarInResetOrder() const
{
    static constexpr std::array<std::size_t, ToolbarButtonCount> order = resetOrder();
    std::array<ToolbarPictures, ToolbarButtonCount> pictures{};
    for (std::size_t i = 0; i < ToolbarButtonCount; ++i) {
        const ToolbarControls &c = toolbarControls[order[i]];
        pictures[i] = {this->*c.button, this->*c.color, this->*c.bw};
    }
    return pictures;
}

bool frmNote::isHighlighted(const CommandButton *button) const
{
    for (const ToolbarPictures &t : toolbarInResetOrder()) {
        if (t.button == button)
            return t.button->picture().handle() == t.color->picture().handle();
    }
    return false;
}

void frmNote::ResetToolbarButtons()
{
    for (const ToolbarPictures &t : toolbarInResetOrder()) {
        if (t.button->picture().handle() == t.color->picture().handle())
            t.button->setPicture(t.bw->picture());
    }
}

void frmNote::HighlightToolbarButton(CommandButton *button)
{
    for (const ToolbarPictures &t : toolbarInResetOrder()) {
        if (t.button == button)
            t.button->setPicture(t.color->picture());
    }
    for (const ToolbarPictures &t : toolbarInResetOrder()) {
        if (t.button != button && t.button->picture().handle() == t.color->picture().handle())
            t.button->setPicture(t.bw->picture());
    }
}

void frmNote::Form_MouseMove(int button, int Shift, float X, float Y)
{
    Q_UNUSED(button);
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    Q_UNUSED(Y);
    ResetToolbarButtons();
}

void frmNote::Form_MouseLeave()
{
    ResetToolbarButtons();
}
