// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "editor/glyphs.h"
#include "editor/toolbartable.h"
#include "platform/document/richtextbox.h"
#include "platform/forms/forms.h"
#include "platform/forms/plaincontrols.h"
#include "platform/forms/popupmenu.h"
#include "platform/text/textbox.h"

#include <array>
#include <memory>

namespace platform
{
class CommonDialog;
class PictureCopy;
} // namespace platform

// The hieroglyph editor: a toolbar frame with its buttons, the glyph
// palette and the entry box txtEntry above the glyph document RchTxt. Every
// character typed into the entry box puts its glyph picture into the glyph
// document at the same position.
class frmNote : public platform::Form
{
public:
    static constexpr const char *formName = "frmNote";
    frmNote();
    ~frmNote() override;

    // The controls, for the window's own handlers and for tests.
    platform::Frame *CoolBarFrame;
    // The toolbar's buttons (editor/toolbartable.h).
    platform::CommandButton *cmdNew, *cmdPrint, *cmdHelp, *cmdAbout, *cmdExit;
    platform::TextBox *txtEntry;
    platform::RichTextBox *RchTxt;
    // The glyph document's context menu.
    platform::PopupMenu *mnuCopy;
    platform::MenuItem *mnuCopyText, *mnuCopyPicture;
    std::array<platform::ImageBox *, 26> imgT{}; // imgTA .. imgTZ
    // The toolbar's picture holders.
    platform::ImageBox *imgNewColor, *imgNewBW, *imgPrintColor, *imgPrintBW, *imgHelpColor,
        *imgHelpBW, *imgAboutColor, *imgAboutBW, *imgExitColor, *imgExitBW;
    // The glyph holders, indexed by editor::GlyphHolder.
    std::array<platform::ImageBox *, editor::GlyphHolderCount> glyphHolder{};
    std::unique_ptr<platform::CommonDialog> CommonDialog1;

    // The toolbar's hover highlighting.
    void ResetToolbarButtons();
    void HighlightToolbarButton(platform::CommandButton *button);
    bool isHighlighted(const platform::CommandButton *button) const;

    // Makes F1, pressed anywhere in the program, do what the Help button
    // does: in the active editor it is the Help button's handler, elsewhere
    // the program's help file opens the same way.
    static void InstallHelpKey();

    // Every resource the window loads, for the start-up check.
    static QStringList resourceFiles();

protected:
    void Form_Load() override;
    void Form_CloseBox() override;
    void Form_MouseMove(int button, int Shift, float X, float Y) override;
    void Form_MouseLeave() override;

private:
    void setupWindow();
    void setupHolders();
    void setupToolbar();
    void setupPalette();
    void setupBoxes();
    void setupMenuAndDialog();
    void setupTabOrder();
    void setupHandlers();
    void setupHover();

    void txtEntry_KeyDown(int &KeyCode, int Shift);
    void txtEntry_KeyPress(int &KeyAscii);
    void txtEntry_Change();
    void RchTxt_Change();
    void RchTxt_Click();
    void RchTxt_KeyDown(int &KeyCode, int Shift);
    void RchTxt_KeyPress(int &KeyAscii);
    void RchTxt_MouseUp(int button, int Shift, float X, float Y);
    void mnuCopyText_Click();
    void mnuCopyPicture_Click();
    // What a copy of a note too tall for one PNG picture says it copied.
    static QString PictureTooTallText(const platform::PictureCopy &copy);
    void cmdNew_Click();
    void cmdPrint_Click();
    void cmdHelp_Click();
    // The one way to the help: the program's help file in the help viewer's
    // Help Topics view.
    static void ShowHelpTopics(platform::CommonDialog &dialog);
    void cmdAbout_Click();
    void cmdExit_Click();

    void SyncGlyphCaret();
    void ShowCopyMenu(QPoint at);
    platform::RichTextBox::PictureText GlyphOfPicture(const QImage &picture) const;
    void MirrorEntrySelection();
    // Pastes the glyph that is on the clipboard at the entry box's caret;
    // false, with the document as it was, if it did not arrive there.
    bool PasteGlyph(const QImage &picture);
    void ReportPrintError(int number, const QString &description);

    // The members and the Click handler of each toolbar button, in the
    // order of editor::toolbarButtons (frmNote.cpp).
    struct ToolbarControls;
    static const ToolbarControls toolbarControls[];

    struct ToolbarPictures {
        platform::CommandButton *button;
        platform::ImageBox *color;
        platform::ImageBox *bw;
    };
    std::array<ToolbarPictures, editor::ToolbarButtonCount> toolbarInResetOrder() const;

    // The key code of the key whose characters are being typed: a Backspace
    // character counts only when it comes from the Backspace key.
    int m_keyDownCode = 0;
    // A print is being drawn or sent.
    bool m_printing = false;
    bool m_exitAfterPrint = false;
};
