/*
 * Builds a fixed set of lumps in memory: text and status bar pictures, a sound, an end screen,
 * switch and animation tables, and colour maps. Glyphs and shapes are painted on a canvas_t, which
 * EncodePicture turns into column data, while the other builders write their bytes directly.
 * BuildAll gathers the results under their lump names in a set order. W_PredefinedLumps runs it on
 * the first call, packs the data into one block that the shared table points into, and hands out
 * that same table on later calls.
 */
#include "w_predef.h"

#include "i_system.h"
#include "m_bytes.h"
#include "z_zone.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
// ---------------------------------------------------------------------------
// Palette ranges the pictures are drawn in. Text and number pictures use the
// red ramp, which the text colour translations map onto the other ramps.

constexpr int RED = 176;  // red ramp 176..191, brightest first
constexpr int GRAY = 80;  // grey ramp 80..111
constexpr int BLUE = 192; // blue ramp 192..207
// Start of an eight-entry yellow ramp, so offsets up to 7 stay inside it.
constexpr int YELLOW = 224;
constexpr int BLACK = 0;

// There is no range check: a k above 31 would run out of the grey ramp into the colours that
// follow it at 112.
int Gray(int k)
{
    return GRAY + k;
} // k = 0 (lightest) .. 31 (darkest)

// ---------------------------------------------------------------------------
// Fonts: rows of '#' (ink) and '.' (paper) separated by '|'.

struct glyphdef_t
{
    char ch;
    // The height is the number of '|' plus one and the width is that of the longest row, so
    // neither is stored.
    const char *rows;
};

// 5x7 capitals, digits and a little punctuation (menu titles, buttons).
const glyphdef_t font7[] = {
    {'A', ".###.|#...#|#...#|#####|#...#|#...#|#...#"},
    {'B', "####.|#...#|#...#|####.|#...#|#...#|####."},
    {'C', ".###.|#...#|#....|#....|#....|#...#|.###."},
    {'D', "####.|#...#|#...#|#...#|#...#|#...#|####."},
    {'E', "#####|#....|#....|####.|#....|#....|#####"},
    {'F', "#####|#....|#....|####.|#....|#....|#...."},
    {'G', ".###.|#...#|#....|#.###|#...#|#...#|.####"},
    {'H', "#...#|#...#|#...#|#####|#...#|#...#|#...#"},
    {'I', "###|.#.|.#.|.#.|.#.|.#.|###"},
    {'J', "..###|...#.|...#.|...#.|...#.|#..#.|.##.."},
    {'K', "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#"},
    {'L', "#....|#....|#....|#....|#....|#....|#####"},
    {'M', "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#"},
    {'N', "#...#|#...#|##..#|#.#.#|#..##|#...#|#...#"},
    {'O', ".###.|#...#|#...#|#...#|#...#|#...#|.###."},
    {'P', "####.|#...#|#...#|####.|#....|#....|#...."},
    {'Q', ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#"},
    {'R', "####.|#...#|#...#|####.|#.#..|#..#.|#...#"},
    {'S', ".####|#....|#....|.###.|....#|....#|####."},
    {'T', "#####|..#..|..#..|..#..|..#..|..#..|..#.."},
    {'U', "#...#|#...#|#...#|#...#|#...#|#...#|.###."},
    {'V', "#...#|#...#|#...#|#...#|#...#|.#.#.|..#.."},
    {'W', "#...#|#...#|#...#|#.#.#|#.#.#|#.#.#|.#.#."},
    {'X', "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#"},
    {'Y', "#...#|#...#|.#.#.|..#..|..#..|..#..|..#.."},
    {'Z', "#####|....#|...#.|..#..|.#...|#....|#####"},
    {'0', ".###.|#...#|#..##|#.#.#|##..#|#...#|.###."},
    {'1', "..#..|.##..|..#..|..#..|..#..|..#..|.###."},
    {'2', ".###.|#...#|....#|...#.|..#..|.#...|#####"},
    {'3', "#####|...#.|..#..|...#.|....#|#...#|.###."},
    {'4', "...#.|..##.|.#.#.|#..#.|#####|...#.|...#."},
    {'5', "#####|#....|####.|....#|....#|#...#|.###."},
    {'6', "..##.|.#...|#....|####.|#...#|#...#|.###."},
    {'7', "#####|....#|...#.|..#..|.#...|.#...|.#..."},
    {'8', ".###.|#...#|#...#|.###.|#...#|#...#|.###."},
    {'9', ".###.|#...#|#...#|.####|....#|...#.|.##.."},
    {'!', "#|#|#|#|#|.|#"},
    {'-', "....|....|....|####|....|....|...."},
    {'/', "....#|....#|...#.|..#..|.#...|#....|#...."},
    {':', ".|#|.|.|.|#|."},
    {'.', ".|.|.|.|.|.|#"},
    {'?', ".###.|#...#|....#|...#.|..#..|.....|..#.."},
    {'`', "#.|.#|..|..|..|..|.."},
};

// 3x5 (some 4 or 5 wide) glyphs of the small HUD font.
const glyphdef_t font5[] = {
    {'0', "###|#.#|#.#|#.#|###"},
    {'1', ".#.|##.|.#.|.#.|###"},
    {'2', "###|..#|###|#..|###"},
    {'3', "###|..#|.##|..#|###"},
    {'4', "#.#|#.#|###|..#|..#"},
    {'5', "###|#..|###|..#|###"},
    {'6', "###|#..|###|#.#|###"},
    {'7', "###|..#|..#|.#.|.#."},
    {'8', "###|#.#|###|#.#|###"},
    {'9', "###|#.#|###|..#|###"},
    {'A', ".#.|#.#|###|#.#|#.#"},
    {'B', "##.|#.#|##.|#.#|##."},
    {'C', ".##|#..|#..|#..|.##"},
    {'D', "##.|#.#|#.#|#.#|##."},
    {'E', "###|#..|##.|#..|###"},
    {'F', "###|#..|##.|#..|#.."},
    {'G', ".##|#..|#.#|#.#|.##"},
    {'H', "#.#|#.#|###|#.#|#.#"},
    {'I', "###|.#.|.#.|.#.|###"},
    {'J', "..#|..#|..#|#.#|.#."},
    {'K', "#.#|#.#|##.|#.#|#.#"},
    {'L', "#..|#..|#..|#..|###"},
    {'M', "#...#|##.##|#.#.#|#...#|#...#"},
    {'N', "#..#|##.#|#.##|#..#|#..#"},
    {'O', ".#.|#.#|#.#|#.#|.#."},
    {'P', "##.|#.#|##.|#..|#.."},
    {'Q', ".#.|#.#|#.#|##.|.##"},
    {'R', "##.|#.#|##.|#.#|#.#"},
    {'S', ".##|#..|.#.|..#|##."},
    {'T', "###|.#.|.#.|.#.|.#."},
    {'U', "#.#|#.#|#.#|#.#|###"},
    {'V', "#.#|#.#|#.#|#.#|.#."},
    {'W', "#...#|#...#|#.#.#|##.##|#...#"},
    {'X', "#.#|#.#|.#.|#.#|#.#"},
    {'Y', "#.#|#.#|.#.|.#.|.#."},
    {'Z', "###|..#|.#.|#..|###"},
    {'-', "...|...|###|...|..."},
    {'/', "..#|..#|.#.|#..|#.."},
    {':', ".|#|.|#|."},
    {'[', "##|#.|#.|#.|##"},
    {']', "##|.#|.#|.#|##"},
};

// A glyph unpacked into rows. The zero defaults matter, since a character that its font does not
// have is returned in just this state.
struct glyph_t
{
    int w = 0, h = 0;
    std::vector<std::string> rows;
    // Anything outside the glyph counts as paper, so the shadow code can ask about column -1 or
    // the row below the last one without checks of its own.
    bool ink(int x, int y) const { return y >= 0 && y < h && x >= 0 && x < (int)rows[y].size() && rows[y][x] == '#'; }
};

// Scans the font in order and unpacks the first entry for ch; "#.|.#" becomes two rows with w = 2
// and h = 2. An unknown character, lower case letters included, gives an empty glyph: callers draw
// nothing for it and advance only by their gap.
template <size_t N> glyph_t FindGlyph(const glyphdef_t (&font)[N], char ch)
{
    glyph_t g;
    for (const glyphdef_t &d : font)
    {
        if (d.ch != ch)
            continue;
        std::string cur;
        for (const char *p = d.rows;; ++p)
        {
            // The end of the string closes a row just as '|' does; otherwise the last row would be
            // lost.
            if (*p == '|' || !*p)
            {
                g.rows.push_back(cur);
                if ((int)cur.size() > g.w)
                    g.w = (int)cur.size();
                cur.clear();
                if (!*p)
                    break;
            }
            else
                cur.push_back(*p);
        }
        g.h = (int)g.rows.size();
        break;
    }
    return g;
}

// ---------------------------------------------------------------------------
// Pictures are drawn on a canvas (-1 = transparent) and encoded in the
// column/post picture format.

struct canvas_t
{
    int w, h;
    // Palette indices row by row, with pixel (x, y) at y * w + x. They are ints because -1 has to
    // stay distinct from all 256 colours.
    std::vector<int> px;
    canvas_t(int width, int height) : w(width), h(height), px((size_t)width * height, -1) {}
    // Pixels off the canvas are dropped, so fills and text may run over the edge without harm to
    // neighbouring rows.
    void set(int x, int y, int c)
    {
        if (x >= 0 && x < w && y >= 0 && y < h)
            px[(size_t)y * w + x] = c;
    }
    int get(int x, int y) const { return (x >= 0 && x < w && y >= 0 && y < h) ? px[(size_t)y * w + x] : -1; }
    void fill(int x0, int y0, int fw, int fh, int c)
    {
        for (int y = y0; y < y0 + fh; y++)
            for (int x = x0; x < x0 + fw; x++)
                set(x, y, c);
    }
    // Both end points are included, here and in vline, hence the + 1; hline(0, 319, ...) covers
    // all 320 columns.
    void hline(int x0, int x1, int y, int c) { fill(x0, y, x1 - x0 + 1, 1, c); }
    void vline(int x, int y0, int y1, int c) { fill(x, y0, 1, y1 - y0 + 1, c); }
};

// Writes an 8-byte header, one 32-bit offset per column, then each column as posts of opaque
// pixels. The offsets are first reserved as zeros and patched as the columns are written, because
// a column's length depends on its gaps. Transparent pixels are not stored at all; they are the
// space between posts.
std::vector<byte> EncodePicture(const canvas_t &c, int leftoffset = 0, int topoffset = 0)
{
    ByteWriter out;
    out.s16le((int16_t)c.w);
    out.s16le((int16_t)c.h);
    out.s16le((int16_t)leftoffset);
    out.s16le((int16_t)topoffset);
    out.zeros(4 * (size_t)c.w);
    for (int x = 0; x < c.w; x++)
    {
        // Offsets count from the start of the picture. In a picture 5 columns wide the first one
        // is 8 + 4 * 5 = 28.
        out.put_u32le_at(8 + 4 * (size_t)x, (uint32_t)out.size());
        int y = 0;
        while (y < c.h)
        {
            if (c.get(x, y) < 0)
            {
                y++;
                continue;
            }
            int len = 0;
            // A run stops at 128 pixels and the rest goes into a further post, so a solid column
            // of 137 rows becomes posts of 128 and 9.
            while (y + len < c.h && c.get(x, y + len) >= 0 && len < 128)
                len++;
            // The start row has a single byte, and 0xFF in its place means the end of the column,
            // so a canvas must not be taller than 255 rows.
            out.u8((uint8_t)y);
            out.u8((uint8_t)len);
            // One filler byte before the pixels and one after them belong to the post format; a
            // reader steps over len + 4 bytes to reach the next post.
            out.u8(0);
            for (int i = 0; i < len; i++)
                out.u8((uint8_t)c.get(x, y + i));
            out.u8(0);
            y += len;
        }
        out.u8(0xFF);
    }
    return out.buffer();
}

// ---------------------------------------------------------------------------
// Text pictures.

// A small-font glyph with one transparent column after it for spacing.
std::vector<byte> SmallGlyph(char ch)
{
    // One shade per row. Every glyph in font5 has exactly five rows, which keeps shade[y] in
    // range; a taller glyph would need a longer table.
    static const int shade[5] = {RED, RED + 1, RED + 3, RED + 5, RED + 7};
    glyph_t g = FindGlyph(font5, ch);
    canvas_t c(g.w + 1, g.h);
    for (int y = 0; y < g.h; y++)
        for (int x = 0; x < g.w; x++)
            if (g.ink(x, y))
                c.set(x, y, shade[y]);
    return EncodePicture(c);
}

// Draws small-font text (no shading) in one colour; returns the advance.
int DrawSmallText(canvas_t &c, int x, int y, const char *text, int colour)
{
    int x0 = x;
    for (const char *p = text; *p; ++p)
    {
        if (*p == ' ')
        {
            // A space moves on by 3 with no extra gap. SmallTextWidth counts in the same way, and
            // the two must agree or centred labels drift.
            x += 3;
            continue;
        }
        glyph_t g = FindGlyph(font5, *p);
        for (int gy = 0; gy < g.h; gy++)
            for (int gx = 0; gx < g.w; gx++)
                if (g.ink(gx, gy))
                    c.set(x + gx, y + gy, colour);
        x += g.w + 1;
    }
    return x - x0;
}

// The width of the inked text, without the gap after the last letter that DrawSmallText includes
// in its advance. "AMMO" is 4 + 6 + 6 + 4 - 1 = 19. Empty text gives 0 rather than -1.
int SmallTextWidth(const char *text)
{
    int w = 0;
    for (const char *p = text; *p; ++p)
        w += *p == ' ' ? 3 : FindGlyph(font5, *p).w + 1;
    return w > 0 ? w - 1 : 0;
}

// Menu titles and items: the 5x7 font doubled, shaded down the red ramp,
// with a black shadow one pixel down and right.
constexpr int MENU_SCALE = 2;
// Blank pixels after each letter, already in final size and not multiplied by MENU_SCALE.
constexpr int MENU_GAP = 2;
constexpr int MENU_SPACE = 6;

// Measures the text, stamps the doubled letters into a mask, then colours the picture from that
// mask. The text must use the characters of font7, so capitals only.
std::vector<byte> MenuText(const char *text)
{
    int width = 0;
    for (const char *p = text; *p; ++p)
        width += *p == ' ' ? MENU_SPACE : FindGlyph(font7, *p).w * MENU_SCALE + MENU_GAP;
    // The gap after the last letter goes and one column for the shadow comes in: "SETUP" is 5 * 12
    // - 2 + 1 = 59 wide.
    width = width - MENU_GAP + 1;
    const int height = 7 * MENU_SCALE + 1;
    canvas_t c(width, height);
    // The letters go into a mask of their own, so that shadow pixels are tested against ink alone
    // and a shadow never casts another one.
    canvas_t ink(width, height);
    int x = 0;
    for (const char *p = text; *p; ++p)
    {
        if (*p == ' ')
        {
            x += MENU_SPACE;
            continue;
        }
        glyph_t g = FindGlyph(font7, *p);
        for (int gy = 0; gy < g.h; gy++)
            for (int gx = 0; gx < g.w; gx++)
                if (g.ink(gx, gy))
                    ink.fill(x + gx * MENU_SCALE, gy * MENU_SCALE, MENU_SCALE, MENU_SCALE, 1);
        x += g.w * MENU_SCALE + MENU_GAP;
    }
    const int rows = 7 * MENU_SCALE;
    for (int y = 0; y < height; y++)
        for (int px = 0; px < width; px++)
        {
            // The shade follows the height in the picture: row 0 gets 176 and row 13, the last
            // with ink, gets 176 + 11 = 187. Ink is tested first, so a shadow cannot cover a
            // neighbouring stroke.
            if (ink.get(px, y) >= 0)
                c.set(px, y, RED + y * 11 / (rows - 1));
            else if (ink.get(px - 1, y - 1) >= 0)
                c.set(px, y, BLACK);
        }
    return EncodePicture(c);
}

// A large-font character: the 5x7 glyph shaded down the red ramp, with a
// shadow, like the other large HUD characters.
std::vector<byte> LargeGlyph(char ch)
{
    glyph_t g = FindGlyph(font7, ch);
    canvas_t c(g.w + 1, g.h + 1);
    // Both loops run one past the glyph, to the extra row and column that only a shadow can reach.
    // The seven ink rows take the even shades 176 to 188.
    for (int y = 0; y <= g.h; y++)
        for (int x = 0; x <= g.w; x++)
        {
            if (g.ink(x, y))
                c.set(x, y, RED + y * 2);
            else if (g.ink(x - 1, y - 1))
                c.set(x, y, BLACK);
        }
    return EncodePicture(c);
}

// ---------------------------------------------------------------------------
// Status bar and HUD pieces.

// Bar graph cell for the full-screen HUD: units 0..4 lit of 4.
std::vector<byte> BarCell(int units)
{
    // Only columns 0 to 3 are painted; the fifth stays transparent and separates this cell from
    // the next.
    canvas_t c(5, 6);
    for (int u = 0; u < 4; u++)
    {
        if (u < units)
            for (int y = 0; y < 6; y++)
                c.set(u, y, RED + y);
        else
            c.set(u, 5, RED + 12);
    }
    return EncodePicture(c);
}

// Key card and skull of one colour side by side.
std::vector<byte> KeyPair(int light, int body, int dark)
{
    canvas_t c(9, 7);
    c.fill(0, 0, 4, 7, dark);
    c.fill(1, 1, 2, 5, body);
    c.set(1, 1, light);
    static const char *skull[5] = {".##.", "####", "#..#", "####", ".#.#"};
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 4; x++)
            if (skull[y][x] == '#')
                c.set(5 + x, 1 + y, y == 0 ? light : body);
            else if (y == 2)
                c.set(5 + x, 1 + y, BLACK);
    return EncodePicture(c);
}

// One of the nine pieces of the message review background (8x8).
std::vector<byte> BoxPiece(bool top, bool bottom, bool left, bool right)
{
    canvas_t c(8, 8);
    c.fill(0, 0, 8, 8, Gray(27));
    for (int i = 0; i < 8; i++)
    {
        if (top)
            c.set(i, 0, Gray(8)), c.set(i, 1, Gray(20));
        if (bottom)
            c.set(i, 7, Gray(24)), c.set(i, 6, Gray(14));
    }
    for (int i = 0; i < 8; i++)
    {
        if (left)
        {
            // The vertical strokes come second and overwrite the horizontal ones except in the
            // corner pixels. The outer line therefore skips one row at a corner and the inner line
            // two, and both bend without a break.
            if (!(top && i == 0) && !(bottom && i == 7))
                c.set(0, i, Gray(8));
            if (!(top && i <= 1) && !(bottom && i >= 6))
                c.set(1, i, Gray(20));
        }
        if (right)
        {
            if (!(top && i == 0) && !(bottom && i == 7))
                c.set(7, i, Gray(24));
            if (!(top && i <= 1) && !(bottom && i >= 6))
                c.set(6, i, Gray(14));
        }
    }
    return EncodePicture(c);
}

// A bar two pixels thick at row and row + 1, so the caller picks the height: row 7 of 16 and row 5
// of 12 both put it in the middle.
std::vector<byte> MinusSign(int w, int h, int row)
{
    canvas_t c(w, h);
    c.hline(0, w - 1, row, RED);
    c.hline(0, w - 1, row + 1, RED + 3);
    return EncodePicture(c);
}

// A recessed panel: dark top/left edges, light bottom/right edges.
void Well(canvas_t &c, int x0, int y0, int x1, int y1, int fill)
{
    c.fill(x0, y0, x1 - x0 + 1, y1 - y0 + 1, fill);
    c.hline(x0, x1, y0, Gray(29));
    c.vline(x0, y0, y1, Gray(29));
    // The light edges start one pixel in, which leaves the bottom left and top right corners to
    // the dark ones.
    c.hline(x0 + 1, x1, y1, Gray(9));
    c.vline(x1, y0 + 1, y1, Gray(9));
}

// Centres between x0 and x1, both included. "AMMO" in 0..47 starts at (48 - 19) / 2 = 14 and ends
// at 32.
void CentredLabel(canvas_t &c, int x0, int x1, int y, const char *text)
{
    DrawSmallText(c, (x0 + x1 + 1 - SmallTextWidth(text)) / 2, y, text, Gray(3));
}

// The 320x32 status bar background. Sections: ready ammo 0..47, health
// 48..103, weapons 104..142, face 143..177, armour 178..235, keys 236..248,
// ammunition table 249..319.
std::vector<byte> StatusBar()
{
    canvas_t c(320, 32);
    c.fill(0, 0, 320, 32, Gray(14));
    c.hline(0, 319, 0, Gray(5));
    c.hline(0, 319, 31, Gray(26));
    // The first column of each section after the leftmost. Every divider is a dark line just
    // before it and a light line on it, which looks like a groove.
    static const int bounds[] = {48, 104, 143, 178, 236, 249};
    for (int b : bounds)
    {
        c.vline(b - 1, 1, 30, Gray(27));
        c.vline(b, 1, 30, Gray(6));
    }
    // Number wells with their labels.
    Well(c, 2, 2, 45, 21, Gray(23));
    CentredLabel(c, 0, 47, 24, "AMMO");
    Well(c, 50, 2, 101, 21, Gray(23));
    CentredLabel(c, 48, 103, 24, "HEALTH");
    // This well reaches down to row 29, unlike the other number wells, so its label lies inside
    // and has to be drawn after it.
    Well(c, 106, 2, 140, 29, Gray(23));
    CentredLabel(c, 104, 142, 24, "ARMS");
    Well(c, 144, 1, 176, 30, Gray(25));
    Well(c, 180, 2, 233, 21, Gray(23));
    CentredLabel(c, 178, 235, 24, "ARMOR");
    // Key boxes (icons at rows 3, 13 and 23).
    for (int i = 0; i < 3; i++)
        Well(c, 238, 2 + 10 * i, 247, 9 + 10 * i, Gray(25));
    // Ammunition table: rows 5, 11, 17, 23 hold bullets, shells, rockets and
    // cells; current counts end at x 288, maxima at x 314.
    static const struct
    {
        int row;
        const char *label;
    } ammo[] = {{5, "BULL"}, {11, "SHEL"}, {17, "RCKT"}, {23, "CELL"}};
    // The well is filled before the loop writes into it. Labels are five rows high, so the last
    // one covers rows 23 to 27 and clears the bottom edge.
    Well(c, 251, 3, 317, 29, Gray(23));
    for (const auto &a : ammo)
    {
        DrawSmallText(c, 254, a.row, a.label, Gray(3));
        DrawSmallText(c, 292, a.row, "/", Gray(10));
    }
    return EncodePicture(c);
}

// The reset button of the setup screens, raised or pressed.
std::vector<byte> ResetButton(bool pressed)
{
    canvas_t c(17, 15);
    int face = pressed ? Gray(18) : Gray(12);
    int hi = pressed ? Gray(28) : Gray(3);
    int lo = pressed ? Gray(3) : Gray(28);
    c.fill(0, 0, 17, 15, face);
    c.hline(0, 16, 0, hi);
    c.vline(0, 0, 14, hi);
    c.hline(1, 16, 14, lo);
    c.vline(16, 1, 14, lo);
    glyph_t g = FindGlyph(font7, 'R');
    // The letter is 5 wide, so it starts at (17 - 5) / 2 = 6, or 7 when pressed.
    int ox = (17 - g.w) / 2 + (pressed ? 1 : 0), oy = 4 + (pressed ? 1 : 0);
    for (int y = 0; y < g.h; y++)
        for (int x = 0; x < g.w; x++)
            if (g.ink(x, y))
                c.set(ox + x, oy + y, pressed ? RED + 4 : RED);
    return EncodePicture(c);
}

// The 16x16 colour grid of the palette chooser: cell (x, y) shows colour
// y * 16 + x in the 7x7 square at (5 + 8x, 5 + 8y), between grid lines.
std::vector<byte> ColourGrid()
{
    // A margin of 4 on each side around 16 cells of 8 pixels plus a closing grid line: 4 + 129 + 4
    // = 137.
    const int size = 4 + 16 * 8 + 1 + 4;
    canvas_t c(size, size);
    c.fill(0, 0, size, size, Gray(16));
    c.hline(0, size - 1, 0, Gray(4));
    c.vline(0, 0, size - 1, Gray(4));
    c.hline(1, size - 1, size - 1, Gray(28));
    c.vline(size - 1, 1, size - 1, Gray(28));
    // The whole grid area is made black first; the 7-pixel squares on a pitch of 8 leave one pixel
    // of it showing as lines.
    c.fill(4, 4, 16 * 8 + 1, 16 * 8 + 1, BLACK);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            c.fill(5 + 8 * x, 5 + 8 * y, 7, 7, y * 16 + x);
    return EncodePicture(c);
}

// "No colour" mark for palette colour 0: a red cross on black, 7x7.
std::vector<byte> NoColour()
{
    canvas_t c(7, 7);
    c.fill(0, 0, 7, 7, BLACK);
    for (int i = 0; i < 7; i++)
    {
        c.set(i, i, RED);
        c.set(6 - i, i, RED);
    }
    return EncodePicture(c);
}

// An invisible sprite frame: one column without posts (13 bytes).
std::vector<byte> InvisibleFrame()
{
    // A new canvas is transparent throughout, so the lump is 8 header bytes, one 4-byte offset and
    // the column's end byte.
    canvas_t c(1, 1);
    return EncodePicture(c);
}

// ---------------------------------------------------------------------------
// Sound: a rising four-note chime, 8-bit unsigned mono at 11025 Hz, made
// with integer arithmetic only.

std::vector<byte> PowerUpSound()
{
    constexpr int rate = 11025;
    constexpr int notelen = 1200;
    static const int freqs[] = {523, 659, 784, 1047};
    constexpr int total = notelen * 4 + 1600;
    ByteWriter out;
    out.u16le(3);
    out.u16le(rate);
    out.u32le(total);
    uint32_t phase = 0;
    for (int i = 0; i < total; i++)
    {
        int note = i / notelen;
        if (note > 3)
            note = 3;
        // A full wave is 2^32 phase units, so the step is frequency * 2^32 / rate; the 64-bit cast
        // keeps the shift from overflowing. The unsigned phase wraps at the end of each wave, as
        // intended, and is not reset between notes, so the wave has no jump there.
        uint32_t step = (uint32_t)(((uint64_t)freqs[note] << 32) / rate);
        phase += step;
        // Triangle wave, -32768..32767.
        int32_t tri = (int32_t)(phase >> 16);
        // The first half of the wave rises and the second half falls: 0 gives -32768, 16384 gives
        // 0, and 65535 is back at -32768.
        tri = tri < 32768 ? tri * 2 - 32768 : (65535 - tri) * 2 - 32768;
        // Envelope: quick attack at each note, decay over the whole sound.
        int t = i - note * notelen;
        // The volume climbs from 0 over the first 60 samples of each note, which sets the notes
        // apart without a click.
        int attack = t < 60 ? t * 256 / 60 : 256;
        // Falls from 256 at the first sample to 57 at the last one.
        int decay = 256 - i * 200 / total;
        int amp = attack * decay / 256; // 0..256
        // Unsigned samples rest at 128. The swing is at most 100 either way, so values lie within
        // 28 to 228 and the clamps below matter only if the scale is raised.
        int s = 128 + (tri * amp / 256) * 100 / 32768;
        if (s < 0)
            s = 0;
        if (s > 255)
            s = 255;
        out.u8((uint8_t)s);
    }
    return out.buffer();
}

// ---------------------------------------------------------------------------
// End text screen: 80x25 cells of character and attribute.

struct textscreen_t
{
    // 80 * 25 cells of two bytes each, the character first and its attribute second; row 1, column
    // 2 starts at byte 164.
    byte cells[4000] = {};
    void put(int row, int col, int ch, int attr)
    {
        // Cells off the screen are skipped, so a text that is too long is cut at the right edge
        // and does not wrap into the next row.
        if (row < 0 || row >= 25 || col < 0 || col >= 80)
            return;
        cells[(row * 80 + col) * 2] = (byte)ch;
        cells[(row * 80 + col) * 2 + 1] = (byte)attr;
    }
    void text(int row, int col, const char *s, int attr)
    {
        for (; *s; ++s, ++col)
            put(row, col, (byte)*s, attr);
    }
    // Both limits are included. The 22 letters of the thank-you line between columns 21 and 57
    // start at 21 + (37 - 22) / 2 = 28.
    void centred(int row, int left, int right, const char *s, int attr)
    {
        int len = (int)strlen(s);
        text(row, left + (right - left + 1 - len) / 2, s, attr);
    }
};

// Paints from back to front, each layer over the one before: shaded background, blue box, frame,
// shadow, then the texts. Moving the box fill later would wipe out what was drawn on it.
std::vector<byte> EndScreen()
{
    // Code page 437 box characters.
    constexpr int DTL = 0xC9, DTR = 0xBB, DBL = 0xC8, DBR = 0xBC, DH = 0xCD, DV = 0xBA;
    constexpr int DTEEL = 0xCC, DTEER = 0xB9;
    constexpr int STL = 0xDA, STR = 0xBF, SBL = 0xC0, SBR = 0xD9, SH = 0xC4, SV = 0xB3;
    constexpr int SHADE = 0xB0;
    // In an attribute byte the high half is the background and the low half the foreground: 0x4F
    // is 4 (red) behind 15 (white).
    constexpr int BG = 0x08;      // dark grey on black
    constexpr int FRAME = 0x1E;   // yellow on blue
    constexpr int WHITE = 0x1F;   // white on blue
    constexpr int YELLOWT = 0x1E; // yellow on blue
    constexpr int TITLE = 0x4F;   // white on red
    constexpr int SHADOW = 0x00;

    textscreen_t s;
    for (int r = 0; r < 25; r++)
        for (int col = 0; col < 80; col++)
            s.put(r, col, SHADE, BG);

    const int top = 1, bottom = 22, left = 1, right = 77;
    for (int r = top; r <= bottom; r++)
        for (int col = left; col <= right; col++)
            s.put(r, col, ' ', WHITE);
    for (int col = left + 1; col < right; col++)
    {
        s.put(top, col, DH, FRAME);
        s.put(bottom, col, DH, FRAME);
        s.put(top + 2, col, DH, FRAME);
    }
    for (int r = top + 1; r < bottom; r++)
    {
        s.put(r, left, DV, FRAME);
        s.put(r, right, DV, FRAME);
    }
    s.put(top, left, DTL, FRAME);
    s.put(top, right, DTR, FRAME);
    s.put(bottom, left, DBL, FRAME);
    s.put(bottom, right, DBR, FRAME);
    // These joints replace the plain vertical bars that the loop above put at both ends of the
    // dividing row, so they must follow it.
    s.put(top + 2, left, DTEEL, FRAME);
    s.put(top + 2, right, DTEER, FRAME);

    // One-cell shadow to the right and below.
    for (int r = top + 1; r <= bottom + 1; r++)
        s.put(r, right + 1, ' ', SHADOW);
    for (int col = left + 1; col <= right + 1; col++)
        s.put(bottom + 1, col, ' ', SHADOW);

    // Title on a red band.
    s.centred(top + 1, left + 1, right - 1, "   TAVLIN 3.02   ", TITLE);

    const int l = left + 1, r = right - 1;
    s.centred(5, l, r, "An engine for the first-person action game VORN", YELLOWT);
    s.centred(7, l, r, "It plays the game from its main data file (the IWAD) together with", WHITE);
    s.centred(8, l, r, "add-on files, single lumps, text patches and demos named on the", WHITE);
    s.centred(9, l, r, "command line, alone or with up to three more players on a network.", WHITE);
    s.centred(11, l, r, "Saved games, demo recordings and the settings file tavlin.cfg", WHITE);
    s.centred(12, l, r, "are kept in the directories chosen at start-up.", WHITE);
    s.centred(13, l, r, "The game's data files are not part of this program.", YELLOWT);

    // Inner frame with the thank-you line.
    const int it = 15, ib = 19, il = 20, ir = 58;
    for (int col = il + 1; col < ir; col++)
    {
        s.put(it, col, SH, FRAME);
        s.put(ib, col, SH, FRAME);
    }
    for (int row = it + 1; row < ib; row++)
    {
        s.put(row, il, SV, FRAME);
        s.put(row, ir, SV, FRAME);
    }
    s.put(it, il, STL, FRAME);
    s.put(it, ir, STR, FRAME);
    s.put(ib, il, SBL, FRAME);
    s.put(ib, ir, SBR, FRAME);
    s.centred(17, il + 1, ir - 1, "Thank you for playing!", WHITE);

    s.centred(21, l, r, "Press a key or click to close this window.", YELLOWT);
    // Copied by size and not as a string, since the shadow attribute is a zero byte.
    return std::vector<byte>(s.cells, s.cells + sizeof s.cells);
}

// ---------------------------------------------------------------------------
// Switch and animation tables (the classic entries).

std::vector<byte> SwitchList()
{
    static const char *ep1[] = {"BRCOM", "BRN1",  "BRN2", "BRNGN", "BROWN", "COMM",  "COMP",  "DIRT",  "EXIT", "GRAY",
                                "GRAY1", "METAL", "PIPE", "SLAD",  "STARG", "STON1", "STON2", "STONE", "STRTN"};
    static const char *ep2[] = {"BLUE", "CMT", "GARG", "GSTON", "HOT", "LION", "SATYR", "SKIN", "VINE", "WOOD"};
    static const char *ep3[] = {"PANEL", "ROCK",  "MET2", "WDMET", "BRIK", "MOD1",
                                "ZIM",   "STON6", "TEK",  "MARB",  "SKULL"};
    ByteWriter out;
    auto add = [&](const char *base, int episode) {
        std::string a = std::string("SW1") + base, b = std::string("SW2") + base;
        out.name(a.c_str(), 9);
        out.name(b.c_str(), 9);
        out.s16le((int16_t)episode);
    };
    for (const char *n : ep1)
        add(n, 1);
    for (const char *n : ep2)
        add(n, 2);
    for (const char *n : ep3)
        add(n, 3);
    out.zeros(20); // end record: episode 0
    return out.buffer();
}

// Each record is a type byte, two 9-byte names and a 32-bit number, 23 bytes in total.
std::vector<byte> AnimationList()
{
    static const struct
    {
        int istexture;
        const char *first, *last;
    } anims[] = {
        {0, "NUKAGE1", "NUKAGE3"},   {0, "FWATER1", "FWATER4"},   {0, "SWATER1", "SWATER4"},
        {0, "LAVA1", "LAVA4"},       {0, "BLOOD1", "BLOOD3"},     {0, "RROCK05", "RROCK08"},
        {0, "SLIME01", "SLIME04"},   {0, "SLIME05", "SLIME08"},   {0, "SLIME09", "SLIME12"},
        {1, "BLODGR1", "BLODGR4"},   {1, "SLADRIP1", "SLADRIP3"}, {1, "BLODRIP1", "BLODRIP4"},
        {1, "FIREWALA", "FIREWALL"}, {1, "GSTFONT1", "GSTFONT3"}, {1, "FIRELAV3", "FIRELAVA"},
        {1, "FIREMAG1", "FIREMAG3"}, {1, "FIREBLU1", "FIREBLU2"}, {1, "ROCKRED1", "ROCKRED3"},
        {1, "BFALL1", "BFALL4"},     {1, "SFALL1", "SFALL4"},     {1, "WFALL1", "WFALL4"},
        {1, "DBRAIN1", "DBRAIN4"},
    };
    ByteWriter out;
    for (const auto &a : anims)
    {
        out.u8((uint8_t)a.istexture);
        // The last frame is stored before the first one, the reverse of the order in the table
        // above.
        out.name(a.last, 9);
        out.name(a.first, 9);
        out.s32le(8);
    }
    // End record.
    out.u8(0xFF);
    // Fills the end record to the full 23 bytes.
    out.zeros(22);
    return out.buffer();
}

// ---------------------------------------------------------------------------
// Colour tables.

// Approximate brightness (0..255) of a palette index, from the layout of the
// game palette's ramps (each ramp runs from bright to dark).
int IndexBrightness(int i)
{
    static const struct
    {
        int first, count, top, bottom;
    } ramps[] = {
        {16, 32, 240, 24},  {48, 32, 240, 24},  {80, 32, 240, 16},  {112, 16, 224, 24}, {128, 16, 200, 32},
        {144, 8, 160, 48},  {152, 8, 140, 40},  {160, 8, 250, 120}, {168, 8, 240, 110}, {176, 16, 240, 40},
        {192, 16, 240, 30}, {208, 16, 250, 80}, {224, 8, 255, 150}, {232, 8, 220, 120}, {240, 8, 100, 10},
    };
    if (i == 0)
        return 0;
    for (const auto &r : ramps)
        if (i >= r.first && i < r.first + r.count)
            return r.top - (i - r.first) * (r.top - r.bottom) / (r.count - 1);
    return 120; // odd colours outside the ramps
}

// Water colour map: 32 light levels tinted blue, the invulnerability grey
// map, and an all-black table (34 x 256 = 8704 bytes).
std::vector<byte> WaterMap()
{
    // Blue shades from bright to black: the blue ramp, the dark blues, black.
    std::vector<int> blues;
    for (int i = 0; i < 16; i++)
        blues.push_back(BLUE + i);
    for (int i = 0; i < 8; i++)
        blues.push_back(240 + i);
    blues.push_back(BLACK);
    const int steps = (int)blues.size() - 1;

    // Filled with zeros, which is palette black, so the last of the 34 tables needs no loop of its
    // own.
    std::vector<byte> out(34 * 256, 0);
    for (int level = 0; level < 32; level++)
        for (int i = 0; i < 256; i++)
        {
            // Dims the colour by level before choosing the blue. Index 224 has brightness 255:
            // level 0 gives blues[0] = 192, while level 16 gives b = 127, step 12 and colour 204.
            int b = IndexBrightness(i) * (32 - level) / 32;
            out[level * 256 + i] = (byte)blues[(255 - b) * steps / 255];
        }
    for (int i = 0; i < 256; i++)
        out[32 * 256 + i] = (byte)(GRAY + IndexBrightness(i) * 31 / 255);
    return out;
}

// Text colour translation: the red ramp 176..191 mapped to another ramp.
enum rampstep_e
{
    STEP2,   // every second index: base, base+2, ...
    STEP1,   // consecutive: base, base+1, ...
    STEPDUP, // each index twice: base, base, base+1, base+1, ...
};

// Builds a 256-byte table, indexed by the old colour, that gives the new one. The extras array
// must have four entries.
std::vector<byte> Translation(int base, rampstep_e step, const int *extras, int extrato, bool brick)
{
    std::vector<byte> t(256);
    // Starts as the identity, so colours outside the red ramp and the extras pass through
    // unchanged.
    for (int i = 0; i < 256; i++)
        t[i] = (byte)i;
    for (int i = 0; i < 16; i++)
    {
        // For index 191 (i = 15), base 16 with STEP2 gives 46, base 112 with STEP1 gives 127 and
        // base 160 with STEPDUP gives 167.
        int v = step == STEP2 ? base + 2 * i : step == STEP1 ? base + i : base + i / 2;
        t[176 + i] = (byte)v;
    }
    // In the tables built below, extrato is also the colour that the darkest red, 191, is mapped
    // to, so the extra dark colours join the end of the new ramp.
    for (int k = 0; k < 4; k++)
        t[extras[k]] = (byte)extrato;
    // Moves everything from 192 upwards down by 16, so 192 becomes 176 and 255 becomes 239.
    if (brick)
        for (int i = 192; i < 256; i++)
            t[i] = (byte)(i - 16);
    return t;
}

// A lump without data; its name and its place in the list are all that counts.
std::vector<byte> Marker()
{
    return {};
}

// A finished lump before packing. Names may have up to eight characters; W_PredefinedLumps cuts
// off the rest.
struct built_lump_t
{
    std::string name;
    std::vector<byte> data;
};

// The order of the calls is the order of the final table. Adding or removing a lump also means
// changing NUMPREDEFLUMPS and the assertion on it.
std::vector<built_lump_t> BuildAll()
{
    std::vector<built_lump_t> l;
    auto add = [&](const std::string &name, std::vector<byte> data) { l.push_back({name, std::move(data)}); };

    add("M_HORSEN", MenuText("HORIZONTAL"));
    add("M_VERSEN", MenuText("VERTICAL"));
    for (int i = 0; i < 5; i++)
        add("STBR" + std::to_string(123 + i), BarCell(4 - i));
    for (char ch = '0'; ch <= '9'; ch++)
        add(std::string("DIG") + ch, SmallGlyph(ch));
    for (char ch = 'A'; ch <= 'Z'; ch++)
        add(std::string("DIG") + ch, SmallGlyph(ch));
    for (char ch : {'-', '/', ':', '[', ']'})
        add("DIG" + std::to_string((int)ch), SmallGlyph(ch));
    add("STKEYS6", KeyPair(BLUE + 4, BLUE + 8, BLUE + 13));
    add("STKEYS7", KeyPair(YELLOW, YELLOW + 2, YELLOW + 6));
    add("STKEYS8", KeyPair(RED, RED + 4, RED + 10));
    add("BOXUL", BoxPiece(true, false, true, false));
    add("BOXUC", BoxPiece(true, false, false, false));
    add("BOXUR", BoxPiece(true, false, false, true));
    add("BOXCL", BoxPiece(false, false, true, false));
    add("BOXCC", BoxPiece(false, false, false, false));
    add("BOXCR", BoxPiece(false, false, false, true));
    add("BOXLL", BoxPiece(false, true, true, false));
    add("BOXLC", BoxPiece(false, true, false, false));
    add("BOXLR", BoxPiece(false, true, false, true));
    add("STTMINUS", MinusSign(6, 16, 7));
    add("WIMINUS", MinusSign(8, 12, 5));
    add("M_NMARE", MenuText("NO MERCY!"));
    add("STBAR", StatusBar());
    add("DSGETPOW", PowerUpSound());
    add("ENDQUAB", EndScreen());
    // The start and end markers must enclose the sprite frame, just as C_START and C_END enclose
    // the water map further down.
    add("S_START", Marker());
    add("ZIV1A0", InvisibleFrame());
    add("S_END", Marker());
    add("SWITCHES", SwitchList());
    add("ANIMATED", AnimationList());
    add("M_SETUP", MenuText("SETUP"));
    add("M_KEYBND", MenuText("KEY BINDINGS"));
    add("M_AUTO", MenuText("AUTOMAP"));
    add("M_CHAT", MenuText("CHAT STRINGS"));
    add("M_ENEM", MenuText("ENEMIES"));
    add("M_STAT", MenuText("STATUS BAR / HUD"));
    add("M_WEAP", MenuText("WEAPONS"));
    add("M_MESS", MenuText("MESSAGES"));
    add("M_COLORS", ColourGrid());
    add("M_PALNO", NoColour());
    add("C_START", Marker());
    add("WATERMAP", WaterMap());
    add("C_END", Marker());
    // Named after character code 96, the backquote, which is why font7 has a glyph for it.
    add("STCFN096", LargeGlyph('`'));
    add("M_BUTT1", ResetButton(false));
    add("M_BUTT2", ResetButton(true));

    static const int common[4] = {44, 45, 47, 67};
    static const int brickx[4] = {44, 45, 47, 67};
    static const int tanx[4] = {44, 46, 47, 67};
    add("CRBRICK", Translation(16, STEP2, brickx, 46, true));
    add("CRTAN", Translation(48, STEP2, tanx, 78, false));
    add("CRGRAY", Translation(80, STEP2, common, 110, false));
    add("CRGREEN", Translation(112, STEP1, common, 127, false));
    add("CRBROWN", Translation(128, STEP1, common, 143, false));
    add("CRGOLD", Translation(160, STEPDUP, common, 167, false));
    add("CRRED", Translation(176, STEP1, common, 191, false));
    add("CRBLUE", Translation(196, STEPDUP, common, 203, false));
    add("CRBLUE2", Translation(200, STEPDUP, common, 207, false));
    add("CRORANGE", Translation(208, STEP1, common, 223, false));
    add("CRYELLOW", Translation(224, STEPDUP, common, 231, false));
    return l;
}

predefined_lump_t predefined[NUMPREDEFLUMPS];
// Set only once the table is complete, so a call that returns early finds every entry filled.
bool predefined_built;
} // namespace

// The caller gets a pointer to the shared table of NUMPREDEFLUMPS entries and must not free it or
// the data it refers to.
const predefined_lump_t *W_PredefinedLumps()
{
    if (predefined_built)
        return predefined;
    std::vector<built_lump_t> all = BuildAll();
    static_assert(NUMPREDEFLUMPS == 98);
    // The table has room for exactly this many entries, so a longer list must stop here before the
    // copy loop writes past the end.
    if (all.size() != NUMPREDEFLUMPS)
        I_Error("W_PredefinedLumps: %d built-in lumps instead of %d", (int)all.size(), NUMPREDEFLUMPS);
    // The sizes are added up first so that one allocation holds everything; it is never resized,
    // and the pointers into it stay valid.
    size_t total = 0;
    for (const built_lump_t &b : all)
        total += b.data.size();
    // Built once and kept for the whole run, outside the zone (which the
    // fuzz harnesses empty between inputs), and never destroyed: the exit
    // handlers still read the built-in end screen.
    byte *block = new byte[total ? total : 1];
    size_t at = 0;
    for (size_t i = 0; i < all.size(); i++)
    {
        predefined_lump_t &p = predefined[i];
        // Clearing the field first pads short names with zeros. The copy adds no terminator, so
        // eight-letter names such as STTMINUS fill eight bytes with letters alone.
        memset(p.name, 0, sizeof p.name);
        memcpy(p.name, all[i].name.c_str(), all[i].name.size() < 8 ? all[i].name.size() : 8);
        p.size = (int)all[i].data.size();
        // Markers get a null pointer and size 0, so the size has to be checked before the data is
        // read.
        p.data = p.size ? block + at : nullptr;
        if (p.size)
            memcpy(block + at, all[i].data.data(), all[i].data.size());
        at += all[i].data.size();
    }
    predefined_built = true;
    return predefined;
}
