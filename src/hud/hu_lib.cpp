/*
 * Draws and keeps the text widgets of the heads-up display. They share hu_textline_t: characters
 * are appended to its buffer, HUlib_drawTextLine walks that buffer picture by picture, and the
 * erase functions restore background rows while needsupdate runs down. Scrolling messages and the
 * review list are rings of such lines; the input line adds a margin that deletion stops at. A line
 * drawn twice without change is composed off screen and from then on laid down as masked pixels,
 * until the line or v_drawgen changes. A widget's init function must come first, as it sets the
 * pointers the others follow.
 */
#include "hu_lib.h"

#include "m_misc.h"
#include "r_draw.h"
#include "r_main.h"
#include "v_video.h"
#include "vorndef.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

// The record is emptied first and filled only after V_PatchInfo accepts the lump, so each early
// return leaves data null, which the drawing code takes as no picture.
void HUlib_loadPatch(hu_patch_t *p, int lump)
{
    *p = hu_patch_t{};
    if (lump < 0)
        return;
    v_drawgen++; // drawings kept from earlier pictures are void
    const byte *data = (const byte *)W_CacheLumpNum(lump, PU_STATIC);
    int len = W_LumpLength(lump);
    patchinfo_t info;
    if (!V_PatchInfo(data, len, &info))
        return;
    p->data = data;
    p->len = len;
    p->width = info.width;
    p->height = info.height;
    p->leftoffset = info.leftoffset;
    p->topoffset = info.topoffset;
}

void HUlib_loadPatchName(hu_patch_t *p, const char *name)
{
    HUlib_loadPatch(p, W_CheckNumForName(name));
}

namespace
{
// Height of a font: that of its first picture.
int FontHeight(const hu_patch_t *f)
{
    return f ? f[0].height : 0;
}

// Restores the rows y .. y + count - 1 from the background screen: whole rows
// outside the view window, only the side borders inside it.
void EraseRows(int y, int count)
{
    int top = y < 0 ? 0 : y;
    int bottom = y + count > SCREENHEIGHT ? SCREENHEIGHT : y + count;
    for (int row = top; row < bottom; row++)
    {
        unsigned ofs = (unsigned)(row * SCREENWIDTH);
        if (row < viewwindowy || row >= viewwindowy + viewheight)
            R_VideoErase(ofs, SCREENWIDTH);
        else
        {
            // Two pieces per row: the left border from column 0 and the right one from the view's
            // far edge. Both are viewwindowx wide, which takes the view to be centred.
            R_VideoErase(ofs, viewwindowx);
            R_VideoErase(ofs + viewwindowx + scaledviewwidth, viewwindowx);
        }
    }
}
} // namespace

void HUlib_init() {}

void HUlib_clearTextLine(hu_textline_t *t)
{
    t->linelen = 0;
    t->len = 0;
    t->l[0] = 0;
    t->needsupdate = 1;
}

void HUlib_initTextLine(hu_textline_t *t, int x, int y, const hu_patch_t *f, int sc, const byte *cr)
{
    t->x = x;
    t->y = y;
    t->f = f;
    t->sc = sc;
    t->cr = cr;
    HUlib_clearTextLine(t);
}

bool HUlib_addCharToTextLine(hu_textline_t *t, char ch)
{
    // The buffer has HU_MAXLINELENGTH + 1 bytes, so refusing at that length leaves room for the
    // closing zero. A refused character leaves the text as it was.
    if (t->linelen == TEXT_LINE_LIMIT || t->len >= HU_MAXLINELENGTH)
        return false;
    t->linelen++;
    if (ch == '\n')
        t->linelen = 0;
    t->l[t->len++] = ch;
    t->l[t->len] = 0;
    t->needsupdate = 4;
    return true;
}

bool HUlib_delCharFromTextLine(hu_textline_t *t)
{
    if (!t->len)
        return false;
    t->l[--t->len] = 0;
    t->needsupdate = 4;
    return true;
}

namespace
{
// Walks a line's characters as they are drawn, calling draw(x, y, picture,
// translation) for each picture in order.
template <class Draw> void WalkLine(const hu_textline_t *t, bool drawcursor, Draw draw)
{
    const byte *cr = t->cr;
    int x = t->x;
    int y = t->y;
    const hu_patch_t *f = t->f;
    for (int i = 0; i < t->len; i++)
    {
        int c = toupper((unsigned char)t->l[i]);
        if (c == '\n')
        {
            x = 0;
            y += 8;
            continue;
        }
        if (c == '\t')
        {
            // A tab moves to the next multiple of 80, and a full step when already on one: 75 goes
            // to 80, 80 goes to 160.
            x = x - x % 80 + 80;
            continue;
        }
        if (c == 27)
        {
            // Escape and a digit: the colour range for the rest of the line.
            if (i + 1 < t->len && t->l[i + 1] >= '0' && t->l[i + 1] <= '9')
            {
                i++;
                cr = colrngs[t->l[i] - '0'];
            }
            continue;
        }
        int index = c - t->sc;
        // With sc = '!' the letter 'A' has index 65 - 33 = 32. Codes without a picture take the
        // same 4-pixel step as a space. The test of data comes last because f may be indexed only
        // below HU_FONTSIZE.
        if (c == ' ' || index < 0 || c >= 128 || index >= HU_FONTSIZE || !f[index].data)
        {
            x += 4;
            if (x >= SCREENWIDTH)
                break;
            continue;
        }
        const hu_patch_t *p = &f[index];
        // The first picture that would cross the right edge ends the whole walk, including text
        // after a later line break. The cursor is still tried at the x reached.
        if (x + p->width > SCREENWIDTH)
            break;
        draw(x, y, p, cr);
        x += p->width;
    }
    if (drawcursor)
    {
        int index = '_' - t->sc;
        if (index >= 0 && index < HU_FONTSIZE && f[index].data && x + f[index].width <= SCREENWIDTH)
            draw(x, y, &f[index], nullptr); // untranslated
    }
}

// A text line drawn off screen: the pixels it writes and a mask of them over
// the rectangle it covers, with everything the drawing depends on. Drawing
// a line writes each pixel it covers with a value fixed by the line, the last
// picture over a pixel winning, so laying the composed pixels through their
// mask gives the very same screen. A line is composed on its second drawing
// without change; lines that change every frame are drawn directly.
struct linecache_t
{
    const hu_textline_t *line = nullptr;
    unsigned lastuse = 0;
    bool composed = false;
    int x = 0, y = 0, sc = 0;
    const hu_patch_t *f = nullptr;
    const byte *cr = nullptr;
    bool cursor = false;
    unsigned gen = 0;
    std::string text;
    // The font pictures the text looks at, and their records as they were.
    std::vector<int> used;
    std::vector<hu_patch_t> records;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::vector<byte> pixels, mask;
};

// Drawing more lines than this in rotation would push each out before its next turn, and none
// would reach a second unchanged drawing. The seven HUD lines, sixteen review lines and the chat
// line of hu_stuff.cpp add up to 24.
constexpr int LINECACHES = 24;
linecache_t linecaches[LINECACHES];
unsigned linecache_clock;

// The off-screen canvas lines are composed on; its mask is all clear
// between compositions.
std::vector<byte> canvas, canvasmask;

bool SameRecords(const linecache_t &c, const hu_patch_t *f)
{
    // memcmp also looks at padding bytes, which works because SetLine copies the records with
    // memcpy rather than by assignment.
    for (size_t i = 0; i < c.used.size(); i++)
        if (memcmp(&c.records[i], &f[c.used[i]], sizeof(hu_patch_t)) != 0)
            return false;
    return true;
}

bool SameLine(const linecache_t &c, const hu_textline_t *t, bool cursor)
{
    // The order matters: the length test comes before memcmp so that both buffers hold t->len
    // bytes, and t->f is known to equal c.f before SameRecords indexes it.
    return c.gen == v_drawgen && c.x == t->x && c.y == t->y && c.sc == t->sc && c.f == t->f && c.cr == t->cr &&
           c.cursor == cursor && c.text.size() == (size_t)t->len && memcmp(c.text.data(), t->l, t->len) == 0 &&
           SameRecords(c, t->f);
}

void SetLine(linecache_t &c, const hu_textline_t *t, bool cursor)
{
    c.composed = false;
    c.gen = v_drawgen;
    c.x = t->x;
    c.y = t->y;
    c.sc = t->sc;
    c.f = t->f;
    c.cr = t->cr;
    c.cursor = cursor;
    c.text.assign(t->l, t->len);
    // Every picture a character of the text (or the cursor) can select.
    bool seen[HU_FONTSIZE] = {};
    // Codes outside the font select no picture and are passed over. The digit after an escape is
    // noted too, though it only picks a colour; the extra entry can cost a redraw but not cause a
    // wrong match.
    auto look = [&](int ch) {
        int index = ch - t->sc;
        if (index >= 0 && index < HU_FONTSIZE)
            seen[index] = true;
    };
    for (int i = 0; i < t->len; i++)
        look(toupper((unsigned char)t->l[i]));
    if (cursor)
        look('_');
    c.used.clear();
    c.records.clear();
    for (int i = 0; i < HU_FONTSIZE; i++)
        if (seen[i])
        {
            c.used.push_back(i);
            c.records.emplace_back();
            memcpy(&c.records.back(), &t->f[i], sizeof(hu_patch_t));
        }
}

linecache_t &CacheFor(const hu_textline_t *t)
{
    linecache_t *oldest = &linecaches[0];
    for (linecache_t &c : linecaches)
    {
        if (c.line == t)
        {
            c.lastuse = ++linecache_clock;
            return c;
        }
        if (c.lastuse < oldest->lastuse)
            oldest = &c;
    }
    oldest->line = t;
    oldest->lastuse = ++linecache_clock;
    oldest->gen = 0; // matches nothing
    oldest->composed = false;
    return *oldest;
}

void Compose(linecache_t &c, const hu_textline_t *t, bool cursor)
{
    if (canvas.empty())
    {
        canvas.assign(SCREENWIDTH * SCREENHEIGHT, 0);
        canvasmask.assign(SCREENWIDTH * SCREENHEIGHT, 0);
    }
    int x0 = SCREENWIDTH, y0 = SCREENHEIGHT, x1 = 0, y1 = 0;
    WalkLine(t, cursor, [&](int x, int y, const hu_patch_t *p, const byte *cr) {
        int box[4];
        if (!V_DrawPatchTranslatedMasked(x, y, canvas.data(), canvasmask.data(), SCREENHEIGHT, p->data, p->len, cr,
                                         box))
            return;
        x0 = box[0] < x0 ? box[0] : x0;
        y0 = box[1] < y0 ? box[1] : y0;
        x1 = box[2] > x1 ? box[2] : x1;
        y1 = box[3] > y1 ? box[3] : y1;
    });
    // With nothing drawn x0 is still SCREENWIDTH and x1 is 0. Zeroing them keeps the width from
    // going negative and turning into a huge size below.
    if (x0 >= x1 || y0 >= y1)
        x0 = x1 = y0 = y1 = 0;
    c.x0 = x0, c.y0 = y0, c.x1 = x1, c.y1 = y1;
    int w = x1 - x0;
    c.pixels.resize((size_t)w * (y1 - y0));
    c.mask.resize((size_t)w * (y1 - y0));
    for (int row = y0; row < y1; row++)
    {
        size_t at = (size_t)row * SCREENWIDTH + x0, to = (size_t)(row - y0) * w;
        memcpy(&c.pixels[to], &canvas[at], w);
        memcpy(&c.mask[to], &canvasmask[at], w);
        // Clearing the mask restores the state the next composition needs. Old canvas pixels may
        // stay, because a pixel is laid only where its mask is set.
        memset(&canvasmask[at], 0, w);
    }
    c.composed = true;
}

inline uint64_t Load8(const byte *p)
{
    uint64_t v;
    memcpy(&v, p, 8);
    return v;
}

// Lays the composed pixels on screen 0 through their mask. Rows of 8 pixels
// or more go in 8-byte words, the last one overlapping the one before it
// (laying a word twice gives the same pixels).
void Lay(const linecache_t &c)
{
    int w = c.x1 - c.x0;
    const byte *src = c.pixels.data(), *m = c.mask.data();
    for (int row = c.y0; row < c.y1; row++, src += w, m += w)
    {
        byte *dest = screens[0] + row * SCREENWIDTH + c.x0;
        if (w < 8)
        {
            for (int i = 0; i < w; i++)
                if (m[i])
                    dest[i] = src[i];
            continue;
        }
        // Mask bytes serve as bit masks here, so a covered pixel needs 255 and an uncovered one 0;
        // other values would mix old and new pixels.
        auto word = [&](int i) {
            uint64_t mk = Load8(m + i);
            uint64_t v = (Load8(dest + i) & ~mk) | (Load8(src + i) & mk);
            memcpy(dest + i, &v, 8);
        };
        // For w = 20 the words start at 0 and 8, then the closing one at 12. For w = 8 the loop is
        // skipped and only word(0) runs.
        for (int i = 0; i < w - 8; i += 8)
            word(i);
        word(w - 8);
    }
}
} // namespace

void HUlib_drawTextLine(hu_textline_t *t, bool drawcursor)
{
    if (!t->f || !screens[0])
        return;
    linecache_t &c = CacheFor(t);
    // The first drawing of a text is recorded by SetLine and drawn directly; the second without
    // change is composed and laid; later ones are only laid.
    if (SameLine(c, t, drawcursor))
    {
        if (!c.composed)
            Compose(c, t, drawcursor);
        Lay(c);
        return;
    }
    SetLine(c, t, drawcursor);
    WalkLine(t, drawcursor, [](int x, int y, const hu_patch_t *p, const byte *cr) {
        V_DrawPatchTranslated(x, y, 0, p->data, p->len, cr);
    });
}

void HUlib_eraseTextLine(hu_textline_t *t)
{
    // Rows are restored only with the automap off and a border beside the view. The count falls
    // either way, so a count of 4 lasts four calls.
    if (!automapactive && viewwindowx > 0 && t->needsupdate > 0)
        EraseRows(t->y, FontHeight(t->f) + 1);
    if (t->needsupdate > 0)
        t->needsupdate--;
}

// ---------------------------------------------------------------------------
// Scrolling messages.

void HUlib_initSText(hu_stext_t *s, int x, int y, int h, const hu_patch_t *font, int startchar, const byte *cr,
                     bool *on)
{
    if (h < 1)
        h = 1;
    if (h > HU_MAXLINES)
        h = HU_MAXLINES;
    s->h = h;
    s->on = on;
    s->laston = true;
    s->cl = 0;
    for (int i = 0; i < h; i++)
        HUlib_initTextLine(&s->l[i], x, y - i * (FontHeight(font) + 1), font, startchar, cr);
}

void HUlib_addLineToSText(hu_stext_t *s)
{
    if (++s->cl == s->h)
        s->cl = 0;
    HUlib_clearTextLine(&s->l[s->cl]);
    for (int i = 0; i < s->h; i++)
        s->l[i].needsupdate = 4;
}

void HUlib_addMessageToSText(hu_stext_t *s, const char *prefix, const char *msg)
{
    HUlib_addLineToSText(s);
    if (prefix)
        while (*prefix)
            HUlib_addCharToTextLine(&s->l[s->cl], *prefix++);
    if (msg)
        while (*msg)
            HUlib_addCharToTextLine(&s->l[s->cl], *msg++);
}

void HUlib_drawSText(hu_stext_t *s)
{
    if (!*s->on)
        return;
    for (int i = 0; i < s->h; i++)
    {
        int idx = s->cl - i;
        if (idx < 0)
            idx += s->h;
        HUlib_drawTextLine(&s->l[idx], false);
    }
}

void HUlib_eraseSText(hu_stext_t *s)
{
    for (int i = 0; i < s->h; i++)
    {
        // The widget was just switched off and its rows may still hold text, so restoring starts
        // again. laston changes only after the loop, so that every line sees the switch.
        if (s->laston && !*s->on)
            s->l[i].needsupdate = 4;
        HUlib_eraseTextLine(&s->l[i]);
    }
    s->laston = *s->on;
}

// ---------------------------------------------------------------------------
// Message review list.

namespace
{
int ReviewLines()
{
    int n = hud_msg_lines;
    return n < 1 ? 1 : n > HU_MAXMESSAGES ? HU_MAXMESSAGES : n;
}
} // namespace

void HUlib_initMText(hu_mtext_t *m, int x, int y, int w, int h, const hu_patch_t *font, int startchar,
                     const byte *cr, const hu_patch_t *bgfont, bool *on)
{
    m->nl = 0;
    m->nr = 0;
    m->cl = -1;
    m->x = x;
    m->y = y;
    m->w = w;
    m->h = h;
    m->bg = bgfont;
    m->on = on;
    m->laston = true;
    int ly = y + ReviewLines() * HU_REFRESHSPACING;
    for (int i = 0; i < HU_MAXMESSAGES; i++, ly -= HU_REFRESHSPACING)
        HUlib_initTextLine(&m->l[i], x, ly, font, startchar, cr);
}

void HUlib_addLineToMText(hu_mtext_t *m)
{
    int lines = ReviewLines();
    // hud_msg_lines may have been lowered since the last call, leaving cl beyond the new limit, so
    // the test is >= and not ==.
    if (++m->cl >= lines)
        m->cl = 0;
    HUlib_clearTextLine(&m->l[m->cl]);
    if (m->nl < lines)
        m->nl++;
    m->l[m->cl].needsupdate = 4;
}

void HUlib_addMessageToMText(hu_mtext_t *m, const char *prefix, const char *msg)
{
    HUlib_addLineToMText(m);
    if (prefix)
        while (*prefix)
            HUlib_addCharToTextLine(&m->l[m->cl], *prefix++);
    if (msg)
        while (*msg)
            HUlib_addCharToTextLine(&m->l[m->cl], *msg++);
}

void HUlib_drawMBg(int x, int y, int w, int h, const hu_patch_t *bg)
{
    // A piece without width or height cannot tile: nothing is drawn.
    int xs = bg[0].width;
    int ys = bg[0].height;
    if (xs <= 0 || ys <= 0)
        return;
    auto draw = [](int px, int py, const hu_patch_t *p) {
        if (p->data)
            V_DrawPatch(px, py, 0, p->data, p->len);
    };
    auto row = [&](int py, const hu_patch_t *left, const hu_patch_t *mid, const hu_patch_t *right) {
        draw(x, py, left);
        int j = x + xs;
        // Middle pieces run up to the last column: with x = 0, w = 320 and xs = 8 they start at 8
        // to 304 and the right piece at 312. If w is no multiple of xs, the right piece reaches
        // past it.
        for (; j < x + w - xs; j += xs)
            draw(j, py, mid);
        draw(j, py, right);
    };

    row(y, &bg[0], &bg[1], &bg[2]);
    int i = y + ys;
    for (; i < y + h - ys; i += ys)
        row(i, &bg[3], &bg[4], &bg[5]);
    row(i, &bg[6], &bg[7], &bg[8]);
}

void HUlib_drawMText(hu_mtext_t *m)
{
    if (!*m->on)
        return;
    if (hud_list_bgon)
        HUlib_drawMBg(m->x, m->y, m->w, m->h, m->bg);
    for (int i = 0; i < m->nl; i++)
    {
        int idx = m->cl - i;
        if (idx < 0)
            idx += m->nl;
        // The i-th newest message goes in the i-th place from the bottom,
        // whichever line holds it, so the list reads oldest to newest.
        hu_textline_t *l = &m->l[idx];
        // The line is moved only for this drawing. Its own y must come back, since l[i].y is also
        // the place read for another message in a different pass.
        int oldx = l->x, oldy = l->y;
        l->y = m->l[i].y;
        if (hud_list_bgon)
        {
            l->x += 4;
            l->y += HU_REFRESHSPACING;
        }
        HUlib_drawTextLine(l, false);
        l->x = oldx;
        l->y = oldy;
    }
}

void HUlib_eraseMBg(hu_mtext_t *m)
{
    if (automapactive || viewwindowx <= 0)
        return;
    // The text rows, and the whole framed box if it reaches further.
    int rows = (FontHeight(m->l[0].f) + 1) * (ReviewLines() + 2);
    // With 4 review lines and a font height of 7 the text takes 8 * 6 = 48 rows, while the box
    // HU_Start sets up for them has 56, so the box decides.
    if (m->h > rows)
        rows = m->h;
    EraseRows(m->y, rows);
}

void HUlib_eraseMText(hu_mtext_t *m)
{
    if (hud_list_bgon)
        HUlib_eraseMBg(m);
    for (int i = 0; i < m->nl; i++)
    {
        m->l[i].needsupdate = 4;
        HUlib_eraseTextLine(&m->l[i]);
    }
}

// ---------------------------------------------------------------------------
// Input line.

void HUlib_initIText(hu_itext_t *it, int x, int y, const hu_patch_t *font, int startchar, const byte *cr, bool *on)
{
    it->lm = 0;
    it->on = on;
    it->laston = true;
    HUlib_initTextLine(&it->l, x, y, font, startchar, cr);
}

void HUlib_delCharFromIText(hu_itext_t *it)
{
    // lm is the length of the prefix, so backspace stops there and cannot eat into it.
    if (it->l.len != it->lm)
        HUlib_delCharFromTextLine(&it->l);
}

void HUlib_eraseLineFromIText(hu_itext_t *it)
{
    // The loop ends because len is never below lm: lm is set to 0 or to the current len, and
    // deletions through this widget stop at it.
    while (it->lm != it->l.len)
        HUlib_delCharFromTextLine(&it->l);
}

void HUlib_resetIText(hu_itext_t *it)
{
    it->lm = 0;
    HUlib_clearTextLine(&it->l);
}

void HUlib_addPrefixToIText(hu_itext_t *it, const char *str)
{
    while (*str)
        HUlib_addCharToTextLine(&it->l, *str++);
    it->lm = it->l.len;
}

bool HUlib_keyInIText(hu_itext_t *it, int ch)
{
    // Only codes 32 to 95 are stored, so callers turn lower-case letters into capitals first. The
    // result tells whether the key was taken, not whether the text changed: Enter and a character
    // refused by a full line also give true.
    if (ch >= ' ' && ch <= '_')
        HUlib_addCharToTextLine(&it->l, (char)ch);
    else if (ch == key_backspace)
        HUlib_delCharFromIText(it);
    else if (ch != key_enter)
        return false;
    return true;
}

void HUlib_drawIText(hu_itext_t *it)
{
    if (!*it->on)
        return;
    HUlib_drawTextLine(&it->l, true);
}

void HUlib_eraseIText(hu_itext_t *it)
{
    if (it->laston && !*it->on)
        it->l.needsupdate = 4;
    HUlib_eraseTextLine(&it->l);
    it->laston = *it->on;
}
