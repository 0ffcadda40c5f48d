// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// The glyph document's cells, one a position, kept with a gap at the place
// of the last edit: typing, Backspace and Delete at one place cost the same
// however many cells stand behind it, and moving the place costs the cells
// between the old place and the new one, once. Reading a cell is an index
// and a comparison.
namespace platform
{

class CellBuffer
{
public:
    using Cell = std::uint32_t;

    size_t size() const { return m_cells.size() - gap(); }
    bool empty() const { return size() == 0; }
    Cell operator[](size_t position) const
    {
        return m_cells[position < m_gapStart ? position : position + gap()];
    }

    void insert(size_t at, Cell cell) { insert(at, &cell, &cell + 1); }
    void insert(size_t at, const Cell *first, const Cell *last)
    {
        const size_t n = size_t(last - first);
        moveGapTo(at, n);
        std::copy(first, last, m_cells.begin() + std::ptrdiff_t(m_gapStart));
        m_gapStart += n;
    }
    void erase(size_t from, size_t to)
    {
        moveGapTo(from, 0);
        m_gapEnd += to - from;
    }
    // The cells from..to, in order.
    std::vector<Cell> copy(size_t from, size_t to) const
    {
        std::vector<Cell> cells;
        cells.reserve(to - from);
        for (size_t p = from; p < to; ++p)
            cells.push_back((*this)[p]);
        return cells;
    }
    // How many cells the edits moved so far (to move the gap or to grow):
    // the work they caused.
    size_t cellsMoved() const { return m_moved; }
    // Empties the buffer and gives back its memory.
    void clear()
    {
        std::vector<Cell>().swap(m_cells);
        m_gapStart = m_gapEnd = 0;
    }

private:
    size_t gap() const { return m_gapEnd - m_gapStart; }
    // Puts the gap at a position, with room for at least n cells.
    void moveGapTo(size_t at, size_t n)
    {
        if (gap() < n) {
            // Grows by half the size at least, as a vector does, so that
            // many insertions cost a constant each.
            const size_t grown =
                std::max({m_cells.size() + m_cells.size() / 2, m_cells.size() + n, size_t(64)});
            const size_t behind = m_cells.size() - m_gapEnd;
            m_cells.resize(grown);
            m_moved += behind;
            std::move_backward(m_cells.begin() + std::ptrdiff_t(m_gapEnd),
                               m_cells.begin() + std::ptrdiff_t(m_gapEnd + behind), m_cells.end());
            m_gapEnd = grown - behind;
        }
        if (at < m_gapStart) {
            std::move_backward(m_cells.begin() + std::ptrdiff_t(at),
                               m_cells.begin() + std::ptrdiff_t(m_gapStart),
                               m_cells.begin() + std::ptrdiff_t(m_gapEnd));
            m_moved += m_gapStart - at;
            m_gapEnd -= m_gapStart - at;
            m_gapStart = at;
        } else if (at > m_gapStart) {
            std::move(m_cells.begin() + std::ptrdiff_t(m_gapEnd),
                      m_cells.begin() + std::ptrdiff_t(m_gapEnd + (at - m_gapStart)),
                      m_cells.begin() + std::ptrdiff_t(m_gapStart));
            m_moved += at - m_gapStart;
            m_gapEnd += at - m_gapStart;
            m_gapStart = at;
        }
    }

    std::vector<Cell> m_cells;
    size_t m_gapStart = 0, m_gapEnd = 0; // the gap: m_cells[m_gapStart .. m_gapEnd)
    size_t m_moved = 0;
};

} // namespace platform
