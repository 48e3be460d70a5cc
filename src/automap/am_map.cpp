/*
 * Draws the level's lines, players, things and numbered marks into the screen buffer and handles
 * the keys that pan, zoom and mark the view. Between AM_Start and AM_Stop, AM_Responder turns keys
 * into a pan step or zoom factor, AM_Ticker applies them to the map window, and AM_Drawer paints
 * what the window covers. The window (m_x to m_h, in 16.16 map units) and the frame (f_x to f_h,
 * in pixels) are linked by scale_mtof and scale_ftom. Shapes go through DrawMline, which clips
 * them before DrawFline writes pixels. LevelInit must set the frame and scales before
 * InitVariables can size the window.
 */
#include "am_map.h"

#include "d_deh.h"
#include "d_player.h"
#include "info.h"
#include "m_misc.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "r_defs.h"
#include "st_lib.h"
#include "st_stuff.h"
#include "tables.h"
#include "v_video.h"
#include "vorndata.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int followplayer = 1;
int automap_grid;
int ddt_cheating;
mpoint_t *markpoints;
int markpointnum;
int markpointnum_max;

namespace
{
// Window coordinates are kept in 64 bits: on a map wider than 32767 units
// the window and its size do not fit a fixed_t.
struct mpoint64_t
{
    int64_t x, y;
};
struct mline_t
{
    mpoint64_t a, b;
};
struct fpoint_t
{
    int64_t x, y;
};
struct fline_t
{
    fpoint_t a, b;
};
struct mlinedef_t
{
    fixed_t ax, ay, bx, by;
};

// Pan distance per ticker call in frame pixels. AM_Responder converts it with FTOM, so a pan
// covers about the same distance on screen at a low zoom as at a high one.
constexpr int F_PANINC = 4;
constexpr fixed_t M_ZOOMIN = 66846;  // 1.02
constexpr fixed_t M_ZOOMOUT = 64250; // 1 / 1.02
constexpr fixed_t PLAYERRADIUS = 16 * FIXED_ONE;
constexpr int64_t BLOCKUNITS = (int64_t)128 << FIXED_SHIFT;

// The player arrow, and the cheat arrow with its extra letters.
constexpr fixed_t R = (8 * PLAYERRADIUS) / 7;
// The shapes point along +x, the direction of angle 0, so rotating them by an object's angle turns
// them the way it faces. These two arrows are already in map units, with the tip at R = 8 * 16 /
// 7, about 18.3 units, and are therefore drawn with scale 0.
const mlinedef_t player_arrow[] = {
    {-R + R / 8, 0, R, 0},
    {R, 0, R - R / 2, R / 4},
    {R, 0, R - R / 2, -R / 4},
    {-R + R / 8, 0, -R - R / 8, R / 4},
    {-R + R / 8, 0, -R - R / 8, -R / 4},
    {-R + 3 * R / 8, 0, -R + R / 8, R / 4},
    {-R + 3 * R / 8, 0, -R + R / 8, -R / 4},
};
const mlinedef_t cheat_player_arrow[] = {
    {-R + R / 8, 0, R, 0},
    {R, 0, R - R / 2, R / 4},
    {R, 0, R - R / 2, -R / 4},
    {-R + R / 8, 0, -R - R / 8, R / 4},
    {-R + R / 8, 0, -R - R / 8, -R / 4},
    {-R + 3 * R / 8, 0, -R + R / 8, R / 4},
    {-R + 3 * R / 8, 0, -R + R / 8, -R / 4},
    {-R / 6 - R / 10, R / 4, -R / 6 - R / 10, -R / 4},
    {-R / 6 - R / 10, -R / 4, -R / 6 - R / 10 - R / 8, -R / 4},
    {-R / 6 - R / 10 - R / 8, -R / 4, -R / 6 - R / 10 - R / 8, -R / 8},
    {-R / 10, R / 4, -R / 10, -R / 4},
    {-R / 10, R / 4, -R / 10 + R / 8, R / 4},
    {R / 10 + R / 20, R / 4, R / 10 + R / 20, -R / 4},
    {R / 10 + R / 20, R / 4, R / 10 + R / 20 + R / 8, R / 4},
};
constexpr fixed_t T5 = FIXED_ONE / 2;      // 0.5
constexpr fixed_t T7 = (fixed_t)(0.7 * 65536); // 0.7
// This shape and the cross are built around a size of 1.0 and need a scale when drawn. DrawThings
// passes 16, which puts the tip of the triangle 16 map units from the thing's centre.
const mlinedef_t thintriangle_guy[] = {
    {-T5, -T7, FIXED_ONE, 0},
    {FIXED_ONE, 0, -T5, T7},
    {-T5, T7, -T5, -T7},
};
const mlinedef_t cross_mark[] = {
    {-FIXED_ONE, 0, FIXED_ONE, 0},
    {0, -FIXED_ONE, 0, FIXED_ONE},
};

bool stopped = true;
// The level for which LevelInit last ran. While it matches the current one, AM_Start keeps the
// zoom from the previous time the map was open; -1 forces a fresh setup.
int lastlevel = -1, lastepisode = -1;
int leveljuststarted = 1;
int bigstate;
int amclock, lightlev;

// The frame in pixels. OutCode and DrawFline test against 0 and use f_w as the row length of fb,
// so they rely on f_x and f_y being 0 and on the frame being as wide as the screen.
int f_x, f_y, f_w, f_h;
byte *fb;

// The map window: m_x, m_y is its lower left corner and m_x2, m_y2 its upper right. Code that
// moves or resizes the window must set m_x2 = m_x + m_w and m_y2 = m_y + m_h again, because
// ClipMline rejects lines by all four edges.
int64_t m_x, m_y, m_x2, m_y2, m_w, m_h;
int64_t min_x, min_y, max_x, max_y, max_w, max_h;
int64_t min_w, min_h;
fixed_t min_scale_mtof, max_scale_mtof;
// Pixels per map unit and map units per pixel, both 16.16. The second is recomputed with Inverse
// whenever the first changes; if they drifted apart, the window size would no longer match what is
// drawn.
fixed_t scale_mtof = (fixed_t)0x10000, scale_ftom = (fixed_t)0x10000;
mpoint64_t m_paninc;
fixed_t mtof_zoommul = FIXED_ONE, ftom_zoommul = FIXED_ONE;
int64_t old_m_x, old_m_y, old_m_w, old_m_h;
// The player position at which follow mode last centred the window. Setting x to INT64_MAX, which
// no fixed_t position can equal, makes DoFollowPlayer centre again on its next call.
mpoint64_t f_oldloc;
player_t *plr;
hu_patch_t marknums[10];
bool marknums_loaded;
char markmsg[64];
int bad_endpoints; // lines whose clipped end still left the frame

// Map and frame lengths.
int64_t MTOF(int64_t x)
{
    // Both factors are 16.16, so the product has 32 fraction bits and the shift leaves whole
    // pixels, rounded down. At 0.5 pixels per unit, 101 units become 50 pixels. The 128-bit
    // product cannot overflow even for window coordinates wider than a fixed_t.
    return (int64_t)(((__int128)x * scale_mtof) >> 32);
}
int64_t FTOM(int64_t x)
{
    // Here x is a plain pixel count, so the product with the 16.16 scale is already a 16.16 map
    // length and needs no shift.
    return x * scale_ftom;
}
int64_t CXMTOF(int64_t x)
{
    return f_x + MTOF(x - m_x);
}
int64_t CYMTOF(int64_t y)
{
    // Map y grows upward and frame y downward, hence the subtraction. A point on the lower window
    // edge m_y lands on row f_h, one past the last row, and is left to the clipping in ClipMline.
    return f_y + (f_h - MTOF(y - m_y));
}

fixed_t ClampFixed(int64_t v)
{
    // The lower limit is 1 rather than 0, so a scale that passed through here can be used as a
    // divisor.
    return v > INT_MAX ? INT_MAX : v < 1 ? 1 : (fixed_t)v;
}
// 1.0 / s in 16.16.
fixed_t Inverse(fixed_t s)
{
    return ClampFixed(((int64_t)1 << 32) / (s > 0 ? s : 1));
}

// Resizes the window for the current scale_ftom while keeping its centre: the corner moves to the
// centre using the old size, then back out by half the new size. The scales must be set before the
// call, and m_w and m_h must still hold the old size.
void ActivateNewScale()
{
    m_x += m_w / 2;
    m_y += m_h / 2;
    m_w = FTOM(f_w);
    m_h = FTOM(f_h);
    m_x -= m_w / 2;
    m_y -= m_h / 2;
    m_x2 = m_x + m_w;
    m_y2 = m_y + m_h;
}

void SaveScaleAndLoc()
{
    old_m_x = m_x;
    old_m_y = m_y;
    old_m_w = m_w;
    old_m_h = m_h;
}

// Undoes the full-level view entered with key_map_gobig. The saved size comes back in both modes,
// but in follow mode the window is centred on the player, who may have moved since the save. The
// scale is not saved; it is recovered from the width, as f_w pixels over m_w map units.
void RestoreScaleAndLoc()
{
    m_w = old_m_w;
    m_h = old_m_h;
    if (!followplayer || !plr || !plr->mo)
    {
        m_x = old_m_x;
        m_y = old_m_y;
    }
    else
    {
        m_x = plr->mo->x - m_w / 2;
        m_y = plr->mo->y - m_h / 2;
    }
    m_x2 = m_x + m_w;
    m_y2 = m_y + m_h;
    scale_mtof = ClampFixed(((int64_t)f_w << 32) / (m_w > 0 ? m_w : 1));
    scale_ftom = Inverse(scale_mtof);
}

void MinOutWindowScale()
{
    scale_mtof = min_scale_mtof;
    scale_ftom = Inverse(scale_mtof);
    ActivateNewScale();
}

void MaxOutWindowScale()
{
    scale_mtof = max_scale_mtof;
    scale_ftom = Inverse(scale_mtof);
    ActivateNewScale();
}

// Moves the window by one pan step. The clamp applies to the centre, not the edges, so at the
// border of the level up to half the window may show empty space. With a zero step it still clamps
// and refreshes m_x2 and m_y2, which is what InitVariables uses it for.
void ChangeWindowLoc()
{
    if (m_paninc.x || m_paninc.y)
    {
        // Panning ends follow mode; otherwise DoFollowPlayer would pull the window back as soon as
        // the player moved.
        followplayer = 0;
        f_oldloc.x = INT64_MAX;
    }
    m_x += m_paninc.x;
    m_y += m_paninc.y;
    if (m_x + m_w / 2 > max_x)
        m_x = max_x - m_w / 2;
    else if (m_x + m_w / 2 < min_x)
        m_x = min_x - m_w / 2;
    if (m_y + m_h / 2 > max_y)
        m_y = max_y - m_h / 2;
    else if (m_y + m_h / 2 < min_y)
        m_y = min_y - m_h / 2;
    m_x2 = m_x + m_w;
    m_y2 = m_y + m_h;
}

void ChangeWindowScale()
{
    // The factor is applied once per ticker call, so the zoom compounds while the key is held: ten
    // calls at 1.02 give about 1.22. A result beyond either limit is replaced by that limit.
    scale_mtof = ClampFixed(((int64_t)scale_mtof * mtof_zoommul) >> FIXED_SHIFT);
    scale_ftom = Inverse(scale_mtof);
    if (scale_mtof < min_scale_mtof)
        MinOutWindowScale();
    else if (scale_mtof > max_scale_mtof)
        MaxOutWindowScale();
    else
        ActivateNewScale();
}

void FindMinMaxBoundaries()
{
    min_x = min_y = INT64_MAX;
    max_x = max_y = INT64_MIN;
    for (int i = 0; i < numvertexes; i++)
    {
        if (vertexes[i].x < min_x)
            min_x = vertexes[i].x;
        if (vertexes[i].x > max_x)
            max_x = vertexes[i].x;
        if (vertexes[i].y < min_y)
            min_y = vertexes[i].y;
        if (vertexes[i].y > max_y)
            max_y = vertexes[i].y;
    }
    // Without vertexes the INT64 start values would survive and the subtractions below would
    // overflow.
    if (numvertexes <= 0)
        min_x = min_y = max_x = max_y = 0;
    max_w = max_x - min_x;
    max_h = max_y - min_y;
    min_w = 2 * PLAYERRADIUS;
    min_h = 2 * PLAYERRADIUS;

    // Pixels per unit at which the level just fits in each direction; the smaller one shows all of
    // it. A level 4096 units wide in a 320 pixel frame gives 320 / 4096 = 0.078, stored as 5120.
    // The widths are 16.16, so the pixel count is shifted by 32 to leave a 16.16 result. A zero
    // width divides by 1 and is then clamped.
    int64_t a = ((int64_t)f_w << 32) / (max_w > 0 ? max_w : 1);
    int64_t b = ((int64_t)f_h << 32) / (max_h > 0 ? max_h : 1);
    min_scale_mtof = ClampFixed(a < b ? a : b);
    // The closest zoom fills the frame's height with two player radii, 32 map units.
    max_scale_mtof = ClampFixed(((int64_t)f_h << 32) / min_h);
}

void LevelInit()
{
    leveljuststarted = 0;
    f_x = f_y = 0;
    f_w = SCREENWIDTH;
    f_h = SCREENHEIGHT - ST_HEIGHT;
    FindMinMaxBoundaries();
    // Opens at about 1.43 times the full-level scale. On a very small level that can pass the
    // closest zoom, and the full-level scale is used instead.
    scale_mtof = FixedDiv(min_scale_mtof, 45875); // / 0.7
    if (scale_mtof > max_scale_mtof)
        scale_mtof = min_scale_mtof;
    scale_ftom = Inverse(scale_mtof);
}

void NotifyStatusBar(int code)
{
    event_t ev{};
    ev.type = ev_keyup;
    ev.data1 = code;
    ST_Responder(&ev);
}

void InitVariables()
{
    automapactive = true;
    fb = screens[0];
    f_oldloc.x = INT64_MAX;
    amclock = 0;
    lightlev = 0;
    m_paninc.x = m_paninc.y = 0;
    ftom_zoommul = FIXED_ONE;
    mtof_zoommul = FIXED_ONE;
    m_w = FTOM(f_w);
    m_h = FTOM(f_h);

    // The map belongs to the console player, or to the first player in the game when that slot is
    // empty. The player may have no mo, in which case the window keeps its old corner.
    plr = &players[consoleplayer];
    if (!playeringame[consoleplayer])
        for (int pnum = 0; pnum < MAXPLAYERS; pnum++)
            if (playeringame[pnum])
            {
                plr = &players[pnum];
                break;
            }
    if (plr->mo)
    {
        m_x = plr->mo->x - m_w / 2;
        m_y = plr->mo->y - m_h / 2;
    }
    ChangeWindowLoc();
    // Gives RestoreScaleAndLoc valid values even if the full-level view has not been entered since
    // the map opened.
    SaveScaleAndLoc();
    NotifyStatusBar(AM_MSGENTERED);
}

void LoadPics()
{
    char name[16];
    for (int i = 0; i < 10; i++)
    {
        snprintf(name, sizeof name, "AMMNUM%d", i);
        HUlib_loadPatchName(&marknums[i], name);
    }
    marknums_loaded = true;
}

void UnloadPics()
{
    if (!marknums_loaded)
        return;
    for (int i = 0; i < 10; i++)
    {
        // A PU_CACHE block may be purged by the zone allocator at any later allocation, so the
        // pointer is dropped right after the tag change. marknums_loaded makes a second call do
        // nothing, which lets AM_Reset call this after AM_Stop.
        if (marknums[i].data)
            Z_ChangeTag((void *)marknums[i].data, PU_CACHE);
        marknums[i] = hu_patch_t{};
    }
    marknums_loaded = false;
}

void DoFollowPlayer()
{
    if (!plr->mo)
        return;
    if (f_oldloc.x != plr->mo->x || f_oldloc.y != plr->mo->y)
    {
        // Converting to pixels and back rounds the centre down to a whole pixel, so the map
        // scrolls in pixel steps rather than by fractions. At 0.5 pixels per unit, x = 101 gives
        // pixel 50 and then 100 units.
        m_x = FTOM(MTOF(plr->mo->x)) - m_w / 2;
        m_y = FTOM(MTOF(plr->mo->y)) - m_h / 2;
        m_x2 = m_x + m_w;
        m_y2 = m_y + m_h;
        f_oldloc.x = plr->mo->x;
        f_oldloc.y = plr->mo->y;
    }
}

// ---------------------------------------------------------------------------
// Drawing.

enum
{
    LEFT = 1,
    RIGHT = 2,
    BOTTOM = 4,
    TOP = 8
};

// Tells which sides of the frame a pixel position lies beyond, 0 meaning inside. Two ends that
// share a bit are both beyond the same side, so the line between them cannot be visible.
int OutCode(int64_t x, int64_t y)
{
    int oc = 0;
    if (y < 0)
        oc |= TOP;
    else if (y >= f_h)
        oc |= BOTTOM;
    if (x < 0)
        oc |= LEFT;
    else if (x >= f_w)
        oc |= RIGHT;
    return oc;
}

// Returns false when nothing of the line can be seen, else leaves its visible part in fl as frame
// pixels. The cheap tests in map units come first and spare the conversion for lines wholly to one
// side of the window. What remains is cut against one frame edge at a time, in the
// Cohen-Sutherland manner.
bool ClipMline(const mline_t *ml, fline_t *fl)
{
    int outcode1 = 0, outcode2 = 0;

    // Trivial rejection against the map window.
    if (ml->a.y > m_y2)
        outcode1 = TOP;
    else if (ml->a.y < m_y)
        outcode1 = BOTTOM;
    if (ml->b.y > m_y2)
        outcode2 = TOP;
    else if (ml->b.y < m_y)
        outcode2 = BOTTOM;
    if (outcode1 & outcode2)
        return false;
    if (ml->a.x < m_x)
        outcode1 |= LEFT;
    else if (ml->a.x > m_x2)
        outcode1 |= RIGHT;
    if (ml->b.x < m_x)
        outcode2 |= LEFT;
    else if (ml->b.x > m_x2)
        outcode2 |= RIGHT;
    if (outcode1 & outcode2)
        return false;

    fl->a.x = CXMTOF(ml->a.x);
    fl->a.y = CYMTOF(ml->a.y);
    fl->b.x = CXMTOF(ml->b.x);
    fl->b.y = CYMTOF(ml->b.y);
    outcode1 = OutCode(fl->a.x, fl->a.y);
    outcode2 = OutCode(fl->b.x, fl->b.y);
    if (outcode1 & outcode2)
        return false;

    // Each pass moves one outside end onto one edge and classifies it again. The divisions round,
    // so the limit of 8 passes guarantees an end to the loop; a line that still has an end outside
    // is returned as it is and DrawFline refuses it.
    for (int guard = 0; (outcode1 | outcode2) && guard < 8; guard++)
    {
        int outside = outcode1 ? outcode1 : outcode2;
        fpoint_t tmp{};
        int64_t dx, dy;
        if (outside & TOP)
        {
            dy = fl->a.y - fl->b.y;
            dx = fl->b.x - fl->a.x;
            // Where the line crosses row 0. From (10,-20) to (50,20), dy is -40 and dx is 40, so x
            // = 10 + 40 * -20 / -40 = 30. The test on dy avoids dividing by zero.
            tmp.x = fl->a.x + (dy ? (dx * fl->a.y) / dy : 0);
            tmp.y = 0;
        }
        else if (outside & BOTTOM)
        {
            dy = fl->a.y - fl->b.y;
            dx = fl->b.x - fl->a.x;
            tmp.x = fl->a.x + (dy ? (dx * (fl->a.y - f_h)) / dy : 0);
            tmp.y = f_h - 1;
        }
        else if (outside & RIGHT)
        {
            dy = fl->b.y - fl->a.y;
            dx = fl->b.x - fl->a.x;
            tmp.y = fl->a.y + (dx ? (dy * (f_w - 1 - fl->a.x)) / dx : 0);
            tmp.x = f_w - 1;
        }
        else
        {
            dy = fl->b.y - fl->a.y;
            dx = fl->b.x - fl->a.x;
            tmp.y = fl->a.y + (dx ? (dy * (-fl->a.x)) / dx : 0);
            tmp.x = 0;
        }
        if (outside == outcode1)
        {
            fl->a = tmp;
            outcode1 = OutCode(fl->a.x, fl->a.y);
        }
        else
        {
            fl->b = tmp;
            outcode2 = OutCode(fl->b.x, fl->b.y);
        }
        if (outcode1 & outcode2)
            return false;
    }
    return true;
}

void DrawFline(const fline_t *fl, int color)
{
    // The pixel loops do no bounds checks. Every pixel they write lies between the two ends, so
    // testing the ends is enough to keep the writes inside the frame.
    if (fl->a.x < 0 || fl->a.x >= f_w || fl->a.y < 0 || fl->a.y >= f_h || fl->b.x < 0 || fl->b.x >= f_w ||
        fl->b.y < 0 || fl->b.y >= f_h)
    {
        printf("AM_drawFline: line end outside the frame (%d)\n", ++bad_endpoints);
        return;
    }
    int x = (int)fl->a.x, y = (int)fl->a.y;
    int dx = (int)(fl->b.x - fl->a.x), dy = (int)(fl->b.y - fl->a.y);
    // Bresenham's method with doubled distances, which keeps the error term d an integer. For dx =
    // 4 and dy = 1, ax is 8, ay is 2 and d starts at -2; y steps once, between x = 1 and x = 2. A
    // line of a single point takes the second branch and stops after one pixel.
    int ax = 2 * (dx < 0 ? -dx : dx), sx = dx < 0 ? -1 : 1;
    int ay = 2 * (dy < 0 ? -dy : dy), sy = dy < 0 ? -1 : 1;
    byte c = (byte)color;
    if (ax > ay)
    {
        int d = ay - ax / 2;
        for (;;)
        {
            fb[y * f_w + x] = c;
            if (x == fl->b.x)
                return;
            if (d >= 0)
            {
                y += sy;
                d -= ax;
            }
            x += sx;
            d += ay;
        }
    }
    else
    {
        int d = ax - ay / 2;
        for (;;)
        {
            fb[y * f_w + x] = c;
            if (y == fl->b.y)
                return;
            if (d >= 0)
            {
                x += sx;
                d -= ay;
            }
            y += sy;
            d += ax;
        }
    }
}

void DrawMline(const mline_t *ml, int color)
{
    // Colour -1 means do not draw. DrawWalls reads 0 as a switched-off feature, so 247 serves as
    // the value that draws in palette entry 0.
    if (color == -1)
        return;
    if (color == 247)
        color = 0;
    fline_t fl;
    if (ClipMline(ml, &fl))
        DrawFline(&fl, color);
}

// Draws the vertical lines, then the horizontal ones, each a whole number of 128-unit blocks from
// the blockmap origin. The coordinate shared by all lines of one direction is set once before its
// loop.
void DrawGrid(int color)
{
    mline_t ml;
    int64_t start = m_x;
    int64_t rem = (start - bmaporgx) % BLOCKUNITS;
    if (rem)
        start += BLOCKUNITS - rem;
    int64_t end = m_x + m_w;
    ml.a.y = m_y;
    ml.b.y = m_y + m_h;
    for (int64_t x = start; x < end; x += BLOCKUNITS)
    {
        ml.a.x = ml.b.x = x;
        DrawMline(&ml, color);
    }

    start = m_y;
    rem = (start - bmaporgy) % BLOCKUNITS;
    if (rem)
        start += BLOCKUNITS - rem;
    end = m_y + m_h;
    ml.a.x = m_x;
    ml.b.x = m_x + m_w;
    for (int64_t y = start; y < end; y += BLOCKUNITS)
    {
        ml.a.y = ml.b.y = y;
        DrawMline(&ml, color);
    }
}

bool IsSecret(const sector_t *sec)
{
    return sec->special == 9 || (sec->special & 0x80);
}
bool WasSecret(const sector_t *sec)
{
    return sec->oldspecial == 9 || (sec->oldspecial & 0x80);
}
// Compares the sector's current special with oldspecial. With map_secret_after set, a sector
// counts only once its current special no longer marks it as secret; otherwise it counts from the
// start. A missing sector does not count.
bool SecretBoundary(const sector_t *sec)
{
    if (!sec)
        return false;
    return map_secret_after ? WasSecret(sec) && !IsSecret(sec) : WasSecret(sec);
}

bool IsExit(int special)
{
    return special == 11 || special == 52 || special == 197 || special == 51 || special == 124 || special == 198;
}
bool IsTeleport(int special)
{
    return special == 39 || special == 97 || special == 125 || special == 126;
}
bool IsGenLockedDoor(int special)
{
    return special >= 0x3800 && special < 0x3c00;
}
bool IsLockedDoor(int special)
{
    return (special >= 26 && special <= 28) || (special >= 32 && special <= 34) || special == 99 ||
           (special >= 133 && special <= 137) || IsGenLockedDoor(special);
}

// Expects a special accepted by IsLockedDoor: the final else gives red to whatever the tests above
// it leave, which is then 28, 33, 134 and 135. A door that is not closed gets the ceiling-change
// colour, as does one whose own colour is 0.
int DoorColour(const line_t *line)
{
    int special = (uint16_t)line->special;
    bool closed = (line->frontsector && line->frontsector->floorheight == line->frontsector->ceilingheight) ||
                  (line->backsector && line->backsector->floorheight == line->backsector->ceilingheight);
    if (!closed)
        return mapcolor_cchg;
    int colour;
    if (IsGenLockedDoor(special))
    {
        // Bits 6 to 8 hold the key. Special 0x3880 gives 0x80 >> 6 = 2, the blue door colour.
        // Values 1 to 3 and 4 to 6 are two sets of the same three colours; 0 and 7 name no single
        // colour and are drawn as closed doors.
        switch ((special & 0x01c0) >> 6)
        {
        case 1:
        case 4:
            colour = mapcolor_rdor;
            break;
        case 2:
        case 5:
            colour = mapcolor_bdor;
            break;
        case 3:
        case 6:
            colour = mapcolor_ydor;
            break;
        default:
            colour = mapcolor_clsd;
            break;
        }
    }
    else if (special == 26 || special == 32 || special == 99 || special == 133)
        colour = mapcolor_bdor;
    else if (special == 27 || special == 34 || special == 136 || special == 137)
        colour = mapcolor_ydor;
    else
        colour = mapcolor_rdor;
    return colour ? colour : mapcolor_cchg;
}

// Each line gets at most one colour and the first matching test wins, so the order of the tests is
// the priority. A colour of 0 drops its test, and the line falls through to the next one.
void DrawWalls()
{
    for (int i = 0; i < numlines; i++)
    {
        const line_t *line = &lines[i];
        mline_t l;
        l.a.x = line->v1->x;
        l.a.y = line->v1->y;
        l.b.x = line->v2->x;
        l.b.y = line->v2->y;
        int flags = (uint16_t)line->flags;
        // The cast yields 0 to 65535 whatever the sign of the stored field, so the range tests on
        // specials see no negative values.
        int special = (uint16_t)line->special;
        const sector_t *front = line->frontsector, *back = line->backsector;

        if (ddt_cheating || (flags & ML_MAPPED))
        {
            if ((flags & ML_DONTDRAW) && !ddt_cheating)
                continue;
            if (!back)
            {
                if (mapcolor_exit && IsExit(special))
                    DrawMline(&l, mapcolor_exit);
                else if (mapcolor_secr && SecretBoundary(front))
                    DrawMline(&l, mapcolor_secr);
                else
                    DrawMline(&l, mapcolor_wall);
                continue;
            }
            bool closed = (front && front->floorheight == front->ceilingheight) ||
                          back->floorheight == back->ceilingheight;
            if (mapcolor_tele && !(flags & ML_SECRET) && IsTeleport(special))
                DrawMline(&l, mapcolor_tele);
            else if (mapcolor_exit && IsExit(special))
                DrawMline(&l, mapcolor_exit);
            else if ((mapcolor_bdor || mapcolor_ydor || mapcolor_rdor) && IsLockedDoor(special))
                DrawMline(&l, DoorColour(line));
            else if (flags & ML_SECRET)
                DrawMline(&l, mapcolor_wall);
            else if (mapcolor_clsd && closed)
                DrawMline(&l, mapcolor_clsd);
            else if (mapcolor_secr && (SecretBoundary(front) || SecretBoundary(back)))
                DrawMline(&l, mapcolor_secr);
            else if (front && back->floorheight != front->floorheight)
                DrawMline(&l, mapcolor_fchg);
            else if (front && back->ceilingheight != front->ceilingheight)
                DrawMline(&l, mapcolor_cchg);
            else if (mapcolor_flat && ddt_cheating)
                DrawMline(&l, mapcolor_flat);
        }
        else if (plr && plr->powers[pw_allmap])
        {
            if (flags & ML_DONTDRAW)
                continue;
            // With the map power, lines not yet seen share one colour. Two-sided lines without a
            // height difference are left out unless mapcolor_flat is set.
            if (mapcolor_flat || !back || !front || back->floorheight != front->floorheight ||
                back->ceilingheight != front->ceilingheight)
                DrawMline(&l, mapcolor_unsn);
        }
    }
}

void Rotate(int64_t *x, int64_t *y, angle_t a)
{
    int fa = a >> ANGLE_TO_FINE_SHIFT;
    fixed_t c = finecosine[fa], s = finesine[fa];
    // The new x is held back in tmpx because the next statement still needs the old one.
    int64_t tmpx = ((*x * c) >> FIXED_SHIFT) - ((*y * s) >> FIXED_SHIFT);
    *y = ((*x * s) >> FIXED_SHIFT) + ((*y * c) >> FIXED_SHIFT);
    *x = tmpx;
}

// Scales, then rotates, then moves the shape to x, y. The order matters: rotation is about the
// shape's own origin, so it must precede the move. Scale 0 means the shape is already in map
// units. The products are 64-bit, since 1.0 times a scale of 16 is 2^36 before the shift.
void DrawLineCharacter(const mlinedef_t *lineguy, int lineguylines, fixed_t scale, angle_t angle, int color,
                       fixed_t x, fixed_t y)
{
    for (int i = 0; i < lineguylines; i++)
    {
        mline_t l;
        l.a.x = lineguy[i].ax;
        l.a.y = lineguy[i].ay;
        l.b.x = lineguy[i].bx;
        l.b.y = lineguy[i].by;
        if (scale)
        {
            l.a.x = (l.a.x * scale) >> FIXED_SHIFT;
            l.a.y = (l.a.y * scale) >> FIXED_SHIFT;
            l.b.x = (l.b.x * scale) >> FIXED_SHIFT;
            l.b.y = (l.b.y * scale) >> FIXED_SHIFT;
        }
        if (angle)
        {
            Rotate(&l.a.x, &l.a.y, angle);
            Rotate(&l.b.x, &l.b.y, angle);
        }
        l.a.x += x;
        l.a.y += y;
        l.b.x += x;
        l.b.y += y;
        DrawMline(&l, color);
    }
}

template <size_t N> constexpr int Count(const mlinedef_t (&)[N])
{
    return (int)N;
}

void DrawPlayers()
{
    if (!netgame)
    {
        if (!plr->mo)
            return;
        if (ddt_cheating)
            DrawLineCharacter(cheat_player_arrow, Count(cheat_player_arrow), 0, plr->mo->angle, mapcolor_sngl,
                              plr->mo->x, plr->mo->y);
        else
            DrawLineCharacter(player_arrow, Count(player_arrow), 0, plr->mo->angle, mapcolor_sngl, plr->mo->x,
                              plr->mo->y);
        return;
    }
    for (int i = 0; i < MAXPLAYERS; i++)
    {
        player_t *p = &players[i];
        if (!playeringame[i] || !p->mo)
            continue;
        // In a deathmatch the other players stay hidden, except while singledemo is set.
        if (deathmatch && !singledemo && p != plr)
            continue;
        int color = p->powers[pw_invisibility] ? 246 : mapcolor_plyr[i];
        DrawLineCharacter(player_arrow, Count(player_arrow), 0, p->mo->angle, color, p->mo->x, p->mo->y);
    }
}

void DrawThings()
{
    for (int i = 0; i < numsectors; i++)
    {
        for (mobj_t *t = sectors[i].thinglist; t; t = t->snext)
        {
            // A thing without info gets -1, which matches none of the key numbers below.
            int ed = t->info ? t->info->vornednum : -1;
            // When at least one key colour is set, keys are drawn as crosses, and a key colour of
            // -1 selects the ordinary thing colour. With all three at 0, keys get the same
            // triangle as other things.
            if (mapcolor_rkey || mapcolor_ykey || mapcolor_bkey)
            {
                int keycolour = 0;
                bool key = true;
                if (ed == 38 || ed == 13)
                    keycolour = mapcolor_rkey;
                else if (ed == 39 || ed == 6)
                    keycolour = mapcolor_ykey;
                else if (ed == 40 || ed == 5)
                    keycolour = mapcolor_bkey;
                else
                    key = false;
                if (key)
                {
                    DrawLineCharacter(cross_mark, Count(cross_mark), 16 << FIXED_SHIFT, t->angle,
                                      keycolour != -1 ? keycolour : mapcolor_sprt, t->x, t->y);
                    continue;
                }
            }
            DrawLineCharacter(thintriangle_guy, Count(thintriangle_guy), 16 << FIXED_SHIFT, t->angle,
                              mapcolor_sprt, t->x, t->y);
        }
    }
}

// Writes each mark's index as decimal digits from right to left, with the last digit at the marked
// point. For mark 12 the 2 goes at fx and the 1 at fx - 4 + 1 = fx - 3, the 1 being shifted right
// by a pixel. The do loop makes mark 0 show its digit, and a digit that would cross the frame's
// edge is skipped on its own.
void DrawMarks()
{
    for (int i = 0; i < markpointnum; i++)
    {
        const int w = 5, h = 6;
        int64_t fx = CXMTOF(markpoints[i].x);
        int64_t fy = CYMTOF(markpoints[i].y);
        int j = i;
        do
        {
            int d = j % 10;
            if (d == 1)
                fx++;
            if (fx >= f_x && fx < f_w - w && fy >= f_y && fy < f_h - h)
                STlib_drawPatch((int)fx, (int)fy, 0, &marknums[d], nullptr, 0, f_h);
            fx -= w - 1;
            j /= 10;
        } while (j > 0);
    }
}
} // namespace

// Returns true when the key was used. While the map is closed, only key_map is handled. While it
// is open, the pan keys report false in follow mode, so that they stay available for other uses,
// and key releases report false even when they stop a pan or zoom.
bool AM_Responder(event_t *ev)
{
    bool rc = false;
    if (!automapactive)
    {
        if (ev->type == ev_keydown && ev->data1 == key_map)
        {
            AM_Start();
            viewactive = false;
            rc = true;
        }
        return rc;
    }

    int ch = ev->data1;
    if (ev->type == ev_keydown)
    {
        rc = true;
        if (ch == key_map_right)
        {
            if (!followplayer)
                m_paninc.x = FTOM(F_PANINC);
            else
                rc = false;
        }
        else if (ch == key_map_left)
        {
            if (!followplayer)
                m_paninc.x = -FTOM(F_PANINC);
            else
                rc = false;
        }
        else if (ch == key_map_up)
        {
            if (!followplayer)
                m_paninc.y = FTOM(F_PANINC);
            else
                rc = false;
        }
        else if (ch == key_map_down)
        {
            if (!followplayer)
                m_paninc.y = -FTOM(F_PANINC);
            else
                rc = false;
        }
        else if (ch == key_map_zoomout)
        {
            mtof_zoommul = M_ZOOMOUT;
            ftom_zoommul = M_ZOOMIN;
        }
        else if (ch == key_map_zoomin)
        {
            mtof_zoommul = M_ZOOMIN;
            ftom_zoommul = M_ZOOMOUT;
        }
        else if (ch == key_map)
        {
            bigstate = 0;
            viewactive = true;
            AM_Stop();
        }
        else if (ch == key_map_gobig)
        {
            bigstate = !bigstate;
            if (bigstate)
            {
                // The save must come first, because MinOutWindowScale overwrites the window that a
                // second press brings back.
                SaveScaleAndLoc();
                MinOutWindowScale();
            }
            else
                RestoreScaleAndLoc();
        }
        else if (ch == key_map_follow)
        {
            followplayer = !followplayer;
            f_oldloc.x = INT64_MAX;
            plr->message = followplayer ? s_AMSTR_FOLLOWON : s_AMSTR_FOLLOWOFF;
        }
        else if (ch == key_map_grid)
        {
            automap_grid = !automap_grid;
            plr->message = automap_grid ? s_AMSTR_GRIDON : s_AMSTR_GRIDOFF;
        }
        else if (ch == key_map_mark)
        {
            // The number is read before AM_addMark raises it, so the message shows the same index
            // that DrawMarks will draw, starting at 0.
            snprintf(markmsg, sizeof markmsg, "%s %d", s_AMSTR_MARKEDSPOT, markpointnum);
            plr->message = markmsg;
            AM_addMark((fixed_t)(m_x + m_w / 2), (fixed_t)(m_y + m_h / 2));
        }
        else if (ch == key_map_clear)
        {
            AM_clearMarks();
            plr->message = s_AMSTR_MARKSCLEARED;
        }
        else
            rc = false;
    }
    else if (ev->type == ev_keyup)
    {
        if (ch == key_map_right || ch == key_map_left)
        {
            if (!followplayer)
                m_paninc.x = 0;
        }
        else if (ch == key_map_up || ch == key_map_down)
        {
            if (!followplayer)
                m_paninc.y = 0;
        }
        else if (ch == key_map_zoomout || ch == key_map_zoomin)
        {
            mtof_zoommul = FIXED_ONE;
            ftom_zoommul = FIXED_ONE;
        }
    }
    return rc;
}

// Advances the window by one step: follow, then zoom, then pan. Zooming keeps the centre that
// following has just set. ftom_zoommul serves as the sign that a zoom key is held, so AM_Responder
// must change both factors together.
void AM_Ticker()
{
    if (!automapactive)
        return;
    amclock++;
    if (followplayer)
        DoFollowPlayer();
    if (ftom_zoommul != FIXED_ONE)
        ChangeWindowScale();
    if (m_paninc.x || m_paninc.y)
        ChangeWindowLoc();
}

void AM_Drawer()
{
    if (!automapactive || !screens[0])
        return;
    // The buffer address is fetched again for each frame, so the drawing goes to whatever
    // screens[0] points to now.
    fb = screens[0];
    memset(fb, (byte)mapcolor_back, (size_t)f_w * f_h);
    if (automap_grid)
        DrawGrid(mapcolor_grid);
    DrawWalls();
    DrawPlayers();
    if (ddt_cheating == 2)
        DrawThings();
    // Marks the middle of the frame. For 320 by 168 the index is 320 * 169 / 2 = 27040, which is
    // row 84, column 160. It is written after the lines and things so that they do not cover it.
    fb[(f_w * (f_h + 1)) / 2] = (byte)mapcolor_hair;
    DrawMarks();
}

// Opens the map, first closing a session that is still open. LevelInit runs only for a level other
// than the last one shown, and it must precede InitVariables, which derives the window size from
// the frame and scale.
void AM_Start()
{
    if (!stopped)
        AM_Stop();
    stopped = false;
    if (lastlevel != gamemap || lastepisode != gameepisode)
    {
        LevelInit();
        lastlevel = gamemap;
        lastepisode = gameepisode;
    }
    InitVariables();
    LoadPics();
}

void AM_Stop()
{
    UnloadPics();
    automapactive = false;
    NotifyStatusBar(AM_MSGEXITED);
    stopped = true;
}

void AM_clearMarks()
{
    // The array and its capacity are kept, so later marks reuse the memory.
    markpointnum = 0;
}

void AM_addMark(fixed_t x, fixed_t y)
{
    if (markpointnum >= markpointnum_max)
    {
        // Starts at 16 entries and doubles: 16, 32, 64. Z_Realloc may move the block, so pointers
        // into markpoints do not survive a call to this function.
        int newmax = markpointnum_max ? markpointnum_max * 2 : 16;
        markpoints = (mpoint_t *)Z_Realloc(markpoints, sizeof(mpoint_t) * newmax, PU_STATIC, nullptr);
        markpointnum_max = newmax;
    }
    markpoints[markpointnum].x = x;
    markpoints[markpointnum].y = y;
    markpointnum++;
}

// Unlike AM_Stop, this sends no event to the status bar. Setting lastlevel to -1 makes the next
// AM_Start run LevelInit, which recomputes the scales that are not reset here.
void AM_Reset()
{
    followplayer = 1;
    automap_grid = 0;
    ddt_cheating = 0;
    markpointnum = 0;
    Z_Free(markpoints);
    markpoints = nullptr;
    markpointnum_max = 0;
    stopped = true;
    lastlevel = lastepisode = -1;
    bigstate = 0;
    automapactive = false;
    UnloadPics();
}
