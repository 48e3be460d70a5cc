/*
 * Makes sector light flicker, flash, strobe or glow, and sets it once for tagged sectors. A
 * spawner records the sector's current level as the bright limit, derives the dim limit from the
 * neighbours and attaches a thinker. The thinker then rewrites the sector's lightlevel when its
 * countdown reaches zero, except for the glow, which moves on every call. The line actions walk
 * sectors by tag and either spawn strobes or write the level directly.
 */
#include "p_lights.h"

#include "m_random.h"
#include "p_setup.h"
#include "p_spec.h"
#include "p_tick.h"
#include "vornstat.h"
#include "z_zone.h"

#include <cstring>

namespace
{
// T must begin with its thinker_t, because the thinker functions cast that pointer straight back
// to T. The block is cleared before P_AddThinker, as a later memset would wipe the list links.
// Remaining fields are zero until the spawner fills them in.
template <typename T> T *NewLight(sector_t *sector, think_t function)
{
    T *light = (T *)Z_Malloc(sizeof(T), PU_LEVSPEC, nullptr);
    memset(light, 0, sizeof(T));
    P_AddThinker(&light->thinker);
    light->thinker.function = function;
    light->sector = sector;
    return light;
}
} // namespace

void T_FireFlicker(thinker_t *th)
{
    fireflicker_t *flick = (fireflicker_t *)th;
    if (--flick->count)
        return;

    // Gives 0, 16, 32 or 48. The test below subtracts it from the current level, but the new level
    // is taken from maxlight. With limits 160 and 112 and amount 32, a level of 160 becomes 128;
    // the same amount at 128 gives 96, under the limit, so 112 is used.
    int amount = (P_Random(pr_lights) & 3) * 16;
    if (flick->sector->lightlevel - amount < flick->minlight)
        flick->sector->lightlevel = (int16_t)flick->minlight;
    else
        flick->sector->lightlevel = (int16_t)(flick->maxlight - amount);
    flick->count = 4;
}

void P_SpawnFireFlicker(sector_t *sector)
{
    // Clears the low five bits of the special and keeps the higher ones.
    sector->special &= ~31;
    fireflicker_t *flick = NewLight<fireflicker_t>(sector, T_FireFlicker);
    flick->maxlight = sector->lightlevel;
    flick->minlight = P_FindMinSurroundingLight(sector, sector->lightlevel) + 16;
    flick->count = 4;
}

void T_LightFlash(thinker_t *th)
{
    lightflash_t *flash = (lightflash_t *)th;
    if (--flash->count)
        return;

    if (flash->sector->lightlevel == flash->maxlight)
    {
        flash->sector->lightlevel = (int16_t)flash->minlight;
        // mintime is a bit mask: 7 gives a dark phase of 1 to 8 calls. The + 1 matters, since a
        // count of 0 would be decremented to -1 and miss the zero test.
        flash->count = (P_Random(pr_lights) & flash->mintime) + 1;
    }
    else
    {
        flash->sector->lightlevel = (int16_t)flash->maxlight;
        // maxtime 64 is a mask with a single bit, so the bright phase lasts either 1 or 65 calls,
        // with nothing between.
        flash->count = (P_Random(pr_lights) & flash->maxtime) + 1;
    }
}

void P_SpawnLightFlash(sector_t *sector)
{
    sector->special &= ~31;
    lightflash_t *flash = NewLight<lightflash_t>(sector, T_LightFlash);
    flash->maxlight = sector->lightlevel;
    flash->minlight = P_FindMinSurroundingLight(sector, sector->lightlevel);
    flash->maxtime = 64;
    flash->mintime = 7;
    flash->count = (P_Random(pr_lights) & flash->maxtime) + 1;
}

void T_StrobeFlash(thinker_t *th)
{
    strobe_t *flash = (strobe_t *)th;
    if (--flash->count)
        return;

    if (flash->sector->lightlevel == flash->minlight)
    {
        flash->sector->lightlevel = (int16_t)flash->maxlight;
        flash->count = flash->brighttime;
    }
    else
    {
        flash->sector->lightlevel = (int16_t)flash->minlight;
        flash->count = flash->darktime;
    }
}

void P_SpawnStrobeFlash(sector_t *sector, int fastOrSlow, int inSync)
{
    strobe_t *flash = NewLight<strobe_t>(sector, T_StrobeFlash);
    flash->darktime = fastOrSlow;
    flash->brighttime = STROBEBRIGHT;
    flash->maxlight = sector->lightlevel;
    flash->minlight = P_FindMinSurroundingLight(sector, sector->lightlevel);
    // With no darker neighbour both limits would be equal and the strobe invisible, so it drops to
    // 0 instead.
    if (flash->minlight == flash->maxlight)
        flash->minlight = 0;
    sector->special &= ~31;
    // Strobes spawned in sync all switch on their first call; the others start after 1 to 8 calls.
    flash->count = inSync ? 1 : (P_Random(pr_lights) & 7) + 1;
}

void T_Glow(thinker_t *th)
{
    glow_t *g = (glow_t *)th;
    sector_t *s = g->sector;
    switch (g->direction)
    {
    case -1:
        s->lightlevel -= GLOWSPEED;
        // A step that reaches a limit is undone and the direction flips. With limits 96 and 160
        // the level falls to 104, holds there for one call, then climbs to 152 and turns again.
        if (s->lightlevel <= g->minlight)
        {
            s->lightlevel += GLOWSPEED;
            g->direction = 1;
        }
        break;
    case 1:
        s->lightlevel += GLOWSPEED;
        if (s->lightlevel >= g->maxlight)
        {
            s->lightlevel -= GLOWSPEED;
            g->direction = -1;
        }
        break;
    }
}

void P_SpawnGlowingLight(sector_t *sector)
{
    glow_t *g = NewLight<glow_t>(sector, T_Glow);
    g->minlight = P_FindMinSurroundingLight(sector, sector->lightlevel);
    g->maxlight = sector->lightlevel;
    g->direction = -1;
    sector->special &= ~31;
}

bool EV_StartLightStrobing(line_t *line)
{
    // Each result is passed back in to continue the search; -1 starts it and a negative result
    // ends it.
    for (int secnum = -1; (secnum = P_FindSectorFromLineTag(line, secnum)) >= 0;)
    {
        sector_t *sec = &sectors[secnum];
        if (P_SectorActive(lighting_special, sec))
            continue;
        P_SpawnStrobeFlash(sec, SLOWDARK, 0);
    }
    return true;
}

bool EV_TurnTagLightsOff(line_t *line)
{
    for (int j = -1; (j = P_FindSectorFromLineTag(line, j)) >= 0;)
    {
        sector_t *sector = &sectors[j];
        // Starting from the sector's own level means this action can darken but never brighten.
        // Levels are written inside the tag loop, so a later tagged neighbour sees the lowered
        // value.
        int min = sector->lightlevel;
        for (int i = 0; i < sector->linecount; i++)
        {
            const sector_t *tsec = getNextSector(sector->lines[i], sector);
            if (tsec && tsec->lightlevel < min)
                min = tsec->lightlevel;
        }
        sector->lightlevel = (int16_t)min;
    }
    return true;
}

bool EV_LightTurnOn(line_t *line, int bright)
{
    for (int i = -1; (i = P_FindSectorFromLineTag(line, i)) >= 0;)
    {
        sector_t *sector = &sectors[i];
        int tbright = bright;
        // A bright of 0 asks for the brightest neighbour. The sector's own level is not
        // considered, so it may end up darker, down to 0 if no neighbour is lit.
        if (!bright)
            for (int j = 0; j < sector->linecount; j++)
            {
                const sector_t *temp = getNextSector(sector->lines[j], sector);
                if (temp && temp->lightlevel > tbright)
                    tbright = temp->lightlevel;
            }
        sector->lightlevel = (int16_t)tbright;
        // Classic play: every following sector takes the first one's level.
        if (compatibility)
            bright = tbright;
    }
    return true;
}
