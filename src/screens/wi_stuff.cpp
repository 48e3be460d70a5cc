/*
 * Runs the intermission after a level: it counts up the statistics, shows the episode map with the
 * way ahead, then hands back to the game. WI_Start must come first, since it keeps the caller's
 * wbstartstruct_t by pointer, loads the pictures and picks the deathmatch, netgame or
 * single-player count. From then on WI_Ticker moves the counters, the animations and the stage
 * once per tic, and WI_Drawer paints them over the background held in screen 1. The stages run
 * StatCount, ShowNextLoc, NoState; the commercial game goes straight from the count to NoState.
 * When NoState runs out, the pictures are released and G_WorldDone is called.
 */
#include "wi_stuff.h"

#include "d_deh.h"
#include "d_player.h"
#include "f_finale.h"
#include "g_game.h"
#include "m_random.h"
#include "s_sound.h"
#include "sounds.h"
#include "v_video.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include <cstdint>
#include <cstdio>

// The stage that acts on a press clears this first, so one press does one thing: the first
// completes the count, a second leaves the finished table.
int acceleratestage;

namespace
{
// Screen 0 is shown; the background lives in screen 1.
constexpr int FB = 0;

constexpr int NUMEPISODES = 4;
constexpr int NUMMAPS = 9;
constexpr int NUMCMAPS = 32;

constexpr int SP_STATSX = 50;
constexpr int SP_STATSY = 50;
constexpr int SP_TIMEX = 16;
constexpr int SP_TIMEY = SCREENHEIGHT - 32;

constexpr int NG_STATSY = 50;
constexpr int NG_SPACINGX = 64;
constexpr int WI_SPACINGY = 33;

constexpr int DM_MATRIXX = 42;
constexpr int DM_MATRIXY = 68;
constexpr int DM_SPACINGX = 40;
constexpr int DM_TOTALSX = 269;
constexpr int DM_KILLERSX = 10;
constexpr int DM_KILLERSY = 100;
constexpr int DM_VICTIMSX = 5;
constexpr int DM_VICTIMSY = 50;

constexpr int SHOWNEXTLOCDELAY = 4; // seconds

// NoState is the last stage despite its value: a short wait with the next-level screen still
// drawn, after which the game takes over.
enum stateenum_t
{
    NoState = -1,
    StatCount = 0,
    ShowNextLoc = 1
};

enum animenum_t
{
    ANIM_ALWAYS,
    ANIM_RANDOM,
    ANIM_LEVEL
};

// A picture held by the intermission: its cached bytes and header. A lump
// without a sound header is kept with zero sizes and never drawn.
struct wipic_t
{
    int lump = -1;
    const byte *data = nullptr;
    int len = 0;
    patchinfo_t info{};
    bool borrowed = false; // shares another entry's lump; not released separately
};

struct point_t
{
    int x, y;
};

// The fields up to data2 come from the tables below, the rest is filled at run time. data1 depends
// on the type: for ANIM_LEVEL it is the zero-based next map that switches the animation on, for
// ANIM_RANDOM the random spread of the delay, with data2 as its fixed part. nanims may not exceed
// the three slots of p.
struct anim_t
{
    animenum_t type;
    int period;
    int nanims;
    point_t loc;
    int data1, data2;
    wipic_t p[3];
    // The bcnt value at which the next step happens. It is compared for equality, so it must be
    // set to a tic still to come; one that has passed never fires.
    int nexttic;
    int lastdrawn;
    // Index of the frame shown; -1 means that nothing is drawn yet.
    int ctr;
    int state;
};

// Screen position of each map on its episode's picture, by zero-based episode and map. The fourth
// row is only zeros, and WI_drawOnLnode refuses that episode before it reads the table.
const point_t lnodes[NUMEPISODES][NUMMAPS] = {
    {{185, 164}, {148, 143}, {69, 122}, {209, 102}, {116, 89}, {166, 55}, {71, 56}, {135, 29}, {71, 24}},
    {{254, 25}, {97, 50}, {188, 64}, {128, 78}, {214, 92}, {133, 130}, {208, 136}, {148, 140}, {235, 158}},
    {{156, 168}, {48, 154}, {174, 95}, {265, 75}, {130, 48}, {279, 23}, {198, 48}, {140, 25}, {281, 136}},
    {},
};

// The initializers are positional, so this list must follow the field order of anim_t.
#define ANIM(type, period, nanims, x, y, data1) {type, period, nanims, {x, y}, data1, 0, {}, 0, 0, 0, 0}
anim_t epsd0animinfo[] = {
    ANIM(ANIM_ALWAYS, 11, 3, 224, 104, 0), ANIM(ANIM_ALWAYS, 11, 3, 184, 160, 0),
    ANIM(ANIM_ALWAYS, 11, 3, 112, 136, 0), ANIM(ANIM_ALWAYS, 11, 3, 72, 112, 0),
    ANIM(ANIM_ALWAYS, 11, 3, 88, 96, 0),   ANIM(ANIM_ALWAYS, 11, 3, 64, 48, 0),
    ANIM(ANIM_ALWAYS, 11, 3, 192, 40, 0),  ANIM(ANIM_ALWAYS, 11, 3, 136, 16, 0),
    ANIM(ANIM_ALWAYS, 11, 3, 80, 16, 0),   ANIM(ANIM_ALWAYS, 11, 3, 64, 24, 0),
};
// The order matters here: WI_loadData and WI_updateAnimatedBack refer to entries 4, 7 and 8 by
// index. Entries 7 and 8 both belong to next map 8.
anim_t epsd1animinfo[] = {
    ANIM(ANIM_LEVEL, 11, 1, 128, 136, 1), ANIM(ANIM_LEVEL, 11, 1, 128, 136, 2),
    ANIM(ANIM_LEVEL, 11, 1, 128, 136, 3), ANIM(ANIM_LEVEL, 11, 1, 128, 136, 4),
    ANIM(ANIM_LEVEL, 11, 1, 128, 136, 5), ANIM(ANIM_LEVEL, 11, 1, 128, 136, 6),
    ANIM(ANIM_LEVEL, 11, 1, 128, 136, 7), ANIM(ANIM_LEVEL, 11, 3, 192, 144, 8),
    ANIM(ANIM_LEVEL, 11, 1, 128, 136, 8),
};
anim_t epsd2animinfo[] = {
    ANIM(ANIM_ALWAYS, 11, 3, 104, 168, 0), ANIM(ANIM_ALWAYS, 11, 3, 40, 136, 0),
    ANIM(ANIM_ALWAYS, 11, 3, 160, 96, 0),  ANIM(ANIM_ALWAYS, 11, 3, 104, 80, 0),
    ANIM(ANIM_ALWAYS, 11, 3, 120, 32, 0),  ANIM(ANIM_ALWAYS, 8, 3, 40, 0, 0),
};
#undef ANIM

// These must equal the lengths of the three tables above, because the loops that load, step, draw
// and release the animations are bounded by them.
const int NUMANIMS[3] = {10, 9, 6};
anim_t *const anims[3] = {epsd0animinfo, epsd1animinfo, epsd2animinfo};

// The screen's state.
wbstartstruct_t *wbs;
wbplayerstruct_t *plrs;
int me;
// Chooses the update and draw functions in WI_Ticker and WI_Drawer; changed by the WI_init
// functions of the stages.
stateenum_t state;
// Tics since WI_Start. It clocks the animations and, through its low two bits, the counting sound
// on each fourth tic.
int bcnt;
// Tics left in ShowNextLoc or NoState; the count stages use cnt_pause instead.
int cnt;
// Step within the count. Odd values are pauses of TICRATE tics, even ones count something. For
// single play and netgame 2, 4 and 6 are kills, items and secrets, 8 is time or frags, and 10
// waits for a press. Deathmatch counts in 2 and waits in 4.
int sp_state, ng_state, dm_state;
int cnt_pause;
// The values on display, which climb towards the real results. Single play uses index 0 whatever
// the value of me; the netgame table uses the player's index.
int cnt_kills[MAXPLAYERS], cnt_items[MAXPLAYERS], cnt_secret[MAXPLAYERS];
int cnt_time, cnt_par;
int cnt_frags[MAXPLAYERS];
int dm_frags[MAXPLAYERS][MAXPLAYERS], dm_totals[MAXPLAYERS];
// Nonzero when the netgame table has a frags column; fixed in WI_initNetgameStats.
int dofrags;
bool snl_pointeron;
bool loaded; // the pictures are held (between WI_Start and WI_End)

// Pictures.
int numlnames;
wipic_t lnames[NUMCMAPS];
wipic_t yah[2], splat;
wipic_t wiminus, num[10], percent, finished, entering, kills, items, secret, sp_secret, frags, colon, timepic,
    sucks, par, killers, victims, total, star, bstar, p[MAXPLAYERS], bp[MAXPLAYERS];

wipic_t LoadLump(int lump)
{
    wipic_t pic;
    pic.lump = lump;
    // PU_STATIC keeps the zone from purging the bytes while the picture holds a bare pointer to
    // them; Release gives that protection up.
    pic.data = (const byte *)W_CacheLumpNum(lump, PU_STATIC);
    pic.len = W_LumpLength(lump);
    if (!V_PatchInfo(pic.data, pic.len, &pic.info))
        pic.info = patchinfo_t{};
    return pic;
}

// A picture that must exist (a missing one is the lookup's fatal error).
wipic_t Load(const char *name)
{
    return LoadLump(W_GetNumForName(name));
}

// Hands the lump back as purgeable cache instead of freeing it. The entry is reset afterwards, so
// a second call on it does nothing.
void Release(wipic_t &pic)
{
    if (pic.data && !pic.borrowed)
        Z_ChangeTag((void *)pic.data, PU_CACHE);
    pic = wipic_t{};
}

void Draw(int x, int y, const wipic_t &pic)
{
    if (pic.data)
        V_DrawPatch(x, y, FB, pic.data, pic.len);
}

bool Commercial()
{
    return gamemode == commercial;
}

// Guards the lookups in anims and NUMANIMS, which have rows for episodes 0 to 2 only.
bool AnimatedEpisode()
{
    return !Commercial() && wbs->epsd >= 0 && wbs->epsd <= 2;
}

// ---------------------------------------------------------------------------
// Drawing.

void WI_slamBackground()
{
    // Covers the whole of screen 0, wiping the previous frame, so the draw functions must call it
    // before they draw anything else.
    V_CopyRect(0, 0, 1, SCREENWIDTH, SCREENHEIGHT, 0, 0, FB);
}

// The title of map `map`: its name picture, or, for a map past the tables or
// one without a picture, its lump name. Returns the height used.
int WI_drawLevelName(int map, int y)
{
    // A map that has no picture has null data here and falls through to the text.
    if (map >= 0 && map < numlnames && lnames[map].data)
    {
        Draw((SCREENWIDTH - lnames[map].info.width) / 2, y, lnames[map]);
        return lnames[map].info.height;
    }
    char name[32];
    // Episode and map are zero-based in this file, while G_MapName is given them counted from one.
    G_MapName(name, sizeof name, wbs->epsd + 1, map + 1);
    F_DrawText((SCREENWIDTH - F_TextWidth(name)) / 2, y, name);
    return F_TextHeight(name);
}

void WI_drawLF()
{
    int y = 2;
    int h = WI_drawLevelName(wbs->last, y);
    // Leaves a gap of a quarter of the title's height: a title 12 pixels high puts the next line
    // at 2 + 15 = 17.
    y += (5 * h) / 4;
    Draw((SCREENWIDTH - finished.info.width) / 2, y, finished);
}

void WI_drawEL()
{
    int y = 2;
    Draw((SCREENWIDTH - entering.info.width) / 2, y, entering);
    int h = 0;
    // The offset comes from the height of the level's name, not of the picture above it, so the
    // name is measured before it is drawn. The test must match the one in WI_drawLevelName, or the
    // height would belong to the other form of the title.
    if (wbs->next >= 0 && wbs->next < numlnames && lnames[wbs->next].data)
        h = lnames[wbs->next].info.height;
    else
    {
        char name[32];
        G_MapName(name, sizeof name, wbs->epsd + 1, wbs->next + 1);
        h = F_TextHeight(name);
    }
    y += (5 * h) / 4;
    WI_drawLevelName(wbs->next, y);
}

// Draws the first of the candidate pictures that lies wholly on the screen at map n. The pointer
// has two variants for this, so that a map near an edge can use the second one when the first
// would stick out.
void WI_drawOnLnode(int n, const wipic_t *const *c, int count)
{
    if (wbs->epsd < 0 || wbs->epsd > 2 || n < 0 || n >= NUMMAPS)
        return;
    const point_t &at = lnodes[wbs->epsd][n];
    for (int i = 0; i < count; i++)
    {
        const patchinfo_t &info = c[i]->info;
        int left = at.x - info.leftoffset;
        int top = at.y - info.topoffset;
        // The data test is needed besides the bounds: an empty picture has zero sizes and would
        // pass as fitting.
        if (c[i]->data && left >= 0 && left + info.width <= SCREENWIDTH && top >= 0 &&
            top + info.height <= SCREENHEIGHT)
        {
            Draw(at.x, at.y, *c[i]);
            return;
        }
    }
    printf("Could not place patch on level %d\n", n + 1);
}

void WI_drawAnimatedBack()
{
    if (!AnimatedEpisode())
        return;
    for (int i = 0; i < NUMANIMS[wbs->epsd]; i++)
    {
        const anim_t &a = anims[wbs->epsd][i];
        // Skips animations that have not started, whose ctr is still -1.
        if (a.ctr >= 0 && a.ctr < a.nanims)
            Draw(a.loc.x, a.loc.y, a.p[a.ctr]);
    }
}

// Draws n right-aligned ending at x; digits < 0: as many as n has. Returns
// the new x.
int WI_drawNum(int x, int y, int n, int digits)
{
    int fontwidth = num[0].info.width;
    // Widened so that the most negative int can be negated below.
    long long v = n;
    if (digits < 0)
    {
        // Zero needs a case of its own, since the division loop would give it no digits at all.
        if (!v)
            digits = 1;
        else
        {
            digits = 0;
            for (long long t = v; t; t /= 10)
                digits++;
        }
    }
    bool neg = v < 0;
    if (neg)
        v = -v;
    // The classic cheat value draws nothing.
    if (v == 1994)
        return 0;
    // Works from the lowest digit leftwards. A fixed digit count pads with zeros, so 7 with two
    // digits gives 07, and cuts off higher digits. v is not negative here, which keeps the index
    // into num within 0 to 9.
    while (digits--)
    {
        x -= fontwidth;
        Draw(x, y, num[v % 10]);
        v /= 10;
    }
    if (neg)
        Draw(x -= 8, y, wiminus);
    return x;
}

// x is the left edge of the percent sign and the right edge of the number. A negative value, as
// the single-player counters have before their step begins, draws nothing.
void WI_drawPercent(int x, int y, int pct)
{
    if (pct < 0)
        return;
    Draw(x, y, percent);
    WI_drawNum(x, y, pct, -1);
}

void WI_drawTime(int x, int y, int t)
{
    if (t < 0)
        return;
    // The limit is 3599 seconds, or 59:59; a longer time shows the sucks picture instead.
    if (t <= 61 * 59)
    {
        int div = 1;
        do
        {
            // Peels off base-60 groups from the right. For t = 125 the first pass draws 05 and a
            // colon, the second draws 02, and the loop ends because 125 / 3600 is 0: 02:05. The
            // div == 60 test gives times below a minute their colon too, so 45 appears as :45.
            int n = (t / div) % 60;
            x = WI_drawNum(x, y, n, 2) - colon.info.width;
            div *= 60;
            if (div == 60 || t / div)
                Draw(x, y, colon);
        } while (t / div);
    }
    else
        Draw(x - sucks.info.width, y, sucks);
}

// ---------------------------------------------------------------------------
// Background animations.

void WI_initAnimatedBack()
{
    if (!AnimatedEpisode())
        return;
    for (int i = 0; i < NUMANIMS[wbs->epsd]; i++)
    {
        anim_t &a = anims[wbs->epsd][i];
        // Hides the animation until its first step. This runs again when the map screen opens, so
        // the animations start afresh there.
        a.ctr = -1;
        // The random part spreads the start over one period, 1 to 11 tics ahead for a period of
        // 11, so that the pictures do not change in step.
        if (a.type == ANIM_ALWAYS)
            a.nexttic = bcnt + 1 + (P_Random(pr_misc) % a.period);
        else if (a.type == ANIM_RANDOM)
            a.nexttic = bcnt + 1 + a.data2 + (P_Random(pr_misc) % a.data1);
        else if (a.type == ANIM_LEVEL)
            a.nexttic = bcnt + 1;
    }
}

void WI_updateAnimatedBack()
{
    if (!AnimatedEpisode())
        return;
    for (int i = 0; i < NUMANIMS[wbs->epsd]; i++)
    {
        anim_t &a = anims[wbs->epsd][i];
        // Relies on bcnt growing by one per tic, with this function called on each of them.
        if (bcnt != a.nexttic)
            continue;
        switch (a.type)
        {
        case ANIM_ALWAYS:
            if (++a.ctr >= a.nanims)
                a.ctr = 0;
            a.nexttic = bcnt + a.period;
            break;
        case ANIM_RANDOM:
            a.ctr++;
            // After the last frame the picture disappears and waits for a random delay before it
            // plays again.
            if (a.ctr == a.nanims)
            {
                a.ctr = -1;
                a.nexttic = bcnt + a.data2 + (P_Random(pr_misc) % a.data1);
            }
            else
                a.nexttic = bcnt + a.period;
            break;
        // If the test below fails, nexttic is left behind and the entry stays idle until
        // WI_initAnimatedBack arms it anew. That is how entry 7, held back during the count, gets
        // its start on the map screen.
        case ANIM_LEVEL:
            // The gate of the second episode's map opens only on the map
            // screen, never during the count.
            if (!(state == StatCount && i == 7) && wbs->next == a.data1)
            {
                a.ctr++;
                // Stays on the last frame instead of wrapping round.
                if (a.ctr == a.nanims)
                    a.ctr--;
                a.nexttic = bcnt + a.period;
            }
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// Stages.

int Percent(int count, int max)
{
    // The product is taken in 64 bits so that large counts do not overflow. The result is cut, not
    // rounded: 2 of 3 gives 66. max must not be zero, which WI_Start ensures for kills and items
    // and SecretPercent for secrets.
    return (int)(((long long)count * 100) / max);
}

// A level without secrets counts as 100 percent.
int SecretPercent(int count)
{
    return wbs->maxsecret ? Percent(count, wbs->maxsecret) : 100;
}

// Enters the closing wait of 10 tics.
void WI_initNoState()
{
    state = NoState;
    acceleratestage = 0;
    cnt = 10;
}

void WI_updateNoState()
{
    WI_updateAnimatedBack();
    // Fires once: if further tics arrive after the handover, cnt runs on below zero. WI_End comes
    // first and clears loaded, so WI_Drawer leaves the screen alone from then on.
    if (!--cnt)
    {
        WI_End();
        G_WorldDone();
    }
}

void WI_initShowNextLoc()
{
    state = ShowNextLoc;
    acceleratestage = 0;
    cnt = SHOWNEXTLOCDELAY * TICRATE;
    WI_initAnimatedBack();
}

void WI_updateShowNextLoc()
{
    WI_updateAnimatedBack();
    // Time running out and a press lead to the same place; WI_initNoState clears the press.
    if (!--cnt || acceleratestage)
        WI_initNoState();
    else
        snl_pointeron = (cnt & 31) < 20;
}

void WI_drawShowNextLoc()
{
    WI_slamBackground();
    WI_drawAnimatedBack();
    if (!Commercial())
    {
        // The fourth episode has no map positions, so it gets just the title of the next level.
        if (wbs->epsd > 2)
        {
            WI_drawEL();
            return;
        }
        // Leaving the secret map marks the maps up to the one before the next.
        int last = wbs->last == 8 ? wbs->next - 1 : wbs->last;
        // Keeps the loop below within the nine maps of an episode.
        if (last > NUMMAPS - 1)
            last = NUMMAPS - 1;
        const wipic_t *mark[1] = {&splat};
        // Marks the maps from the first up to last. Coming from secret map 8 with next map 3, last
        // is 2, so maps 0 to 2 are marked here; map 8 gets its mark from didsecret below.
        for (int i = 0; i <= last; i++)
            WI_drawOnLnode(i, mark, 1);
        if (wbs->didsecret)
            WI_drawOnLnode(8, mark, 1);
        const wipic_t *pointer[2] = {&yah[0], &yah[1]};
        if (snl_pointeron)
            WI_drawOnLnode(wbs->next, pointer, 2);
    }
    // The commercial game arrives here through WI_drawNoState, since it has no map stage. Its
    // zero-based map 30 is shown without an entering title.
    if (!Commercial() || wbs->next != 30)
        WI_drawEL();
}

// Holds the pointer on, so that it does not blink out during the closing wait.
void WI_drawNoState()
{
    snl_pointeron = true;
    WI_drawShowNextLoc();
}

// Frags against the other players in the game minus those against oneself: 5 and 3 on others with
// 2 on oneself gives 6.
int WI_fragSum(int playernum)
{
    long long frags = 0;
    for (int i = 0; i < MAXPLAYERS; i++)
        if (playeringame[i] && i != playernum)
            frags += plrs[playernum].frags[i];
    frags -= plrs[playernum].frags[playernum];
    return (int)frags;
}

int Clamp999(int v)
{
    return v > 999 ? 999 : v < -999 ? -999 : v;
}

void WI_initDeathmatchStats()
{
    state = StatCount;
    acceleratestage = 0;
    dm_state = 1;
    cnt_pause = TICRATE;
    for (int i = 0; i < MAXPLAYERS; i++)
        if (playeringame[i])
        {
            for (int j = 0; j < MAXPLAYERS; j++)
                if (playeringame[j])
                    dm_frags[i][j] = 0;
            dm_totals[i] = 0;
        }
    WI_initAnimatedBack();
}

void WI_updateDeathmatchStats()
{
    WI_updateAnimatedBack();
    if (acceleratestage && dm_state != 4)
    {
        // Cleared before the test of state 4 further down; otherwise the press that completes the
        // table would also leave it in the same tic.
        acceleratestage = 0;
        for (int i = 0; i < MAXPLAYERS; i++)
            if (playeringame[i])
            {
                for (int j = 0; j < MAXPLAYERS; j++)
                    if (playeringame[j])
                        dm_frags[i][j] = plrs[i].frags[j];
                dm_totals[i] = WI_fragSum(i);
            }
        S_StartSound(nullptr, sfx_barexp);
        dm_state = 4;
    }

    if (dm_state == 2)
    {
        // Limits the counting sound to one tic in four.
        if (!(bcnt & 3))
            S_StartSound(nullptr, sfx_pistol);
        bool stillticking = false;
        for (int i = 0; i < MAXPLAYERS; i++)
            if (playeringame[i])
            {
                for (int j = 0; j < MAXPLAYERS; j++)
                    if (playeringame[j] && dm_frags[i][j] != plrs[i].frags[j])
                    {
                        // Moves one frag per tic towards the result, downwards when it is
                        // negative.
                        if (plrs[i].frags[j] < 0)
                            dm_frags[i][j]--;
                        else
                            dm_frags[i][j]++;
                        dm_frags[i][j] = Clamp999(dm_frags[i][j]);
                        stillticking = true;
                    }
                // The total does not count up; it shows its final value, held to three digits,
                // from the first counting tic.
                dm_totals[i] = Clamp999(WI_fragSum(i));
            }
        if (!stillticking)
        {
            S_StartSound(nullptr, sfx_barexp);
            dm_state++;
        }
    }
    else if (dm_state == 4)
    {
        if (acceleratestage)
        {
            S_StartSound(nullptr, sfx_slop);
            if (Commercial())
                WI_initNoState();
            else
                WI_initShowNextLoc();
        }
    }
    else if (dm_state & 1)
    {
        if (!--cnt_pause)
        {
            dm_state++;
            cnt_pause = TICRATE;
        }
    }
}

void WI_drawDeathmatchStats()
{
    WI_slamBackground();
    WI_drawAnimatedBack();
    WI_drawLF();

    Draw(DM_TOTALSX - total.info.width / 2, DM_MATRIXY - WI_SPACINGY + 10, total);
    Draw(DM_KILLERSX, DM_KILLERSY, killers);
    Draw(DM_VICTIMSX, DM_VICTIMSY, victims);

    int x = DM_MATRIXX + DM_SPACINGX;
    int y = DM_MATRIXY;
    for (int i = 0; i < MAXPLAYERS; i++)
    {
        if (playeringame[i])
        {
            int half = p[i].info.width / 2;
            Draw(x - half, DM_MATRIXY - WI_SPACINGY, p[i]);
            Draw(DM_MATRIXX - half, y, p[i]);
            // Marks the local player's column and row with the star pictures.
            if (i == me)
            {
                Draw(x - half, DM_MATRIXY - WI_SPACINGY, bstar);
                Draw(DM_MATRIXX - half, y, star);
            }
        }
        // Moves on for absent players too, so each player keeps a fixed row and column and the
        // number loops below line up with the faces.
        x += DM_SPACINGX;
        y += WI_SPACINGY;
    }

    y = DM_MATRIXY + 10;
    int w = num[0].info.width;
    for (int i = 0; i < MAXPLAYERS; i++)
    {
        x = DM_MATRIXX + DM_SPACINGX;
        if (playeringame[i])
        {
            for (int j = 0; j < MAXPLAYERS; j++)
            {
                // Rows are the killers and columns the victims. WI_drawNum takes the right edge,
                // hence the extra digit width.
                if (playeringame[j])
                    WI_drawNum(x + w, y, dm_frags[i][j], 2);
                x += DM_SPACINGX;
            }
            WI_drawNum(DM_TOTALSX + w, y, dm_totals[i], 2);
        }
        y += WI_SPACINGY;
    }
}

void WI_initNetgameStats()
{
    state = StatCount;
    acceleratestage = 0;
    ng_state = 1;
    cnt_pause = TICRATE;
    long long sum = 0;
    for (int i = 0; i < MAXPLAYERS; i++)
    {
        if (!playeringame[i])
            continue;
        cnt_kills[i] = cnt_items[i] = cnt_secret[i] = cnt_frags[i] = 0;
        sum += WI_fragSum(i);
    }
    // Decides on the frags column from the sum over all players; a sum of zero leaves it out.
    dofrags = sum != 0;
    WI_initAnimatedBack();
}

void WI_updateNetgameStats()
{
    WI_updateAnimatedBack();
    if (acceleratestage && ng_state != 10)
    {
        // Cleared here so that the same press does not also pass the ng_state 10 test below.
        acceleratestage = 0;
        for (int i = 0; i < MAXPLAYERS; i++)
        {
            if (!playeringame[i])
                continue;
            cnt_kills[i] = Percent(plrs[i].skills, wbs->maxkills);
            cnt_items[i] = Percent(plrs[i].sitems, wbs->maxitems);
            cnt_secret[i] = SecretPercent(plrs[i].ssecret);
            if (dofrags)
                cnt_frags[i] = WI_fragSum(i);
        }
        S_StartSound(nullptr, sfx_barexp);
        ng_state = 10;
    }

    if (ng_state == 2 || ng_state == 4 || ng_state == 6)
    {
        if (!(bcnt & 3))
            S_StartSound(nullptr, sfx_pistol);
        bool stillticking = false;
        for (int i = 0; i < MAXPLAYERS; i++)
        {
            if (!playeringame[i])
                continue;
            // One branch serves three steps; the state picks both the counter and its target.
            int *counter = ng_state == 2 ? &cnt_kills[i] : ng_state == 4 ? &cnt_items[i] : &cnt_secret[i];
            int target = ng_state == 2   ? Percent(plrs[i].skills, wbs->maxkills)
                         : ng_state == 4 ? Percent(plrs[i].sitems, wbs->maxitems)
                                         : SecretPercent(plrs[i].ssecret);
            *counter += 2;
            // Steps of two can overshoot, so the counter is set to the target. The step ends when
            // every player in the game has got there.
            if (*counter >= target)
                *counter = target;
            else
                stillticking = true;
        }
        if (!stillticking)
        {
            S_StartSound(nullptr, sfx_barexp);
            // Without frags the state goes from 6 to 9, past the frag count in 8, and the pause in
            // 9 leads on to 10. With frags it goes to 7 as usual.
            if (ng_state == 6)
                ng_state += 1 + 2 * !dofrags;
            else
                ng_state++;
        }
    }
    else if (ng_state == 8)
    {
        if (!(bcnt & 3))
            S_StartSound(nullptr, sfx_pistol);
        bool stillticking = false;
        for (int i = 0; i < MAXPLAYERS; i++)
        {
            if (!playeringame[i])
                continue;
            cnt_frags[i]++;
            int fsum = WI_fragSum(i);
            // A negative sum is reached at once: the counter goes from 0 to 1, which is above it,
            // and is set to the sum.
            if (cnt_frags[i] >= fsum)
                cnt_frags[i] = fsum;
            else
                stillticking = true;
        }
        if (!stillticking)
        {
            S_StartSound(nullptr, sfx_pldeth);
            ng_state++;
        }
    }
    else if (ng_state == 10)
    {
        if (acceleratestage)
        {
            S_StartSound(nullptr, sfx_sgcock);
            if (Commercial())
                WI_initNoState();
            else
                WI_initShowNextLoc();
        }
    }
    else if (ng_state & 1)
    {
        if (!--cnt_pause)
        {
            ng_state++;
            cnt_pause = TICRATE;
        }
    }
}

void WI_drawNetgameStats()
{
    int pwidth = percent.info.width;
    WI_slamBackground();
    WI_drawAnimatedBack();
    WI_drawLF();

    // Shifts the table 32 pixels to the right when the frags column is missing.
    int sx = 32 + star.info.width / 2 + (dofrags ? 0 : 32);
    Draw(sx + NG_SPACINGX - kills.info.width, NG_STATSY, kills);
    Draw(sx + 2 * NG_SPACINGX - items.info.width, NG_STATSY, items);
    Draw(sx + 3 * NG_SPACINGX - secret.info.width, NG_STATSY, secret);
    if (dofrags)
        Draw(sx + 4 * NG_SPACINGX - frags.info.width, NG_STATSY, frags);

    int y = NG_STATSY + kills.info.height;
    for (int i = 0; i < MAXPLAYERS; i++)
    {
        if (!playeringame[i])
            continue;
        int x = sx;
        Draw(x - p[i].info.width, y, p[i]);
        if (i == me)
            Draw(x - p[i].info.width, y, star);
        x += NG_SPACINGX;
        WI_drawPercent(x - pwidth, y + 10, cnt_kills[i]);
        x += NG_SPACINGX;
        WI_drawPercent(x - pwidth, y + 10, cnt_items[i]);
        x += NG_SPACINGX;
        WI_drawPercent(x - pwidth, y + 10, cnt_secret[i]);
        x += NG_SPACINGX;
        if (dofrags)
            WI_drawNum(x, y + 10, cnt_frags[i], -1);
        // Moves down just for players in the game, so the rows close up, unlike in the deathmatch
        // matrix.
        y += WI_SPACINGY;
    }
}

void WI_initStats()
{
    state = StatCount;
    acceleratestage = 0;
    sp_state = 1;
    // -1 keeps a line blank until its step begins; WI_drawPercent and WI_drawTime skip negative
    // values.
    cnt_kills[0] = cnt_items[0] = cnt_secret[0] = -1;
    cnt_time = cnt_par = -1;
    cnt_pause = TICRATE;
    WI_initAnimatedBack();
}

void WI_updateStats()
{
    WI_updateAnimatedBack();
    const int kills_target = Percent(plrs[me].skills, wbs->maxkills);
    const int items_target = Percent(plrs[me].sitems, wbs->maxitems);
    const int secret_target = SecretPercent(plrs[me].ssecret);
    // Both times are kept in tics and shown in whole seconds.
    const int time_target = plrs[me].stime / TICRATE;
    const int par_target = wbs->partime / TICRATE;

    if (acceleratestage && sp_state != 10)
    {
        // Cleared before the sp_state 10 test, so that leaving the screen takes another press.
        acceleratestage = 0;
        cnt_kills[0] = kills_target;
        cnt_items[0] = items_target;
        cnt_secret[0] = secret_target;
        cnt_time = time_target;
        cnt_par = par_target;
        S_StartSound(nullptr, sfx_barexp);
        sp_state = 10;
    }

    if (sp_state == 2 || sp_state == 4 || sp_state == 6)
    {
        int *counter = sp_state == 2 ? &cnt_kills[0] : sp_state == 4 ? &cnt_items[0] : &cnt_secret[0];
        int target = sp_state == 2 ? kills_target : sp_state == 4 ? items_target : secret_target;
        *counter += 2;
        if (!(bcnt & 3))
            S_StartSound(nullptr, sfx_pistol);
        // Starting from -1 the counter runs 1, 3, 5 and so on. For a target of 50 it goes from 49
        // to 51 and is set back to 50; a target of 0 is met on the first tic.
        if (*counter >= target)
        {
            *counter = target;
            S_StartSound(nullptr, sfx_barexp);
            sp_state++;
        }
    }
    else if (sp_state == 8)
    {
        if (!(bcnt & 3))
            S_StartSound(nullptr, sfx_pistol);
        cnt_time += 3;
        if (cnt_time >= time_target)
            cnt_time = time_target;
        cnt_par += 3;
        if (cnt_par >= par_target)
        {
            cnt_par = par_target;
            // Time and par climb together by three seconds a tic, and the step ends when both have
            // arrived. Par is counted and waited for even when WI_drawStats does not show it.
            if (cnt_time >= time_target)
            {
                S_StartSound(nullptr, sfx_barexp);
                sp_state++;
            }
        }
    }
    else if (sp_state == 10)
    {
        if (acceleratestage)
        {
            S_StartSound(nullptr, sfx_sgcock);
            if (Commercial())
                WI_initNoState();
            else
                WI_initShowNextLoc();
        }
    }
    else if (sp_state & 1)
    {
        if (!--cnt_pause)
        {
            sp_state++;
            cnt_pause = TICRATE;
        }
    }
}

void WI_drawStats()
{
    // One and a half digit heights between the lines.
    int lh = (3 * num[0].info.height) / 2;
    WI_slamBackground();
    WI_drawAnimatedBack();
    WI_drawLF();

    Draw(SP_STATSX, SP_STATSY, kills);
    WI_drawPercent(SCREENWIDTH - SP_STATSX, SP_STATSY, cnt_kills[0]);
    Draw(SP_STATSX, SP_STATSY + lh, items);
    WI_drawPercent(SCREENWIDTH - SP_STATSX, SP_STATSY + lh, cnt_items[0]);
    Draw(SP_STATSX, SP_STATSY + 2 * lh, sp_secret);
    WI_drawPercent(SCREENWIDTH - SP_STATSX, SP_STATSY + 2 * lh, cnt_secret[0]);

    Draw(SP_TIMEX, SP_TIMEY, timepic);
    WI_drawTime(SCREENWIDTH / 2 - SP_TIMEX, SP_TIMEY, cnt_time);
    // No par for the fourth episode, nor for an added WAD whose par times
    // no patch has set.
    if (wbs->epsd < 3 && (!modifiedgame || deh_pars))
    {
        Draw(SCREENWIDTH / 2 + SP_TIMEX, SP_TIMEY, par);
        WI_drawTime(SCREENWIDTH - SP_TIMEX, SP_TIMEY, cnt_par);
    }
}

void WI_loadData()
{
    // Fills screen 1, from which WI_slamBackground restores each frame.
    WI_DrawBackground();

    // Clears the names of an earlier intermission, so that a map without a picture has null data
    // and gets the text title.
    for (int i = 0; i < NUMCMAPS; i++)
        Release(lnames[i]);
    char name[32];
    // Level-name pictures are optional: a map without one shows its lump
    // name.
    numlnames = Commercial() ? NUMCMAPS : NUMMAPS;
    for (int i = 0; i < numlnames; i++)
    {
        if (Commercial())
            snprintf(name, sizeof name, "CWILV%2.2d", i);
        else
            snprintf(name, sizeof name, "WILV%d%d", wbs->epsd, i);
        // This lookup reports a missing lump with a negative number, whereas the one in Load
        // treats it as fatal.
        int lump = W_CheckNumForName(name);
        if (lump >= 0)
            lnames[i] = LoadLump(lump);
    }

    if (!Commercial())
    {
        yah[0] = Load("WIURH0");
        yah[1] = Load("WIURH1");
        splat = Load("WISPLAT");
        if (wbs->epsd >= 0 && wbs->epsd <= 2)
        {
            for (int j = 0; j < NUMANIMS[wbs->epsd]; j++)
            {
                anim_t &a = anims[wbs->epsd][j];
                for (int i = 0; i < a.nanims; i++)
                {
                    // Entry 4 is already loaded at this point, because j runs upwards. The flag
                    // makes Release leave the shared lump's tag to entry 4.
                    if (wbs->epsd == 1 && j == 8)
                    {
                        // Borrows the frame of animation 4.
                        a.p[i] = anims[1][4].p[i];
                        a.p[i].borrowed = true;
                        continue;
                    }
                    // Episode, animation and frame make up the lump name: episode 0, animation 3,
                    // frame 1 gives WIA00301.
                    snprintf(name, sizeof name, "WIA%d%.2d%.2d", wbs->epsd, j, i);
                    a.p[i] = Load(name);
                }
            }
        }
    }

    wiminus = Load("WIMINUS");
    for (int i = 0; i < 10; i++)
    {
        snprintf(name, sizeof name, "WINUM%d", i);
        num[i] = Load(name);
    }
    percent = Load("WIPCNT");
    finished = Load("WIF");
    entering = Load("WIENTER");
    kills = Load("WIOSTK");
    secret = Load("WIOSTS");
    sp_secret = Load("WISCRT2");
    items = Load("WIOSTI");
    frags = Load("WIFRGS");
    colon = Load("WICOLON");
    timepic = Load("WITIME");
    sucks = Load("WISUCKS");
    par = Load("WIPAR");
    killers = Load("WIKILRS");
    victims = Load("WIVCTMS");
    total = Load("WIMSTT");
    star = Load("STFST01");
    bstar = Load("STFDEAD0");
    for (int i = 0; i < MAXPLAYERS; i++)
    {
        snprintf(name, sizeof name, "STPB%d", i);
        p[i] = Load(name);
        snprintf(name, sizeof name, "WIBP%d", i + 1);
        bp[i] = Load(name);
    }
    // Set last, so that WI_Drawer starts once the pictures are held.
    loaded = true;
}
} // namespace

void WI_DrawBackground()
{
    char name[32];
    // wbs may still be null when this runs before the first intermission; the picture of episode 0
    // is used then.
    if (gamemode == commercial || (gamemode == retail && wbs && wbs->epsd == 3))
        snprintf(name, sizeof name, "INTERPIC");
    else
        snprintf(name, sizeof name, "WIMAP%d", wbs ? wbs->epsd : 0);
    V_DrawPatchName(0, 0, 1, name);
}

// Compares the buttons with the attackdown and usedown flags kept in player_t, so a held button
// counts once and must be let go before it counts again.
void WI_checkForAccelerate()
{
    for (int i = 0; i < MAXPLAYERS; i++)
    {
        if (!playeringame[i])
            continue;
        player_t *player = &players[i];
        if (player->cmd.buttons & BT_ATTACK)
        {
            if (!player->attackdown)
                acceleratestage = 1;
            player->attackdown = true;
        }
        else
            player->attackdown = false;
        if (player->cmd.buttons & BT_USE)
        {
            if (!player->usedown)
                acceleratestage = 1;
            player->usedown = true;
        }
        else
            player->usedown = false;
    }
}

void WI_Ticker()
{
    if (!wbs)
        return;
    bcnt++;
    // Starts the music on the first tic after WI_Start, which resets bcnt.
    if (bcnt == 1)
        S_ChangeMusic(Commercial() ? mus_vn2int : mus_inter, 1);

    // Must come before the stage update, so that a press takes effect in the same tic.
    WI_checkForAccelerate();

    switch (state)
    {
    case StatCount:
        // Deathmatch is tested before netgame, in the same order as in WI_Start and WI_Drawer. The
        // three must agree, or one mode would run on counters that another one set up.
        if (deathmatch)
            WI_updateDeathmatchStats();
        else if (netgame)
            WI_updateNetgameStats();
        else
            WI_updateStats();
        break;
    case ShowNextLoc:
        WI_updateShowNextLoc();
        break;
    case NoState:
        WI_updateNoState();
        break;
    }
}

void WI_Drawer()
{
    // Between WI_End and the next level the pictures are released: the last
    // frame stays on the screen.
    if (!loaded)
        return;
    switch (state)
    {
    case StatCount:
        if (deathmatch)
            WI_drawDeathmatchStats();
        else if (netgame)
            WI_drawNetgameStats();
        else
            WI_drawStats();
        break;
    case ShowNextLoc:
        WI_drawShowNextLoc();
        break;
    case NoState:
        WI_drawNoState();
        break;
    }
}

// Needs wbs, and the episode must be unchanged since WI_loadData, because epsd selects the
// animation table whose pictures are released. Entries that are already empty are passed over.
void WI_End()
{
    Release(wiminus);
    for (wipic_t &n : num)
        Release(n);
    for (wipic_t &n : lnames)
        Release(n);
    if (!Commercial())
    {
        Release(yah[0]);
        Release(yah[1]);
        Release(splat);
        if (wbs->epsd >= 0 && wbs->epsd <= 2)
            for (int j = 0; j < NUMANIMS[wbs->epsd]; j++)
                for (wipic_t &pic : anims[wbs->epsd][j].p)
                    Release(pic);
    }
    for (wipic_t *pic : {&percent, &colon, &finished, &entering, &kills, &secret, &sp_secret, &items, &frags,
                         &timepic, &sucks, &par, &victims, &killers, &total})
        Release(*pic);
    for (int i = 0; i < MAXPLAYERS; i++)
    {
        Release(p[i]);
        Release(bp[i]);
    }
    // The star pictures stay held (the status bar draws them too).
    loaded = false;
}

bool WI_Responder(event_t *)
{
    return false;
}

void WI_Start(wbstartstruct_t *wbstartstruct)
{
    wbs = wbstartstruct;
    acceleratestage = 0;
    cnt = bcnt = 0;
    // A player number out of range falls back to player 0, since me is used as an index.
    me = wbs->pnum >= 0 && wbs->pnum < MAXPLAYERS ? wbs->pnum : 0;
    plrs = wbs->plyr;
    // Prevents a division by zero in Percent. A level without monsters then shows 0 percent for a
    // count of 0. The change is made in the caller's structure.
    if (!wbs->maxkills)
        wbs->maxkills = 1;
    if (!wbs->maxitems)
        wbs->maxitems = 1;
    // Outside the retail game, episodes past the third wrap back by three, so 3 becomes 0. This
    // must happen before WI_loadData, which builds the picture names from epsd.
    if (gamemode != retail && wbs->epsd > 2)
        wbs->epsd -= 3;

    WI_loadData();

    if (deathmatch)
        WI_initDeathmatchStats();
    else if (netgame)
        WI_initNetgameStats();
    else
        WI_initStats();
}
