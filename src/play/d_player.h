// The player record: everything about a player that outlives a level.
#pragma once

#include "d_ticcmd.h"
#include "m_fixed.h"
#include "vorndef.h"

struct mobj_t;
struct state_t;

enum playerstate_t
{
    PST_LIVE,
    PST_DEAD,
    PST_REBORN
};

enum cheat_t
{
    CF_NOCLIP = 1,
    CF_GODMODE = 2,
    CF_NOMOMENTUM = 4
};

enum psprnum_t
{
    ps_weapon,
    ps_flash,
    NUMPSPRITES
};

struct pspdef_t
{
    state_t *state; // null when not shown
    int32_t tics;
    fixed_t sx, sy;
};

struct player_t
{
    mobj_t *mo;
    playerstate_t playerstate;
    ticcmd_t cmd;

    fixed_t viewz;
    fixed_t viewheight;
    fixed_t deltaviewheight;
    fixed_t bob;
    fixed_t momx, momy; // bobbing momentum

    int32_t health;
    int32_t armorpoints;
    int32_t armortype;

    int32_t powers[NUMPOWERS];
    bool cards[NUMCARDS];
    bool backpack;

    int32_t frags[MAXPLAYERS];
    weapontype_t readyweapon;
    weapontype_t pendingweapon;

    bool weaponowned[NUMWEAPONS];
    int32_t ammo[NUMAMMO];
    int32_t maxammo[NUMAMMO];

    int32_t attackdown;
    int32_t usedown;
    int32_t cheats;
    int32_t refire;

    int32_t killcount, itemcount, secretcount;

    const char *message;

    int32_t damagecount;
    int32_t bonuscount;
    mobj_t *attacker;
    int32_t extralight;
    int32_t fixedcolormap;
    int32_t colormap;

    pspdef_t psprites[NUMPSPRITES];
    bool didsecret;
};

extern player_t players[MAXPLAYERS];

// Intermission hand-off: one player's statistics.
struct wbplayerstruct_t
{
    bool in; // player present
    int32_t skills;
    int32_t sitems;
    int32_t ssecret;
    int32_t stime; // tics
    int32_t frags[4];
    int32_t score;
};

// Intermission hand-off record.
struct wbstartstruct_t
{
    int32_t epsd; // episode - 1
    bool didsecret;
    int32_t last; // map - 1
    int32_t next; // 0-based index of the next map
    int32_t maxkills;
    int32_t maxitems;
    int32_t maxsecret;
    int32_t maxfrags;
    int32_t partime; // tics
    int32_t pnum;    // console player
    wbplayerstruct_t plyr[MAXPLAYERS];
};
