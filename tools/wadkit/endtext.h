// The 4000-byte end-screen text format: 25 rows of 80 cells, each cell a
// code page 437 character byte then an attribute byte (bits 0-3
// foreground, 4-6 background, 7 blink).
#pragma once

#include "wadkit/bytes.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace wadkit
{

constexpr uint8_t text_attr(int fg, int bg, bool blink = false)
{
    return uint8_t((fg & 15) | ((bg & 7) << 4) | (blink ? 0x80 : 0));
}

class TextScreen
{
  public:
    static constexpr int cols = 80, rows = 25;
    explicit TextScreen(uint8_t attr = text_attr(7, 0), uint8_t ch = ' ');

    // Text bytes are code page 437 codes (plain ASCII prints as itself);
    // anything outside the screen is clipped.
    void put(int col, int row, std::string_view text, uint8_t attr);
    void put_char(int col, int row, uint8_t ch, uint8_t attr);
    void center(int row, std::string_view text, uint8_t attr);
    void fill(int col, int row, int w, int h, uint8_t ch, uint8_t attr);
    // A frame of box-drawing characters (double or single lines).
    void box(int col, int row, int w, int h, uint8_t attr, bool double_line = true);

    uint8_t ch(int col, int row) const { return cells_[size_t(row * cols + col) * 2]; }
    uint8_t attr(int col, int row) const { return cells_[size_t(row * cols + col) * 2 + 1]; }
    Bytes bytes() const { return Bytes(cells_.begin(), cells_.end()); }

  private:
    std::array<uint8_t, 4000> cells_;
};

} // namespace wadkit
