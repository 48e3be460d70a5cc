/*
 * Folds the play state into one 32-bit hash and prints it as a line of text when the command line
 * asks for it. G_WorldChecksum feeds players, map objects and sectors through Hash in a fixed
 * order, G_ChecksumLine formats the result, and the ticker, demo-end and save entry points decide
 * when it is printed. They share an interval that G_ChecksumInterval reads on first use and then
 * keeps. The order and width of the hashed values are part of the result, so changing either makes
 * new values incomparable with earlier ones.
 */
#include "g_check.h"

#include "d_player.h"
#include "g_game.h"
#include "info.h"
#include "m_argv.h"
#include "m_random.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_tick.h"
#include "r_defs.h"
#include "vornstat.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// FNV-1a over the little-endian bytes of each value.
struct Hash
{
    uint32_t h = 2166136261u;
    void add(uint32_t v)
    {
        // Shifting takes the low byte first on any machine, so the host's byte order does not
        // matter.
        for (int i = 0; i < 4; i++)
        {
            h ^= (v >> (8 * i)) & 0xff;
            h *= 16777619u;
        }
    }
    void add(int32_t v) { add((uint32_t)v); }
    void add(uint64_t v)
    {
        // The low half goes first, which keeps the little-endian order across all eight bytes.
        add((uint32_t)v);
        add((uint32_t)(v >> 32));
    }
};

int interval = -2; // not read yet
int32_t last_leveltime = -1;
// Compared along with the level time, so that a restarted level whose time repeats is not mistaken
// for a paused one.
int last_levelstart = -1;
} // namespace

uint32_t G_WorldChecksum()
{
    Hash h;
    h.add((int32_t)gameepisode);
    h.add((int32_t)gamemap);
    h.add((int32_t)leveltime);

    // pr_misc is drawn outside the play simulation (the screen wipe), so its
    // seed and its table index (prndindex) stay out: a run that draws and
    // one that does not give the same values.
    h.add((int32_t)rng.rndindex);
    for (int i = 0; i < NUMPRCLASS; i++)
        if (i != pr_misc)
            h.add(rng.seed[i]);

    for (int i = 0; i < MAXPLAYERS; i++)
    {
        if (!playeringame[i])
            continue;
        const player_t &p = players[i];
        // With the slot number hashed, the same player state in another slot gives another value.
        h.add((int32_t)i);
        h.add((int32_t)p.playerstate);
        h.add(p.health);
        h.add(p.armorpoints);
        h.add(p.armortype);
        h.add((int32_t)p.readyweapon);
        h.add((int32_t)p.pendingweapon);
        // One bit per weapon or card: owning weapons 0 and 1 gives 3.
        uint32_t owned = 0, cards = 0;
        for (int w = 0; w < NUMWEAPONS; w++)
            owned |= (uint32_t)p.weaponowned[w] << w;
        for (int c = 0; c < NUMCARDS; c++)
            cards |= (uint32_t)p.cards[c] << c;
        h.add(owned);
        h.add(cards);
        h.add((int32_t)p.backpack);
        for (int a = 0; a < NUMAMMO; a++)
        {
            h.add(p.ammo[a]);
            h.add(p.maxammo[a]);
        }
        for (int w = 0; w < NUMPOWERS; w++)
            h.add(p.powers[w]);
        for (int f = 0; f < MAXPLAYERS; f++)
            h.add(p.frags[f]);
        h.add(p.killcount);
        h.add(p.itemcount);
        h.add(p.secretcount);
        h.add(p.viewz);
        h.add(p.viewheight);
        h.add(p.deltaviewheight);
        h.add(p.refire);
        h.add(p.attackdown);
        h.add(p.usedown);
        h.add(p.damagecount);
        h.add(p.bonuscount);
        for (int s = 0; s < NUMPSPRITES; s++)
        {
            const pspdef_t &ps = p.psprites[s];
            // The index into the state table is hashed, not the pointer, because addresses differ
            // between runs. A missing state counts as -1.
            h.add((int32_t)(ps.state ? ps.state - states : -1));
            h.add(ps.tics);
            h.add(ps.sx);
            h.add(ps.sy);
        }
    }

    // Map objects in thinker order (the run order).
    for (thinker_t *th = thinkercap.next; th && th != &thinkercap; th = th->next)
    {
        // The thinker list is mixed, and the cast below is valid only for thinkers run by
        // P_MobjThinker.
        if (th->function != P_MobjThinker)
            continue;
        const mobj_t *mo = (const mobj_t *)th;
        h.add((int32_t)mo->type);
        h.add(mo->x);
        h.add(mo->y);
        h.add(mo->z);
        h.add(mo->momx);
        h.add(mo->momy);
        h.add(mo->momz);
        h.add(mo->angle);
        h.add((int32_t)(mo->state ? mo->state - states : -1));
        h.add(mo->tics);
        h.add(mo->health);
        h.add(mo->flags);
        h.add((int32_t)mo->movedir);
        h.add((int32_t)mo->movecount);
        h.add((int32_t)mo->reactiontime);
        h.add((int32_t)mo->threshold);
    }

    for (int i = 0; i < numsectors; i++)
    {
        const sector_t &s = sectors[i];
        h.add(s.floorheight);
        h.add(s.ceilingheight);
        h.add((int32_t)s.lightlevel);
        h.add((int32_t)s.special);
    }
    return h.h;
}

int G_ChecksumInterval()
{
    if (interval == -2)
    {
        // Set before the search, so a missing option is remembered as off and not looked up again.
        interval = -1;
        if (int p = M_CheckParm("-checksum"))
        {
            interval = 0;
            // A following argument is taken as the interval only if it starts with a digit.
            // "-checksum -other" leaves the interval at 0, and "-checksum 70" sets it to 70.
            if (p < myargc - 1 && myargv[p + 1][0] >= '0' && myargv[p + 1][0] <= '9')
            {
                int n = atoi(myargv[p + 1]);
                interval = n > 0 ? n : 0;
            }
        }
    }
    return interval;
}

void G_ResetChecksumOption()
{
    interval = -2;
    last_leveltime = -1;
    last_levelstart = -1;
}

void G_ChecksumLine(char *dest, size_t size, const char *when)
{
    char map[16];
    G_MapName(map, sizeof map, gameepisode, gamemap);
    // Gives for example "checksum end MAP01 350 0a1b2c3d"; with a null when, the word and its
    // space are left out.
    snprintf(dest, size, "checksum%s%s %s %d %08x", when ? " " : "", when ? when : "", map, (int)leveltime,
             (unsigned)G_WorldChecksum());
}

void G_ChecksumTicker()
{
    int n = G_ChecksumInterval();
    if (n <= 0)
        return;
    // Only once per level tic that ran (a paused world does not advance).
    if (leveltime == last_leveltime && levelstarttic == last_levelstart)
        return;
    // Recorded before the interval test, so that tics that print nothing also count as seen.
    last_leveltime = leveltime;
    last_levelstart = levelstarttic;
    // With n = 70 lines appear at level times 70, 140 and so on.
    if (leveltime % n)
        return;
    char line[96];
    G_ChecksumLine(line, sizeof line, nullptr);
    puts(line);
}

void G_ChecksumDemoEnd()
{
    // Tests below zero, unlike the ticker, because interval 0 still asks for this line.
    if (G_ChecksumInterval() < 0)
        return;
    char line[96];
    G_ChecksumLine(line, sizeof line, "end");
    puts(line);
    fflush(stdout);
}

void G_ChecksumSaveLoad(bool loaded)
{
    if (G_ChecksumInterval() < 0)
        return;
    char line[96];
    G_ChecksumLine(line, sizeof line, loaded ? "loaded" : "saved");
    puts(line);
    fflush(stdout);
}
