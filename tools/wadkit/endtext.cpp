/*
 * Draws text, filled areas and frames into an 80 x 25 grid of character and attribute pairs. After
 * the constructor has filled the grid, the drawing methods all end in put_char, which is the one
 * place that clips. Later drawing replaces earlier cells.
 */
#include "wadkit/endtext.h"

namespace wadkit
{

TextScreen::TextScreen(uint8_t attr, uint8_t ch)
{
    for (size_t i = 0; i < 2000; i++)
    {
        cells_[2 * i] = ch;
        cells_[2 * i + 1] = attr;
    }
}

void TextScreen::put_char(int col, int row, uint8_t ch, uint8_t attr)
{
    if (col < 0 || col >= cols || row < 0 || row >= rows)
        return;
    // Two bytes per cell: column 2 of row 1 starts at byte (80 + 2) * 2 = 164.
    cells_[size_t(row * cols + col) * 2] = ch;
    cells_[size_t(row * cols + col) * 2 + 1] = attr;
}

// Text running past the right edge is cut off, not wrapped.
void TextScreen::put(int col, int row, std::string_view text, uint8_t attr)
{
    for (size_t i = 0; i < text.size(); i++)
        put_char(col + int(i), row, uint8_t(text[i]), attr);
}

// Eleven characters start at column 34. Text of 84 starts at -2 and loses two characters at each
// end.
void TextScreen::center(int row, std::string_view text, uint8_t attr)
{
    put((cols - int(text.size())) / 2, row, text, attr);
}

void TextScreen::fill(int col, int row, int w, int h, uint8_t ch, uint8_t attr)
{
    for (int y = row; y < row + h; y++)
        for (int x = col; x < col + w; x++)
            put_char(x, y, ch, attr);
}

// The edges leave out the corners, which are drawn last. A frame narrower or lower than two cells
// draws nothing.
void TextScreen::box(int col, int row, int w, int h, uint8_t attr, bool d)
{
    if (w < 2 || h < 2)
        return;
    uint8_t hz = d ? 0xcd : 0xc4, vt = d ? 0xba : 0xb3;
    for (int x = col + 1; x < col + w - 1; x++)
    {
        put_char(x, row, hz, attr);
        put_char(x, row + h - 1, hz, attr);
    }
    for (int y = row + 1; y < row + h - 1; y++)
    {
        put_char(col, y, vt, attr);
        put_char(col + w - 1, y, vt, attr);
    }
    put_char(col, row, d ? 0xc9 : 0xda, attr);
    put_char(col + w - 1, row, d ? 0xbb : 0xbf, attr);
    put_char(col, row + h - 1, d ? 0xc8 : 0xc0, attr);
    put_char(col + w - 1, row + h - 1, d ? 0xbc : 0xd9, attr);
}

} // namespace wadkit
