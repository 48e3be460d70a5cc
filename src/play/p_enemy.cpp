#include "p_enemy.h"

#include "p_mobj.h"

// stub: noise alert through sound-connected sectors.
void P_NoiseAlert(mobj_t *target, mobj_t *emitter)
{
}

// stub: collecting the boss shooter targets.
void P_SpawnBrainTargets()
{
}

// stub: melee range check.
bool P_CheckMeleeRange(mobj_t *actor)
{
    return false;
}

// stub: ranged attack decision.
bool P_CheckMissileRange(mobj_t *actor)
{
    return false;
}

// stub: one monster step.
bool P_Move(mobj_t *actor)
{
    return false;
}

// stub: a step with a new step count.
bool P_TryWalk(mobj_t *actor)
{
    return false;
}

// stub: choosing a chase direction.
void P_NewChaseDir(mobj_t *actor)
{
}

// stub: finding a player to target.
bool P_LookForPlayers(mobj_t *actor, bool allaround)
{
    return false;
}

// stub: spitting a lost soul at an angle.
void A_PainShootSkull(mobj_t *actor, angle_t angle)
{
    if (!actor)
        return;
}

// stub: waiting for a target to wake on.
void A_Look(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: chasing and attacking the target.
void A_Chase(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: turning toward the target.
void A_FaceTarget(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor || !actor->target)
        return;
}

// stub: zombie pistol shot.
void A_PosAttack(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor || !actor->target)
        return;
}

// stub: shotgun guy blast.
void A_SPosAttack(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor || !actor->target)
        return;
}

// stub: chaingunner shot.
void A_CPosAttack(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor || !actor->target)
        return;
}

// stub: chaingunner refire check.
void A_CPosRefire(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: spider refire check.
void A_SpidRefire(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: arachnotron plasma.
void A_BspiAttack(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor || !actor->target)
        return;
}

// stub: imp claw or fireball.
void A_TroopAttack(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor || !actor->target)
        return;
}

// stub: demon bite.
void A_SargAttack(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor || !actor->target)
        return;
}

// stub: cacodemon bite or ball.
void A_HeadAttack(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor || !actor->target)
        return;
}

// stub: cyberdemon rocket.
void A_CyberAttack(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor || !actor->target)
        return;
}

// stub: baron claw or ball.
void A_BruisAttack(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor || !actor->target)
        return;
}

// stub: revenant homing missile.
void A_SkelMissile(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor || !actor->target)
        return;
}

// stub: homing missile steering and smoke.
void A_Tracer(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: revenant swing sound.
void A_SkelWhoosh(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor || !actor->target)
        return;
}

// stub: revenant punch.
void A_SkelFist(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor || !actor->target)
        return;
}

// stub: arch-vile chase and resurrection.
void A_VileChase(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: arch-vile attack sound.
void A_VileStart(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: arch-vile fire start.
void A_StartFire(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: arch-vile fire crackle.
void A_FireCrackle(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: arch-vile fire following the target.
void A_Fire(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: arch-vile fire on the target.
void A_VileTarget(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor || !actor->target)
        return;
}

// stub: arch-vile blast.
void A_VileAttack(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor || !actor->target)
        return;
}

// stub: mancubus attack wind-up.
void A_FatRaise(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: mancubus volley one.
void A_FatAttack1(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor || !actor->target)
        return;
}

// stub: mancubus volley two.
void A_FatAttack2(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor || !actor->target)
        return;
}

// stub: mancubus volley three.
void A_FatAttack3(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor || !actor->target)
        return;
}

// stub: lost soul charge.
void A_SkullAttack(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor || !actor->target)
        return;
}

// stub: pain elemental spitting a soul.
void A_PainAttack(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: pain elemental death souls.
void A_PainDie(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: death sound.
void A_Scream(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: gibbing sound.
void A_XScream(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: pain sound.
void A_Pain(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: corpse becomes non-solid.
void A_Fall(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: radius damage.
void A_Explode(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: boss death level specials.
void A_BossDeath(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: hanging commander death door.
void A_YarbDie(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: cyberdemon hoof sound.
void A_Hoof(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: metal step sound.
void A_Metal(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: arachnotron step sound.
void A_BabyMetal(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: boss brain wake sound.
void A_BrainAwake(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: boss brain pain sound.
void A_BrainPain(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: boss brain death explosions.
void A_BrainScream(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: boss brain explosion chain.
void A_BrainExplode(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: boss brain death exit.
void A_BrainDie(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: boss shooter cube launch.
void A_BrainSpit(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: cube flight sound.
void A_SpawnSound(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: cube arrival and monster spawn.
void A_SpawnFly(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}

// stub: player death sound.
void A_PlayerScream(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor)
        return;
}
