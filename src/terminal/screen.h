// The cell grid the program draws into: 80 x H cells of a CP437 character and a DOS attribute.
// Rows and columns count from 1. Every write is clipped to the grid, so no caller can
// write outside it whatever numbers it passes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

// A saved rectangle of cells, as the kit's save/restore rectangle operations keep it.
struct SavedRect {
    int top = 0, left = 0, bottom = -1, right = -1;
    std::vector<Cell> cells;
    bool empty() const { return cells.empty(); }
};

enum class CursorShape : uint8_t { Underline, Block, Hidden };

class Screen {
public:
    Screen(int rows = 25, int cols = 80);

    void resize(int rows, int cols = 80);  // clears the grid
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    bool inside(int row, int col) const { return row >= 1 && row <= rows_ && col >= 1 && col <= cols_; }

    Cell get(int row, int col) const;          // a blank cell outside the grid
    void put(int row, int col, Cell cell);     // ignored outside the grid

    // Fast write: text in place with one attribute; the cursor is kept. Stops at the row's end.
    void fastWrite(std::string_view cp437, int row, int col, uint8_t attr);
    // Writes characters only, keeping each cell's attribute.
    void writeChars(std::string_view cp437, int row, int col);
    // Change attribute: count cells from (row, col) recoloured, running on into later rows.
    void changeAttribute(int count, int row, int col, uint8_t attr);
    void fill(int top, int left, int bottom, int right, Cell cell);
    void clear(uint8_t attr = 0x07) { fill(1, 1, rows_, cols_, Cell{' ', attr}); }

    SavedRect saveRect(int top, int left, int bottom, int right) const;
    void restoreRect(const SavedRect& saved);

    // Cursor.
    void setCursor(int row, int col) { cursorRow_ = row; cursorCol_ = col; }
    int cursorRow() const { return cursorRow_; }
    int cursorCol() const { return cursorCol_; }
    void setCursorShape(CursorShape shape) { shape_ = shape; }
    CursorShape cursorShape() const { return shape_; }
    void hideCursor() { shape_ = CursorShape::Hidden; }
    void showCursor() { if (shape_ == CursorShape::Hidden) shape_ = CursorShape::Underline; }

    // For tests and the crash report: a row's characters as CP437 bytes, and the grid as text.
    std::string rowText(int row) const;
    std::string rowText(int row, int col, int count) const;

    const std::vector<Cell>& cells() const { return cells_; }

private:
    int rows_, cols_;
    std::vector<Cell> cells_;
    int cursorRow_ = 1, cursorCol_ = 1;
    CursorShape shape_ = CursorShape::Underline;
};

// The real screen of the process (virtual screen 0).
Screen& screen();

}  // namespace kit
