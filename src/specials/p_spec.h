// Line and sector specials: the three line dispatchers, sector effects on
// players, level-start set-up and the per-tic update, the tag chains and the
// neighbour finders shared by every mover.
#pragma once

#include "d_think.h"
#include "m_fixed.h"

struct line_t;
struct sector_t;
struct side_t;
struct mobj_t;
struct player_t;

// Sector special bit fields above the classic five bits.
constexpr int DAMAGE_MASK = 0x60;
constexpr int DAMAGE_SHIFT = 5;
constexpr int SECRET_MASK = 0x80;
constexpr int SECRET_SHIFT = 7;
constexpr int FRICTION_SPECIAL_MASK = 0x100;
constexpr int PUSH_MASK = 0x200;

// Generalized line ranges (the special read as unsigned 16-bit).
constexpr unsigned GenFloorBase = 0x6000;
constexpr unsigned GenCeilingBase = 0x4000;
constexpr unsigned GenDoorBase = 0x3c00;
constexpr unsigned GenLockedBase = 0x3800;
constexpr unsigned GenLiftBase = 0x3400;
constexpr unsigned GenStairsBase = 0x3000;
constexpr unsigned GenCrusherBase = 0x2F80;

// Trigger kinds of a generalized line (bits 0-2).
enum triggertype_e
{
    WalkOnce,
    WalkMany,
    SwitchOnce,
    SwitchMany,
    GunOnce,
    GunMany,
    PushOnce,
    PushMany
};
constexpr unsigned TriggerType = 0x0007;
constexpr unsigned TriggerTypeShift = 0;

// What a new mover wants of a sector (P_SectorActive).
enum special_e
{
    floor_special,
    ceiling_special,
    lighting_special
};

// An animated flat or wall texture cycle.
struct anim_t
{
    bool istexture;
    int picnum;  // last picture of the cycle
    int basepic; // first picture
    int numpics;
    int speed;
};

extern anim_t *anims;
extern anim_t *lastanim;
extern int maxanims;

// Level exit controls.
extern bool levelTimer;
extern int levelTimeCount;
extern bool levelFragLimit;
extern int levelFragLimitCount;

// Start-up and per-level set-up.
void P_InitPicAnims();
// The specials' kept lists as before the first level: no active platforms
// or ceilings, no animations (the zone blocks are left to Z_Reset).
void P_ResetSpecials();
void P_SpawnSpecials();
void P_UpdateSpecials();
void P_InitTagLists();

// Dispatchers. P_UseSpecialLine lives with the switches (p_switch.h).
void P_CrossSpecialLine(line_t *line, int side, mobj_t *thing);
void P_ShootSpecialLine(mobj_t *thing, line_t *line);
void P_PlayerInSpecialSector(player_t *player);

bool P_CheckTag(line_t *line);
bool P_IsSecret(const sector_t *sec);
bool P_WasSecret(const sector_t *sec);
bool P_SectorActive(special_e t, const sector_t *sec);

// Tag search: start with -1, feed the previous result back in; -1 ends.
int P_FindSectorFromLineTag(const line_t *line, int start);
int P_FindLineFromLineTag(const line_t *line, int start);

// Neighbour finders.
sector_t *getNextSector(line_t *line, sector_t *sec);
side_t *getSide(int currentSector, int line, int side);
sector_t *getSector(int currentSector, int line, int side);
bool twoSided(int sector, int line);

fixed_t P_FindLowestFloorSurrounding(sector_t *sec);
fixed_t P_FindHighestFloorSurrounding(sector_t *sec);
fixed_t P_FindNextHighestFloor(sector_t *sec, fixed_t currentheight);
fixed_t P_FindNextLowestFloor(sector_t *sec, fixed_t currentheight);
fixed_t P_FindNextLowestCeiling(sector_t *sec, fixed_t currentheight);
fixed_t P_FindNextHighestCeiling(sector_t *sec, fixed_t currentheight);
fixed_t P_FindLowestCeilingSurrounding(sector_t *sec);
fixed_t P_FindHighestCeilingSurrounding(sector_t *sec);
fixed_t P_FindShortestTextureAround(int secnum);
fixed_t P_FindShortestUpperAround(int secnum);
sector_t *P_FindModelFloorSector(fixed_t floordestheight, int secnum);
sector_t *P_FindModelCeilingSector(fixed_t ceildestheight, int secnum);
int P_FindMinSurroundingLight(sector_t *sector, int max);

// ---------------------------------------------------------------------------
// Scrollers, friction and pushers (set up at level start).

enum scrolltype_e
{
    sc_side,
    sc_floor,
    sc_ceiling,
    sc_carry,
    sc_carry_ceiling // never created
};

struct scroll_t
{
    thinker_t thinker; // T_Scroll
    fixed_t dx, dy;    // per tic, or per unit of control-sector height change
    int affectee;      // side number or sector number
    int control;       // control sector, -1 for a constant scroller
    fixed_t last_height;
    fixed_t vdx, vdy; // accelerative scroller velocity
    int accel;
    scrolltype_e type;
};

enum pushertype_e
{
    p_push,
    p_pull, // never created: pulling comes from the source thing's type
    p_wind,
    p_current
};

struct pusher_t
{
    thinker_t thinker; // T_Pusher
    pushertype_e type;
    mobj_t *source; // point source (p_push only)
    int x_mag, y_mag;
    int magnitude;
    int radius;
    int x, y;
    int affectee; // sector number
};

extern pusher_t *tmpusher;

void P_SpawnScrollers();
void P_SpawnFriction();
void P_SpawnPushers();
void T_Scroll(thinker_t *th);
void T_Pusher(thinker_t *th);
void Add_Scroller(int type, fixed_t dx, fixed_t dy, int control, int affectee, int accel);
void Add_WallScroller(fixed_t dx, fixed_t dy, const line_t *l, int control, int accel);
void Add_Pusher(int type, int x_mag, int y_mag, mobj_t *source, int affectee);
mobj_t *P_GetPushThing(int sector);
bool PIT_PushThing(mobj_t *thing);
