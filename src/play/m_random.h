// The game's random numbers: one generator state per random class, and the
// classic table walked when replaying old demos.
#pragma once

#include "vorntype.h"

// Code outside the play simulation draws only with pr_misc.
enum pr_class_t
{
    pr_skullfly, // lost-soul charge damage
    pr_damage, // missile impact damage
    pr_crush, // blood spray when crushed
    pr_genlift, // generalized lift delay choice
    pr_killtics, // death-state tic shortening
    pr_damagemobj, // thrust direction tweak on damage
    pr_painchance, // pain roll
    pr_lights, // flicker, flash and strobe timing
    pr_explode, // missile explosion tic shortening
    pr_respawn, // nightmare respawn roll
    pr_lastlook, // first player a new object looks at
    pr_spawnthing, // random start within a map thing's first state
    pr_spawnpuff, // puff height and tics
    pr_spawnblood, // blood height, momentum and tics
    pr_missile, // new missile tic shortening
    pr_shadow, // aim error against invisible targets
    pr_plats, // perpetual platform start direction
    pr_punch, // fist damage
    pr_punchangle, // fist aim spread
    pr_saw, // chainsaw damage and spread
    pr_plasma, // plasma flash frame
    pr_gunshot, // bullet damage
    pr_misfire, // bullet spread
    pr_shotgun, // super shotgun pellets
    pr_bfg, // BFG tracer damage
    pr_slimehurt, // damaging floors with a suit
    pr_dmspawn, // deathmatch start choice
    pr_missrange, // monster ranged-attack decision
    pr_trywalk, // monster step counter
    pr_newchase, // monster chase direction choice
    pr_newchasedir, // monster chase direction search order
    pr_see, // monster sight sound choice
    pr_facetarget, // aim error against invisible targets when facing
    pr_posattack, // zombie attack
    pr_sposattack, // shotgun guy attack
    pr_cposattack, // chaingunner attack
    pr_spidrefire, // spider refire
    pr_troopattack, // imp claw
    pr_sargattack, // demon bite
    pr_headattack, // cacodemon bite
    pr_bruisattack, // baron claw
    pr_tracer, // homing smoke tics
    pr_skelfist, // revenant punch
    pr_scream, // death sound choice
    pr_brainscream, // boss-brain death explosions
    pr_cposrefire, // chaingunner refire
    pr_brainexp, // boss-brain explosion chain
    pr_spawnfly, // boss cube monster choice
    pr_misc, // everything outside play: screen melt, sound pitch, status-bar face, intermission animations
    pr_all_in_one, // shared stream for every play class when demo insurance is off
    NUMPRCLASS
};

static_assert(NUMPRCLASS == 50);

struct rng_t
{
    uint64_t seed[NUMPRCLASS];
    int32_t rndindex;  // table index advanced by every class but pr_misc
    int32_t prndindex; // table index advanced by pr_misc only
};

extern rng_t rng;
extern const uint8_t rndtable[256];

// 0 to 255.
int P_Random(pr_class_t pr_class);
// Reseeds every class from rngseed and zeroes both table indexes.
void M_ClearRandom();
