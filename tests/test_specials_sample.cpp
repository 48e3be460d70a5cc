// Every map of the sample game finished through the engine's own specials:
// the map is loaded in the engine and explored. Each round, every special
// line next to a sector the player has reached is set off through the
// engine's dispatchers (used from its front, or crossed from the side
// reached), keys lying in reached sectors are picked up through the
// engine's pickup code, and the world runs; while it runs, the sectors the
// player could walk into (a step of 24 at most, room for the player's
// height) join the reached ones. A teleport takes the player's body to its
// destination. The map is finished when an exit special fires.

#include "d_player.h"
#include "g_game.h"
#include "info.h"
#include "m_argv.h"
#include "p_inter.h"
#include "p_map.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_spec.h"
#include "p_switch.h"
#include "p_tick.h"
#include "r_data.h"
#include "r_main.h"
#include "r_sky.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace
{

const std::string game_path = std::string(TAVLIN_BINARY_DIR) + "/data/tavlin.wad";

constexpr fixed_t PLAYERHEIGHT = 56 * FIXED_ONE;

// Specials set off by use (from the front) and by walking over.
bool IsUse(int s)
{
    static const std::set<int> use = {1,   7,   9,   11,  14,  15,  18,  20,  21,  23,  26,  27,  28,  29,  31,
                                      32,  33,  34,  41,  42,  43,  45,  49,  50,  51,  55,  60,  61,  62,  63,
                                      64,  65,  66,  67,  68,  69,  70,  71,  99,  101, 102, 103, 111, 112, 113,
                                      114, 115, 116, 117, 118, 122, 123, 127, 131, 132, 133, 134, 135, 136, 137,
                                      138, 139, 140};
    // Bit-field lines are used when their trigger is a switch or a push.
    const unsigned u = (uint16_t)s, trigger = u & 7;
    if (u >= 0x2F80)
        return trigger == 2 || trigger == 3 || trigger == 6 || trigger == 7;
    return use.count(s) > 0;
}

bool IsExit(int s)
{
    return s == 11 || s == 51 || s == 52 || s == 124;
}

struct Explorer
{
    std::vector<bool> reached;
    std::set<int> exits; // 0 the exit, 1 the secret exit, once fired
    int activations = 0;
    bool specials = true; // false: only the exit lines are set off

    int SectorOf(const mobj_t *mo) const { return (int)(mo->subsector->sector - sectors); }

    // Joins the sectors the player can walk into from the reached ones, as
    // the sectors stand now.
    bool Spread()
    {
        bool grew = false, changed = true;
        while (changed)
        {
            changed = false;
            for (int i = 0; i < numlines; i++)
            {
                const line_t &l = lines[i];
                if (!l.frontsector || !l.backsector || (l.flags & ML_BLOCKING))
                    continue;
                for (int dir = 0; dir < 2; dir++)
                {
                    const sector_t *a = dir ? l.backsector : l.frontsector;
                    const sector_t *b = dir ? l.frontsector : l.backsector;
                    int ia = (int)(a - sectors), ib = (int)(b - sectors);
                    if (!reached[ia] || reached[ib])
                        continue;
                    fixed_t top = a->ceilingheight < b->ceilingheight ? a->ceilingheight : b->ceilingheight;
                    fixed_t bottom = a->floorheight > b->floorheight ? a->floorheight : b->floorheight;
                    if (b->floorheight - a->floorheight > 24 * FIXED_ONE || top - bottom < PLAYERHEIGHT ||
                        b->ceilingheight - b->floorheight < PLAYERHEIGHT)
                        continue;
                    reached[ib] = true;
                    grew = changed = true;
                }
            }
        }
        return grew;
    }

    void Run(int tics)
    {
        for (int t = 0; t < tics; t++)
        {
            players[0].cmd = ticcmd_t{};
            P_Ticker();
            if (gameaction == ga_completed)
            {
                exits.insert(secretexit ? 1 : 0);
                gameaction = ga_nothing;
            }
            if (t % 4 == 3)
                Spread();
            int s = SectorOf(players[0].mo);
            reached[s] = true;
        }
    }

    // One round: keys, then every special line by a reached sector.
    bool Round()
    {
        bool progress = false;
        mobj_t *pmo = players[0].mo;
        std::vector<mobj_t *> keys;
        for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
        {
            if (th->function != P_MobjThinker)
                continue;
            mobj_t *m = (mobj_t *)th;
            if ((m->flags & MF_SPECIAL) && m->sprite >= SPR_BKEY && m->sprite <= SPR_YSKU &&
                reached[SectorOf(m)])
                keys.push_back(m);
        }
        for (mobj_t *k : keys)
        {
            // Standing on it, as a player walking over it does.
            P_TeleportMove(pmo, k->x, k->y);
            pmo->z = pmo->floorz;
            P_TouchSpecialThing(k, pmo);
            progress = true;
        }

        for (int i = 0; i < numlines; i++)
        {
            line_t *l = &lines[i];
            if (!l->special || !l->frontsector)
                continue;
            bool front = reached[l->frontsector - sectors];
            bool back = l->backsector && reached[l->backsector - sectors];
            int special = l->special;
            if (!specials && !IsExit(special))
                continue;
            if (IsUse(special))
            {
                if (!front)
                    continue;
                P_UseSpecialLine(pmo, l, 0);
                activations++;
            }
            else if (front || back)
            {
                P_CrossSpecialLine(l, front ? 0 : 1, pmo);
                activations++;
            }
            else
                continue;
            if (IsExit(special) && gameaction == ga_completed)
            {
                exits.insert(secretexit ? 1 : 0);
                gameaction = ga_nothing;
            }
            int s = SectorOf(pmo);
            if (!reached[s])
            {
                reached[s] = true;
                progress = true;
            }
        }
        return progress;
    }
};

} // namespace

// Loads map m and explores it; `specials` false sets off only exit lines.
Explorer Walk(int m, bool specials)
{
    // No monsters: the walk is about the map's own ways.
    nomonsters = 1;
    playeringame[0] = true;
    players[0] = player_t{};
    players[0].playerstate = PST_REBORN;
    gameskill = sk_medium;
    gamemap = m;
    gameaction = ga_nothing;
    secretexit = false;
    P_SetupLevel(1, m, 0, sk_medium);
    EXPECT_NE(players[0].mo, nullptr);
    if (!players[0].mo)
        return Explorer{};
    players[0].cheats |= CF_GODMODE;

    Explorer e;
    e.specials = specials;
    e.reached.assign(numsectors, false);
    e.reached[e.SectorOf(players[0].mo)] = true;
    e.Spread();
    bool needs_secret = m == 15 || m == 31;
    for (int round = 0; round < 40; round++)
    {
        std::vector<bool> before = e.reached;
        size_t exits = e.exits.size();
        int cards = 0;
        for (bool c : players[0].cards)
            cards += c;
        e.Round();
        e.Run(240);
        if (getenv("SAMPLE_DEBUG"))
        {
            int n = 0;
            for (bool r : e.reached)
                n += r;
            fprintf(stderr, "MAP%02d round %d reached %d/%d activations %d leveltime %d\n", m, round, n,
                    numsectors, e.activations, leveltime);
        }
        int cards_after = 0;
        for (bool c : players[0].cards)
            cards_after += c;
        if (e.exits.count(0) && (!needs_secret || e.exits.count(1)))
            break;
        if (e.reached == before && e.exits.size() == exits && cards_after == cards && round > 2)
            break;
    }
    if (getenv("SAMPLE_DEBUG"))
    {
        for (int i = 0; i < numlines; i++)
            if (lines[i].special)
                fprintf(stderr, "  line %d (%d,%d) special %d tag %d front %d(%d) back %d(%d)\n", i,
                        lines[i].v1->x >> 16, lines[i].v1->y >> 16, lines[i].special,
                        lines[i].tag, lines[i].frontsector ? (int)(lines[i].frontsector - sectors) : -1,
                        lines[i].frontsector ? (int)e.reached[lines[i].frontsector - sectors] : 0,
                        lines[i].backsector ? (int)(lines[i].backsector - sectors) : -1,
                        lines[i].backsector ? (int)e.reached[lines[i].backsector - sectors] : 0);
        for (int i = 0; i < numsectors; i++)
            if (!e.reached[i])
                fprintf(stderr, "  unreached %d floor %d ceil %d tag %d special %d\n", i,
                        sectors[i].floorheight >> 16, sectors[i].ceilingheight >> 16, sectors[i].tag,
                        sectors[i].special);
    }
    nomonsters = 0;
    return e;
}

TEST(SampleSpecials, EveryMapIsFinishedThroughTheEngine)
{
    static char arg0[] = "tavlin";
    static char *argv[] = {arg0, nullptr};
    myargc = 1;
    myargv = argv;
    Z_Init();
    static std::string path = game_path;
    static const char *names[] = {path.c_str(), nullptr};
    static int sources[] = {source_iwad, 0};
    W_InitMultipleFiles(names, sources);
    gamemode = commercial;
    hastroxlevels = true; // the sample game has its secret levels
    demo_version = 203;
    compatibility = 0;
    R_InitData();
    P_InitSwitchList();
    P_InitPicAnims();

    for (int m = 1; m <= 32; m++)
    {
        Explorer e = Walk(m, true);
        bool needs_secret = m == 15 || m == 31;
        char name[8];
        snprintf(name, sizeof name, "MAP%02d", m);
        EXPECT_TRUE(e.exits.count(0)) << name << " is not finished through the engine";
        if (needs_secret)
            EXPECT_TRUE(e.exits.count(1)) << name << ": its secret exit is not reached";
    }

    // The walk relies on the specials: with only the exit lines set off,
    // MAP01's exit (behind its doors) is out of reach.
    EXPECT_FALSE(Walk(1, false).exits.count(0));
}

