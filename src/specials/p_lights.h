// Sector lighting effects: the four light thinkers and the light actions.
#pragma once

#include "d_think.h"

struct line_t;
struct sector_t;

// Light units added or removed per T_Glow call.
constexpr int GLOWSPEED = 8;
constexpr int STROBEBRIGHT = 5;
// Dark phase lengths in thinker calls, for the fastOrSlow argument. SLOWDARK with STROBEBRIGHT
// gives a cycle of 35 dark and 5 bright calls.
constexpr int FASTDARK = 15;
constexpr int SLOWDARK = 35;

struct fireflicker_t
{
    thinker_t thinker; // T_FireFlicker
    sector_t *sector;
    // Calls left until the next change. It has to be at least 1 when set, because it is
    // decremented before the test.
    int count;
    int maxlight;
    int minlight;
};

struct lightflash_t
{
    thinker_t thinker; // T_LightFlash
    sector_t *sector;
    int count;
    int maxlight;
    int minlight;
    // Both times are masks applied to a random number, not plain durations.
    int maxtime;
    int mintime;
};

struct strobe_t
{
    thinker_t thinker; // T_StrobeFlash
    sector_t *sector;
    int count;
    int minlight;
    int maxlight;
    int darktime;
    int brighttime;
};

struct glow_t
{
    thinker_t thinker; // T_Glow
    sector_t *sector;
    int minlight;
    int maxlight;
    // -1 dims and 1 brightens; T_Glow does nothing for other values.
    int direction;
};

void T_FireFlicker(thinker_t *th);
void T_LightFlash(thinker_t *th);
void T_StrobeFlash(thinker_t *th);
void T_Glow(thinker_t *th);

void P_SpawnFireFlicker(sector_t *sector);
void P_SpawnLightFlash(sector_t *sector);
void P_SpawnStrobeFlash(sector_t *sector, int fastOrSlow, int inSync);
void P_SpawnGlowingLight(sector_t *sector);

bool EV_StartLightStrobing(line_t *line);
bool EV_TurnTagLightsOff(line_t *line);
bool EV_LightTurnOn(line_t *line, int bright);
