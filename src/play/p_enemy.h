// Monster behaviour: noise alerts, sight, chasing, and the object state actions.
#pragma once

#include "info.h"
#include "tables.h"

// Pointers are all this header needs of these types, so the incomplete declarations suffice; code
// that reads their members must include the full definitions itself.
struct mobj_t;
struct player_t;
struct pspdef_t;

// The boss brain's shooter: which of its target spots gets the next cube,
// and the skill toggle that halves the rate on the easy skills (saved with
// the game).
struct brain_s
{
    // Both fields have a fixed 32-bit width, so the saved form does not change with the platform's
    // int size.
    int32_t easy;
    // An index into braintargets, so it only has a meaning together with the order of that list.
    int32_t targeton;
};
// One instance serves the whole program, so several shooters in a level would share the toggle and
// the turn.
extern brain_s brain;

// The boss-brain target spots of the level, in thinker order (PU_STATIC,
// grows by doubling).
extern mobj_t **braintargets;
// Entries in use: valid indexes run from 0 to numbraintargets - 1, and at 0 there is no spot to
// pick.
extern int numbraintargets;
// Entries there is room for, which must not fall below numbraintargets. Growing can move the
// array, so do not hold a pointer into it while spots are added.
extern int numbraintargets_alloc;

void P_NoiseAlert(mobj_t *target, mobj_t *emitter);
// Forgets the sound walk's kept stack (the zone block is left to Z_Reset).
void P_ResetEnemies();
// Needs the level's objects to be in the thinker list already, and must run before the shooter
// picks its first spot.
void P_SpawnBrainTargets();
bool P_CheckMeleeRange(mobj_t *actor);
bool P_CheckMissileRange(mobj_t *actor);
bool P_Move(mobj_t *actor);
bool P_TryWalk(mobj_t *actor);
void P_NewChaseDir(mobj_t *actor);
bool P_LookForPlayers(mobj_t *actor, bool allaround);
// Takes an angle in place of the player and sprite arguments, so in spite of its prefix it does
// not fit the signature of the state actions below.
void A_PainShootSkull(mobj_t *actor, angle_t angle);

// Object state actions (called with the object; player and sprite are null).
void A_Look(mobj_t *actor, player_t *player, pspdef_t *psp);
// P_DamageMobj prepares the chase: it sets the target and threshold, raises MF_JUSTHIT when the
// pain roll succeeds, and moves a monster still in its spawnstate to its seestate.
void A_Chase(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FaceTarget(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_PosAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SPosAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CPosAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CPosRefire(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SpidRefire(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_BspiAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_TroopAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SargAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_HeadAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CyberAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_BruisAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SkelMissile(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_Tracer(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SkelWhoosh(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SkelFist(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_VileChase(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_VileStart(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_StartFire(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FireCrackle(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_Fire(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_VileTarget(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_VileAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FatRaise(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FatAttack1(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FatAttack2(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FatAttack3(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SkullAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_PainAttack(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_PainDie(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_Scream(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_XScream(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_Pain(mobj_t *actor, player_t *player, pspdef_t *psp);
// P_KillMobj clears MF_SOLID only for players, so a dying monster still blocks movement until its
// death states reach this action.
void A_Fall(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_Explode(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_BossDeath(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_YarbDie(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_Hoof(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_Metal(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_BabyMetal(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_BrainAwake(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_BrainPain(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_BrainScream(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_BrainExplode(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_BrainDie(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_BrainSpit(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SpawnSound(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_SpawnFly(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_PlayerScream(mobj_t *actor, player_t *player, pspdef_t *psp);
