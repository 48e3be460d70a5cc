/*
 * Runs the status bar: it picks the numbers, icons, face and screen palette for the displayed
 * player. ST_Init loads the pictures once. ST_Start then binds the widgets to a player, and until
 * it has run the ticker and the drawer do nothing. Each ST_Ticker call works out values in
 * file-level variables whose addresses the widgets were given, and ST_Drawer later has the widgets
 * draw from them. The bar without its widgets is kept in screen 4, so a full redraw rebuilds that
 * background first.
 */
#include "st_stuff.h"

#include "am_map.h"
#include "d_items.h"
#include "d_player.h"
#include "i_system.h"
#include "i_video.h"
#include "m_cheat.h"
#include "m_misc.h"
#include "m_random.h"
#include "p_mobj.h"
#include "r_main.h"
#include "st_lib.h"
#include "tables.h"
#include "v_video.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr int ST_NUMPAINFACES = 5;
constexpr int ST_NUMSTRAIGHTFACES = 3;
constexpr int ST_FACESTRIDE = 8;
// Eight pictures for each of five pain levels, then the god and dead faces: 42 in all, with god at
// 40 and dead at 41.
constexpr int ST_NUMFACES = ST_FACESTRIDE * ST_NUMPAINFACES + 2;
// Offsets within one pain level: 0-2 look ahead, 3-4 turn, 5 ouch, 6 evil grin, 7 rampage.
// LoadGraphics must fill faces in this same order.
constexpr int ST_TURNOFFSET = ST_NUMSTRAIGHTFACES;
constexpr int ST_OUCHOFFSET = ST_TURNOFFSET + 2;
constexpr int ST_EVILGRINOFFSET = ST_OUCHOFFSET + 1;
constexpr int ST_RAMPAGEOFFSET = ST_EVILGRINOFFSET + 1;
constexpr int ST_GODFACE = ST_NUMPAINFACES * ST_FACESTRIDE;
constexpr int ST_DEADFACE = ST_GODFACE + 1;
constexpr int ST_EVILGRINCOUNT = 2 * TICRATE;
constexpr int ST_STRAIGHTFACECOUNT = TICRATE / 2;
constexpr int ST_TURNCOUNT = 1 * TICRATE;
constexpr int ST_RAMPAGEDELAY = 2 * TICRATE;
constexpr int ST_MUCHPAIN = 20;

enum
{
    AutomapState,
    FirstPersonState
};

// Pictures.
hu_patch_t sbar;
hu_patch_t tallnum[10];
hu_patch_t shortnum[10];
hu_patch_t tallpercent;
hu_patch_t keys[NUMCARDS + 3];
hu_patch_t armsbg;
hu_patch_t arms[6][2];
hu_patch_t faceback[MAXPLAYERS];
hu_patch_t faces[ST_NUMFACES];

// State.
player_t *plyr;
// Set to request a full redraw of background and widgets; ST_Drawer clears it when it carries that
// out.
bool st_firsttime;
bool st_statusbaron;
bool st_notdeathmatch;
bool st_armson;
bool st_fragson;
int st_gamestate = FirstPersonState;
int st_clock;
int st_randomnumber;
// Health at the end of the previous tick, or -1 before the first one.
int st_oldhealth = -1;
int st_faceindex;
// Ticks the current face still has to stay; at 0 a new look-ahead face is chosen.
int st_facecount;
// Rank of the current face. An event can replace it only if the event's test accepts that rank,
// and the rank falls back to 0 when st_facecount runs out.
int st_faceprio;
// Ticks of held fire left before the rampage face, or -1 while the trigger is up.
int st_lastattackdown = -1;
// Weapons already noticed by the face code; a difference from the player's own list means a weapon
// was gained or lost.
bool oldweaponsowned[NUMWEAPONS];
int keyboxes[3];
int st_fragscount;
// Palette last chosen, so that an unchanged one is not set again; -1 forces the next choice
// through.
int st_palette = -1;
int lu_palette = -1;
bool st_stopped = true;
int st_readyammo;
int st_weaponowned[6];

// Widgets.
st_number_t w_ready;
st_number_t w_frags;
st_percent_t w_health;
st_percent_t w_armor;
st_binicon_t w_armsbg;
st_multicon_t w_arms[6];
st_multicon_t w_faces;
st_multicon_t w_keyboxes[3];
st_number_t w_ammo[4];
st_number_t w_maxammo[4];

void LoadGraphics()
{
    char name[16];
    for (int i = 0; i < 10; i++)
    {
        snprintf(name, sizeof name, "STTNUM%d", i);
        HUlib_loadPatchName(&tallnum[i], name);
        snprintf(name, sizeof name, "STYSNUM%d", i);
        HUlib_loadPatchName(&shortnum[i], name);
    }
    HUlib_loadPatchName(&tallpercent, "STTPRCNT");
    for (int i = 0; i < NUMCARDS + 3; i++)
    {
        snprintf(name, sizeof name, "STKEYS%d", i);
        HUlib_loadPatchName(&keys[i], name);
    }
    HUlib_loadPatchName(&armsbg, "STARMS");
    for (int i = 0; i < 6; i++)
    {
        // Entry i shows the digit i + 2. Picture 0 is for a missing weapon and picture 1, shared
        // with the small digits, for an owned one. The small digits must therefore be loaded
        // first.
        snprintf(name, sizeof name, "STGNUM%d", i + 2);
        HUlib_loadPatchName(&arms[i][0], name);
        arms[i][1] = shortnum[i + 2];
    }
    for (int i = 0; i < MAXPLAYERS; i++)
    {
        snprintf(name, sizeof name, "STFB%d", i);
        HUlib_loadPatchName(&faceback[i], name);
    }
    HUlib_loadPatchName(&sbar, "STBAR");

    // Runs through all five pain levels without gaps, so the last two loads land on ST_GODFACE and
    // ST_DEADFACE.
    int facenum = 0;
    for (int i = 0; i < ST_NUMPAINFACES; i++)
    {
        for (int j = 0; j < ST_NUMSTRAIGHTFACES; j++)
        {
            snprintf(name, sizeof name, "STFST%d%d", i, j);
            HUlib_loadPatchName(&faces[facenum++], name);
        }
        snprintf(name, sizeof name, "STFTR%d0", i);
        HUlib_loadPatchName(&faces[facenum++], name);
        snprintf(name, sizeof name, "STFTL%d0", i);
        HUlib_loadPatchName(&faces[facenum++], name);
        snprintf(name, sizeof name, "STFOUCH%d", i);
        HUlib_loadPatchName(&faces[facenum++], name);
        snprintf(name, sizeof name, "STFEVL%d", i);
        HUlib_loadPatchName(&faces[facenum++], name);
        snprintf(name, sizeof name, "STFKILL%d", i);
        HUlib_loadPatchName(&faces[facenum++], name);
    }
    HUlib_loadPatchName(&faces[facenum++], "STFGOD0");
    HUlib_loadPatchName(&faces[facenum++], "STFDEAD0");
}

// Hands the widgets addresses inside *plyr as well as of the variables above, so it has to run
// again whenever plyr points to another player.
void CreateWidgets()
{
    STlib_initNum(&w_ready, 44, 171, tallnum, &st_readyammo, &st_statusbaron, 3);
    STlib_initPercent(&w_health, 90, 171, tallnum, &plyr->health, &st_statusbaron, &tallpercent);
    STlib_initBinIcon(&w_armsbg, 104, 168, &armsbg, &st_notdeathmatch, &st_statusbaron);
    // Two rows of three, 12 pixels apart across and 10 down: i = 4 lands at x 123, y 182.
    for (int i = 0; i < 6; i++)
        STlib_initMultIcon(&w_arms[i], 111 + (i % 3) * 12, 172 + (i / 3) * 10, arms[i], 2, &st_weaponowned[i],
                           &st_armson);
    STlib_initNum(&w_frags, 138, 171, tallnum, &st_fragscount, &st_fragson, 2);
    STlib_initMultIcon(&w_faces, 143, 168, faces, ST_NUMFACES, &st_faceindex, &st_statusbaron);
    STlib_initPercent(&w_armor, 221, 171, tallnum, &plyr->armorpoints, &st_statusbaron, &tallpercent);
    for (int i = 0; i < 3; i++)
        STlib_initMultIcon(&w_keyboxes[i], 239, 171 + i * 10, keys, NUMCARDS + 3, &keyboxes[i], &st_statusbaron);
    // Rows are listed by ammo index, not from top to bottom: index 3 is drawn at 185, above index
    // 2 at 191.
    static const int ammoy[4] = {173, 179, 191, 185};
    for (int i = 0; i < 4; i++)
    {
        STlib_initNum(&w_ammo[i], 288, ammoy[i], shortnum, &plyr->ammo[i], &st_statusbaron, 3);
        STlib_initNum(&w_maxammo[i], 314, ammoy[i], shortnum, &plyr->maxammo[i], &st_statusbaron, 3);
    }
}

// Tests events from the highest rank to the lowest. A test that succeeds raises st_faceprio, which
// shuts out the lower ones below it until the face has run its time.
void UpdateFaceWidget()
{
    int pain = ST_calcPainOffset(plyr->health);

    // Rank 9 still passes the test for less than 10, so the dead face is renewed on each tick
    // while health is 0. Its count of 1 lets it go one tick after health returns.
    if (st_faceprio < 10 && !plyr->health)
    {
        st_faceprio = 9;
        st_faceindex = ST_DEADFACE;
        st_facecount = 1;
    }

    if (st_faceprio < 9 && plyr->bonuscount)
    {
        bool doevilgrin = false;
        // The loop does not stop at the first difference, so several weapons gained at once are
        // all noted and cause one grin.
        for (int i = 0; i < NUMWEAPONS; i++)
            if (oldweaponsowned[i] != plyr->weaponowned[i])
            {
                doevilgrin = true;
                oldweaponsowned[i] = plyr->weaponowned[i];
            }
        if (doevilgrin)
        {
            st_faceprio = 8;
            st_facecount = ST_EVILGRINCOUNT;
            st_faceindex = pain + ST_EVILGRINOFFSET;
        }
    }

    // Damage the player did to himself has his own body as attacker and is left to the next test.
    if (st_faceprio < 8 && plyr->damagecount && plyr->attacker && plyr->attacker != plyr->mo)
    {
        st_faceprio = 7;
        if (plyr->health - st_oldhealth > ST_MUCHPAIN)
        {
            st_facecount = ST_TURNCOUNT;
            st_faceindex = pain + ST_OUCHOFFSET;
        }
        else
        {
            // Without a body, the position and the angle count as 0.
            angle_t facing = plyr->mo ? plyr->mo->angle : 0;
            fixed_t px = plyr->mo ? plyr->mo->x : 0, py = plyr->mo ? plyr->mo->y : 0;
            angle_t badguyangle = R_PointToAngle2(px, py, plyr->attacker->x, plyr->attacker->y);
            angle_t diffang;
            bool turn;
            // The larger angle is the minuend, so the unsigned difference does not wrap. Facing 90
            // degrees with the attacker at 0 gives diffang 90 and turn true, which picks the first
            // turn picture.
            if (badguyangle > facing)
            {
                diffang = badguyangle - facing;
                turn = diffang > ANGLE_180;
            }
            else
            {
                diffang = facing - badguyangle;
                turn = diffang <= ANGLE_180;
            }
            st_facecount = ST_TURNCOUNT;
            if (diffang < ANGLE_45)
                st_faceindex = pain + ST_RAMPAGEOFFSET;
            else if (turn)
                st_faceindex = pain + ST_TURNOFFSET;
            else
                st_faceindex = pain + ST_TURNOFFSET + 1;
        }
    }

    if (st_faceprio < 7 && plyr->damagecount)
    {
        if (plyr->health - st_oldhealth > ST_MUCHPAIN)
        {
            st_faceprio = 7;
            st_facecount = ST_TURNCOUNT;
            st_faceindex = pain + ST_OUCHOFFSET;
        }
        else
        {
            st_faceprio = 6;
            st_facecount = ST_TURNCOUNT;
            st_faceindex = pain + ST_RAMPAGEOFFSET;
        }
    }

    // While a face of rank 6 or more is showing, the held-fire count stands still.
    if (st_faceprio < 6)
    {
        if (plyr->attackdown)
        {
            // The first tick of fire only starts the count at two seconds' worth of ticks; later
            // ticks count it down.
            if (st_lastattackdown == -1)
                st_lastattackdown = ST_RAMPAGEDELAY;
            else if (!--st_lastattackdown)
            {
                st_faceprio = 5;
                st_faceindex = pain + ST_RAMPAGEOFFSET;
                st_facecount = 1;
                // Leaves 1 so that the next tick of held fire reaches 0 again and renews the
                // one-tick rampage face.
                st_lastattackdown = 1;
            }
        }
        else
            st_lastattackdown = -1;
    }

    if (st_faceprio < 5 && ((plyr->cheats & CF_GODMODE) || plyr->powers[pw_invulnerability]))
    {
        st_faceprio = 4;
        st_faceindex = ST_GODFACE;
        st_facecount = 1;
    }

    // Nothing holds the face any more: take one of the three look-ahead pictures for about half a
    // second and let any event in again.
    if (!st_facecount)
    {
        st_faceindex = pain + (st_randomnumber % 3);
        st_facecount = ST_STRAIGHTFACECOUNT;
        st_faceprio = 0;
    }
    st_facecount--;
}

// Turns ownership into 0 or 1, the picture index in each arms pair. Weapon 0 has no icon, so icon
// i stands for weapon i + 1.
void UpdateWeaponsOwned()
{
    for (int i = 0; i < 6; i++)
        st_weaponowned[i] = plyr->weaponowned[i + 1] ? 1 : 0;
}

void UpdateWidgets()
{
    int rw = plyr->readyweapon;
    // The unsigned comparison also turns away negative numbers, so neither table is read out of
    // range.
    int type = (unsigned)rw < NUMWEAPONS ? weaponinfo[rw].ammo : am_noammo;
    st_readyammo = (unsigned)type < NUMAMMO ? plyr->ammo[type] : 1994;

    // A box shows picture i for the first kind of key and i + 3 for the second. With both it shows
    // i + 6, or i + 3 when sts_traditional_keys is set.
    for (int i = 0; i < 3; i++)
    {
        keyboxes[i] = plyr->cards[i] ? i : -1;
        if (plyr->cards[i + 3])
            keyboxes[i] = (keyboxes[i] == -1 || sts_traditional_keys) ? i + 3 : i + 6;
    }

    UpdateFaceWidget();

    st_notdeathmatch = !deathmatch;
    st_armson = st_statusbaron && !deathmatch;
    st_fragson = deathmatch && st_statusbaron;
    st_fragscount = 0;
    // Entries for the others add and the player's own entry subtracts: 3 and 2 on others with 1 on
    // himself show as 4.
    for (int i = 0; i < MAXPLAYERS; i++)
    {
        if (i != displayplayer)
            st_fragscount += plyr->frags[i];
        else
            st_fragscount -= plyr->frags[i];
    }
    UpdateWeaponsOwned();
}

// Sets the palette only when the choice changes.
void DoPaletteStuff()
{
    int palette = ST_PaletteFor(plyr->damagecount, plyr->bonuscount, plyr->powers[pw_strength],
                                plyr->powers[pw_ironfeet]);
    if (palette == st_palette)
        return;
    st_palette = palette;
    if (lu_palette < 0)
        lu_palette = W_CheckNumForName("PLAYPAL");
    if (lu_palette < 0)
        return;
    // One palette is 256 colours of 3 bytes, 768 in all. Number 13 therefore needs a lump of at
    // least 14 * 768 = 10752 bytes.
    int len = W_LumpLength(lu_palette);
    if ((palette + 1) * 768 > len)
        palette = 0; // a short palette lump: only what it holds
    if (len < 768)
        return;
    const byte *pal = (const byte *)W_CacheLumpNum(lu_palette, PU_CACHE);
    I_SetPalette(pal + palette * 768);
}

void RefreshBackground()
{
    if (!st_statusbaron)
        return;
    // Screen 4 holds just the bar, so its row 0 corresponds to row ST_Y of screen 0.
    STlib_drawPatch(0, 0, 4, &sbar, nullptr, 0, ST_HEIGHT);
    if (netgame)
        STlib_drawPatch(143, 0, 4, &faceback[displayplayer & 3], nullptr, 0, ST_HEIGHT);
    memcpy(screens[0] + ST_Y * SCREENWIDTH, screens[4], SCREENWIDTH * ST_HEIGHT);
}

// The limits are tested from low to high. A value equal to green is still green; only one above it
// turns blue.
const byte *Threshold(int v, int red, int yellow, int green)
{
    return v < red ? cr_red : v < yellow ? cr_gold : v <= green ? cr_green : cr_blue_status;
}

void DrawWidgets(bool refresh)
{
    // ST_Drawer may have switched the bar on or off since the last tick, so the flags are worked
    // out again here.
    st_armson = st_statusbaron && !deathmatch;
    st_fragson = deathmatch && st_statusbaron;
    st_notdeathmatch = !deathmatch;
    UpdateWeaponsOwned();

    int rw = plyr->readyweapon;
    int type = (unsigned)rw < NUMWEAPONS ? weaponinfo[rw].ammo : am_noammo;
    const byte *ammocr = cr_green;
    if ((unsigned)type < NUMAMMO)
    {
        // Compares ammo * 100 with percent * full instead of dividing, so a maximum of 0 does no
        // harm, and 64 bits keep the products from overflowing. With a limit of 25, 49 of 200
        // rounds are red (4900 < 5000) and 50 are not.
        int64_t ammo = (int64_t)plyr->ammo[type] * 100, full = plyr->maxammo[type];
        ammocr = ammo < ammo_red * full ? cr_red : ammo < ammo_yellow * full ? cr_gold : cr_green;
    }
    STlib_updateNum(&w_ready, ammocr, refresh);
    for (int i = 0; i < 4; i++)
    {
        STlib_updateNum(&w_ammo[i], nullptr, refresh);
        STlib_updateNum(&w_maxammo[i], nullptr, refresh);
    }
    STlib_updatePercent(&w_health, Threshold(plyr->health, health_red, health_yellow, health_green), refresh);
    STlib_updatePercent(&w_armor, Threshold(plyr->armorpoints, armor_red, armor_yellow, armor_green), refresh);
    STlib_updateBinIcon(&w_armsbg, refresh);
    for (int i = 0; i < 6; i++)
        STlib_updateMultIcon(&w_arms[i], refresh);
    STlib_updateMultIcon(&w_faces, refresh);
    for (int i = 0; i < 3; i++)
        STlib_updateMultIcon(&w_keyboxes[i], refresh);
    STlib_updateNum(&w_frags, nullptr, refresh);
}
} // namespace

// Returns the index of the level's first face. Dividing by 101 keeps the level at 4 or less:
// health 80 gives 100 / 101 = 0, 79 gives 105 / 101 = 1 and so offset 8, and 0 gives 500 / 101 = 4
// and so 32.
int ST_calcPainOffset(int health)
{
    if (health < 0)
        health = 0;
    if (health > 100)
        health = 100;
    return ST_FACESTRIDE * (((100 - health) * ST_NUMPAINFACES) / 101);
}

// Damage and berserk come first, then pickups, then the suit; the first that applies decides
// alone.
int ST_PaletteFor(int damagecount, int bonuscount, int berserk, int ironfeet)
{
    int cnt = damagecount;
    if (berserk)
    {
        // The berserk tint fades as its counter grows: 12 below 64, 11 from 64, and nothing from
        // 768 on. The stronger of it and the damage is used.
        int bzc = 12 - (berserk >> 6);
        if (bzc > cnt)
            cnt = bzc;
    }
    if (cnt > 0)
    {
        // Rounds up in steps of 8, so a count of 1 already shows: 1-8 return 2, 9-16 return 3, and
        // 49 or more return 8.
        int palette = (cnt + 7) >> 3;
        if (palette > 7)
            palette = 7;
        return palette + 1;
    }
    if (bonuscount > 0)
    {
        int palette = (bonuscount + 7) >> 3;
        if (palette > 3)
            palette = 3;
        return palette + 9;
    }
    // Steady above 128. Below that bit 3 makes the tint blink, 8 counts on and 8 off. The -1 that
    // cheat_pw stores has that bit set, so it stays tinted.
    if (ironfeet > 4 * 32 || (ironfeet & 8))
        return 13;
    return 0;
}

void ST_Init()
{
    lu_palette = W_CheckNumForName("PLAYPAL");
    LoadGraphics();
    STlib_init();
    // Allocated only if there is none yet, so a second call keeps the buffer.
    if (!screens[4])
        screens[4] = (byte *)Z_Calloc(SCREENWIDTH * ST_HEIGHT, 1, PU_STATIC, nullptr);
}

// Puts the first palette back so that no tint outlives the bar. It leaves st_palette alone, which
// is why ST_Start sets that to -1.
void ST_Stop()
{
    if (st_stopped)
        return;
    if (lu_palette >= 0 && W_LumpLength(lu_palette) >= 768)
        I_SetPalette((const byte *)W_CacheLumpNum(lu_palette, PU_CACHE));
    st_stopped = true;
}

void ST_Start()
{
    if (!st_stopped)
        ST_Stop();

    st_firsttime = true;
    plyr = &players[displayplayer];
    st_clock = 0;
    st_gamestate = FirstPersonState;
    st_statusbaron = true;
    st_faceindex = 0;
    st_facecount = 0;
    st_faceprio = 0;
    st_lastattackdown = -1;
    st_palette = -1;
    st_oldhealth = -1;
    // Weapons carried at the start count as known, so they bring no grin.
    for (int i = 0; i < NUMWEAPONS; i++)
        oldweaponsowned[i] = plyr->weaponowned[i];
    for (int i = 0; i < 3; i++)
        keyboxes[i] = -1;
    STlib_init();
    UpdateWeaponsOwned();

    CreateWidgets();
    st_stopped = false;
}

void ST_Ticker()
{
    if (!plyr)
        return;
    st_clock++;
    // One number is drawn per tick, whether or not the face needs it.
    st_randomnumber = P_Random(pr_misc);
    UpdateWidgets();
    // Saved after UpdateWidgets, which needs the value from the tick before.
    st_oldhealth = plyr->health;
}

void ST_Drawer(bool fullscreen, bool refresh)
{
    if (!plyr)
        return;
    // Must precede the drawing, because the flag decides what is drawn. The automap shows the bar
    // even in full screen.
    st_statusbaron = !fullscreen || automapactive;
    // A redraw requested between frames is kept and joined with the caller's own.
    st_firsttime = st_firsttime || refresh;
    DoPaletteStuff();
    if (st_firsttime)
    {
        st_firsttime = false;
        RefreshBackground();
        DrawWidgets(true);
    }
    else
        DrawWidgets(false);
}

bool ST_Responder(event_t *ev)
{
    // The automap reports through key-up events marked in the upper 16 bits. They return false, so
    // they are not used up here.
    if (ev->type == ev_keyup && ((unsigned)ev->data1 & 0xffff0000u) == (unsigned)AM_MSGHEADER)
    {
        if (ev->data1 == AM_MSGENTERED)
        {
            st_gamestate = AutomapState;
            st_firsttime = true;
        }
        else if (ev->data1 == AM_MSGEXITED)
            st_gamestate = FirstPersonState;
        return false;
    }
    if (ev->type == ev_keydown)
        return M_FindCheats(ev->data1);
    return false;
}

void ST_Reset()
{
    // With no player the ticker and drawer return at once until ST_Start is called. Marking the
    // bar stopped makes that call skip ST_Stop.
    plyr = nullptr;
    st_stopped = true;
    st_palette = -1;
    st_oldhealth = -1;
    st_faceprio = 0;
    st_facecount = 0;
    st_faceindex = 0;
    st_lastattackdown = -1;
    st_gamestate = FirstPersonState;
}
