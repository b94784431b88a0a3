/*
 * Holds the cell grid as one row-by-row vector and does the text, fill, colour and rectangle
 * operations on it. Writes mostly go through put, which drops cells outside the grid, and
 * changeAttribute checks its own index instead. Nothing is sent to the terminal from here.
 */
#include "terminal/screen.h"

#include <algorithm>

#include "terminal/run_state.h"

namespace kit {

Screen::Screen(int rows, int cols) { resize(rows, cols); }

void Screen::resize(int rows, int cols) {
    rows_ = std::max(1, rows);
    cols_ = std::max(1, cols);
    // The cursor is not moved, so it may now lie outside the grid; the terminal back-end then
    // hides it.
    cells_.assign(static_cast<size_t>(rows_) * cols_, Cell{});
}

Cell Screen::get(int row, int col) const {
    if (!inside(row, col)) return Cell{};
    // With 80 columns, row 2 column 1 is index 80.
    return cells_[static_cast<size_t>(row - 1) * cols_ + (col - 1)];
}

void Screen::put(int row, int col, Cell cell) {
    if (!inside(row, col)) return;
    cells_[static_cast<size_t>(row - 1) * cols_ + (col - 1)] = cell;
}

void Screen::fastWrite(std::string_view cp437, int row, int col, uint8_t attr) {
    // Text starting left of the grid loses its first characters: "ABCD" at column -1 shows "CD" in
    // columns 1 and 2.
    for (size_t i = 0; i < cp437.size(); ++i) put(row, col + static_cast<int>(i), Cell{static_cast<uint8_t>(cp437[i]), attr});
}

void Screen::writeChars(std::string_view cp437, int row, int col) {
    for (size_t i = 0; i < cp437.size(); ++i) {
        int c = col + static_cast<int>(i);
        if (!inside(row, c)) continue;
        Cell cell = get(row, c);
        cell.ch = static_cast<uint8_t>(cp437[i]);
        put(row, c, cell);
    }
}

void Screen::changeAttribute(int count, int row, int col, uint8_t attr) {
    if (row < 1 || col < 1) return;
    // A linear index lets the run cross row ends: with 80 columns, 4 cells from row 1 column 79
    // end at row 2 column 2.
    long index = static_cast<long>(row - 1) * cols_ + (col - 1);
    for (int i = 0; i < count && index < static_cast<long>(cells_.size()); ++i, ++index)
        if (index >= 0) cells_[static_cast<size_t>(index)].attr = attr;
}

void Screen::fill(int top, int left, int bottom, int right, Cell cell) {
    for (int r = std::max(1, top); r <= std::min(bottom, rows_); ++r)
        for (int c = std::max(1, left); c <= std::min(right, cols_); ++c) put(r, c, cell);
}

SavedRect Screen::saveRect(int top, int left, int bottom, int right) const {
    SavedRect saved{top, left, bottom, right, {}};
    if (bottom < top || right < left) return saved;
    saved.cells.reserve(static_cast<size_t>(bottom - top + 1) * (right - left + 1));
    // Positions outside the grid are stored as blanks, so restoreRect can match cells to positions
    // by order alone.
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) saved.cells.push_back(get(r, c));
    return saved;
}

void Screen::restoreRect(const SavedRect& saved) {
    size_t i = 0;
    for (int r = saved.top; r <= saved.bottom; ++r)
        for (int c = saved.left; c <= saved.right && i < saved.cells.size(); ++c) put(r, c, saved.cells[i++]);
}

std::string Screen::rowText(int row) const { return rowText(row, 1, cols_); }

std::string Screen::rowText(int row, int col, int count) const {
    std::string text;
    for (int c = col; c < col + count; ++c) text.push_back(static_cast<char>(get(row, c).ch));
    return text;
}

Screen& screen() { return terminalState().screen; }

}  // namespace kit
