/*
 * Draws the status bar's numbers, percent signs and icons into screen 0 and erases them by copying
 * the background back from screen 4, whose row 0 matches row ST_Y of screen 0. Each widget is set
 * up by its init function and then updated repeatedly; it keeps pointers to the caller's value and
 * on flag and reads them at every update. Numbers and percent signs remember the key of their last
 * drawing and the pixels it left, and draw again only when either differs. Icons compare just the
 * old and new value. STlib_init must load the minus sign before negative numbers can show it.
 */
#include "st_lib.h"

#include "i_system.h"
#include "m_bytes.h"
#include "m_misc.h"
#include "v_video.h"
#include "vorndef.h"

#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

hu_patch_t sttminus;

namespace
{
// The rows and columns a drawing wrote, end exclusive (empty when x0 >= x1).
struct box_t
{
    // The bounds start inside out, so the first add sets all four and a box that got nothing stays
    // empty.
    int x0 = SCREENWIDTH, y0 = SCREENHEIGHT, x1 = 0, y1 = 0;
    void add(int ax0, int ay0, int ax1, int ay1)
    {
        if (ax0 >= ax1 || ay0 >= ay1)
            return;
        x0 = ax0 < x0 ? ax0 : x0;
        y0 = ay0 < y0 ? ay0 : y0;
        x1 = ax1 > x1 ? ax1 : x1;
        y1 = ay1 > y1 ? ay1 : y1;
    }
};

box_t *drawbox; // when set, STlib_drawPatch and STlib_eraseRect add what they write

// Collects the rectangle written while it lives.
struct Collect
{
    // Collections cannot nest: the destructor clears drawbox instead of restoring an earlier one.
    explicit Collect(box_t &b) { drawbox = &b; }
    ~Collect() { drawbox = nullptr; }
};

// Reads a little-endian value byte by byte, so neither alignment nor the host's byte order
// matters: 10 01 00 00 (hex) gives 272.
inline uint32_t U32At(const byte *p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}
} // namespace

// Draws a patch with its origin at x, y, clipped to the screen's columns and to rows top to bottom
// - 1. With outr set, each pixel is translated through that table. Offsets and post lengths are
// checked against the lump's length before they are followed.
void STlib_drawPatch(int x, int y, int scrn, const hu_patch_t *p, const byte *outr, int top, int bottom)
{
    if (!p || !p->data)
        return;
    byte *buf = screens[scrn];
    int bufh = V_ScreenHeight(scrn);
    if (!buf || bufh <= 0)
        return;
    if (top < 0)
        top = 0;
    if (bottom > bufh)
        bottom = bufh;
    x -= p->leftoffset;
    y -= p->topoffset;

    const byte *data = p->data;
    const int64_t len = p->len;
    // Columns whose offset lies inside the lump; drawing stops at the first
    // one that does not.
    int width = p->width;
    // The header takes 8 bytes and each column offset 4, so a lump of 100 bytes has room for at
    // most 23 columns.
    int64_t fit = len >= 8 ? (len - 8) / 4 : 0;
    if (width > fit)
        width = (int)fit;
    int rowlo = bottom, rowhi = top;
    int collo = SCREENWIDTH, colhi = -1;
    for (int col = 0; col < width; col++)
    {
        int dx = x + col;
        // Columns left of the screen are skipped because later ones may be visible; past the right
        // edge none can be.
        if (dx < 0)
            continue;
        if (dx >= SCREENWIDTH)
            break;
        int64_t ofs = U32At(data + 8 + 4 * (size_t)col);
        // Posts: top delta, length, a pad byte, the pixels, a pad byte.
        while (ofs < len)
        {
            int topdelta = data[ofs];
            if (topdelta == 0xff || len - ofs < 3)
                break;
            int length = data[ofs + 1];
            if (len - ofs - 3 < length)
                break;
            const byte *src = data + ofs + 3;
            // The part of the post inside rows top .. bottom - 1.
            int64_t first = (int64_t)y + topdelta;
            // lo and hi are indices into the post. With y 160, topdelta 4, length 10, top 168 and
            // bottom 200, first is 164, lo 4 and hi 10, so rows 168 to 173 are written.
            int64_t lo = top - first > 0 ? top - first : 0;
            int64_t hi = bottom - first < length ? bottom - first : length;
            if (lo < hi)
            {
                byte *dest = buf + (first + lo) * SCREENWIDTH + dx;
                if (outr)
                    for (int64_t i = lo; i < hi; i++, dest += SCREENWIDTH)
                        *dest = outr[src[i]];
                else
                    for (int64_t i = lo; i < hi; i++, dest += SCREENWIDTH)
                        *dest = src[i];
                rowlo = first + lo < rowlo ? (int)(first + lo) : rowlo;
                rowhi = first + hi > rowhi ? (int)(first + hi) : rowhi;
                collo = dx < collo ? dx : collo;
                colhi = dx;
            }
            // Three bytes precede the pixels and one follows them, hence length + 4.
            ofs += length + 4;
        }
    }
    // Only screen 0 counts, as the kept pixels are compared with that screen. If nothing was
    // written, the column range is empty and add ignores it.
    if (drawbox && scrn == 0)
        drawbox->add(collo, rowlo, colhi + 1, rowhi);
}

// Restores background in the part of the rectangle that lies within the bar; x and y are the plain
// corner, without patch offsets.
void STlib_eraseRect(int x, int y, int w, int h)
{
    if (!screens[0] || !screens[4])
        return;
    int x1 = x < 0 ? 0 : x;
    int x2 = x + w > SCREENWIDTH ? SCREENWIDTH : x + w;
    int y1 = y < ST_Y ? ST_Y : y;
    int y2 = y + h > SCREENHEIGHT ? SCREENHEIGHT : y + h;
    if (x1 >= x2 || y1 >= y2)
        return;
    if (drawbox)
        drawbox->add(x1, y1, x2, y2);
    for (int row = y1; row < y2; row++)
        memcpy(screens[0] + row * SCREENWIDTH + x1, screens[4] + (row - ST_Y) * SCREENWIDTH + x1, x2 - x1);
}

namespace
{
// Widgets draw into the bar's rows of screen 0 only.
void DrawInBar(int x, int y, const hu_patch_t *p, const byte *outr)
{
    STlib_drawPatch(x, y, 0, p, outr, ST_Y, SCREENHEIGHT);
}

inline uint64_t Load8(const byte *p)
{
    uint64_t v;
    memcpy(&v, p, 8);
    return v;
}
inline uint32_t Load4(const byte *p)
{
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

// Compares n bytes in words of 16 or 8 bytes, the last word overlapping the
// one before it; short rows byte by byte.
inline bool RowsEqual(const byte *a, const byte *b, int n)
{
#ifdef __SSE2__
    // For n = 20 the last word starts at byte 4 and the loop adds the one at 0, which together
    // cover bytes 0 to 19 without reading past the row.
    if (n >= 16)
    {
        auto differ = [a, b](int i) {
            return _mm_xor_si128(_mm_loadu_si128((const __m128i *)(a + i)), _mm_loadu_si128((const __m128i *)(b + i)));
        };
        __m128i diff = differ(n - 16);
        for (int i = 0; i < n - 16; i += 16)
            diff = _mm_or_si128(diff, differ(i));
        return _mm_movemask_epi8(_mm_cmpeq_epi8(diff, _mm_setzero_si128())) == 0xffff;
    }
#endif
    if (n >= 8)
    {
        uint64_t diff = Load8(a + n - 8) ^ Load8(b + n - 8);
        for (int i = 0; i < n - 8; i += 8)
            diff |= Load8(a + i) ^ Load8(b + i);
        return diff == 0;
    }
    // For 4 to 7 bytes two overlapping words are enough: with n = 6 they start at 0 and 2.
    if (n >= 4)
        return ((Load4(a) ^ Load4(b)) | (Load4(a + n - 4) ^ Load4(b + n - 4))) == 0;
    for (int i = 0; i < n; i++)
        if (a[i] != b[i])
            return false;
    return true;
}

// The key of a drawing: everything its writes depend on, apart from the
// background pixels kept with it.
bool SameSource(const st_drawn_t &d, int value, const byte *outr, int x, int y, int width, const hu_patch_t *p,
                const hu_patch_t *pics, int npics)
{
    return d.valid && d.value == value && d.outr == outr && d.screen0 == screens[0] && d.screen4 == screens[4] &&
           d.gen == v_drawgen && d.x == x && d.y == y && d.width == width && d.p == p &&
           memcmp(d.pics, pics, sizeof(hu_patch_t) * npics) == 0;
}

// True when the drawing's rectangle still holds, on screen 0 (and in the
// background when withbg), the pixels the drawing left there.
bool StillThere(const st_drawn_t &d, bool withbg)
{
    // The kept bytes are the screen 0 rows, followed by the background rows if there are any, so
    // withbg must be the same here as in Keep. An empty rectangle always matches.
    int w = d.x1 - d.x0;
    const byte *kept = d.pixels.data();
    for (int row = d.y0; row < d.y1; row++, kept += w)
        if (!RowsEqual(screens[0] + row * SCREENWIDTH + d.x0, kept, w))
            return false;
    if (withbg)
        for (int row = d.y0; row < d.y1; row++, kept += w)
            if (!RowsEqual(screens[4] + (row - ST_Y) * SCREENWIDTH + d.x0, kept, w))
                return false;
    return true;
}

// Stores the key and pixels of a drawing just made; it reads the screens, so it must run after the
// drawing.
void Keep(st_drawn_t &d, box_t b, bool withbg, int value, const byte *outr, int x, int y, int width,
          const hu_patch_t *p, const hu_patch_t *pics, int npics)
{
    b.x0 = b.x0 < 0 ? 0 : b.x0;
    b.x1 = b.x1 > SCREENWIDTH ? SCREENWIDTH : b.x1;
    b.y0 = b.y0 < ST_Y ? ST_Y : b.y0;
    b.y1 = b.y1 > SCREENHEIGHT ? SCREENHEIGHT : b.y1;
    // A drawing that wrote nothing is still valid, with a zero-sized rectangle, so it is not
    // repeated while its key holds.
    if (b.x0 >= b.x1 || b.y0 >= b.y1)
        b = box_t{0, ST_Y, 0, ST_Y};
    d.valid = true;
    d.value = value;
    d.outr = outr;
    d.screen0 = screens[0];
    d.screen4 = screens[4];
    d.gen = v_drawgen;
    d.x = x;
    d.y = y;
    d.width = width;
    d.p = p;
    memcpy(d.pics, pics, sizeof(hu_patch_t) * npics);
    d.x0 = b.x0;
    d.y0 = b.y0;
    d.x1 = b.x1;
    d.y1 = b.y1;
    int w = b.x1 - b.x0;
    d.pixels.resize((size_t)w * (b.y1 - b.y0) * (withbg ? 2 : 1));
    byte *kept = d.pixels.data();
    for (int row = b.y0; row < b.y1; row++, kept += w)
        memcpy(kept, screens[0] + row * SCREENWIDTH + b.x0, w);
    if (withbg)
        for (int row = b.y0; row < b.y1; row++, kept += w)
            memcpy(kept, screens[4] + (row - ST_Y) * SCREENWIDTH + b.x0, w);
}

void DrawNumNow(st_number_t *n, const byte *outr)
{
    int numdigits = n->width;
    int num = *n->num;
    const hu_patch_t *p = n->p;
    int w = p[0].width;
    int h = p[0].height;

    bool neg = num < 0;
    if (neg)
    {
        // A negative number gives up one digit place to the sign: -25 at width 2 becomes -9. The
        // last limit also keeps the negation below from overflowing.
        if (numdigits == 2 && num < -9)
            num = -9;
        else if (numdigits == 3 && num < -99)
            num = -99;
        else if (num < -999999999)
            num = -999999999;
        num = -num;
    }

    // n->x is the right edge of the field. The whole field is erased so that a shorter number
    // leaves no old digits behind.
    int x = n->x - numdigits * w;
    if (n->y - ST_Y < 0)
        I_Error("drawNum: n->y - ST_Y < 0");
    STlib_eraseRect(x, n->y, w * numdigits, h);

    // The value 1994 leaves the field blank.
    if (num == 1994)
        return;

    x = n->x;
    // The digit loop does not run for zero, so its single digit is drawn here.
    if (!num)
        DrawInBar(x - w, n->y, &p[0], outr);
    // Digits go from right to left until the number or the width runs out: 125 at width 3 draws 5,
    // 2, 1, while at width 2 only 25 appears.
    while (num && numdigits--)
    {
        x -= w;
        DrawInBar(x, n->y, &p[num % 10], outr);
        num /= 10;
    }
    if (neg)
        DrawInBar(x - 8, n->y, &sttminus, outr);
}

void DrawNum(st_number_t *n, const byte *outr)
{
    n->oldnum = *n->num;
    // Done before the key is compared, so the key holds the table really used.
    if (outr && sts_always_red)
        outr = nullptr;
    // Without both screens there are no pixels to compare or keep, so the cache is dropped.
    if (!screens[0] || !screens[4])
    {
        n->drawn.valid = false;
        DrawNumNow(n, outr);
        return;
    }
    hu_patch_t pics[11];
    // The records are copied bytewise because SameSource compares them with memcmp, padding
    // included.
    memcpy(pics, n->p, sizeof(hu_patch_t) * 10);
    memcpy(&pics[10], &sttminus, sizeof(hu_patch_t));
    st_drawn_t &d = n->drawn;
    // The background is checked too, since erasing the field copies it into the drawing.
    if (SameSource(d, *n->num, outr, n->x, n->y, n->width, n->p, pics, 11) && StillThere(d, true))
        return;
    box_t b;
    {
        Collect collect(b);
        DrawNumNow(n, outr);
    }
    Keep(d, b, true, *n->num, outr, n->x, n->y, n->width, n->p, pics, 11);
}

// The percent sign: drawn alone, over whatever is there.
void DrawPercentSign(st_percent_t *per, const byte *cr)
{
    st_drawn_t &d = per->drawn;
    // Must come before SameSource, which reads the record behind per->p.
    if (!screens[0] || !per->p)
    {
        d.valid = false;
        DrawInBar(per->n.x, per->n.y, per->p, cr);
        return;
    }
    if (SameSource(d, 0, cr, per->n.x, per->n.y, 0, per->p, per->p, 1) && StillThere(d, false))
        return;
    box_t b;
    {
        Collect collect(b);
        DrawInBar(per->n.x, per->n.y, per->p, cr);
    }
    Keep(d, b, false, 0, cr, per->n.x, per->n.y, 0, per->p, per->p, 1);
}
} // namespace

void STlib_init()
{
    HUlib_loadPatchName(&sttminus, "STTMINUS");
}

// pl must point to ten pictures, the digits 0 to 9 in order. The pointers are kept, so what they
// point to must outlive the widget.
void STlib_initNum(st_number_t *n, int x, int y, const hu_patch_t *pl, int *num, bool *on, int width)
{
    n->x = x;
    n->y = y;
    n->oldnum = 0;
    n->width = width;
    n->num = num;
    n->on = on;
    n->p = pl;
    n->data = 0;
    n->drawn.valid = false;
}

void STlib_initPercent(st_percent_t *p, int x, int y, const hu_patch_t *pl, int *num, bool *on,
                       const hu_patch_t *percent)
{
    STlib_initNum(&p->n, x, y, pl, num, on, 3);
    p->p = percent;
    p->drawn.valid = false;
}

void STlib_initMultIcon(st_multicon_t *mi, int x, int y, const hu_patch_t *il, int np, int *inum, bool *on)
{
    mi->x = x;
    mi->y = y;
    // -1 stands for no icon drawn yet, so the first update has nothing to erase.
    mi->oldinum = -1;
    mi->inum = inum;
    mi->on = on;
    mi->p = il;
    mi->np = np;
    mi->data = 0;
}

void STlib_initBinIcon(st_binicon_t *b, int x, int y, const hu_patch_t *i, bool *val, bool *on)
{
    b->x = x;
    b->y = y;
    b->oldval = 0;
    b->val = val;
    b->on = on;
    b->p = i;
    b->data = 0;
}

void STlib_updateNum(st_number_t *n, const byte *outr, bool refresh)
{
    if (*n->on)
        DrawNum(n, outr);
}

void STlib_updatePercent(st_percent_t *per, const byte *outr, bool refresh)
{
    // A refresh draws the sign even while the widget is off; the number still needs its on flag.
    if (refresh || *per->n.on)
    {
        const byte *cr = sts_always_red ? nullptr : sts_pct_always_gray ? cr_gray : outr;
        DrawPercentSign(per, cr);
    }
    STlib_updateNum(&per->n, outr, refresh);
}

void STlib_updateMultIcon(st_multicon_t *mi, bool refresh)
{
    // While the widget is off oldinum stays as it was, so a change made meanwhile is drawn once it
    // is on again.
    if (!*mi->on || (mi->oldinum == *mi->inum && !refresh))
        return;
    if (mi->oldinum >= 0 && mi->oldinum < mi->np)
    {
        const hu_patch_t *old = &mi->p[mi->oldinum];
        int x = mi->x - old->leftoffset;
        int y = mi->y - old->topoffset;
        if (y - ST_Y < 0)
            I_Error("updateMultIcon: y - ST_Y < 0");
        STlib_eraseRect(x, y, old->width, old->height);
    }
    int i = *mi->inum;
    // An index outside 0 to np - 1 shows no icon; the old one has already been erased.
    if (i >= 0 && i < mi->np)
        DrawInBar(mi->x, mi->y, &mi->p[i], nullptr);
    mi->oldinum = i;
}

void STlib_updateBinIcon(st_binicon_t *bi, bool refresh)
{
    if (!*bi->on || (bi->oldval == (int)*bi->val && !refresh))
        return;
    // STlib_eraseRect takes a plain corner, so the patch offsets are applied here; DrawInBar gets
    // the unshifted position because STlib_drawPatch subtracts them itself.
    int x = bi->x - bi->p->leftoffset;
    int y = bi->y - bi->p->topoffset;
    if (y - ST_Y < 0)
        I_Error("updateBinIcon: y - ST_Y < 0");
    if (*bi->val)
        DrawInBar(bi->x, bi->y, bi->p, nullptr);
    else
        STlib_eraseRect(x, y, bi->p->width, bi->p->height);
    bi->oldval = *bi->val;
}
