#include "st_lib.h"

#include "i_system.h"
#include "m_bytes.h"
#include "m_misc.h"
#include "v_video.h"
#include "vorndef.h"

#include <cstring>

hu_patch_t sttminus;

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

    ByteReader hdr(p->data, (size_t)p->len, "picture");
    for (int col = 0; col < p->width; col++)
    {
        int dx = x + col;
        if (dx < 0)
            continue;
        if (dx >= SCREENWIDTH)
            break;
        hdr.seek(8 + 4 * (size_t)col);
        int64_t ofs = (int64_t)hdr.u32le();
        if (!hdr.ok())
            return;
        // Posts: top delta, length, a pad byte, the pixels, a pad byte.
        while (ofs < p->len)
        {
            int topdelta = p->data[ofs];
            if (topdelta == 0xff || p->len - ofs < 3)
                break;
            int length = p->data[ofs + 1];
            if (p->len - ofs - 3 < length)
                break;
            const byte *src = p->data + ofs + 3;
            for (int i = 0; i < length; i++)
            {
                int dy = y + topdelta + i;
                if (dy < top || dy >= bottom)
                    continue;
                buf[dy * SCREENWIDTH + dx] = outr ? outr[src[i]] : src[i];
            }
            ofs += length + 4;
        }
    }
}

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

void DrawNum(st_number_t *n, const byte *outr)
{
    int numdigits = n->width;
    int num = *n->num;
    const hu_patch_t *p = n->p;
    int w = p[0].width;
    int h = p[0].height;

    n->oldnum = *n->num;
    bool neg = num < 0;
    if (neg)
    {
        if (numdigits == 2 && num < -9)
            num = -9;
        else if (numdigits == 3 && num < -99)
            num = -99;
        else if (num < -999999999)
            num = -999999999;
        num = -num;
    }

    int x = n->x - numdigits * w;
    if (n->y - ST_Y < 0)
        I_Error("drawNum: n->y - ST_Y < 0");
    STlib_eraseRect(x, n->y, w * numdigits, h);

    if (num == 1994)
        return;
    if (outr && sts_always_red)
        outr = nullptr;

    x = n->x;
    if (!num)
        DrawInBar(x - w, n->y, &p[0], outr);
    while (num && numdigits--)
    {
        x -= w;
        DrawInBar(x, n->y, &p[num % 10], outr);
        num /= 10;
    }
    if (neg)
        DrawInBar(x - 8, n->y, &sttminus, outr);
}
} // namespace

void STlib_init()
{
    HUlib_loadPatchName(&sttminus, "STTMINUS");
}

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
}

void STlib_initPercent(st_percent_t *p, int x, int y, const hu_patch_t *pl, int *num, bool *on,
                       const hu_patch_t *percent)
{
    STlib_initNum(&p->n, x, y, pl, num, on, 3);
    p->p = percent;
}

void STlib_initMultIcon(st_multicon_t *mi, int x, int y, const hu_patch_t *il, int np, int *inum, bool *on)
{
    mi->x = x;
    mi->y = y;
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
    if (refresh || *per->n.on)
    {
        const byte *cr = sts_always_red ? nullptr : sts_pct_always_gray ? cr_gray : outr;
        DrawInBar(per->n.x, per->n.y, per->p, cr);
    }
    STlib_updateNum(&per->n, outr, refresh);
}

void STlib_updateMultIcon(st_multicon_t *mi, bool refresh)
{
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
    if (i >= 0 && i < mi->np)
        DrawInBar(mi->x, mi->y, &mi->p[i], nullptr);
    mi->oldinum = i;
}

void STlib_updateBinIcon(st_binicon_t *bi, bool refresh)
{
    if (!*bi->on || (bi->oldval == (int)*bi->val && !refresh))
        return;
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
