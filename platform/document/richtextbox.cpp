// SPDX-License-Identifier: GPL-3.0-or-later
#include "richtextbox.h"

#include "platform/system/aside.h"

#include "platform/forms/keys.h"
#include "platform/forms/plaincontrols.h"
#include "platform/forms/screentwips.h"
#include "platform/pictures/picture.h"
#include "platform/print/printers.h"
#include "platform/system/clipboard.h"
#include "platform/text/textbox.h"
#include "richtextbox_accessible.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform
{

namespace
{
constexpr int Margin = 2;
}

RichTextBox::RichTextBox(QWidget *parent, const QString &name)
    : QAbstractScrollArea(parent), m_hWnd(registerWindow(this))
{
    RichTextBoxAccessibility::install();
    setObjectName(name);
    setFocusPolicy(Qt::ClickFocus);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(true);
    // The paint event covers every pixel it is asked for, so the toolkit
    // does not fill the area with the paper first: the glyphs are opaque,
    // and filling under them too cost as much as drawing them.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // White paper whatever the desktop's palette: the glyphs are pictures
    // on white.
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::Base, Qt::white);
    viewport()->setPalette(pal);
    verticalScrollBar()->setSingleStep(CellSize);
    viewport()->setMouseTracking(true);
}

void RichTextBox::setAnnouncer(TextBox *box)
{
    m_announcer = box;
}

TextBox *RichTextBox::announcer() const
{
    return m_announcer;
}

void RichTextBox::setText(const QString &)
{
    const QString removed = RichTextBoxAccessibility::listening() ? textOf(0, count()) : QString();
    m_cells.clear();
    m_pictures.clear();
    m_signs.clear();
    m_shownPictures.clear();
    m_pictureKeys.clear();
    m_pictureByKey.clear();
    m_pictureTexts.clear();
    m_caret = m_anchor = 0;
    m_canUndo = false;
    RichTextBoxAccessibility::removed(this, 0, removed);
    RichTextBoxAccessibility::emptied(this);
    changed();
}

void RichTextBox::Refresh()
{
    // The window's repaint that the change asked for: the cells it touched
    // and whatever else of the window waits to be painted.
    QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
}

QString RichTextBox::Text() const
{
    return QString(int(m_cells.size()), QChar(0xFFFC));
}

void RichTextBox::setSelStart(int position)
{
    m_caret = m_anchor = std::clamp(position, 0, count());
    ensureCaretVisible();
    updateSelection();
    caretMayHaveMoved();
}

void RichTextBox::setSelLength(int length)
{
    const int start = SelStart();
    m_anchor = start;
    m_caret = std::clamp(start + length, 0, count());
    updateSelection();
    caretMayHaveMoved();
}

QImage RichTextBox::pictureAt(int position) const
{
    if (position < 0 || position >= count())
        return QImage();
    return m_pictures[m_cells[size_t(position)]].toImage();
}

VectorSign RichTextBox::signAt(int position) const
{
    if (position < 0 || position >= count())
        return VectorSign();
    return m_signs[m_cells[size_t(position)]];
}

qint64 RichTextBox::pictureKeyAt(int position) const
{
    if (position < 0 || position >= count())
        return 0;
    return m_pictureKeys[m_cells[size_t(position)]];
}

QString RichTextBox::textOf(int from, int to) const
{
    from = std::clamp(from, 0, count());
    to = std::clamp(to, from, count());
    QString text;
    text.reserve(2 * (to - from));
    for (int pos = from; pos < to; ++pos)
        text += m_pictureTexts[m_cells[size_t(pos)]].text;
    return text;
}

QString RichTextBox::nameAt(int position) const
{
    if (position < 0 || position >= count())
        return QString();
    return m_pictureTexts[m_cells[size_t(position)]].name;
}

QRect RichTextBox::characterRect(int position) const
{
    const int per = perLine();
    position = std::clamp(position, 0, count());
    return cellRect(position / per, position % per).translated(viewport()->pos());
}

PictureSheet RichTextBox::sheet() const
{
    PictureSheet sheet;
    sheet.cells = m_cells.copy(0, m_cells.size());
    sheet.pictures.reserve(m_pictures.size());
    for (const QPixmap &picture : m_pictures)
        sheet.pictures.push_back(picture.toImage());
    sheet.signs = m_signs;
    sheet.perLine = perLine();
    sheet.cellSize = CellSize;
    return sheet;
}

int RichTextBox::perLine() const
{
    return std::max(1, (viewport()->width() - 2 * Margin) / CellSize);
}

bool RichTextBox::event(QEvent *e)
{
    if (e->type() == WindowMessageEvent::eventType()) {
        auto *m = static_cast<WindowMessageEvent *>(e);
        m->result = windowProc(m->message, m->wParam);
        return true;
    }
    return QAbstractScrollArea::event(e);
}

std::intptr_t RichTextBox::windowProc(unsigned message, std::uintptr_t wParam)
{
    switch (message) {
    case WM_PASTE:
        paste();
        return 0;
    case WM_KEYDOWN:
        keyAction(int(wParam));
        return 0;
    case WM_UNDO:
        undo();
        return 0;
    case EM_EMPTYUNDOBUFFER:
        m_canUndo = false;
        return 0;
    default:
        return 0;
    }
}

void RichTextBox::paste()
{
    // Only a picture this program put on the clipboard is pasted: what
    // another program holds there never enters the document, and it is
    // never fetched.
    const QImage image = Clipboard::OwnPicture();
    if (image.isNull())
        return;
    const std::uint32_t index = storePicture(image);
    const int at = SelStart();
    if (!deleteRange(at, at + SelLength()))
        m_lastEdit = Edit{at, {}, 0};
    m_cells.insert(size_t(at), index);
    m_lastEdit.inserted = 1;
    m_canUndo = true;
    m_caret = m_anchor = at + 1;
    RichTextBoxAccessibility::inserted(this, at, textOf(at, at + 1));
    RichTextBoxAccessibility::pasted(this, at);
    const int removed = int(m_lastEdit.removed.size());
    changed(at + removed, 1 - removed);
}

void RichTextBox::undo()
{
    if (!m_canUndo)
        return;
    m_canUndo = false;
    RichTextBoxAccessibility::takenBack(this);
    const Edit edit = std::move(m_lastEdit);
    const QString taken = RichTextBoxAccessibility::listening()
                              ? textOf(edit.at, edit.at + edit.inserted)
                              : QString();
    m_cells.erase(size_t(edit.at), size_t(edit.at + edit.inserted));
    if (edit.inserted > 0)
        RichTextBoxAccessibility::removed(this, edit.at, taken);
    m_cells.insert(size_t(edit.at), edit.removed.data(), edit.removed.data() + edit.removed.size());
    if (!edit.removed.empty())
        RichTextBoxAccessibility::inserted(this, edit.at,
                                           textOf(edit.at, edit.at + int(edit.removed.size())));
    // What comes back is selected, as a rich edit control does.
    m_anchor = edit.at;
    m_caret = edit.at + int(edit.removed.size());
    changed();
}

std::uint32_t RichTextBox::storePicture(const QImage &image)
{
    const auto found = m_pictureByKey.constFind(image.cacheKey());
    if (found != m_pictureByKey.cend())
        return *found;
    const auto index = std::uint32_t(m_pictures.size());
    m_pictures.push_back(QPixmap::fromImage(image));
    m_pictureKeys.push_back(image.cacheKey());
    m_pictureByKey.insert(image.cacheKey(), index);
    m_pictureTexts.push_back(DescribePicture
                                 ? DescribePicture(image)
                                 : PictureText{QString(QChar(0xFFFC)), QString(), QString()});
    m_signs.push_back(VectorSign::forPicture(m_pictureTexts.back().picture));
    return index;
}

const QPixmap &RichTextBox::shownPicture(std::uint32_t index, qreal devicePixelRatio)
{
    if (devicePixelRatio == 1 || m_signs[index].isNull())
        return m_pictures[index];
    if (m_shownRatio != devicePixelRatio) {
        m_shownPictures.clear();
        m_shownRatio = devicePixelRatio;
    }
    if (m_shownPictures.size() < m_pictures.size())
        m_shownPictures.resize(m_pictures.size());
    QPixmap &shown = m_shownPictures[index];
    if (shown.isNull())
        shown = vectorPixmap(m_signs[index], QSize(CellSize, CellSize), devicePixelRatio);
    return shown;
}

bool RichTextBox::deleteRange(int from, int to)
{
    from = std::clamp(from, 0, count());
    to = std::clamp(to, 0, count());
    if (from >= to)
        return false;
    m_lastEdit = Edit{from, m_cells.copy(size_t(from), size_t(to)), 0};
    m_canUndo = true;
    const QString removed = RichTextBoxAccessibility::listening() ? textOf(from, to) : QString();
    RichTextBoxAccessibility::deleting(this, from, to);
    m_cells.erase(size_t(from), size_t(to));
    m_caret = m_anchor = from;
    RichTextBoxAccessibility::removed(this, from, removed);
    return true;
}

void RichTextBox::keyAction(int keyCode)
{
    const int n = count();
    const int per = perLine();
    const bool selection = m_caret != m_anchor;
    switch (keyCode) {
    case VK_BACK:
    case VK_DELETE: {
        const int from = selection ? SelStart() : keyCode == VK_BACK ? m_caret - 1 : m_caret;
        const int to = selection ? SelStart() + SelLength() : from + 1;
        if (deleteRange(from, to)) {
            const int removed = int(m_lastEdit.removed.size());
            changed(m_lastEdit.at + removed, -removed);
        }
        return;
    }
    case VK_LEFT:
        moveCaret(selection ? SelStart() : m_caret - 1);
        return;
    case VK_RIGHT:
        moveCaret(selection ? SelStart() + SelLength() : m_caret + 1);
        return;
    case VK_UP: {
        const int from = selection ? SelStart() : m_caret;
        moveCaret(from >= per ? from - per : from);
        return;
    }
    case VK_DOWN: {
        const int from = selection ? SelStart() + SelLength() : m_caret;
        if (from + per <= n)
            moveCaret(from + per);
        else if (from / per < (n - 1) / per)
            moveCaret(n);
        else
            moveCaret(from);
        return;
    }
    default:
        return; // Insert and the rest change nothing in a picture document
    }
}

void RichTextBox::moveCaret(int position)
{
    setSelStart(position);
}

void RichTextBox::changed(int shiftFrom, int shift)
{
    const int scrolled = verticalScrollBar()->value();
    const int per = perLine();
    updateScrollRange();
    ensureCaretVisible();
    // Every edit starts at the selection as it was painted or as it is now
    // (a paste, Backspace and Delete alike); behind that everything moved.
    // Where it was one move of the cells behind it, with no selection and
    // no caret shown, the same lines in view and nothing else waiting to be
    // painted, the next paint moves the cells' pixels instead.
    const int end = std::max(m_shownCount, count());
    const bool clean = !m_repaintAsked && shift != 0 && !hasFocus() &&
                       m_shownCaret == m_shownAnchor && m_caret == m_anchor &&
                       scrolled == verticalScrollBar()->value() && per == perLine();
    const QRect asked = updateFrom(std::min({m_shownCaret, m_shownAnchor, SelStart()}), end);
    if (clean && !asked.isEmpty())
        m_move = planMove(shiftFrom, shift, end, asked);
    m_shownCaret = m_caret;
    m_shownAnchor = m_anchor;
    m_shownCount = count();
    caretMayHaveMoved();
    if (Change)
        Change();
}

void RichTextBox::caretMayHaveMoved()
{
    if (m_caret == m_toldCaret && m_anchor == m_toldAnchor)
        return;
    const bool selectionChanged = m_toldCaret != m_toldAnchor || m_caret != m_anchor;
    m_toldCaret = m_caret;
    m_toldAnchor = m_anchor;
    RichTextBoxAccessibility::caretMoved(this, selectionChanged);
}

// The caret at the end of a full line stands behind the line's last cell,
// so each area below starts at the cell before the first position.
QRect RichTextBox::updateFrom(int position, int end)
{
    const int per = perLine();
    const int first = std::max(0, position - 1);
    const QRect cell = cellRect(first / per, first % per);
    const int width = viewport()->width();
    const int height = std::min(viewport()->height(), cellRect(end / per, 0).bottom() + 1);
    if (cell.top() >= height)
        return QRect();
    if (end / per == first / per) {
        // Up to the caret's place behind the last cell: nothing stands beyond.
        const QRect area(cell.left(), cell.top(), cellRect(0, end % per).left() + 1 - cell.left(),
                         CellSize);
        askRepaint(area);
        return area;
    }
    // The first line from its start: a rectangle. The toolkit copies a
    // picture into a rectangle with plain row copies, into any other shape
    // through a mask, which takes half again as long for a screenful of
    // glyphs: far more than the few cells before the edit cost to repaint.
    const QRect area(0, cell.top(), width, height - cell.top());
    askRepaint(area);
    return area;
}

void RichTextBox::askRepaint(const QRect &area)
{
    // Whatever else is painted, the pixels there are not those of the last
    // paint when the next paint comes.
    m_move.reset();
    m_repaintAsked = true;
    if (area.isNull())
        viewport()->update();
    else
        viewport()->update(area);
}

// A move of the cells by k places moves each line's cells along it by k
// cells, and k go over to the next line or come from it.
std::optional<RichTextBox::CellMove> RichTextBox::planMove(int from, int shift, int end,
                                                           const QRect &asked) const
{
    const int per = perLine();
    const int k = std::abs(shift);
    if (from < 0 || k == 0 || k >= per)
        return std::nullopt;
    if (coveredInWindow())
        return std::nullopt;
    CellMove move;
    move.asked = QRegion(asked) & viewport()->rect();
    move.dx = shift * CellSize;
    // Where the first moved cell stands now.
    const int first = from + std::min(shift, 0);
    const QRect within = move.asked.boundingRect();
    // The lines in view from the first place on.
    const int topLine =
        std::max(0, (within.top() + verticalScrollBar()->value() - Margin) / CellSize);
    const int lastLine =
        std::min(std::max(end - 1, 0) / per,
                 (within.bottom() + verticalScrollBar()->value() - Margin) / CellSize);
    for (int line = std::max(first / per, topLine); line <= lastLine; ++line) {
        const int column = line == first / per ? first % per : 0;
        const QRect rest =
            QRect(cellRect(line, column).topLeft(), QSize((per - column) * CellSize, CellSize)) &
            within;
        if (rest.isEmpty())
            continue;
        // What stays on the line moves along it; the rest comes in.
        const QRect stays = rest.translated(move.dx, 0) & rest;
        if (stays.isEmpty()) {
            move.fresh += rest;
            continue;
        }
        move.areas.push_back(rest);
        move.fresh += QRegion(rest) - stays;
    }
    move.fresh &= move.asked;
    return move;
}

RichTextBox::PaintTarget RichTextBox::targetOf(QPainter &painter)
{
    QPaintDevice *device = painter.paintEngine()->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return PaintTarget{};
    const auto *image = static_cast<const QImage *>(device);
    return PaintTarget{image->constBits(), image->size(), painter.deviceTransform()};
}

bool RichTextBox::movePixels(QPainter &painter, const CellMove &move)
{
    const PaintTarget target = targetOf(painter);
    if (!target.bits || target != m_lastTarget)
        return false;
    auto *image = static_cast<QImage *>(painter.paintEngine()->paintDevice());
    // Whole device pixels a cell, so that a cell moved is a cell painted
    // there, pixel for pixel.
    const QTransform &t = target.transform;
    const qreal ratio = t.m11();
    if (image->depth() != 32 || t.type() > QTransform::TxScale || t.m22() != ratio ||
        ratio != std::floor(ratio) || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return false;
    const int dx = int(move.dx * ratio);
    // Written in place: the painter paints there too, and the image is
    // nobody else's while it does.
    auto *bits = const_cast<uchar *>(image->constBits());
    const qsizetype stride = image->bytesPerLine();
    for (const QRect &area : move.areas) {
        const QRect d = t.mapRect(area & viewport()->rect()) & image->rect();
        if (d.width() <= std::abs(dx))
            continue;
        const int fromX = dx > 0 ? d.left() : d.left() - dx;
        const size_t bytes = size_t(d.width() - std::abs(dx)) * 4;
        for (int y = d.top(); y <= d.bottom(); ++y) {
            uchar *row = bits + y * stride;
            std::memmove(row + (fromX + dx) * 4, row + fromX * 4, bytes);
        }
    }
    return true;
}

void RichTextBox::updateSpan(int from, int to)
{
    const int per = perLine();
    const int first = std::max(0, from - 1);
    const QRect a = cellRect(first / per, first % per), b = cellRect(to / per, to % per);
    if (a.top() == b.top()) {
        askRepaint(QRect(a.left(), a.top(), b.right() + 2 - a.left(), CellSize));
        return;
    }
    // The lines between whole, as in updateFrom.
    askRepaint(QRect(0, a.top(), viewport()->width(), b.bottom() + 1 - a.top()));
}

// Repaints the cells of the caret and selection as last painted and as
// they are now. The caret shows only while the document has the keyboard
// (its focus events repaint it whole): without it, a caret that moves
// without a selection before or after changes nothing on the screen.
void RichTextBox::updateSelection()
{
    const bool moved = m_caret != m_shownCaret || m_anchor != m_shownAnchor;
    const bool seen = hasFocus() || m_shownCaret != m_shownAnchor || m_caret != m_anchor;
    if (moved && seen) {
        const int n = count();
        const int from = std::min({m_shownCaret, m_shownAnchor, m_caret, m_anchor});
        const int to = std::min(n, std::max({m_shownCaret, m_shownAnchor, m_caret, m_anchor}));
        updateSpan(std::min(from, to), to);
    }
    m_shownCaret = m_caret;
    m_shownAnchor = m_anchor;
}

QRect RichTextBox::cellRect(int line, int column) const
{
    return QRect(Margin + column * CellSize,
                 Margin + line * CellSize - verticalScrollBar()->value(), CellSize, CellSize);
}

QPoint RichTextBox::caretPoint() const
{
    const int per = perLine();
    int line = m_caret / per;
    int column = m_caret % per;
    if (m_caret == count() && m_caret > 0 && column == 0) {
        // At the end of a full line the caret stays on that line.
        --line;
        column = per;
    }
    return cellRect(line, column).topLeft();
}

void RichTextBox::updateScrollRange()
{
    const int per = perLine();
    const int lines = std::max(1, (count() + per - 1) / per);
    const int contentHeight = lines * CellSize + 2 * Margin;
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, contentHeight - viewport()->height()));
}

void RichTextBox::ensureCaretVisible()
{
    const QPoint p = caretPoint();
    QScrollBar *bar = verticalScrollBar();
    if (p.y() < 0)
        bar->setValue(bar->value() + p.y() - Margin);
    else if (p.y() + CellSize > viewport()->height())
        bar->setValue(bar->value() + p.y() + CellSize + Margin - viewport()->height());
}

int RichTextBox::positionAt(QPoint point) const
{
    const int per = perLine();
    const int y = point.y() + verticalScrollBar()->value() - Margin;
    const int line = std::max(0, y / CellSize);
    const int column = std::clamp((point.x() - Margin + CellSize / 2) / CellSize, 0, per);
    return std::clamp(line * per + column, 0, count());
}

void RichTextBox::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    const std::optional<CellMove> move = std::exchange(m_move, std::nullopt);
    // A planned move, when this is the paint it was planned for, on the
    // pixels the last paint left.
    const bool moved = move && event->region() == move->asked && movePixels(p, *move);
    m_lastTarget = targetOf(p);
    m_repaintAsked = false;
    const QRegion toPaint = moved ? move->fresh : event->region();
    const QRect area = toPaint.boundingRect();
    const int per = perLine();
    const int scroll = verticalScrollBar()->value();
    const int firstLine = std::max(0, (area.top() + scroll - Margin) / CellSize);
    const int lastLine = (area.bottom() + scroll - Margin) / CellSize;
    const int selFrom = SelStart(), selTo = SelStart() + SelLength();
    const QColor highlight = palette().color(QPalette::Highlight);
    const int n = count();
    // The paper where no cell of a glyph stands: the margins, the rest of
    // the last line and below it. The cells of the glyphs are the full lines
    // and the last line's start.
    const QBrush paper = viewport()->palette().brush(viewport()->backgroundRole());
    const int lastFullLine = std::min(lastLine, n / per - 1);
    QRegion glyphCells;
    if (lastFullLine >= firstLine)
        glyphCells = QRect(cellRect(firstLine, 0).topLeft(),
                           QSize(per * CellSize, (lastFullLine - firstLine + 1) * CellSize));
    if (const int rest = n - (lastFullLine + 1) * per;
        rest > 0 && rest < per && lastFullLine < lastLine)
        glyphCells +=
            QRect(cellRect(lastFullLine + 1, 0).topLeft(), QSize(rest * CellSize, CellSize));
    for (const QRect &bare : toPaint - glyphCells)
        p.fillRect(bare, paper);
    // At a ratio of 1 the bitmaps pixel for pixel, at any other the vector
    // forms at the screen's resolution.
    const qreal ratio = viewport()->devicePixelRatioF();
    const int firstColumn = std::clamp((area.left() - Margin) / CellSize, 0, per - 1);
    const int lastColumn = std::clamp((area.right() - Margin) / CellSize, 0, per - 1);
    for (int line = firstLine; line <= lastLine; ++line) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const int pos = line * per + column;
            if (pos >= n)
                break;
            const QRect cell = cellRect(line, column);
            if (moved && !toPaint.intersects(cell))
                continue;
            ++m_cellsPainted;
            const QPixmap &picture = shownPicture(m_cells[size_t(pos)], ratio);
            if (picture.hasAlphaChannel())
                p.fillRect(cell, paper);
            p.drawPixmap(cell, picture);
            if (pos >= selFrom && pos < selTo) {
                QColor c = highlight;
                c.setAlpha(110);
                p.fillRect(cell, c);
            }
        }
    }
    if (hasFocus() && selFrom == selTo) {
        const QPoint caret = caretPoint();
        p.fillRect(QRect(caret.x(), caret.y(), 1, CellSize), palette().color(QPalette::Text));
    }
}

// Whether a widget over the document in its window covers part of it:
// those pixels are that widget's, not the document's to move.
bool RichTextBox::coveredInWindow() const
{
    const QWidget *below = this;
    QRect area = rect();
    for (const QWidget *parent = parentWidget(); parent && !below->isWindow();
         below = parent, parent = parent->parentWidget()) {
        area.translate(below->pos());
        const QObjectList &siblings = parent->children();
        for (qsizetype i = siblings.indexOf(below) + 1; i < siblings.size(); ++i) {
            const auto *over = qobject_cast<const QWidget *>(siblings[i]);
            if (over && !over->isWindow() && over->isVisible() && over->geometry().intersects(area))
                return true;
        }
    }
    return false;
}

// While it is hidden, the window paints its own ground where it stood.
void RichTextBox::hideEvent(QHideEvent *event)
{
    m_move.reset();
    m_lastTarget = PaintTarget{};
    QAbstractScrollArea::hideEvent(event);
}

void RichTextBox::scrollContentsBy(int dx, int dy)
{
    m_move.reset();
    QAbstractScrollArea::scrollContentsBy(dx, dy);
}

void RichTextBox::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void RichTextBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    setSelStart(positionAt(event->position().toPoint()));
}

void RichTextBox::mouseReleaseEvent(QMouseEvent *event)
{
    raiseMouseEvent(MouseUp, mouseButtonState(event->button()), event,
                    viewport()->mapTo(this, event->position().toPoint()));
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (Click)
        Click();
}

void RichTextBox::mouseMoveEvent(QMouseEvent *event)
{
    raiseMouseMove(MouseMove, event, viewport()->mapTo(this, event->position().toPoint()));
}

void RichTextBox::keyPressEvent(QKeyEvent *event)
{
    // Held focus (it only takes it when clicked): its keys move the caret,
    // but nothing is typed or deleted here, so that the document always
    // stays the picture of the entry text.
    int keyCode = virtualKeyCode(event);
    if (KeyDown)
        KeyDown(keyCode, shiftState(event->modifiers()));
    if (keyCode == VK_LEFT || keyCode == VK_RIGHT || keyCode == VK_UP || keyCode == VK_DOWN)
        keyAction(keyCode);
    for (int code : characterCodes(event)) {
        int keyAscii = code;
        if (KeyPress)
            KeyPress(keyAscii);
    }
    event->accept();
}

void RichTextBox::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    askRepaint();
}

void RichTextBox::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    askRepaint();
}

void RichTextBox::SelPrint(std::int32_t hDC)
{
    QPagedPaintDevice *device = Printer::device(hDC);
    if (!device)
        throw PrintError{482, QStringLiteral("Printer error")};
    // The document as it stands now; the pages are drawn aside. Images, not
    // pixmaps: those belong to the window system's thread. One image per
    // stored picture without a vector form, so that the page keeps one copy
    // of each.
    std::vector<QImage> pictures(m_pictures.size());
    std::vector<QString> texts(m_pictures.size());
    for (size_t i = 0; i < m_pictures.size(); ++i) {
        if (m_signs[i].isNull())
            pictures[i] = m_pictures[i].toImage();
        texts[i] = m_pictureTexts[i].text;
    }
    QList<PrintedPage> pages;
    runAside([&, cells = m_cells.copy(0, m_cells.size()), signs = m_signs] {
        pages = printCells(*device, cells, signs, pictures, texts);
    });
    Printer::addPageText(hDC, pages);
}

QList<PrintedPage> RichTextBox::printCells(QPagedPaintDevice &device,
                                           const std::vector<std::uint32_t> &cells,
                                           const std::vector<VectorSign> &signs,
                                           const std::vector<QImage> &pictures,
                                           const std::vector<QString> &texts)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw PrintError{482, QStringLiteral("Printer error")};
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Otherwise the PDF engine stores many-coloured pictures as JPEG, which
    // smears the glyphs' one-pixel lines.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    // Pictures keep their screen size: a pixel of the screen's 96 dpi.
    const double cell = CellSize * device.logicalDpiX() / 96.0;
    const int per = std::max(1, int(device.width() / cell));
    const int linesPerPage = std::max(1, int(device.height() / cell));
    const int perPage = per * linesPerPage;
    const int n = int(cells.size());
    QList<PrintedPage> pages;
    for (int pos = 0; pos < n; ++pos) {
        if (pos > 0 && pos % perPage == 0)
            device.newPage();
        const int onPage = pos % perPage;
        const QRectF target((onPage % per) * cell, (onPage / per) * cell, cell, cell);
        const std::uint32_t index = cells[size_t(pos)];
        printGlyph(painter, target, signs[index], pictures[index]);
        if (onPage == 0)
            pages.append(PrintedPage());
        if (onPage % per == 0)
            pages.last().append(PrintedLine{QRectF(target.topLeft(), QSizeF(0, cell)), 0, {}});
        PrintedLine &line = pages.last().last();
        line.cells.setWidth(line.cells.width() + cell);
        ++line.count;
        line.text += texts[index];
    }
    painter.end();
    return pages;
}

// One glyph on paper, in its cell: the vector form at the device's own
// resolution, its outline as the sign's text where the font allows, or for
// a picture without a vector form its pixels. Uses nothing of the GUI
// thread's.
void RichTextBox::printGlyph(QPainter &painter, const QRectF &target, const VectorSign &sign,
                             const QImage &picture)
{
    if (!sign.isNull())
        sign.drawAsText(painter, target);
    else
        painter.drawImage(target, picture);
}

} // namespace platform
