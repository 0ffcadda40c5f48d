// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "cellbuffer.h"
#include "picturecopy.h"
#include "platform/forms/messages.h"
#include "platform/pictures/vectorsign.h"
#include "platform/print/pdfsigntext.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QTransform>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

// The rich text box that holds the glyph document: a row of embedded
// pictures, each taking one character position, wrapped into lines at the
// box's width.
//
// Every glyph picture has the same size, so the document needs no general
// text layout: position p stands in line p / perLine, column p % perLine.
// Inserting or deleting where the last edit was costs the same however
// long the document (the cells keep a gap there, CellBuffer); an edit
// repaints only the cells from it on, a caret move only the cells it
// crossed, and painting touches only the visible lines, however long the
// document is.
// Copies of the same picture share one stored picture.
namespace platform
{

class TextBox;

class RichTextBox : public QAbstractScrollArea
{
public:
    RichTextBox(QWidget *parent, const QString &name);

    // The size of one picture cell, in pixels.
    static constexpr int CellSize = 32;

    std::function<void()> Change;
    std::function<void()> Click;
    std::function<void(int &KeyCode, int Shift)> KeyDown;
    std::function<void(int &KeyAscii)> KeyPress;
    // Pointer movement over the document (X and Y in twips).
    std::function<void(int button, int Shift, float X, float Y)> MouseMove;
    // A mouse button let go over the document (X and Y in twips), any
    // button; Click follows for the left one.
    std::function<void(int button, int Shift, float X, float Y)> MouseUp;

    // What a picture stands for to someone who cannot see it: the
    // characters it shows and its name. Asked once for each new picture
    // the document stores; without an answer a picture reads as U+FFFC.
    struct PictureText {
        QString text;
        QString name;
        // The picture's file in the resources (":/glyphs/imgA.bmp"), whose
        // vector form draws it at other resolutions; empty for none.
        QString picture;
    };
    std::function<PictureText(const QImage &)> DescribePicture;
    // The entry box through which the document is edited: a screen reader
    // stays there, so each picture pasted is said through it by its name,
    // and each one Backspace or Delete takes out as "deleted" and its name.
    void setAnnouncer(TextBox *box);
    TextBox *announcer() const;

    // Setting the text empties the document (the box holds pictures only,
    // so any other text leaves it empty too).
    void setText(const QString &text);
    // The document as text: one object replacement character per picture.
    QString Text() const;
    int SelStart() const { return qMin(m_caret, m_anchor); }
    // Moves the caret there, leaving no selection.
    void setSelStart(int position);
    int SelLength() const { return qAbs(m_caret - m_anchor); }
    // Selects length positions from SelStart.
    void setSelLength(int length);
    // The handle its messages go to: WM_PASTE inserts the picture this
    // program put on the clipboard (a carried one whoever holds the
    // desktop's clipboard, see Clipboard::Carry; else nothing when another
    // program holds it now), WM_KEYDOWN acts on an editing key, WM_UNDO takes back the last
    // paste or deletion, EM_EMPTYUNDOBUFFER forgets it.
    HWND hWnd() const { return m_hWnd; }
    // Paints what has changed now instead of when the event loop next comes
    // round: what a paste put in is on its way to the screen when this
    // returns, ahead of anything the caller asks the X server next.
    void Refresh();

    // Prints the whole document, whatever is selected, onto a printer's
    // device context (see Printer::hDC). Pictures keep their screen size;
    // lines wrap at the page's width and pages break as needed. Throws
    // PrintError.
    void SelPrint(std::int32_t hDC);

    // Reading the document: how many pictures, and the one at a position.
    int count() const { return int(m_cells.size()); }
    QImage pictureAt(int position) const;
    // The vector form of the picture at a position; null outside the
    // document or for a picture without one.
    VectorSign signAt(int position) const;
    // The identity of the image that was pasted at a position (its cache
    // key), 0 outside the document.
    qint64 pictureKeyAt(int position) const;
    // How many distinct pictures the document stores.
    int storedPictures() const { return int(m_pictures.size()); }
    // Pictures per line at the box's current width.
    int perLine() const;
    // How many cells the paints have drawn so far: their work.
    qint64 cellsPainted() const { return m_cellsPainted; }

    // The document read as text: what the pictures of positions from to to
    // stand for, one after another; and the name of the one at a position.
    QString textOf(int from, int to) const;
    QString nameAt(int position) const;
    // The cell of a position in the box's coordinates (the end of the
    // document gives the cell after the last picture).
    QRect characterRect(int position) const;
    // The document for copying out as a picture: which picture each
    // position shows, the pictures, and the lines broken as on screen.
    PictureSheet sheet() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    std::intptr_t windowProc(unsigned message, std::uintptr_t wParam);
    // Draws the pages of a document on a thread of its own: cells index
    // the stored pictures' vector forms and, for those without one, their
    // images, and their texts. Gives what each page reads as, line by line.
    // Throws PrintError.
    static QList<PrintedPage> printCells(QPagedPaintDevice &device,
                                         const std::vector<std::uint32_t> &cells,
                                         const std::vector<VectorSign> &signs,
                                         const std::vector<QImage> &pictures,
                                         const std::vector<QString> &texts);
    // Draws one glyph of a printed page into its cell.
    static void printGlyph(QPainter &painter, const QRectF &target, const VectorSign &sign,
                           const QImage &picture);
    void paste();
    void undo();
    // Acts on a key as the document's own key: moves or deletes.
    void keyAction(int keyCode);
    void moveCaret(int position);
    // Removes [from, to) and keeps it for undo; false when that is empty.
    bool deleteRange(int from, int to);
    std::uint32_t storePicture(const QImage &image);
    int positionAt(QPoint viewportPoint) const;
    QRect cellRect(int line, int column) const;
    QPoint caretPoint() const;
    void updateScrollRange();
    void ensureCaretVisible();
    // After an edit: the cells that stood at shiftFrom and behind it now
    // stand shift places on (or back), when the edit was one such move.
    void changed(int shiftFrom = -1, int shift = 0);
    void caretMayHaveMoved();
    // Asks for a repaint of the cells from a position to another (and the
    // rest of the lines between), or of those between two positions, with
    // the caret's place.
    QRect updateFrom(int position, int end);
    void updateSpan(int from, int to);
    void updateSelection();
    // Every repaint the document asks for goes through here.
    void askRepaint(const QRect &area = QRect());

    // An edit that moved the cells behind it by a few places, as the next
    // paint may show it: the pixels of each line that stay on it are moved
    // along in the window's image, and only the cells that come in are
    // painted. Planned when the document's pixels there are those of its
    // last paint and nothing else waits to be painted.
    struct CellMove {
        QRegion asked;            // the repaint the edit asked for
        std::vector<QRect> areas; // the pixels that move by dx, with where they go
        int dx = 0;
        QRegion fresh; // the cells that come in
    };
    std::optional<CellMove> planMove(int from, int shift, int end, const QRect &asked) const;
    bool coveredInWindow() const;
    // The image a paint goes to, where the painter paints into one, and the
    // document's place and scale in it.
    struct PaintTarget {
        const void *bits = nullptr;
        QSize size;
        QTransform transform;
        bool operator==(const PaintTarget &) const = default;
    };
    static PaintTarget targetOf(QPainter &painter);
    // Moves the pixels in the image a paint goes to; false when that image
    // is not the one the last paint went to, as it was then.
    bool movePixels(QPainter &painter, const CellMove &move);
    std::optional<CellMove> m_move;
    bool m_repaintAsked = false; // and not yet painted
    PaintTarget m_lastTarget;
    qint64 m_cellsPainted = 0;

    HWND m_hWnd;
    CellBuffer m_cells; // index into m_pictures, one per position
    std::vector<QPixmap> m_pictures;
    std::vector<VectorSign> m_signs; // per stored picture, null for none
    // The stored pictures as a screen of another device pixel ratio shows
    // them, made when first painted there.
    std::vector<QPixmap> m_shownPictures;
    qreal m_shownRatio = 1;
    const QPixmap &shownPicture(std::uint32_t index, qreal devicePixelRatio);
    std::vector<qint64> m_pictureKeys;       // the pasted image's cache key, per stored picture
    std::vector<PictureText> m_pictureTexts; // per stored picture
    QHash<qint64, std::uint32_t> m_pictureByKey;
    int m_caret = 0;
    int m_anchor = 0;
    // The last change of content, for WM_UNDO: at `at`, `removed` was taken
    // out and `inserted` positions were put in.
    struct Edit {
        int at = 0;
        std::vector<std::uint32_t> removed;
        int inserted = 0;
    };
    Edit m_lastEdit;
    bool m_canUndo = false;
    // The caret and selection as last asked to be painted.
    int m_shownCaret = 0;
    int m_shownAnchor = 0;
    int m_shownCount = 0;
    bool m_pressed = false;
    // The caret and anchor last told to assistive technology.
    int m_toldCaret = 0;
    int m_toldAnchor = 0;
    QString m_toldName;
    QPointer<TextBox> m_announcer;

    friend class RichTextBoxAccessible;
};

} // namespace platform
