// The built-in play tables.
#include "info.h"

#include "p_enemy.h"
#include "p_mobj.h"
#include "p_pspr.h"
#include "sounds.h"

namespace
{
// Or'ed into the frame column of a state row, so one number carries both the picture index and the
// full-bright flag. The frame index must stay clear of the flag's bit; the highest index combined
// with it below is 28, in S_VILE_HEAL3. Brightness belongs to the state and not to the picture:
// S_CPOS_ATK1 shows frame 4 of SPR_CPOS plain, and S_CPOS_ATK2 shows the same frame 4 as BRIGHT |
// 4. A row without the flag holds the bare frame number, as S_PUFF2 does right after the bright
// S_PUFF1.
constexpr int64_t BRIGHT = FF_FULLBRIGHT;
// Turns an or'ed set of MF_ bits into the signed value stored in a thing's flags column. The cast
// has to be explicit: inside braces C++ refuses to narrow an unsigned constant above 2147483647 to
// int32_t, so a set that uses bit 31 would not compile without it. Such a set comes out negative
// with the same 32 bits, so test flags with a mask and never by sign or size. Being constexpr, it
// can be worked out at compile time for constant flags. Rows with no flags, such as MT_MISC49,
// write a plain 0 instead.
constexpr int32_t F(uint32_t flags) { return (int32_t)flags; }
} // namespace

// Sprite names by sprite number: the first column of a states row is an index into this list, so
// the order here must follow the SPR_ constants. Inserting or moving a name without the same
// change to the constants would give every later state the wrong pictures. There are ten names to
// a line, so "TROO" is entry 0 and "MISF" entry 10. The extra slot in NUMSPRITES + 1 is for the
// closing nullptr, which lets a loop stop without knowing the count. Only the characters are
// const; the pointers can be changed, which is what allows a patch to rename a sprite.
const char *sprnames[NUMSPRITES + 1] = {
    "TROO", "SHTG", "PUNG", "PISG", "PISF", "SHTF", "SHT2", "CHGG", "CHGF", "MISG",
    "MISF", "SAWG", "PLSG", "PLSF", "BFGG", "BFGF", "BLUD", "PUFF", "BAL1", "BAL2",
    "PLSS", "PLSE", "MISL", "BFS1", "BFE1", "BFE2", "TFOG", "IFOG", "PLAY", "POSS",
    "SPOS", "VILE", "FIRE", "FATB", "FBXP", "SKEL", "MANF", "FATT", "CPOS", "SARG",
    "HEAD", "BAL7", "BOSS", "BOS2", "SKUL", "SPID", "BSPI", "APLS", "APBX", "CYBR",
    "PAIN", "SSWV", "YARB", "BBRN", "BOSF", "ARM1", "ARM2", "BAR1", "BEXP", "FCAN",
    "BON1", "BON2", "BKEY", "RKEY", "YKEY", "BSKU", "RSKU", "YSKU", "STIM", "MEDI",
    "SOUL", "PINV", "PSTR", "PINS", "MEGA", "SUIT", "PMAP", "PVIS", "CLIP", "AMMO",
    "ROCK", "BROK", "CELL", "CELP", "SHEL", "SBOX", "BPAK", "BFUG", "MGUN", "CSAW",
    "LAUN", "PLAS", "SHOT", "SGN2", "COLU", "SMT2", "GOR1", "POL2", "POL5", "POL4",
    "POL3", "POL1", "POL6", "GOR2", "GOR3", "GOR4", "GOR5", "SMIT", "COL1", "COL2",
    "COL3", "COL4", "CAND", "CBRA", "COL6", "TRE1", "TRE2", "ELEC", "CEYE", "FSKU",
    "COL5", "TBLU", "TGRN", "TRED", "SMBT", "SMGT", "SMRT", "HDB1", "HDB2", "HDB3",
    "HDB4", "HDB5", "HDB6", "POB1", "POB2", "BRS1", "TLMP", "TLP2", "ZIV1",
    nullptr,
};

// sprite, frame, tics, action, next state, misc1, misc2
state_t states[NUMSTATES] = {
    {SPR_TROO, 0, -1, nullptr, S_NULL, 0, 0}, // S_NULL
    {SPR_SHTG, 4, 0, A_Light0, S_NULL, 0, 0}, // S_LIGHTDONE
    {SPR_PUNG, 0, 1, A_WeaponReady, S_PUNCH, 0, 0}, // S_PUNCH
    {SPR_PUNG, 0, 1, A_Lower, S_PUNCHDOWN, 0, 0}, // S_PUNCHDOWN
    {SPR_PUNG, 0, 1, A_Raise, S_PUNCHUP, 0, 0}, // S_PUNCHUP
    {SPR_PUNG, 1, 4, nullptr, S_PUNCH2, 0, 0}, // S_PUNCH1
    {SPR_PUNG, 2, 4, A_Punch, S_PUNCH3, 0, 0}, // S_PUNCH2
    {SPR_PUNG, 3, 5, nullptr, S_PUNCH4, 0, 0}, // S_PUNCH3
    {SPR_PUNG, 2, 4, nullptr, S_PUNCH5, 0, 0}, // S_PUNCH4
    {SPR_PUNG, 1, 5, A_ReFire, S_PUNCH, 0, 0}, // S_PUNCH5
    {SPR_PISG, 0, 1, A_WeaponReady, S_PISTOL, 0, 0}, // S_PISTOL
    {SPR_PISG, 0, 1, A_Lower, S_PISTOLDOWN, 0, 0}, // S_PISTOLDOWN
    {SPR_PISG, 0, 1, A_Raise, S_PISTOLUP, 0, 0}, // S_PISTOLUP
    {SPR_PISG, 0, 4, nullptr, S_PISTOL2, 0, 0}, // S_PISTOL1
    {SPR_PISG, 1, 6, A_FirePistol, S_PISTOL3, 0, 0}, // S_PISTOL2
    {SPR_PISG, 2, 4, nullptr, S_PISTOL4, 0, 0}, // S_PISTOL3
    {SPR_PISG, 1, 5, A_ReFire, S_PISTOL, 0, 0}, // S_PISTOL4
    {SPR_PISF, BRIGHT | 0, 7, A_Light1, S_LIGHTDONE, 0, 0}, // S_PISTOLFLASH
    {SPR_SHTG, 0, 1, A_WeaponReady, S_SGUN, 0, 0}, // S_SGUN
    {SPR_SHTG, 0, 1, A_Lower, S_SGUNDOWN, 0, 0}, // S_SGUNDOWN
    {SPR_SHTG, 0, 1, A_Raise, S_SGUNUP, 0, 0}, // S_SGUNUP
    {SPR_SHTG, 0, 3, nullptr, S_SGUN2, 0, 0}, // S_SGUN1
    {SPR_SHTG, 0, 7, A_FireShotgun, S_SGUN3, 0, 0}, // S_SGUN2
    {SPR_SHTG, 1, 5, nullptr, S_SGUN4, 0, 0}, // S_SGUN3
    {SPR_SHTG, 2, 5, nullptr, S_SGUN5, 0, 0}, // S_SGUN4
    {SPR_SHTG, 3, 4, nullptr, S_SGUN6, 0, 0}, // S_SGUN5
    {SPR_SHTG, 2, 5, nullptr, S_SGUN7, 0, 0}, // S_SGUN6
    {SPR_SHTG, 1, 5, nullptr, S_SGUN8, 0, 0}, // S_SGUN7
    {SPR_SHTG, 0, 3, nullptr, S_SGUN9, 0, 0}, // S_SGUN8
    {SPR_SHTG, 0, 7, A_ReFire, S_SGUN, 0, 0}, // S_SGUN9
    {SPR_SHTF, BRIGHT | 0, 4, A_Light1, S_SGUNFLASH2, 0, 0}, // S_SGUNFLASH1
    {SPR_SHTF, BRIGHT | 1, 3, A_Light2, S_LIGHTDONE, 0, 0}, // S_SGUNFLASH2
    {SPR_SHT2, 0, 1, A_WeaponReady, S_DSGUN, 0, 0}, // S_DSGUN
    {SPR_SHT2, 0, 1, A_Lower, S_DSGUNDOWN, 0, 0}, // S_DSGUNDOWN
    {SPR_SHT2, 0, 1, A_Raise, S_DSGUNUP, 0, 0}, // S_DSGUNUP
    {SPR_SHT2, 0, 3, nullptr, S_DSGUN2, 0, 0}, // S_DSGUN1
    {SPR_SHT2, 0, 7, A_FireShotgun2, S_DSGUN3, 0, 0}, // S_DSGUN2
    {SPR_SHT2, 1, 7, nullptr, S_DSGUN4, 0, 0}, // S_DSGUN3
    {SPR_SHT2, 2, 7, A_CheckReload, S_DSGUN5, 0, 0}, // S_DSGUN4
    {SPR_SHT2, 3, 7, A_OpenShotgun2, S_DSGUN6, 0, 0}, // S_DSGUN5
    {SPR_SHT2, 4, 7, nullptr, S_DSGUN7, 0, 0}, // S_DSGUN6
    {SPR_SHT2, 5, 7, A_LoadShotgun2, S_DSGUN8, 0, 0}, // S_DSGUN7
    {SPR_SHT2, 6, 6, nullptr, S_DSGUN9, 0, 0}, // S_DSGUN8
    {SPR_SHT2, 7, 6, A_CloseShotgun2, S_DSGUN10, 0, 0}, // S_DSGUN9
    {SPR_SHT2, 0, 5, A_ReFire, S_DSGUN, 0, 0}, // S_DSGUN10
    {SPR_SHT2, 1, 7, nullptr, S_DSNR2, 0, 0}, // S_DSNR1
    {SPR_SHT2, 0, 3, nullptr, S_DSGUNDOWN, 0, 0}, // S_DSNR2
    {SPR_SHT2, BRIGHT | 8, 5, A_Light1, S_DSGUNFLASH2, 0, 0}, // S_DSGUNFLASH1
    {SPR_SHT2, BRIGHT | 9, 4, A_Light2, S_LIGHTDONE, 0, 0}, // S_DSGUNFLASH2
    {SPR_CHGG, 0, 1, A_WeaponReady, S_CHAIN, 0, 0}, // S_CHAIN
    {SPR_CHGG, 0, 1, A_Lower, S_CHAINDOWN, 0, 0}, // S_CHAINDOWN
    {SPR_CHGG, 0, 1, A_Raise, S_CHAINUP, 0, 0}, // S_CHAINUP
    {SPR_CHGG, 0, 4, A_FireCGun, S_CHAIN2, 0, 0}, // S_CHAIN1
    {SPR_CHGG, 1, 4, A_FireCGun, S_CHAIN3, 0, 0}, // S_CHAIN2
    {SPR_CHGG, 1, 0, A_ReFire, S_CHAIN, 0, 0}, // S_CHAIN3
    {SPR_CHGF, BRIGHT | 0, 5, A_Light1, S_LIGHTDONE, 0, 0}, // S_CHAINFLASH1
    {SPR_CHGF, BRIGHT | 1, 5, A_Light2, S_LIGHTDONE, 0, 0}, // S_CHAINFLASH2
    {SPR_MISG, 0, 1, A_WeaponReady, S_MISSILE, 0, 0}, // S_MISSILE
    {SPR_MISG, 0, 1, A_Lower, S_MISSILEDOWN, 0, 0}, // S_MISSILEDOWN
    {SPR_MISG, 0, 1, A_Raise, S_MISSILEUP, 0, 0}, // S_MISSILEUP
    {SPR_MISG, 1, 8, A_GunFlash, S_MISSILE2, 0, 0}, // S_MISSILE1
    {SPR_MISG, 1, 12, A_FireMissile, S_MISSILE3, 0, 0}, // S_MISSILE2
    {SPR_MISG, 1, 0, A_ReFire, S_MISSILE, 0, 0}, // S_MISSILE3
    {SPR_MISF, BRIGHT | 0, 3, A_Light1, S_MISSILEFLASH2, 0, 0}, // S_MISSILEFLASH1
    {SPR_MISF, BRIGHT | 1, 4, nullptr, S_MISSILEFLASH3, 0, 0}, // S_MISSILEFLASH2
    {SPR_MISF, BRIGHT | 2, 4, A_Light2, S_MISSILEFLASH4, 0, 0}, // S_MISSILEFLASH3
    {SPR_MISF, BRIGHT | 3, 4, A_Light2, S_LIGHTDONE, 0, 0}, // S_MISSILEFLASH4
    {SPR_SAWG, 2, 4, A_WeaponReady, S_SAWB, 0, 0}, // S_SAW
    {SPR_SAWG, 3, 4, A_WeaponReady, S_SAW, 0, 0}, // S_SAWB
    {SPR_SAWG, 2, 1, A_Lower, S_SAWDOWN, 0, 0}, // S_SAWDOWN
    {SPR_SAWG, 2, 1, A_Raise, S_SAWUP, 0, 0}, // S_SAWUP
    {SPR_SAWG, 0, 4, A_Saw, S_SAW2, 0, 0}, // S_SAW1
    {SPR_SAWG, 1, 4, A_Saw, S_SAW3, 0, 0}, // S_SAW2
    {SPR_SAWG, 1, 0, A_ReFire, S_SAW, 0, 0}, // S_SAW3
    {SPR_PLSG, 0, 1, A_WeaponReady, S_PLASMA, 0, 0}, // S_PLASMA
    {SPR_PLSG, 0, 1, A_Lower, S_PLASMADOWN, 0, 0}, // S_PLASMADOWN
    {SPR_PLSG, 0, 1, A_Raise, S_PLASMAUP, 0, 0}, // S_PLASMAUP
    {SPR_PLSG, 0, 3, A_FirePlasma, S_PLASMA2, 0, 0}, // S_PLASMA1
    {SPR_PLSG, 1, 20, A_ReFire, S_PLASMA, 0, 0}, // S_PLASMA2
    {SPR_PLSF, BRIGHT | 0, 4, A_Light1, S_LIGHTDONE, 0, 0}, // S_PLASMAFLASH1
    {SPR_PLSF, BRIGHT | 1, 4, A_Light1, S_LIGHTDONE, 0, 0}, // S_PLASMAFLASH2
    {SPR_BFGG, 0, 1, A_WeaponReady, S_BFG, 0, 0}, // S_BFG
    {SPR_BFGG, 0, 1, A_Lower, S_BFGDOWN, 0, 0}, // S_BFGDOWN
    {SPR_BFGG, 0, 1, A_Raise, S_BFGUP, 0, 0}, // S_BFGUP
    {SPR_BFGG, 0, 20, A_BFGsound, S_BFG2, 0, 0}, // S_BFG1
    {SPR_BFGG, 1, 10, A_GunFlash, S_BFG3, 0, 0}, // S_BFG2
    {SPR_BFGG, 1, 10, A_FireBFG, S_BFG4, 0, 0}, // S_BFG3
    {SPR_BFGG, 1, 20, A_ReFire, S_BFG, 0, 0}, // S_BFG4
    {SPR_BFGF, BRIGHT | 0, 11, A_Light1, S_BFGFLASH2, 0, 0}, // S_BFGFLASH1
    {SPR_BFGF, BRIGHT | 1, 6, A_Light2, S_LIGHTDONE, 0, 0}, // S_BFGFLASH2
    {SPR_BLUD, 2, 8, nullptr, S_BLOOD2, 0, 0}, // S_BLOOD1
    {SPR_BLUD, 1, 8, nullptr, S_BLOOD3, 0, 0}, // S_BLOOD2
    {SPR_BLUD, 0, 8, nullptr, S_NULL, 0, 0}, // S_BLOOD3
    {SPR_PUFF, BRIGHT | 0, 4, nullptr, S_PUFF2, 0, 0}, // S_PUFF1
    {SPR_PUFF, 1, 4, nullptr, S_PUFF3, 0, 0}, // S_PUFF2
    {SPR_PUFF, 2, 4, nullptr, S_PUFF4, 0, 0}, // S_PUFF3
    {SPR_PUFF, 3, 4, nullptr, S_NULL, 0, 0}, // S_PUFF4
    {SPR_BAL1, BRIGHT | 0, 4, nullptr, S_TBALL2, 0, 0}, // S_TBALL1
    {SPR_BAL1, BRIGHT | 1, 4, nullptr, S_TBALL1, 0, 0}, // S_TBALL2
    {SPR_BAL1, BRIGHT | 2, 6, nullptr, S_TBALLX2, 0, 0}, // S_TBALLX1
    {SPR_BAL1, BRIGHT | 3, 6, nullptr, S_TBALLX3, 0, 0}, // S_TBALLX2
    {SPR_BAL1, BRIGHT | 4, 6, nullptr, S_NULL, 0, 0}, // S_TBALLX3
    {SPR_BAL2, BRIGHT | 0, 4, nullptr, S_RBALL2, 0, 0}, // S_RBALL1
    {SPR_BAL2, BRIGHT | 1, 4, nullptr, S_RBALL1, 0, 0}, // S_RBALL2
    {SPR_BAL2, BRIGHT | 2, 6, nullptr, S_RBALLX2, 0, 0}, // S_RBALLX1
    {SPR_BAL2, BRIGHT | 3, 6, nullptr, S_RBALLX3, 0, 0}, // S_RBALLX2
    {SPR_BAL2, BRIGHT | 4, 6, nullptr, S_NULL, 0, 0}, // S_RBALLX3
    {SPR_PLSS, BRIGHT | 0, 6, nullptr, S_PLASBALL2, 0, 0}, // S_PLASBALL
    {SPR_PLSS, BRIGHT | 1, 6, nullptr, S_PLASBALL, 0, 0}, // S_PLASBALL2
    {SPR_PLSE, BRIGHT | 0, 4, nullptr, S_PLASEXP2, 0, 0}, // S_PLASEXP
    {SPR_PLSE, BRIGHT | 1, 4, nullptr, S_PLASEXP3, 0, 0}, // S_PLASEXP2
    {SPR_PLSE, BRIGHT | 2, 4, nullptr, S_PLASEXP4, 0, 0}, // S_PLASEXP3
    {SPR_PLSE, BRIGHT | 3, 4, nullptr, S_PLASEXP5, 0, 0}, // S_PLASEXP4
    {SPR_PLSE, BRIGHT | 4, 4, nullptr, S_NULL, 0, 0}, // S_PLASEXP5
    {SPR_MISL, BRIGHT | 0, 1, nullptr, S_ROCKET, 0, 0}, // S_ROCKET
    {SPR_BFS1, BRIGHT | 0, 4, nullptr, S_BFGSHOT2, 0, 0}, // S_BFGSHOT
    {SPR_BFS1, BRIGHT | 1, 4, nullptr, S_BFGSHOT, 0, 0}, // S_BFGSHOT2
    {SPR_BFE1, BRIGHT | 0, 8, nullptr, S_BFGLAND2, 0, 0}, // S_BFGLAND
    {SPR_BFE1, BRIGHT | 1, 8, nullptr, S_BFGLAND3, 0, 0}, // S_BFGLAND2
    {SPR_BFE1, BRIGHT | 2, 8, A_BFGSpray, S_BFGLAND4, 0, 0}, // S_BFGLAND3
    {SPR_BFE1, BRIGHT | 3, 8, nullptr, S_BFGLAND5, 0, 0}, // S_BFGLAND4
    {SPR_BFE1, BRIGHT | 4, 8, nullptr, S_BFGLAND6, 0, 0}, // S_BFGLAND5
    {SPR_BFE1, BRIGHT | 5, 8, nullptr, S_NULL, 0, 0}, // S_BFGLAND6
    {SPR_BFE2, BRIGHT | 0, 8, nullptr, S_BFGEXP2, 0, 0}, // S_BFGEXP
    {SPR_BFE2, BRIGHT | 1, 8, nullptr, S_BFGEXP3, 0, 0}, // S_BFGEXP2
    {SPR_BFE2, BRIGHT | 2, 8, nullptr, S_BFGEXP4, 0, 0}, // S_BFGEXP3
    {SPR_BFE2, BRIGHT | 3, 8, nullptr, S_NULL, 0, 0}, // S_BFGEXP4
    {SPR_MISL, BRIGHT | 1, 8, A_Explode, S_EXPLODE2, 0, 0}, // S_EXPLODE1
    {SPR_MISL, BRIGHT | 2, 6, nullptr, S_EXPLODE3, 0, 0}, // S_EXPLODE2
    {SPR_MISL, BRIGHT | 3, 4, nullptr, S_NULL, 0, 0}, // S_EXPLODE3
    {SPR_TFOG, BRIGHT | 0, 6, nullptr, S_TFOG01, 0, 0}, // S_TFOG
    {SPR_TFOG, BRIGHT | 1, 6, nullptr, S_TFOG02, 0, 0}, // S_TFOG01
    {SPR_TFOG, BRIGHT | 0, 6, nullptr, S_TFOG2, 0, 0}, // S_TFOG02
    {SPR_TFOG, BRIGHT | 1, 6, nullptr, S_TFOG3, 0, 0}, // S_TFOG2
    {SPR_TFOG, BRIGHT | 2, 6, nullptr, S_TFOG4, 0, 0}, // S_TFOG3
    {SPR_TFOG, BRIGHT | 3, 6, nullptr, S_TFOG5, 0, 0}, // S_TFOG4
    {SPR_TFOG, BRIGHT | 4, 6, nullptr, S_TFOG6, 0, 0}, // S_TFOG5
    {SPR_TFOG, BRIGHT | 5, 6, nullptr, S_TFOG7, 0, 0}, // S_TFOG6
    {SPR_TFOG, BRIGHT | 6, 6, nullptr, S_TFOG8, 0, 0}, // S_TFOG7
    {SPR_TFOG, BRIGHT | 7, 6, nullptr, S_TFOG9, 0, 0}, // S_TFOG8
    {SPR_TFOG, BRIGHT | 8, 6, nullptr, S_TFOG10, 0, 0}, // S_TFOG9
    {SPR_TFOG, BRIGHT | 9, 6, nullptr, S_NULL, 0, 0}, // S_TFOG10
    {SPR_IFOG, BRIGHT | 0, 6, nullptr, S_IFOG01, 0, 0}, // S_IFOG
    {SPR_IFOG, BRIGHT | 1, 6, nullptr, S_IFOG02, 0, 0}, // S_IFOG01
    {SPR_IFOG, BRIGHT | 0, 6, nullptr, S_IFOG2, 0, 0}, // S_IFOG02
    {SPR_IFOG, BRIGHT | 1, 6, nullptr, S_IFOG3, 0, 0}, // S_IFOG2
    {SPR_IFOG, BRIGHT | 2, 6, nullptr, S_IFOG4, 0, 0}, // S_IFOG3
    {SPR_IFOG, BRIGHT | 3, 6, nullptr, S_IFOG5, 0, 0}, // S_IFOG4
    {SPR_IFOG, BRIGHT | 4, 6, nullptr, S_NULL, 0, 0}, // S_IFOG5
    {SPR_PLAY, 0, -1, nullptr, S_NULL, 0, 0}, // S_PLAY
    {SPR_PLAY, 0, 4, nullptr, S_PLAY_RUN2, 0, 0}, // S_PLAY_RUN1
    {SPR_PLAY, 1, 4, nullptr, S_PLAY_RUN3, 0, 0}, // S_PLAY_RUN2
    {SPR_PLAY, 2, 4, nullptr, S_PLAY_RUN4, 0, 0}, // S_PLAY_RUN3
    {SPR_PLAY, 3, 4, nullptr, S_PLAY_RUN1, 0, 0}, // S_PLAY_RUN4
    {SPR_PLAY, 4, 12, nullptr, S_PLAY, 0, 0}, // S_PLAY_ATK1
    {SPR_PLAY, BRIGHT | 5, 6, nullptr, S_PLAY_ATK1, 0, 0}, // S_PLAY_ATK2
    {SPR_PLAY, 6, 4, nullptr, S_PLAY_PAIN2, 0, 0}, // S_PLAY_PAIN
    {SPR_PLAY, 6, 4, A_Pain, S_PLAY, 0, 0}, // S_PLAY_PAIN2
    {SPR_PLAY, 7, 10, nullptr, S_PLAY_DIE2, 0, 0}, // S_PLAY_DIE1
    {SPR_PLAY, 8, 10, A_PlayerScream, S_PLAY_DIE3, 0, 0}, // S_PLAY_DIE2
    {SPR_PLAY, 9, 10, A_Fall, S_PLAY_DIE4, 0, 0}, // S_PLAY_DIE3
    {SPR_PLAY, 10, 10, nullptr, S_PLAY_DIE5, 0, 0}, // S_PLAY_DIE4
    {SPR_PLAY, 11, 10, nullptr, S_PLAY_DIE6, 0, 0}, // S_PLAY_DIE5
    {SPR_PLAY, 12, 10, nullptr, S_PLAY_DIE7, 0, 0}, // S_PLAY_DIE6
    {SPR_PLAY, 13, -1, nullptr, S_NULL, 0, 0}, // S_PLAY_DIE7
    {SPR_PLAY, 14, 5, nullptr, S_PLAY_XDIE2, 0, 0}, // S_PLAY_XDIE1
    {SPR_PLAY, 15, 5, A_XScream, S_PLAY_XDIE3, 0, 0}, // S_PLAY_XDIE2
    {SPR_PLAY, 16, 5, A_Fall, S_PLAY_XDIE4, 0, 0}, // S_PLAY_XDIE3
    {SPR_PLAY, 17, 5, nullptr, S_PLAY_XDIE5, 0, 0}, // S_PLAY_XDIE4
    {SPR_PLAY, 18, 5, nullptr, S_PLAY_XDIE6, 0, 0}, // S_PLAY_XDIE5
    {SPR_PLAY, 19, 5, nullptr, S_PLAY_XDIE7, 0, 0}, // S_PLAY_XDIE6
    {SPR_PLAY, 20, 5, nullptr, S_PLAY_XDIE8, 0, 0}, // S_PLAY_XDIE7
    {SPR_PLAY, 21, 5, nullptr, S_PLAY_XDIE9, 0, 0}, // S_PLAY_XDIE8
    {SPR_PLAY, 22, -1, nullptr, S_NULL, 0, 0}, // S_PLAY_XDIE9
    {SPR_POSS, 0, 10, A_Look, S_POSS_STND2, 0, 0}, // S_POSS_STND
    {SPR_POSS, 1, 10, A_Look, S_POSS_STND, 0, 0}, // S_POSS_STND2
    {SPR_POSS, 0, 4, A_Chase, S_POSS_RUN2, 0, 0}, // S_POSS_RUN1
    {SPR_POSS, 0, 4, A_Chase, S_POSS_RUN3, 0, 0}, // S_POSS_RUN2
    {SPR_POSS, 1, 4, A_Chase, S_POSS_RUN4, 0, 0}, // S_POSS_RUN3
    {SPR_POSS, 1, 4, A_Chase, S_POSS_RUN5, 0, 0}, // S_POSS_RUN4
    {SPR_POSS, 2, 4, A_Chase, S_POSS_RUN6, 0, 0}, // S_POSS_RUN5
    {SPR_POSS, 2, 4, A_Chase, S_POSS_RUN7, 0, 0}, // S_POSS_RUN6
    {SPR_POSS, 3, 4, A_Chase, S_POSS_RUN8, 0, 0}, // S_POSS_RUN7
    {SPR_POSS, 3, 4, A_Chase, S_POSS_RUN1, 0, 0}, // S_POSS_RUN8
    {SPR_POSS, 4, 10, A_FaceTarget, S_POSS_ATK2, 0, 0}, // S_POSS_ATK1
    {SPR_POSS, 5, 8, A_PosAttack, S_POSS_ATK3, 0, 0}, // S_POSS_ATK2
    {SPR_POSS, 4, 8, nullptr, S_POSS_RUN1, 0, 0}, // S_POSS_ATK3
    {SPR_POSS, 6, 3, nullptr, S_POSS_PAIN2, 0, 0}, // S_POSS_PAIN
    {SPR_POSS, 6, 3, A_Pain, S_POSS_RUN1, 0, 0}, // S_POSS_PAIN2
    {SPR_POSS, 7, 5, nullptr, S_POSS_DIE2, 0, 0}, // S_POSS_DIE1
    {SPR_POSS, 8, 5, A_Scream, S_POSS_DIE3, 0, 0}, // S_POSS_DIE2
    {SPR_POSS, 9, 5, A_Fall, S_POSS_DIE4, 0, 0}, // S_POSS_DIE3
    {SPR_POSS, 10, 5, nullptr, S_POSS_DIE5, 0, 0}, // S_POSS_DIE4
    {SPR_POSS, 11, -1, nullptr, S_NULL, 0, 0}, // S_POSS_DIE5
    {SPR_POSS, 12, 5, nullptr, S_POSS_XDIE2, 0, 0}, // S_POSS_XDIE1
    {SPR_POSS, 13, 5, A_XScream, S_POSS_XDIE3, 0, 0}, // S_POSS_XDIE2
    {SPR_POSS, 14, 5, A_Fall, S_POSS_XDIE4, 0, 0}, // S_POSS_XDIE3
    {SPR_POSS, 15, 5, nullptr, S_POSS_XDIE5, 0, 0}, // S_POSS_XDIE4
    {SPR_POSS, 16, 5, nullptr, S_POSS_XDIE6, 0, 0}, // S_POSS_XDIE5
    {SPR_POSS, 17, 5, nullptr, S_POSS_XDIE7, 0, 0}, // S_POSS_XDIE6
    {SPR_POSS, 18, 5, nullptr, S_POSS_XDIE8, 0, 0}, // S_POSS_XDIE7
    {SPR_POSS, 19, 5, nullptr, S_POSS_XDIE9, 0, 0}, // S_POSS_XDIE8
    {SPR_POSS, 20, -1, nullptr, S_NULL, 0, 0}, // S_POSS_XDIE9
    {SPR_POSS, 10, 5, nullptr, S_POSS_RAISE2, 0, 0}, // S_POSS_RAISE1
    {SPR_POSS, 9, 5, nullptr, S_POSS_RAISE3, 0, 0}, // S_POSS_RAISE2
    {SPR_POSS, 8, 5, nullptr, S_POSS_RAISE4, 0, 0}, // S_POSS_RAISE3
    {SPR_POSS, 7, 5, nullptr, S_POSS_RUN1, 0, 0}, // S_POSS_RAISE4
    {SPR_SPOS, 0, 10, A_Look, S_SPOS_STND2, 0, 0}, // S_SPOS_STND
    {SPR_SPOS, 1, 10, A_Look, S_SPOS_STND, 0, 0}, // S_SPOS_STND2
    {SPR_SPOS, 0, 3, A_Chase, S_SPOS_RUN2, 0, 0}, // S_SPOS_RUN1
    {SPR_SPOS, 0, 3, A_Chase, S_SPOS_RUN3, 0, 0}, // S_SPOS_RUN2
    {SPR_SPOS, 1, 3, A_Chase, S_SPOS_RUN4, 0, 0}, // S_SPOS_RUN3
    {SPR_SPOS, 1, 3, A_Chase, S_SPOS_RUN5, 0, 0}, // S_SPOS_RUN4
    {SPR_SPOS, 2, 3, A_Chase, S_SPOS_RUN6, 0, 0}, // S_SPOS_RUN5
    {SPR_SPOS, 2, 3, A_Chase, S_SPOS_RUN7, 0, 0}, // S_SPOS_RUN6
    {SPR_SPOS, 3, 3, A_Chase, S_SPOS_RUN8, 0, 0}, // S_SPOS_RUN7
    {SPR_SPOS, 3, 3, A_Chase, S_SPOS_RUN1, 0, 0}, // S_SPOS_RUN8
    {SPR_SPOS, 4, 10, A_FaceTarget, S_SPOS_ATK2, 0, 0}, // S_SPOS_ATK1
    {SPR_SPOS, BRIGHT | 5, 10, A_SPosAttack, S_SPOS_ATK3, 0, 0}, // S_SPOS_ATK2
    {SPR_SPOS, 4, 10, nullptr, S_SPOS_RUN1, 0, 0}, // S_SPOS_ATK3
    {SPR_SPOS, 6, 3, nullptr, S_SPOS_PAIN2, 0, 0}, // S_SPOS_PAIN
    {SPR_SPOS, 6, 3, A_Pain, S_SPOS_RUN1, 0, 0}, // S_SPOS_PAIN2
    {SPR_SPOS, 7, 5, nullptr, S_SPOS_DIE2, 0, 0}, // S_SPOS_DIE1
    {SPR_SPOS, 8, 5, A_Scream, S_SPOS_DIE3, 0, 0}, // S_SPOS_DIE2
    {SPR_SPOS, 9, 5, A_Fall, S_SPOS_DIE4, 0, 0}, // S_SPOS_DIE3
    {SPR_SPOS, 10, 5, nullptr, S_SPOS_DIE5, 0, 0}, // S_SPOS_DIE4
    {SPR_SPOS, 11, -1, nullptr, S_NULL, 0, 0}, // S_SPOS_DIE5
    {SPR_SPOS, 12, 5, nullptr, S_SPOS_XDIE2, 0, 0}, // S_SPOS_XDIE1
    {SPR_SPOS, 13, 5, A_XScream, S_SPOS_XDIE3, 0, 0}, // S_SPOS_XDIE2
    {SPR_SPOS, 14, 5, A_Fall, S_SPOS_XDIE4, 0, 0}, // S_SPOS_XDIE3
    {SPR_SPOS, 15, 5, nullptr, S_SPOS_XDIE5, 0, 0}, // S_SPOS_XDIE4
    {SPR_SPOS, 16, 5, nullptr, S_SPOS_XDIE6, 0, 0}, // S_SPOS_XDIE5
    {SPR_SPOS, 17, 5, nullptr, S_SPOS_XDIE7, 0, 0}, // S_SPOS_XDIE6
    {SPR_SPOS, 18, 5, nullptr, S_SPOS_XDIE8, 0, 0}, // S_SPOS_XDIE7
    {SPR_SPOS, 19, 5, nullptr, S_SPOS_XDIE9, 0, 0}, // S_SPOS_XDIE8
    {SPR_SPOS, 20, -1, nullptr, S_NULL, 0, 0}, // S_SPOS_XDIE9
    {SPR_SPOS, 11, 5, nullptr, S_SPOS_RAISE2, 0, 0}, // S_SPOS_RAISE1
    {SPR_SPOS, 10, 5, nullptr, S_SPOS_RAISE3, 0, 0}, // S_SPOS_RAISE2
    {SPR_SPOS, 9, 5, nullptr, S_SPOS_RAISE4, 0, 0}, // S_SPOS_RAISE3
    {SPR_SPOS, 8, 5, nullptr, S_SPOS_RAISE5, 0, 0}, // S_SPOS_RAISE4
    {SPR_SPOS, 7, 5, nullptr, S_SPOS_RUN1, 0, 0}, // S_SPOS_RAISE5
    {SPR_VILE, 0, 10, A_Look, S_VILE_STND2, 0, 0}, // S_VILE_STND
    {SPR_VILE, 1, 10, A_Look, S_VILE_STND, 0, 0}, // S_VILE_STND2
    {SPR_VILE, 0, 2, A_VileChase, S_VILE_RUN2, 0, 0}, // S_VILE_RUN1
    {SPR_VILE, 0, 2, A_VileChase, S_VILE_RUN3, 0, 0}, // S_VILE_RUN2
    {SPR_VILE, 1, 2, A_VileChase, S_VILE_RUN4, 0, 0}, // S_VILE_RUN3
    {SPR_VILE, 1, 2, A_VileChase, S_VILE_RUN5, 0, 0}, // S_VILE_RUN4
    {SPR_VILE, 2, 2, A_VileChase, S_VILE_RUN6, 0, 0}, // S_VILE_RUN5
    {SPR_VILE, 2, 2, A_VileChase, S_VILE_RUN7, 0, 0}, // S_VILE_RUN6
    {SPR_VILE, 3, 2, A_VileChase, S_VILE_RUN8, 0, 0}, // S_VILE_RUN7
    {SPR_VILE, 3, 2, A_VileChase, S_VILE_RUN9, 0, 0}, // S_VILE_RUN8
    {SPR_VILE, 4, 2, A_VileChase, S_VILE_RUN10, 0, 0}, // S_VILE_RUN9
    {SPR_VILE, 4, 2, A_VileChase, S_VILE_RUN11, 0, 0}, // S_VILE_RUN10
    {SPR_VILE, 5, 2, A_VileChase, S_VILE_RUN12, 0, 0}, // S_VILE_RUN11
    {SPR_VILE, 5, 2, A_VileChase, S_VILE_RUN1, 0, 0}, // S_VILE_RUN12
    {SPR_VILE, BRIGHT | 6, 0, A_VileStart, S_VILE_ATK2, 0, 0}, // S_VILE_ATK1
    {SPR_VILE, BRIGHT | 6, 10, A_FaceTarget, S_VILE_ATK3, 0, 0}, // S_VILE_ATK2
    {SPR_VILE, BRIGHT | 7, 8, A_VileTarget, S_VILE_ATK4, 0, 0}, // S_VILE_ATK3
    {SPR_VILE, BRIGHT | 8, 8, A_FaceTarget, S_VILE_ATK5, 0, 0}, // S_VILE_ATK4
    {SPR_VILE, BRIGHT | 9, 8, A_FaceTarget, S_VILE_ATK6, 0, 0}, // S_VILE_ATK5
    {SPR_VILE, BRIGHT | 10, 8, A_FaceTarget, S_VILE_ATK7, 0, 0}, // S_VILE_ATK6
    {SPR_VILE, BRIGHT | 11, 8, A_FaceTarget, S_VILE_ATK8, 0, 0}, // S_VILE_ATK7
    {SPR_VILE, BRIGHT | 12, 8, A_FaceTarget, S_VILE_ATK9, 0, 0}, // S_VILE_ATK8
    {SPR_VILE, BRIGHT | 13, 8, A_FaceTarget, S_VILE_ATK10, 0, 0}, // S_VILE_ATK9
    {SPR_VILE, BRIGHT | 14, 8, A_VileAttack, S_VILE_ATK11, 0, 0}, // S_VILE_ATK10
    {SPR_VILE, BRIGHT | 15, 20, nullptr, S_VILE_RUN1, 0, 0}, // S_VILE_ATK11
    {SPR_VILE, BRIGHT | 26, 10, nullptr, S_VILE_HEAL2, 0, 0}, // S_VILE_HEAL1
    {SPR_VILE, BRIGHT | 27, 10, nullptr, S_VILE_HEAL3, 0, 0}, // S_VILE_HEAL2
    {SPR_VILE, BRIGHT | 28, 10, nullptr, S_VILE_RUN1, 0, 0}, // S_VILE_HEAL3
    {SPR_VILE, 16, 5, nullptr, S_VILE_PAIN2, 0, 0}, // S_VILE_PAIN
    {SPR_VILE, 16, 5, A_Pain, S_VILE_RUN1, 0, 0}, // S_VILE_PAIN2
    {SPR_VILE, 16, 7, nullptr, S_VILE_DIE2, 0, 0}, // S_VILE_DIE1
    {SPR_VILE, 17, 7, A_Scream, S_VILE_DIE3, 0, 0}, // S_VILE_DIE2
    {SPR_VILE, 18, 7, A_Fall, S_VILE_DIE4, 0, 0}, // S_VILE_DIE3
    {SPR_VILE, 19, 7, nullptr, S_VILE_DIE5, 0, 0}, // S_VILE_DIE4
    {SPR_VILE, 20, 7, nullptr, S_VILE_DIE6, 0, 0}, // S_VILE_DIE5
    {SPR_VILE, 21, 7, nullptr, S_VILE_DIE7, 0, 0}, // S_VILE_DIE6
    {SPR_VILE, 22, 7, nullptr, S_VILE_DIE8, 0, 0}, // S_VILE_DIE7
    {SPR_VILE, 23, 5, nullptr, S_VILE_DIE9, 0, 0}, // S_VILE_DIE8
    {SPR_VILE, 24, 5, nullptr, S_VILE_DIE10, 0, 0}, // S_VILE_DIE9
    {SPR_VILE, 25, -1, nullptr, S_NULL, 0, 0}, // S_VILE_DIE10
    {SPR_FIRE, BRIGHT | 0, 2, A_StartFire, S_FIRE2, 0, 0}, // S_FIRE1
    {SPR_FIRE, BRIGHT | 1, 2, A_Fire, S_FIRE3, 0, 0}, // S_FIRE2
    {SPR_FIRE, BRIGHT | 0, 2, A_Fire, S_FIRE4, 0, 0}, // S_FIRE3
    {SPR_FIRE, BRIGHT | 1, 2, A_Fire, S_FIRE5, 0, 0}, // S_FIRE4
    {SPR_FIRE, BRIGHT | 2, 2, A_FireCrackle, S_FIRE6, 0, 0}, // S_FIRE5
    {SPR_FIRE, BRIGHT | 1, 2, A_Fire, S_FIRE7, 0, 0}, // S_FIRE6
    {SPR_FIRE, BRIGHT | 2, 2, A_Fire, S_FIRE8, 0, 0}, // S_FIRE7
    {SPR_FIRE, BRIGHT | 1, 2, A_Fire, S_FIRE9, 0, 0}, // S_FIRE8
    {SPR_FIRE, BRIGHT | 2, 2, A_Fire, S_FIRE10, 0, 0}, // S_FIRE9
    {SPR_FIRE, BRIGHT | 3, 2, A_Fire, S_FIRE11, 0, 0}, // S_FIRE10
    {SPR_FIRE, BRIGHT | 2, 2, A_Fire, S_FIRE12, 0, 0}, // S_FIRE11
    {SPR_FIRE, BRIGHT | 3, 2, A_Fire, S_FIRE13, 0, 0}, // S_FIRE12
    {SPR_FIRE, BRIGHT | 2, 2, A_Fire, S_FIRE14, 0, 0}, // S_FIRE13
    {SPR_FIRE, BRIGHT | 3, 2, A_Fire, S_FIRE15, 0, 0}, // S_FIRE14
    {SPR_FIRE, BRIGHT | 4, 2, A_Fire, S_FIRE16, 0, 0}, // S_FIRE15
    {SPR_FIRE, BRIGHT | 3, 2, A_Fire, S_FIRE17, 0, 0}, // S_FIRE16
    {SPR_FIRE, BRIGHT | 4, 2, A_Fire, S_FIRE18, 0, 0}, // S_FIRE17
    {SPR_FIRE, BRIGHT | 3, 2, A_Fire, S_FIRE19, 0, 0}, // S_FIRE18
    {SPR_FIRE, BRIGHT | 4, 2, A_FireCrackle, S_FIRE20, 0, 0}, // S_FIRE19
    {SPR_FIRE, BRIGHT | 5, 2, A_Fire, S_FIRE21, 0, 0}, // S_FIRE20
    {SPR_FIRE, BRIGHT | 4, 2, A_Fire, S_FIRE22, 0, 0}, // S_FIRE21
    {SPR_FIRE, BRIGHT | 5, 2, A_Fire, S_FIRE23, 0, 0}, // S_FIRE22
    {SPR_FIRE, BRIGHT | 4, 2, A_Fire, S_FIRE24, 0, 0}, // S_FIRE23
    {SPR_FIRE, BRIGHT | 5, 2, A_Fire, S_FIRE25, 0, 0}, // S_FIRE24
    {SPR_FIRE, BRIGHT | 6, 2, A_Fire, S_FIRE26, 0, 0}, // S_FIRE25
    {SPR_FIRE, BRIGHT | 7, 2, A_Fire, S_FIRE27, 0, 0}, // S_FIRE26
    {SPR_FIRE, BRIGHT | 6, 2, A_Fire, S_FIRE28, 0, 0}, // S_FIRE27
    {SPR_FIRE, BRIGHT | 7, 2, A_Fire, S_FIRE29, 0, 0}, // S_FIRE28
    {SPR_FIRE, BRIGHT | 6, 2, A_Fire, S_FIRE30, 0, 0}, // S_FIRE29
    {SPR_FIRE, BRIGHT | 7, 2, A_Fire, S_NULL, 0, 0}, // S_FIRE30
    {SPR_PUFF, 1, 4, nullptr, S_SMOKE2, 0, 0}, // S_SMOKE1
    {SPR_PUFF, 2, 4, nullptr, S_SMOKE3, 0, 0}, // S_SMOKE2
    {SPR_PUFF, 1, 4, nullptr, S_SMOKE4, 0, 0}, // S_SMOKE3
    {SPR_PUFF, 2, 4, nullptr, S_SMOKE5, 0, 0}, // S_SMOKE4
    {SPR_PUFF, 3, 4, nullptr, S_NULL, 0, 0}, // S_SMOKE5
    {SPR_FATB, BRIGHT | 0, 2, A_Tracer, S_TRACER2, 0, 0}, // S_TRACER
    {SPR_FATB, BRIGHT | 1, 2, A_Tracer, S_TRACER, 0, 0}, // S_TRACER2
    {SPR_FBXP, BRIGHT | 0, 8, nullptr, S_TRACEEXP2, 0, 0}, // S_TRACEEXP1
    {SPR_FBXP, BRIGHT | 1, 6, nullptr, S_TRACEEXP3, 0, 0}, // S_TRACEEXP2
    {SPR_FBXP, BRIGHT | 2, 4, nullptr, S_NULL, 0, 0}, // S_TRACEEXP3
    {SPR_SKEL, 0, 10, A_Look, S_SKEL_STND2, 0, 0}, // S_SKEL_STND
    {SPR_SKEL, 1, 10, A_Look, S_SKEL_STND, 0, 0}, // S_SKEL_STND2
    {SPR_SKEL, 0, 2, A_Chase, S_SKEL_RUN2, 0, 0}, // S_SKEL_RUN1
    {SPR_SKEL, 0, 2, A_Chase, S_SKEL_RUN3, 0, 0}, // S_SKEL_RUN2
    {SPR_SKEL, 1, 2, A_Chase, S_SKEL_RUN4, 0, 0}, // S_SKEL_RUN3
    {SPR_SKEL, 1, 2, A_Chase, S_SKEL_RUN5, 0, 0}, // S_SKEL_RUN4
    {SPR_SKEL, 2, 2, A_Chase, S_SKEL_RUN6, 0, 0}, // S_SKEL_RUN5
    {SPR_SKEL, 2, 2, A_Chase, S_SKEL_RUN7, 0, 0}, // S_SKEL_RUN6
    {SPR_SKEL, 3, 2, A_Chase, S_SKEL_RUN8, 0, 0}, // S_SKEL_RUN7
    {SPR_SKEL, 3, 2, A_Chase, S_SKEL_RUN9, 0, 0}, // S_SKEL_RUN8
    {SPR_SKEL, 4, 2, A_Chase, S_SKEL_RUN10, 0, 0}, // S_SKEL_RUN9
    {SPR_SKEL, 4, 2, A_Chase, S_SKEL_RUN11, 0, 0}, // S_SKEL_RUN10
    {SPR_SKEL, 5, 2, A_Chase, S_SKEL_RUN12, 0, 0}, // S_SKEL_RUN11
    {SPR_SKEL, 5, 2, A_Chase, S_SKEL_RUN1, 0, 0}, // S_SKEL_RUN12
    {SPR_SKEL, 6, 0, A_FaceTarget, S_SKEL_FIST2, 0, 0}, // S_SKEL_FIST1
    {SPR_SKEL, 6, 6, A_SkelWhoosh, S_SKEL_FIST3, 0, 0}, // S_SKEL_FIST2
    {SPR_SKEL, 7, 6, A_FaceTarget, S_SKEL_FIST4, 0, 0}, // S_SKEL_FIST3
    {SPR_SKEL, 8, 6, A_SkelFist, S_SKEL_RUN1, 0, 0}, // S_SKEL_FIST4
    {SPR_SKEL, BRIGHT | 9, 0, A_FaceTarget, S_SKEL_MISS2, 0, 0}, // S_SKEL_MISS1
    {SPR_SKEL, BRIGHT | 9, 10, A_FaceTarget, S_SKEL_MISS3, 0, 0}, // S_SKEL_MISS2
    {SPR_SKEL, 10, 10, A_SkelMissile, S_SKEL_MISS4, 0, 0}, // S_SKEL_MISS3
    {SPR_SKEL, 10, 10, A_FaceTarget, S_SKEL_RUN1, 0, 0}, // S_SKEL_MISS4
    {SPR_SKEL, 11, 5, nullptr, S_SKEL_PAIN2, 0, 0}, // S_SKEL_PAIN
    {SPR_SKEL, 11, 5, A_Pain, S_SKEL_RUN1, 0, 0}, // S_SKEL_PAIN2
    {SPR_SKEL, 11, 7, nullptr, S_SKEL_DIE2, 0, 0}, // S_SKEL_DIE1
    {SPR_SKEL, 12, 7, nullptr, S_SKEL_DIE3, 0, 0}, // S_SKEL_DIE2
    {SPR_SKEL, 13, 7, A_Scream, S_SKEL_DIE4, 0, 0}, // S_SKEL_DIE3
    {SPR_SKEL, 14, 7, A_Fall, S_SKEL_DIE5, 0, 0}, // S_SKEL_DIE4
    {SPR_SKEL, 15, 7, nullptr, S_SKEL_DIE6, 0, 0}, // S_SKEL_DIE5
    {SPR_SKEL, 16, -1, nullptr, S_NULL, 0, 0}, // S_SKEL_DIE6
    {SPR_SKEL, 16, 5, nullptr, S_SKEL_RAISE2, 0, 0}, // S_SKEL_RAISE1
    {SPR_SKEL, 15, 5, nullptr, S_SKEL_RAISE3, 0, 0}, // S_SKEL_RAISE2
    {SPR_SKEL, 14, 5, nullptr, S_SKEL_RAISE4, 0, 0}, // S_SKEL_RAISE3
    {SPR_SKEL, 13, 5, nullptr, S_SKEL_RAISE5, 0, 0}, // S_SKEL_RAISE4
    {SPR_SKEL, 12, 5, nullptr, S_SKEL_RAISE6, 0, 0}, // S_SKEL_RAISE5
    {SPR_SKEL, 11, 5, nullptr, S_SKEL_RUN1, 0, 0}, // S_SKEL_RAISE6
    {SPR_MANF, BRIGHT | 0, 4, nullptr, S_FATSHOT2, 0, 0}, // S_FATSHOT1
    {SPR_MANF, BRIGHT | 1, 4, nullptr, S_FATSHOT1, 0, 0}, // S_FATSHOT2
    {SPR_MISL, BRIGHT | 1, 8, nullptr, S_FATSHOTX2, 0, 0}, // S_FATSHOTX1
    {SPR_MISL, BRIGHT | 2, 6, nullptr, S_FATSHOTX3, 0, 0}, // S_FATSHOTX2
    {SPR_MISL, BRIGHT | 3, 4, nullptr, S_NULL, 0, 0}, // S_FATSHOTX3
    {SPR_FATT, 0, 15, A_Look, S_FATT_STND2, 0, 0}, // S_FATT_STND
    {SPR_FATT, 1, 15, A_Look, S_FATT_STND, 0, 0}, // S_FATT_STND2
    {SPR_FATT, 0, 4, A_Chase, S_FATT_RUN2, 0, 0}, // S_FATT_RUN1
    {SPR_FATT, 0, 4, A_Chase, S_FATT_RUN3, 0, 0}, // S_FATT_RUN2
    {SPR_FATT, 1, 4, A_Chase, S_FATT_RUN4, 0, 0}, // S_FATT_RUN3
    {SPR_FATT, 1, 4, A_Chase, S_FATT_RUN5, 0, 0}, // S_FATT_RUN4
    {SPR_FATT, 2, 4, A_Chase, S_FATT_RUN6, 0, 0}, // S_FATT_RUN5
    {SPR_FATT, 2, 4, A_Chase, S_FATT_RUN7, 0, 0}, // S_FATT_RUN6
    {SPR_FATT, 3, 4, A_Chase, S_FATT_RUN8, 0, 0}, // S_FATT_RUN7
    {SPR_FATT, 3, 4, A_Chase, S_FATT_RUN9, 0, 0}, // S_FATT_RUN8
    {SPR_FATT, 4, 4, A_Chase, S_FATT_RUN10, 0, 0}, // S_FATT_RUN9
    {SPR_FATT, 4, 4, A_Chase, S_FATT_RUN11, 0, 0}, // S_FATT_RUN10
    {SPR_FATT, 5, 4, A_Chase, S_FATT_RUN12, 0, 0}, // S_FATT_RUN11
    {SPR_FATT, 5, 4, A_Chase, S_FATT_RUN1, 0, 0}, // S_FATT_RUN12
    {SPR_FATT, 6, 20, A_FatRaise, S_FATT_ATK2, 0, 0}, // S_FATT_ATK1
    {SPR_FATT, BRIGHT | 7, 10, A_FatAttack1, S_FATT_ATK3, 0, 0}, // S_FATT_ATK2
    {SPR_FATT, 8, 5, A_FaceTarget, S_FATT_ATK4, 0, 0}, // S_FATT_ATK3
    {SPR_FATT, 6, 5, A_FaceTarget, S_FATT_ATK5, 0, 0}, // S_FATT_ATK4
    {SPR_FATT, BRIGHT | 7, 10, A_FatAttack2, S_FATT_ATK6, 0, 0}, // S_FATT_ATK5
    {SPR_FATT, 8, 5, A_FaceTarget, S_FATT_ATK7, 0, 0}, // S_FATT_ATK6
    {SPR_FATT, 6, 5, A_FaceTarget, S_FATT_ATK8, 0, 0}, // S_FATT_ATK7
    {SPR_FATT, BRIGHT | 7, 10, A_FatAttack3, S_FATT_ATK9, 0, 0}, // S_FATT_ATK8
    {SPR_FATT, 8, 5, A_FaceTarget, S_FATT_ATK10, 0, 0}, // S_FATT_ATK9
    {SPR_FATT, 6, 5, A_FaceTarget, S_FATT_RUN1, 0, 0}, // S_FATT_ATK10
    {SPR_FATT, 9, 3, nullptr, S_FATT_PAIN2, 0, 0}, // S_FATT_PAIN
    {SPR_FATT, 9, 3, A_Pain, S_FATT_RUN1, 0, 0}, // S_FATT_PAIN2
    {SPR_FATT, 10, 6, nullptr, S_FATT_DIE2, 0, 0}, // S_FATT_DIE1
    {SPR_FATT, 11, 6, A_Scream, S_FATT_DIE3, 0, 0}, // S_FATT_DIE2
    {SPR_FATT, 12, 6, A_Fall, S_FATT_DIE4, 0, 0}, // S_FATT_DIE3
    {SPR_FATT, 13, 6, nullptr, S_FATT_DIE5, 0, 0}, // S_FATT_DIE4
    {SPR_FATT, 14, 6, nullptr, S_FATT_DIE6, 0, 0}, // S_FATT_DIE5
    {SPR_FATT, 15, 6, nullptr, S_FATT_DIE7, 0, 0}, // S_FATT_DIE6
    {SPR_FATT, 16, 6, nullptr, S_FATT_DIE8, 0, 0}, // S_FATT_DIE7
    {SPR_FATT, 17, 6, nullptr, S_FATT_DIE9, 0, 0}, // S_FATT_DIE8
    {SPR_FATT, 18, 6, nullptr, S_FATT_DIE10, 0, 0}, // S_FATT_DIE9
    {SPR_FATT, 19, -1, A_BossDeath, S_NULL, 0, 0}, // S_FATT_DIE10
    {SPR_FATT, 17, 5, nullptr, S_FATT_RAISE2, 0, 0}, // S_FATT_RAISE1
    {SPR_FATT, 16, 5, nullptr, S_FATT_RAISE3, 0, 0}, // S_FATT_RAISE2
    {SPR_FATT, 15, 5, nullptr, S_FATT_RAISE4, 0, 0}, // S_FATT_RAISE3
    {SPR_FATT, 14, 5, nullptr, S_FATT_RAISE5, 0, 0}, // S_FATT_RAISE4
    {SPR_FATT, 13, 5, nullptr, S_FATT_RAISE6, 0, 0}, // S_FATT_RAISE5
    {SPR_FATT, 12, 5, nullptr, S_FATT_RAISE7, 0, 0}, // S_FATT_RAISE6
    {SPR_FATT, 11, 5, nullptr, S_FATT_RAISE8, 0, 0}, // S_FATT_RAISE7
    {SPR_FATT, 10, 5, nullptr, S_FATT_RUN1, 0, 0}, // S_FATT_RAISE8
    {SPR_CPOS, 0, 10, A_Look, S_CPOS_STND2, 0, 0}, // S_CPOS_STND
    {SPR_CPOS, 1, 10, A_Look, S_CPOS_STND, 0, 0}, // S_CPOS_STND2
    {SPR_CPOS, 0, 3, A_Chase, S_CPOS_RUN2, 0, 0}, // S_CPOS_RUN1
    {SPR_CPOS, 0, 3, A_Chase, S_CPOS_RUN3, 0, 0}, // S_CPOS_RUN2
    {SPR_CPOS, 1, 3, A_Chase, S_CPOS_RUN4, 0, 0}, // S_CPOS_RUN3
    {SPR_CPOS, 1, 3, A_Chase, S_CPOS_RUN5, 0, 0}, // S_CPOS_RUN4
    {SPR_CPOS, 2, 3, A_Chase, S_CPOS_RUN6, 0, 0}, // S_CPOS_RUN5
    {SPR_CPOS, 2, 3, A_Chase, S_CPOS_RUN7, 0, 0}, // S_CPOS_RUN6
    {SPR_CPOS, 3, 3, A_Chase, S_CPOS_RUN8, 0, 0}, // S_CPOS_RUN7
    {SPR_CPOS, 3, 3, A_Chase, S_CPOS_RUN1, 0, 0}, // S_CPOS_RUN8
    {SPR_CPOS, 4, 10, A_FaceTarget, S_CPOS_ATK2, 0, 0}, // S_CPOS_ATK1
    {SPR_CPOS, BRIGHT | 4, 4, A_CPosAttack, S_CPOS_ATK3, 0, 0}, // S_CPOS_ATK2
    {SPR_CPOS, BRIGHT | 5, 4, A_CPosAttack, S_CPOS_ATK4, 0, 0}, // S_CPOS_ATK3
    {SPR_CPOS, 5, 1, A_CPosRefire, S_CPOS_ATK2, 0, 0}, // S_CPOS_ATK4
    {SPR_CPOS, 6, 3, nullptr, S_CPOS_PAIN2, 0, 0}, // S_CPOS_PAIN
    {SPR_CPOS, 6, 3, A_Pain, S_CPOS_RUN1, 0, 0}, // S_CPOS_PAIN2
    {SPR_CPOS, 7, 5, nullptr, S_CPOS_DIE2, 0, 0}, // S_CPOS_DIE1
    {SPR_CPOS, 8, 5, A_Scream, S_CPOS_DIE3, 0, 0}, // S_CPOS_DIE2
    {SPR_CPOS, 9, 5, A_Fall, S_CPOS_DIE4, 0, 0}, // S_CPOS_DIE3
    {SPR_CPOS, 10, 5, nullptr, S_CPOS_DIE5, 0, 0}, // S_CPOS_DIE4
    {SPR_CPOS, 11, 5, nullptr, S_CPOS_DIE6, 0, 0}, // S_CPOS_DIE5
    {SPR_CPOS, 12, 5, nullptr, S_CPOS_DIE7, 0, 0}, // S_CPOS_DIE6
    {SPR_CPOS, 13, -1, nullptr, S_NULL, 0, 0}, // S_CPOS_DIE7
    {SPR_CPOS, 14, 5, nullptr, S_CPOS_XDIE2, 0, 0}, // S_CPOS_XDIE1
    {SPR_CPOS, 15, 5, A_XScream, S_CPOS_XDIE3, 0, 0}, // S_CPOS_XDIE2
    {SPR_CPOS, 16, 5, A_Fall, S_CPOS_XDIE4, 0, 0}, // S_CPOS_XDIE3
    {SPR_CPOS, 17, 5, nullptr, S_CPOS_XDIE5, 0, 0}, // S_CPOS_XDIE4
    {SPR_CPOS, 18, 5, nullptr, S_CPOS_XDIE6, 0, 0}, // S_CPOS_XDIE5
    {SPR_CPOS, 19, -1, nullptr, S_NULL, 0, 0}, // S_CPOS_XDIE6
    {SPR_CPOS, 13, 5, nullptr, S_CPOS_RAISE2, 0, 0}, // S_CPOS_RAISE1
    {SPR_CPOS, 12, 5, nullptr, S_CPOS_RAISE3, 0, 0}, // S_CPOS_RAISE2
    {SPR_CPOS, 11, 5, nullptr, S_CPOS_RAISE4, 0, 0}, // S_CPOS_RAISE3
    {SPR_CPOS, 10, 5, nullptr, S_CPOS_RAISE5, 0, 0}, // S_CPOS_RAISE4
    {SPR_CPOS, 9, 5, nullptr, S_CPOS_RAISE6, 0, 0}, // S_CPOS_RAISE5
    {SPR_CPOS, 8, 5, nullptr, S_CPOS_RAISE7, 0, 0}, // S_CPOS_RAISE6
    {SPR_CPOS, 7, 5, nullptr, S_CPOS_RUN1, 0, 0}, // S_CPOS_RAISE7
    {SPR_TROO, 0, 10, A_Look, S_TROO_STND2, 0, 0}, // S_TROO_STND
    {SPR_TROO, 1, 10, A_Look, S_TROO_STND, 0, 0}, // S_TROO_STND2
    {SPR_TROO, 0, 3, A_Chase, S_TROO_RUN2, 0, 0}, // S_TROO_RUN1
    {SPR_TROO, 0, 3, A_Chase, S_TROO_RUN3, 0, 0}, // S_TROO_RUN2
    {SPR_TROO, 1, 3, A_Chase, S_TROO_RUN4, 0, 0}, // S_TROO_RUN3
    {SPR_TROO, 1, 3, A_Chase, S_TROO_RUN5, 0, 0}, // S_TROO_RUN4
    {SPR_TROO, 2, 3, A_Chase, S_TROO_RUN6, 0, 0}, // S_TROO_RUN5
    {SPR_TROO, 2, 3, A_Chase, S_TROO_RUN7, 0, 0}, // S_TROO_RUN6
    {SPR_TROO, 3, 3, A_Chase, S_TROO_RUN8, 0, 0}, // S_TROO_RUN7
    {SPR_TROO, 3, 3, A_Chase, S_TROO_RUN1, 0, 0}, // S_TROO_RUN8
    {SPR_TROO, 4, 8, A_FaceTarget, S_TROO_ATK2, 0, 0}, // S_TROO_ATK1
    {SPR_TROO, 5, 8, A_FaceTarget, S_TROO_ATK3, 0, 0}, // S_TROO_ATK2
    {SPR_TROO, 6, 6, A_TroopAttack, S_TROO_RUN1, 0, 0}, // S_TROO_ATK3
    {SPR_TROO, 7, 2, nullptr, S_TROO_PAIN2, 0, 0}, // S_TROO_PAIN
    {SPR_TROO, 7, 2, A_Pain, S_TROO_RUN1, 0, 0}, // S_TROO_PAIN2
    {SPR_TROO, 8, 8, nullptr, S_TROO_DIE2, 0, 0}, // S_TROO_DIE1
    {SPR_TROO, 9, 8, A_Scream, S_TROO_DIE3, 0, 0}, // S_TROO_DIE2
    {SPR_TROO, 10, 6, nullptr, S_TROO_DIE4, 0, 0}, // S_TROO_DIE3
    {SPR_TROO, 11, 6, A_Fall, S_TROO_DIE5, 0, 0}, // S_TROO_DIE4
    {SPR_TROO, 12, -1, nullptr, S_NULL, 0, 0}, // S_TROO_DIE5
    {SPR_TROO, 13, 5, nullptr, S_TROO_XDIE2, 0, 0}, // S_TROO_XDIE1
    {SPR_TROO, 14, 5, A_XScream, S_TROO_XDIE3, 0, 0}, // S_TROO_XDIE2
    {SPR_TROO, 15, 5, nullptr, S_TROO_XDIE4, 0, 0}, // S_TROO_XDIE3
    {SPR_TROO, 16, 5, A_Fall, S_TROO_XDIE5, 0, 0}, // S_TROO_XDIE4
    {SPR_TROO, 17, 5, nullptr, S_TROO_XDIE6, 0, 0}, // S_TROO_XDIE5
    {SPR_TROO, 18, 5, nullptr, S_TROO_XDIE7, 0, 0}, // S_TROO_XDIE6
    {SPR_TROO, 19, 5, nullptr, S_TROO_XDIE8, 0, 0}, // S_TROO_XDIE7
    {SPR_TROO, 20, -1, nullptr, S_NULL, 0, 0}, // S_TROO_XDIE8
    {SPR_TROO, 12, 8, nullptr, S_TROO_RAISE2, 0, 0}, // S_TROO_RAISE1
    {SPR_TROO, 11, 8, nullptr, S_TROO_RAISE3, 0, 0}, // S_TROO_RAISE2
    {SPR_TROO, 10, 6, nullptr, S_TROO_RAISE4, 0, 0}, // S_TROO_RAISE3
    {SPR_TROO, 9, 6, nullptr, S_TROO_RAISE5, 0, 0}, // S_TROO_RAISE4
    {SPR_TROO, 8, 6, nullptr, S_TROO_RUN1, 0, 0}, // S_TROO_RAISE5
    {SPR_SARG, 0, 10, A_Look, S_SARG_STND2, 0, 0}, // S_SARG_STND
    {SPR_SARG, 1, 10, A_Look, S_SARG_STND, 0, 0}, // S_SARG_STND2
    {SPR_SARG, 0, 2, A_Chase, S_SARG_RUN2, 0, 0}, // S_SARG_RUN1
    {SPR_SARG, 0, 2, A_Chase, S_SARG_RUN3, 0, 0}, // S_SARG_RUN2
    {SPR_SARG, 1, 2, A_Chase, S_SARG_RUN4, 0, 0}, // S_SARG_RUN3
    {SPR_SARG, 1, 2, A_Chase, S_SARG_RUN5, 0, 0}, // S_SARG_RUN4
    {SPR_SARG, 2, 2, A_Chase, S_SARG_RUN6, 0, 0}, // S_SARG_RUN5
    {SPR_SARG, 2, 2, A_Chase, S_SARG_RUN7, 0, 0}, // S_SARG_RUN6
    {SPR_SARG, 3, 2, A_Chase, S_SARG_RUN8, 0, 0}, // S_SARG_RUN7
    {SPR_SARG, 3, 2, A_Chase, S_SARG_RUN1, 0, 0}, // S_SARG_RUN8
    {SPR_SARG, 4, 8, A_FaceTarget, S_SARG_ATK2, 0, 0}, // S_SARG_ATK1
    {SPR_SARG, 5, 8, A_FaceTarget, S_SARG_ATK3, 0, 0}, // S_SARG_ATK2
    {SPR_SARG, 6, 8, A_SargAttack, S_SARG_RUN1, 0, 0}, // S_SARG_ATK3
    {SPR_SARG, 7, 2, nullptr, S_SARG_PAIN2, 0, 0}, // S_SARG_PAIN
    {SPR_SARG, 7, 2, A_Pain, S_SARG_RUN1, 0, 0}, // S_SARG_PAIN2
    {SPR_SARG, 8, 8, nullptr, S_SARG_DIE2, 0, 0}, // S_SARG_DIE1
    {SPR_SARG, 9, 8, A_Scream, S_SARG_DIE3, 0, 0}, // S_SARG_DIE2
    {SPR_SARG, 10, 4, nullptr, S_SARG_DIE4, 0, 0}, // S_SARG_DIE3
    {SPR_SARG, 11, 4, A_Fall, S_SARG_DIE5, 0, 0}, // S_SARG_DIE4
    {SPR_SARG, 12, 4, nullptr, S_SARG_DIE6, 0, 0}, // S_SARG_DIE5
    {SPR_SARG, 13, -1, nullptr, S_NULL, 0, 0}, // S_SARG_DIE6
    {SPR_SARG, 13, 5, nullptr, S_SARG_RAISE2, 0, 0}, // S_SARG_RAISE1
    {SPR_SARG, 12, 5, nullptr, S_SARG_RAISE3, 0, 0}, // S_SARG_RAISE2
    {SPR_SARG, 11, 5, nullptr, S_SARG_RAISE4, 0, 0}, // S_SARG_RAISE3
    {SPR_SARG, 10, 5, nullptr, S_SARG_RAISE5, 0, 0}, // S_SARG_RAISE4
    {SPR_SARG, 9, 5, nullptr, S_SARG_RAISE6, 0, 0}, // S_SARG_RAISE5
    {SPR_SARG, 8, 5, nullptr, S_SARG_RUN1, 0, 0}, // S_SARG_RAISE6
    {SPR_HEAD, 0, 10, A_Look, S_HEAD_STND, 0, 0}, // S_HEAD_STND
    {SPR_HEAD, 0, 3, A_Chase, S_HEAD_RUN1, 0, 0}, // S_HEAD_RUN1
    {SPR_HEAD, 1, 5, A_FaceTarget, S_HEAD_ATK2, 0, 0}, // S_HEAD_ATK1
    {SPR_HEAD, 2, 5, A_FaceTarget, S_HEAD_ATK3, 0, 0}, // S_HEAD_ATK2
    {SPR_HEAD, BRIGHT | 3, 5, A_HeadAttack, S_HEAD_RUN1, 0, 0}, // S_HEAD_ATK3
    {SPR_HEAD, 4, 3, nullptr, S_HEAD_PAIN2, 0, 0}, // S_HEAD_PAIN
    {SPR_HEAD, 4, 3, A_Pain, S_HEAD_PAIN3, 0, 0}, // S_HEAD_PAIN2
    {SPR_HEAD, 5, 6, nullptr, S_HEAD_RUN1, 0, 0}, // S_HEAD_PAIN3
    {SPR_HEAD, 6, 8, nullptr, S_HEAD_DIE2, 0, 0}, // S_HEAD_DIE1
    {SPR_HEAD, 7, 8, A_Scream, S_HEAD_DIE3, 0, 0}, // S_HEAD_DIE2
    {SPR_HEAD, 8, 8, nullptr, S_HEAD_DIE4, 0, 0}, // S_HEAD_DIE3
    {SPR_HEAD, 9, 8, nullptr, S_HEAD_DIE5, 0, 0}, // S_HEAD_DIE4
    {SPR_HEAD, 10, 8, A_Fall, S_HEAD_DIE6, 0, 0}, // S_HEAD_DIE5
    {SPR_HEAD, 11, -1, nullptr, S_NULL, 0, 0}, // S_HEAD_DIE6
    {SPR_HEAD, 11, 8, nullptr, S_HEAD_RAISE2, 0, 0}, // S_HEAD_RAISE1
    {SPR_HEAD, 10, 8, nullptr, S_HEAD_RAISE3, 0, 0}, // S_HEAD_RAISE2
    {SPR_HEAD, 9, 8, nullptr, S_HEAD_RAISE4, 0, 0}, // S_HEAD_RAISE3
    {SPR_HEAD, 8, 8, nullptr, S_HEAD_RAISE5, 0, 0}, // S_HEAD_RAISE4
    {SPR_HEAD, 7, 8, nullptr, S_HEAD_RAISE6, 0, 0}, // S_HEAD_RAISE5
    {SPR_HEAD, 6, 8, nullptr, S_HEAD_RUN1, 0, 0}, // S_HEAD_RAISE6
    {SPR_BAL7, BRIGHT | 0, 4, nullptr, S_BRBALL2, 0, 0}, // S_BRBALL1
    {SPR_BAL7, BRIGHT | 1, 4, nullptr, S_BRBALL1, 0, 0}, // S_BRBALL2
    {SPR_BAL7, BRIGHT | 2, 6, nullptr, S_BRBALLX2, 0, 0}, // S_BRBALLX1
    {SPR_BAL7, BRIGHT | 3, 6, nullptr, S_BRBALLX3, 0, 0}, // S_BRBALLX2
    {SPR_BAL7, BRIGHT | 4, 6, nullptr, S_NULL, 0, 0}, // S_BRBALLX3
    {SPR_BOSS, 0, 10, A_Look, S_BOSS_STND2, 0, 0}, // S_BOSS_STND
    {SPR_BOSS, 1, 10, A_Look, S_BOSS_STND, 0, 0}, // S_BOSS_STND2
    {SPR_BOSS, 0, 3, A_Chase, S_BOSS_RUN2, 0, 0}, // S_BOSS_RUN1
    {SPR_BOSS, 0, 3, A_Chase, S_BOSS_RUN3, 0, 0}, // S_BOSS_RUN2
    {SPR_BOSS, 1, 3, A_Chase, S_BOSS_RUN4, 0, 0}, // S_BOSS_RUN3
    {SPR_BOSS, 1, 3, A_Chase, S_BOSS_RUN5, 0, 0}, // S_BOSS_RUN4
    {SPR_BOSS, 2, 3, A_Chase, S_BOSS_RUN6, 0, 0}, // S_BOSS_RUN5
    {SPR_BOSS, 2, 3, A_Chase, S_BOSS_RUN7, 0, 0}, // S_BOSS_RUN6
    {SPR_BOSS, 3, 3, A_Chase, S_BOSS_RUN8, 0, 0}, // S_BOSS_RUN7
    {SPR_BOSS, 3, 3, A_Chase, S_BOSS_RUN1, 0, 0}, // S_BOSS_RUN8
    {SPR_BOSS, 4, 8, A_FaceTarget, S_BOSS_ATK2, 0, 0}, // S_BOSS_ATK1
    {SPR_BOSS, 5, 8, A_FaceTarget, S_BOSS_ATK3, 0, 0}, // S_BOSS_ATK2
    {SPR_BOSS, 6, 8, A_BruisAttack, S_BOSS_RUN1, 0, 0}, // S_BOSS_ATK3
    {SPR_BOSS, 7, 2, nullptr, S_BOSS_PAIN2, 0, 0}, // S_BOSS_PAIN
    {SPR_BOSS, 7, 2, A_Pain, S_BOSS_RUN1, 0, 0}, // S_BOSS_PAIN2
    {SPR_BOSS, 8, 8, nullptr, S_BOSS_DIE2, 0, 0}, // S_BOSS_DIE1
    {SPR_BOSS, 9, 8, A_Scream, S_BOSS_DIE3, 0, 0}, // S_BOSS_DIE2
    {SPR_BOSS, 10, 8, nullptr, S_BOSS_DIE4, 0, 0}, // S_BOSS_DIE3
    {SPR_BOSS, 11, 8, A_Fall, S_BOSS_DIE5, 0, 0}, // S_BOSS_DIE4
    {SPR_BOSS, 12, 8, nullptr, S_BOSS_DIE6, 0, 0}, // S_BOSS_DIE5
    {SPR_BOSS, 13, 8, nullptr, S_BOSS_DIE7, 0, 0}, // S_BOSS_DIE6
    {SPR_BOSS, 14, -1, A_BossDeath, S_NULL, 0, 0}, // S_BOSS_DIE7
    {SPR_BOSS, 14, 8, nullptr, S_BOSS_RAISE2, 0, 0}, // S_BOSS_RAISE1
    {SPR_BOSS, 13, 8, nullptr, S_BOSS_RAISE3, 0, 0}, // S_BOSS_RAISE2
    {SPR_BOSS, 12, 8, nullptr, S_BOSS_RAISE4, 0, 0}, // S_BOSS_RAISE3
    {SPR_BOSS, 11, 8, nullptr, S_BOSS_RAISE5, 0, 0}, // S_BOSS_RAISE4
    {SPR_BOSS, 10, 8, nullptr, S_BOSS_RAISE6, 0, 0}, // S_BOSS_RAISE5
    {SPR_BOSS, 9, 8, nullptr, S_BOSS_RAISE7, 0, 0}, // S_BOSS_RAISE6
    {SPR_BOSS, 8, 8, nullptr, S_BOSS_RUN1, 0, 0}, // S_BOSS_RAISE7
    {SPR_BOS2, 0, 10, A_Look, S_BOS2_STND2, 0, 0}, // S_BOS2_STND
    {SPR_BOS2, 1, 10, A_Look, S_BOS2_STND, 0, 0}, // S_BOS2_STND2
    {SPR_BOS2, 0, 3, A_Chase, S_BOS2_RUN2, 0, 0}, // S_BOS2_RUN1
    {SPR_BOS2, 0, 3, A_Chase, S_BOS2_RUN3, 0, 0}, // S_BOS2_RUN2
    {SPR_BOS2, 1, 3, A_Chase, S_BOS2_RUN4, 0, 0}, // S_BOS2_RUN3
    {SPR_BOS2, 1, 3, A_Chase, S_BOS2_RUN5, 0, 0}, // S_BOS2_RUN4
    {SPR_BOS2, 2, 3, A_Chase, S_BOS2_RUN6, 0, 0}, // S_BOS2_RUN5
    {SPR_BOS2, 2, 3, A_Chase, S_BOS2_RUN7, 0, 0}, // S_BOS2_RUN6
    {SPR_BOS2, 3, 3, A_Chase, S_BOS2_RUN8, 0, 0}, // S_BOS2_RUN7
    {SPR_BOS2, 3, 3, A_Chase, S_BOS2_RUN1, 0, 0}, // S_BOS2_RUN8
    {SPR_BOS2, 4, 8, A_FaceTarget, S_BOS2_ATK2, 0, 0}, // S_BOS2_ATK1
    {SPR_BOS2, 5, 8, A_FaceTarget, S_BOS2_ATK3, 0, 0}, // S_BOS2_ATK2
    {SPR_BOS2, 6, 8, A_BruisAttack, S_BOS2_RUN1, 0, 0}, // S_BOS2_ATK3
    {SPR_BOS2, 7, 2, nullptr, S_BOS2_PAIN2, 0, 0}, // S_BOS2_PAIN
    {SPR_BOS2, 7, 2, A_Pain, S_BOS2_RUN1, 0, 0}, // S_BOS2_PAIN2
    {SPR_BOS2, 8, 8, nullptr, S_BOS2_DIE2, 0, 0}, // S_BOS2_DIE1
    {SPR_BOS2, 9, 8, A_Scream, S_BOS2_DIE3, 0, 0}, // S_BOS2_DIE2
    {SPR_BOS2, 10, 8, nullptr, S_BOS2_DIE4, 0, 0}, // S_BOS2_DIE3
    {SPR_BOS2, 11, 8, A_Fall, S_BOS2_DIE5, 0, 0}, // S_BOS2_DIE4
    {SPR_BOS2, 12, 8, nullptr, S_BOS2_DIE6, 0, 0}, // S_BOS2_DIE5
    {SPR_BOS2, 13, 8, nullptr, S_BOS2_DIE7, 0, 0}, // S_BOS2_DIE6
    {SPR_BOS2, 14, -1, A_BossDeath, S_NULL, 0, 0}, // S_BOS2_DIE7
    {SPR_BOS2, 14, 8, nullptr, S_BOS2_RAISE2, 0, 0}, // S_BOS2_RAISE1
    {SPR_BOS2, 13, 8, nullptr, S_BOS2_RAISE3, 0, 0}, // S_BOS2_RAISE2
    {SPR_BOS2, 12, 8, nullptr, S_BOS2_RAISE4, 0, 0}, // S_BOS2_RAISE3
    {SPR_BOS2, 11, 8, nullptr, S_BOS2_RAISE5, 0, 0}, // S_BOS2_RAISE4
    {SPR_BOS2, 10, 8, nullptr, S_BOS2_RAISE6, 0, 0}, // S_BOS2_RAISE5
    {SPR_BOS2, 9, 8, nullptr, S_BOS2_RAISE7, 0, 0}, // S_BOS2_RAISE6
    {SPR_BOS2, 8, 8, nullptr, S_BOS2_RUN1, 0, 0}, // S_BOS2_RAISE7
    {SPR_SKUL, BRIGHT | 0, 10, A_Look, S_SKULL_STND2, 0, 0}, // S_SKULL_STND
    {SPR_SKUL, BRIGHT | 1, 10, A_Look, S_SKULL_STND, 0, 0}, // S_SKULL_STND2
    {SPR_SKUL, BRIGHT | 0, 6, A_Chase, S_SKULL_RUN2, 0, 0}, // S_SKULL_RUN1
    {SPR_SKUL, BRIGHT | 1, 6, A_Chase, S_SKULL_RUN1, 0, 0}, // S_SKULL_RUN2
    {SPR_SKUL, BRIGHT | 2, 10, A_FaceTarget, S_SKULL_ATK2, 0, 0}, // S_SKULL_ATK1
    {SPR_SKUL, BRIGHT | 3, 4, A_SkullAttack, S_SKULL_ATK3, 0, 0}, // S_SKULL_ATK2
    {SPR_SKUL, BRIGHT | 2, 4, nullptr, S_SKULL_ATK4, 0, 0}, // S_SKULL_ATK3
    {SPR_SKUL, BRIGHT | 3, 4, nullptr, S_SKULL_ATK3, 0, 0}, // S_SKULL_ATK4
    {SPR_SKUL, BRIGHT | 4, 3, nullptr, S_SKULL_PAIN2, 0, 0}, // S_SKULL_PAIN
    {SPR_SKUL, BRIGHT | 4, 3, A_Pain, S_SKULL_RUN1, 0, 0}, // S_SKULL_PAIN2
    {SPR_SKUL, BRIGHT | 5, 6, nullptr, S_SKULL_DIE2, 0, 0}, // S_SKULL_DIE1
    {SPR_SKUL, BRIGHT | 6, 6, A_Scream, S_SKULL_DIE3, 0, 0}, // S_SKULL_DIE2
    {SPR_SKUL, BRIGHT | 7, 6, nullptr, S_SKULL_DIE4, 0, 0}, // S_SKULL_DIE3
    {SPR_SKUL, BRIGHT | 8, 6, A_Fall, S_SKULL_DIE5, 0, 0}, // S_SKULL_DIE4
    {SPR_SKUL, 9, 6, nullptr, S_SKULL_DIE6, 0, 0}, // S_SKULL_DIE5
    {SPR_SKUL, 10, 6, nullptr, S_NULL, 0, 0}, // S_SKULL_DIE6
    {SPR_SPID, 0, 10, A_Look, S_SPID_STND2, 0, 0}, // S_SPID_STND
    {SPR_SPID, 1, 10, A_Look, S_SPID_STND, 0, 0}, // S_SPID_STND2
    {SPR_SPID, 0, 3, A_Metal, S_SPID_RUN2, 0, 0}, // S_SPID_RUN1
    {SPR_SPID, 0, 3, A_Chase, S_SPID_RUN3, 0, 0}, // S_SPID_RUN2
    {SPR_SPID, 1, 3, A_Chase, S_SPID_RUN4, 0, 0}, // S_SPID_RUN3
    {SPR_SPID, 1, 3, A_Chase, S_SPID_RUN5, 0, 0}, // S_SPID_RUN4
    {SPR_SPID, 2, 3, A_Metal, S_SPID_RUN6, 0, 0}, // S_SPID_RUN5
    {SPR_SPID, 2, 3, A_Chase, S_SPID_RUN7, 0, 0}, // S_SPID_RUN6
    {SPR_SPID, 3, 3, A_Chase, S_SPID_RUN8, 0, 0}, // S_SPID_RUN7
    {SPR_SPID, 3, 3, A_Chase, S_SPID_RUN9, 0, 0}, // S_SPID_RUN8
    {SPR_SPID, 4, 3, A_Metal, S_SPID_RUN10, 0, 0}, // S_SPID_RUN9
    {SPR_SPID, 4, 3, A_Chase, S_SPID_RUN11, 0, 0}, // S_SPID_RUN10
    {SPR_SPID, 5, 3, A_Chase, S_SPID_RUN12, 0, 0}, // S_SPID_RUN11
    {SPR_SPID, 5, 3, A_Chase, S_SPID_RUN1, 0, 0}, // S_SPID_RUN12
    {SPR_SPID, BRIGHT | 0, 20, A_FaceTarget, S_SPID_ATK2, 0, 0}, // S_SPID_ATK1
    {SPR_SPID, BRIGHT | 6, 4, A_SPosAttack, S_SPID_ATK3, 0, 0}, // S_SPID_ATK2
    {SPR_SPID, BRIGHT | 7, 4, A_SPosAttack, S_SPID_ATK4, 0, 0}, // S_SPID_ATK3
    {SPR_SPID, BRIGHT | 7, 1, A_SpidRefire, S_SPID_ATK2, 0, 0}, // S_SPID_ATK4
    {SPR_SPID, 8, 3, nullptr, S_SPID_PAIN2, 0, 0}, // S_SPID_PAIN
    {SPR_SPID, 8, 3, A_Pain, S_SPID_RUN1, 0, 0}, // S_SPID_PAIN2
    {SPR_SPID, 9, 20, A_Scream, S_SPID_DIE2, 0, 0}, // S_SPID_DIE1
    {SPR_SPID, 10, 10, A_Fall, S_SPID_DIE3, 0, 0}, // S_SPID_DIE2
    {SPR_SPID, 11, 10, nullptr, S_SPID_DIE4, 0, 0}, // S_SPID_DIE3
    {SPR_SPID, 12, 10, nullptr, S_SPID_DIE5, 0, 0}, // S_SPID_DIE4
    {SPR_SPID, 13, 10, nullptr, S_SPID_DIE6, 0, 0}, // S_SPID_DIE5
    {SPR_SPID, 14, 10, nullptr, S_SPID_DIE7, 0, 0}, // S_SPID_DIE6
    {SPR_SPID, 15, 10, nullptr, S_SPID_DIE8, 0, 0}, // S_SPID_DIE7
    {SPR_SPID, 16, 10, nullptr, S_SPID_DIE9, 0, 0}, // S_SPID_DIE8
    {SPR_SPID, 17, 10, nullptr, S_SPID_DIE10, 0, 0}, // S_SPID_DIE9
    {SPR_SPID, 18, 30, nullptr, S_SPID_DIE11, 0, 0}, // S_SPID_DIE10
    {SPR_SPID, 18, -1, A_BossDeath, S_NULL, 0, 0}, // S_SPID_DIE11
    {SPR_BSPI, 0, 10, A_Look, S_BSPI_STND2, 0, 0}, // S_BSPI_STND
    {SPR_BSPI, 1, 10, A_Look, S_BSPI_STND, 0, 0}, // S_BSPI_STND2
    {SPR_BSPI, 0, 20, nullptr, S_BSPI_RUN1, 0, 0}, // S_BSPI_SIGHT
    {SPR_BSPI, 0, 3, A_BabyMetal, S_BSPI_RUN2, 0, 0}, // S_BSPI_RUN1
    {SPR_BSPI, 0, 3, A_Chase, S_BSPI_RUN3, 0, 0}, // S_BSPI_RUN2
    {SPR_BSPI, 1, 3, A_Chase, S_BSPI_RUN4, 0, 0}, // S_BSPI_RUN3
    {SPR_BSPI, 1, 3, A_Chase, S_BSPI_RUN5, 0, 0}, // S_BSPI_RUN4
    {SPR_BSPI, 2, 3, A_Chase, S_BSPI_RUN6, 0, 0}, // S_BSPI_RUN5
    {SPR_BSPI, 2, 3, A_Chase, S_BSPI_RUN7, 0, 0}, // S_BSPI_RUN6
    {SPR_BSPI, 3, 3, A_BabyMetal, S_BSPI_RUN8, 0, 0}, // S_BSPI_RUN7
    {SPR_BSPI, 3, 3, A_Chase, S_BSPI_RUN9, 0, 0}, // S_BSPI_RUN8
    {SPR_BSPI, 4, 3, A_Chase, S_BSPI_RUN10, 0, 0}, // S_BSPI_RUN9
    {SPR_BSPI, 4, 3, A_Chase, S_BSPI_RUN11, 0, 0}, // S_BSPI_RUN10
    {SPR_BSPI, 5, 3, A_Chase, S_BSPI_RUN12, 0, 0}, // S_BSPI_RUN11
    {SPR_BSPI, 5, 3, A_Chase, S_BSPI_RUN1, 0, 0}, // S_BSPI_RUN12
    {SPR_BSPI, BRIGHT | 0, 20, A_FaceTarget, S_BSPI_ATK2, 0, 0}, // S_BSPI_ATK1
    {SPR_BSPI, BRIGHT | 6, 4, A_BspiAttack, S_BSPI_ATK3, 0, 0}, // S_BSPI_ATK2
    {SPR_BSPI, BRIGHT | 7, 4, nullptr, S_BSPI_ATK4, 0, 0}, // S_BSPI_ATK3
    {SPR_BSPI, BRIGHT | 7, 1, A_SpidRefire, S_BSPI_ATK2, 0, 0}, // S_BSPI_ATK4
    {SPR_BSPI, 8, 3, nullptr, S_BSPI_PAIN2, 0, 0}, // S_BSPI_PAIN
    {SPR_BSPI, 8, 3, A_Pain, S_BSPI_RUN1, 0, 0}, // S_BSPI_PAIN2
    {SPR_BSPI, 9, 20, A_Scream, S_BSPI_DIE2, 0, 0}, // S_BSPI_DIE1
    {SPR_BSPI, 10, 7, A_Fall, S_BSPI_DIE3, 0, 0}, // S_BSPI_DIE2
    {SPR_BSPI, 11, 7, nullptr, S_BSPI_DIE4, 0, 0}, // S_BSPI_DIE3
    {SPR_BSPI, 12, 7, nullptr, S_BSPI_DIE5, 0, 0}, // S_BSPI_DIE4
    {SPR_BSPI, 13, 7, nullptr, S_BSPI_DIE6, 0, 0}, // S_BSPI_DIE5
    {SPR_BSPI, 14, 7, nullptr, S_BSPI_DIE7, 0, 0}, // S_BSPI_DIE6
    {SPR_BSPI, 15, -1, A_BossDeath, S_NULL, 0, 0}, // S_BSPI_DIE7
    {SPR_BSPI, 15, 5, nullptr, S_BSPI_RAISE2, 0, 0}, // S_BSPI_RAISE1
    {SPR_BSPI, 14, 5, nullptr, S_BSPI_RAISE3, 0, 0}, // S_BSPI_RAISE2
    {SPR_BSPI, 13, 5, nullptr, S_BSPI_RAISE4, 0, 0}, // S_BSPI_RAISE3
    {SPR_BSPI, 12, 5, nullptr, S_BSPI_RAISE5, 0, 0}, // S_BSPI_RAISE4
    {SPR_BSPI, 11, 5, nullptr, S_BSPI_RAISE6, 0, 0}, // S_BSPI_RAISE5
    {SPR_BSPI, 10, 5, nullptr, S_BSPI_RAISE7, 0, 0}, // S_BSPI_RAISE6
    {SPR_BSPI, 9, 5, nullptr, S_BSPI_RUN1, 0, 0}, // S_BSPI_RAISE7
    {SPR_APLS, BRIGHT | 0, 5, nullptr, S_ARACH_PLAZ2, 0, 0}, // S_ARACH_PLAZ
    {SPR_APLS, BRIGHT | 1, 5, nullptr, S_ARACH_PLAZ, 0, 0}, // S_ARACH_PLAZ2
    {SPR_APBX, BRIGHT | 0, 5, nullptr, S_ARACH_PLEX2, 0, 0}, // S_ARACH_PLEX
    {SPR_APBX, BRIGHT | 1, 5, nullptr, S_ARACH_PLEX3, 0, 0}, // S_ARACH_PLEX2
    {SPR_APBX, BRIGHT | 2, 5, nullptr, S_ARACH_PLEX4, 0, 0}, // S_ARACH_PLEX3
    {SPR_APBX, BRIGHT | 3, 5, nullptr, S_ARACH_PLEX5, 0, 0}, // S_ARACH_PLEX4
    {SPR_APBX, BRIGHT | 4, 5, nullptr, S_NULL, 0, 0}, // S_ARACH_PLEX5
    {SPR_CYBR, 0, 10, A_Look, S_CYBER_STND2, 0, 0}, // S_CYBER_STND
    {SPR_CYBR, 1, 10, A_Look, S_CYBER_STND, 0, 0}, // S_CYBER_STND2
    {SPR_CYBR, 0, 3, A_Hoof, S_CYBER_RUN2, 0, 0}, // S_CYBER_RUN1
    {SPR_CYBR, 0, 3, A_Chase, S_CYBER_RUN3, 0, 0}, // S_CYBER_RUN2
    {SPR_CYBR, 1, 3, A_Chase, S_CYBER_RUN4, 0, 0}, // S_CYBER_RUN3
    {SPR_CYBR, 1, 3, A_Chase, S_CYBER_RUN5, 0, 0}, // S_CYBER_RUN4
    {SPR_CYBR, 2, 3, A_Chase, S_CYBER_RUN6, 0, 0}, // S_CYBER_RUN5
    {SPR_CYBR, 2, 3, A_Chase, S_CYBER_RUN7, 0, 0}, // S_CYBER_RUN6
    {SPR_CYBR, 3, 3, A_Metal, S_CYBER_RUN8, 0, 0}, // S_CYBER_RUN7
    {SPR_CYBR, 3, 3, A_Chase, S_CYBER_RUN1, 0, 0}, // S_CYBER_RUN8
    {SPR_CYBR, 4, 6, A_FaceTarget, S_CYBER_ATK2, 0, 0}, // S_CYBER_ATK1
    {SPR_CYBR, 5, 12, A_CyberAttack, S_CYBER_ATK3, 0, 0}, // S_CYBER_ATK2
    {SPR_CYBR, 4, 12, A_FaceTarget, S_CYBER_ATK4, 0, 0}, // S_CYBER_ATK3
    {SPR_CYBR, 5, 12, A_CyberAttack, S_CYBER_ATK5, 0, 0}, // S_CYBER_ATK4
    {SPR_CYBR, 4, 12, A_FaceTarget, S_CYBER_ATK6, 0, 0}, // S_CYBER_ATK5
    {SPR_CYBR, 5, 12, A_CyberAttack, S_CYBER_RUN1, 0, 0}, // S_CYBER_ATK6
    {SPR_CYBR, 6, 10, A_Pain, S_CYBER_RUN1, 0, 0}, // S_CYBER_PAIN
    {SPR_CYBR, 7, 10, nullptr, S_CYBER_DIE2, 0, 0}, // S_CYBER_DIE1
    {SPR_CYBR, 8, 10, A_Scream, S_CYBER_DIE3, 0, 0}, // S_CYBER_DIE2
    {SPR_CYBR, 9, 10, nullptr, S_CYBER_DIE4, 0, 0}, // S_CYBER_DIE3
    {SPR_CYBR, 10, 10, nullptr, S_CYBER_DIE5, 0, 0}, // S_CYBER_DIE4
    {SPR_CYBR, 11, 10, nullptr, S_CYBER_DIE6, 0, 0}, // S_CYBER_DIE5
    {SPR_CYBR, 12, 10, A_Fall, S_CYBER_DIE7, 0, 0}, // S_CYBER_DIE6
    {SPR_CYBR, 13, 10, nullptr, S_CYBER_DIE8, 0, 0}, // S_CYBER_DIE7
    {SPR_CYBR, 14, 10, nullptr, S_CYBER_DIE9, 0, 0}, // S_CYBER_DIE8
    {SPR_CYBR, 15, 30, nullptr, S_CYBER_DIE10, 0, 0}, // S_CYBER_DIE9
    {SPR_CYBR, 15, -1, A_BossDeath, S_NULL, 0, 0}, // S_CYBER_DIE10
    {SPR_PAIN, 0, 10, A_Look, S_PAIN_STND, 0, 0}, // S_PAIN_STND
    {SPR_PAIN, 0, 3, A_Chase, S_PAIN_RUN2, 0, 0}, // S_PAIN_RUN1
    {SPR_PAIN, 0, 3, A_Chase, S_PAIN_RUN3, 0, 0}, // S_PAIN_RUN2
    {SPR_PAIN, 1, 3, A_Chase, S_PAIN_RUN4, 0, 0}, // S_PAIN_RUN3
    {SPR_PAIN, 1, 3, A_Chase, S_PAIN_RUN5, 0, 0}, // S_PAIN_RUN4
    {SPR_PAIN, 2, 3, A_Chase, S_PAIN_RUN6, 0, 0}, // S_PAIN_RUN5
    {SPR_PAIN, 2, 3, A_Chase, S_PAIN_RUN1, 0, 0}, // S_PAIN_RUN6
    {SPR_PAIN, 3, 5, A_FaceTarget, S_PAIN_ATK2, 0, 0}, // S_PAIN_ATK1
    {SPR_PAIN, 4, 5, A_FaceTarget, S_PAIN_ATK3, 0, 0}, // S_PAIN_ATK2
    {SPR_PAIN, BRIGHT | 5, 5, A_FaceTarget, S_PAIN_ATK4, 0, 0}, // S_PAIN_ATK3
    {SPR_PAIN, BRIGHT | 5, 0, A_PainAttack, S_PAIN_RUN1, 0, 0}, // S_PAIN_ATK4
    {SPR_PAIN, 6, 6, nullptr, S_PAIN_PAIN2, 0, 0}, // S_PAIN_PAIN
    {SPR_PAIN, 6, 6, A_Pain, S_PAIN_RUN1, 0, 0}, // S_PAIN_PAIN2
    {SPR_PAIN, BRIGHT | 7, 8, nullptr, S_PAIN_DIE2, 0, 0}, // S_PAIN_DIE1
    {SPR_PAIN, BRIGHT | 8, 8, A_Scream, S_PAIN_DIE3, 0, 0}, // S_PAIN_DIE2
    {SPR_PAIN, BRIGHT | 9, 8, nullptr, S_PAIN_DIE4, 0, 0}, // S_PAIN_DIE3
    {SPR_PAIN, BRIGHT | 10, 8, nullptr, S_PAIN_DIE5, 0, 0}, // S_PAIN_DIE4
    {SPR_PAIN, BRIGHT | 11, 8, A_PainDie, S_PAIN_DIE6, 0, 0}, // S_PAIN_DIE5
    {SPR_PAIN, BRIGHT | 12, 8, nullptr, S_NULL, 0, 0}, // S_PAIN_DIE6
    {SPR_PAIN, 12, 8, nullptr, S_PAIN_RAISE2, 0, 0}, // S_PAIN_RAISE1
    {SPR_PAIN, 11, 8, nullptr, S_PAIN_RAISE3, 0, 0}, // S_PAIN_RAISE2
    {SPR_PAIN, 10, 8, nullptr, S_PAIN_RAISE4, 0, 0}, // S_PAIN_RAISE3
    {SPR_PAIN, 9, 8, nullptr, S_PAIN_RAISE5, 0, 0}, // S_PAIN_RAISE4
    {SPR_PAIN, 8, 8, nullptr, S_PAIN_RAISE6, 0, 0}, // S_PAIN_RAISE5
    {SPR_PAIN, 7, 8, nullptr, S_PAIN_RUN1, 0, 0}, // S_PAIN_RAISE6
    {SPR_SSWV, 0, 10, A_Look, S_SSWV_STND2, 0, 0}, // S_SSWV_STND
    {SPR_SSWV, 1, 10, A_Look, S_SSWV_STND, 0, 0}, // S_SSWV_STND2
    {SPR_SSWV, 0, 3, A_Chase, S_SSWV_RUN2, 0, 0}, // S_SSWV_RUN1
    {SPR_SSWV, 0, 3, A_Chase, S_SSWV_RUN3, 0, 0}, // S_SSWV_RUN2
    {SPR_SSWV, 1, 3, A_Chase, S_SSWV_RUN4, 0, 0}, // S_SSWV_RUN3
    {SPR_SSWV, 1, 3, A_Chase, S_SSWV_RUN5, 0, 0}, // S_SSWV_RUN4
    {SPR_SSWV, 2, 3, A_Chase, S_SSWV_RUN6, 0, 0}, // S_SSWV_RUN5
    {SPR_SSWV, 2, 3, A_Chase, S_SSWV_RUN7, 0, 0}, // S_SSWV_RUN6
    {SPR_SSWV, 3, 3, A_Chase, S_SSWV_RUN8, 0, 0}, // S_SSWV_RUN7
    {SPR_SSWV, 3, 3, A_Chase, S_SSWV_RUN1, 0, 0}, // S_SSWV_RUN8
    {SPR_SSWV, 4, 10, A_FaceTarget, S_SSWV_ATK2, 0, 0}, // S_SSWV_ATK1
    {SPR_SSWV, 5, 10, A_FaceTarget, S_SSWV_ATK3, 0, 0}, // S_SSWV_ATK2
    {SPR_SSWV, BRIGHT | 6, 4, A_CPosAttack, S_SSWV_ATK4, 0, 0}, // S_SSWV_ATK3
    {SPR_SSWV, 5, 6, A_FaceTarget, S_SSWV_ATK5, 0, 0}, // S_SSWV_ATK4
    {SPR_SSWV, BRIGHT | 6, 4, A_CPosAttack, S_SSWV_ATK6, 0, 0}, // S_SSWV_ATK5
    {SPR_SSWV, 5, 1, A_CPosRefire, S_SSWV_ATK2, 0, 0}, // S_SSWV_ATK6
    {SPR_SSWV, 7, 3, nullptr, S_SSWV_PAIN2, 0, 0}, // S_SSWV_PAIN
    {SPR_SSWV, 7, 3, A_Pain, S_SSWV_RUN1, 0, 0}, // S_SSWV_PAIN2
    {SPR_SSWV, 8, 5, nullptr, S_SSWV_DIE2, 0, 0}, // S_SSWV_DIE1
    {SPR_SSWV, 9, 5, A_Scream, S_SSWV_DIE3, 0, 0}, // S_SSWV_DIE2
    {SPR_SSWV, 10, 5, A_Fall, S_SSWV_DIE4, 0, 0}, // S_SSWV_DIE3
    {SPR_SSWV, 11, 5, nullptr, S_SSWV_DIE5, 0, 0}, // S_SSWV_DIE4
    {SPR_SSWV, 12, -1, nullptr, S_NULL, 0, 0}, // S_SSWV_DIE5
    {SPR_SSWV, 13, 5, nullptr, S_SSWV_XDIE2, 0, 0}, // S_SSWV_XDIE1
    {SPR_SSWV, 14, 5, A_XScream, S_SSWV_XDIE3, 0, 0}, // S_SSWV_XDIE2
    {SPR_SSWV, 15, 5, A_Fall, S_SSWV_XDIE4, 0, 0}, // S_SSWV_XDIE3
    {SPR_SSWV, 16, 5, nullptr, S_SSWV_XDIE5, 0, 0}, // S_SSWV_XDIE4
    {SPR_SSWV, 17, 5, nullptr, S_SSWV_XDIE6, 0, 0}, // S_SSWV_XDIE5
    {SPR_SSWV, 18, 5, nullptr, S_SSWV_XDIE7, 0, 0}, // S_SSWV_XDIE6
    {SPR_SSWV, 19, 5, nullptr, S_SSWV_XDIE8, 0, 0}, // S_SSWV_XDIE7
    {SPR_SSWV, 20, 5, nullptr, S_SSWV_XDIE9, 0, 0}, // S_SSWV_XDIE8
    {SPR_SSWV, 21, -1, nullptr, S_NULL, 0, 0}, // S_SSWV_XDIE9
    {SPR_SSWV, 12, 5, nullptr, S_SSWV_RAISE2, 0, 0}, // S_SSWV_RAISE1
    {SPR_SSWV, 11, 5, nullptr, S_SSWV_RAISE3, 0, 0}, // S_SSWV_RAISE2
    {SPR_SSWV, 10, 5, nullptr, S_SSWV_RAISE4, 0, 0}, // S_SSWV_RAISE3
    {SPR_SSWV, 9, 5, nullptr, S_SSWV_RAISE5, 0, 0}, // S_SSWV_RAISE4
    {SPR_SSWV, 8, 5, nullptr, S_SSWV_RUN1, 0, 0}, // S_SSWV_RAISE5
    {SPR_YARB, 0, -1, nullptr, S_YARBSTND, 0, 0}, // S_YARBSTND
    {SPR_YARB, 0, 6, nullptr, S_COMMYARB2, 0, 0}, // S_COMMYARB
    {SPR_YARB, 1, 6, nullptr, S_COMMYARB3, 0, 0}, // S_COMMYARB2
    {SPR_YARB, 2, 6, A_Scream, S_COMMYARB4, 0, 0}, // S_COMMYARB3
    {SPR_YARB, 3, 6, nullptr, S_COMMYARB5, 0, 0}, // S_COMMYARB4
    {SPR_YARB, 4, 6, nullptr, S_COMMYARB6, 0, 0}, // S_COMMYARB5
    {SPR_YARB, 5, 6, nullptr, S_COMMYARB7, 0, 0}, // S_COMMYARB6
    {SPR_YARB, 6, 6, nullptr, S_COMMYARB8, 0, 0}, // S_COMMYARB7
    {SPR_YARB, 7, 6, nullptr, S_COMMYARB9, 0, 0}, // S_COMMYARB8
    {SPR_YARB, 8, 6, nullptr, S_COMMYARB10, 0, 0}, // S_COMMYARB9
    {SPR_YARB, 9, 6, nullptr, S_COMMYARB11, 0, 0}, // S_COMMYARB10
    {SPR_YARB, 10, 6, A_YarbDie, S_COMMYARB12, 0, 0}, // S_COMMYARB11
    {SPR_YARB, 11, -1, nullptr, S_NULL, 0, 0}, // S_COMMYARB12
    {SPR_YARB, 12, 4, nullptr, S_YARBPAIN2, 0, 0}, // S_YARBPAIN
    {SPR_YARB, 12, 8, A_Pain, S_YARBSTND, 0, 0}, // S_YARBPAIN2
    {SPR_BBRN, 0, -1, nullptr, S_NULL, 0, 0}, // S_BRAIN
    {SPR_BBRN, 1, 36, A_BrainPain, S_BRAIN, 0, 0}, // S_BRAIN_PAIN
    {SPR_BBRN, 0, 100, A_BrainScream, S_BRAIN_DIE2, 0, 0}, // S_BRAIN_DIE1
    {SPR_BBRN, 0, 10, nullptr, S_BRAIN_DIE3, 0, 0}, // S_BRAIN_DIE2
    {SPR_BBRN, 0, 10, nullptr, S_BRAIN_DIE4, 0, 0}, // S_BRAIN_DIE3
    {SPR_BBRN, 0, -1, A_BrainDie, S_NULL, 0, 0}, // S_BRAIN_DIE4
    {SPR_SSWV, 0, 10, A_Look, S_BRAINEYE, 0, 0}, // S_BRAINEYE
    {SPR_SSWV, 0, 181, A_BrainAwake, S_BRAINEYE1, 0, 0}, // S_BRAINEYESEE
    {SPR_SSWV, 0, 150, A_BrainSpit, S_BRAINEYE1, 0, 0}, // S_BRAINEYE1
    {SPR_BOSF, BRIGHT | 0, 3, A_SpawnSound, S_SPAWN2, 0, 0}, // S_SPAWN1
    {SPR_BOSF, BRIGHT | 1, 3, A_SpawnFly, S_SPAWN3, 0, 0}, // S_SPAWN2
    {SPR_BOSF, BRIGHT | 2, 3, A_SpawnFly, S_SPAWN4, 0, 0}, // S_SPAWN3
    {SPR_BOSF, BRIGHT | 3, 3, A_SpawnFly, S_SPAWN1, 0, 0}, // S_SPAWN4
    {SPR_FIRE, BRIGHT | 0, 4, A_Fire, S_SPAWNFIRE2, 0, 0}, // S_SPAWNFIRE1
    {SPR_FIRE, BRIGHT | 1, 4, A_Fire, S_SPAWNFIRE3, 0, 0}, // S_SPAWNFIRE2
    {SPR_FIRE, BRIGHT | 2, 4, A_Fire, S_SPAWNFIRE4, 0, 0}, // S_SPAWNFIRE3
    {SPR_FIRE, BRIGHT | 3, 4, A_Fire, S_SPAWNFIRE5, 0, 0}, // S_SPAWNFIRE4
    {SPR_FIRE, BRIGHT | 4, 4, A_Fire, S_SPAWNFIRE6, 0, 0}, // S_SPAWNFIRE5
    {SPR_FIRE, BRIGHT | 5, 4, A_Fire, S_SPAWNFIRE7, 0, 0}, // S_SPAWNFIRE6
    {SPR_FIRE, BRIGHT | 6, 4, A_Fire, S_SPAWNFIRE8, 0, 0}, // S_SPAWNFIRE7
    {SPR_FIRE, BRIGHT | 7, 4, A_Fire, S_NULL, 0, 0}, // S_SPAWNFIRE8
    {SPR_MISL, BRIGHT | 1, 10, nullptr, S_BRAINEXPLODE2, 0, 0}, // S_BRAINEXPLODE1
    {SPR_MISL, BRIGHT | 2, 10, nullptr, S_BRAINEXPLODE3, 0, 0}, // S_BRAINEXPLODE2
    {SPR_MISL, BRIGHT | 3, 10, A_BrainExplode, S_NULL, 0, 0}, // S_BRAINEXPLODE3
    {SPR_ARM1, 0, 6, nullptr, S_ARM1A, 0, 0}, // S_ARM1
    {SPR_ARM1, BRIGHT | 1, 7, nullptr, S_ARM1, 0, 0}, // S_ARM1A
    {SPR_ARM2, 0, 6, nullptr, S_ARM2A, 0, 0}, // S_ARM2
    {SPR_ARM2, BRIGHT | 1, 6, nullptr, S_ARM2, 0, 0}, // S_ARM2A
    {SPR_BAR1, 0, 6, nullptr, S_BAR2, 0, 0}, // S_BAR1
    {SPR_BAR1, 1, 6, nullptr, S_BAR1, 0, 0}, // S_BAR2
    {SPR_BEXP, BRIGHT | 0, 5, nullptr, S_BEXP2, 0, 0}, // S_BEXP
    {SPR_BEXP, BRIGHT | 1, 5, A_Scream, S_BEXP3, 0, 0}, // S_BEXP2
    {SPR_BEXP, BRIGHT | 2, 5, nullptr, S_BEXP4, 0, 0}, // S_BEXP3
    {SPR_BEXP, BRIGHT | 3, 10, A_Explode, S_BEXP5, 0, 0}, // S_BEXP4
    {SPR_BEXP, BRIGHT | 4, 10, nullptr, S_NULL, 0, 0}, // S_BEXP5
    {SPR_FCAN, BRIGHT | 0, 4, nullptr, S_BBAR2, 0, 0}, // S_BBAR1
    {SPR_FCAN, BRIGHT | 1, 4, nullptr, S_BBAR3, 0, 0}, // S_BBAR2
    {SPR_FCAN, BRIGHT | 2, 4, nullptr, S_BBAR1, 0, 0}, // S_BBAR3
    {SPR_BON1, 0, 6, nullptr, S_BON1A, 0, 0}, // S_BON1
    {SPR_BON1, 1, 6, nullptr, S_BON1B, 0, 0}, // S_BON1A
    {SPR_BON1, 2, 6, nullptr, S_BON1C, 0, 0}, // S_BON1B
    {SPR_BON1, 3, 6, nullptr, S_BON1D, 0, 0}, // S_BON1C
    {SPR_BON1, 2, 6, nullptr, S_BON1E, 0, 0}, // S_BON1D
    {SPR_BON1, 1, 6, nullptr, S_BON1, 0, 0}, // S_BON1E
    {SPR_BON2, 0, 6, nullptr, S_BON2A, 0, 0}, // S_BON2
    {SPR_BON2, 1, 6, nullptr, S_BON2B, 0, 0}, // S_BON2A
    {SPR_BON2, 2, 6, nullptr, S_BON2C, 0, 0}, // S_BON2B
    {SPR_BON2, 3, 6, nullptr, S_BON2D, 0, 0}, // S_BON2C
    {SPR_BON2, 2, 6, nullptr, S_BON2E, 0, 0}, // S_BON2D
    {SPR_BON2, 1, 6, nullptr, S_BON2, 0, 0}, // S_BON2E
    {SPR_BKEY, 0, 10, nullptr, S_BKEY2, 0, 0}, // S_BKEY
    {SPR_BKEY, BRIGHT | 1, 10, nullptr, S_BKEY, 0, 0}, // S_BKEY2
    {SPR_RKEY, 0, 10, nullptr, S_RKEY2, 0, 0}, // S_RKEY
    {SPR_RKEY, BRIGHT | 1, 10, nullptr, S_RKEY, 0, 0}, // S_RKEY2
    {SPR_YKEY, 0, 10, nullptr, S_YKEY2, 0, 0}, // S_YKEY
    {SPR_YKEY, BRIGHT | 1, 10, nullptr, S_YKEY, 0, 0}, // S_YKEY2
    {SPR_BSKU, 0, 10, nullptr, S_BSKULL2, 0, 0}, // S_BSKULL
    {SPR_BSKU, BRIGHT | 1, 10, nullptr, S_BSKULL, 0, 0}, // S_BSKULL2
    {SPR_RSKU, 0, 10, nullptr, S_RSKULL2, 0, 0}, // S_RSKULL
    {SPR_RSKU, BRIGHT | 1, 10, nullptr, S_RSKULL, 0, 0}, // S_RSKULL2
    {SPR_YSKU, 0, 10, nullptr, S_YSKULL2, 0, 0}, // S_YSKULL
    {SPR_YSKU, BRIGHT | 1, 10, nullptr, S_YSKULL, 0, 0}, // S_YSKULL2
    {SPR_STIM, 0, -1, nullptr, S_NULL, 0, 0}, // S_STIM
    {SPR_MEDI, 0, -1, nullptr, S_NULL, 0, 0}, // S_MEDI
    {SPR_SOUL, BRIGHT | 0, 6, nullptr, S_SOUL2, 0, 0}, // S_SOUL
    {SPR_SOUL, BRIGHT | 1, 6, nullptr, S_SOUL3, 0, 0}, // S_SOUL2
    {SPR_SOUL, BRIGHT | 2, 6, nullptr, S_SOUL4, 0, 0}, // S_SOUL3
    {SPR_SOUL, BRIGHT | 3, 6, nullptr, S_SOUL5, 0, 0}, // S_SOUL4
    {SPR_SOUL, BRIGHT | 2, 6, nullptr, S_SOUL6, 0, 0}, // S_SOUL5
    {SPR_SOUL, BRIGHT | 1, 6, nullptr, S_SOUL, 0, 0}, // S_SOUL6
    {SPR_PINV, BRIGHT | 0, 6, nullptr, S_PINV2, 0, 0}, // S_PINV
    {SPR_PINV, BRIGHT | 1, 6, nullptr, S_PINV3, 0, 0}, // S_PINV2
    {SPR_PINV, BRIGHT | 2, 6, nullptr, S_PINV4, 0, 0}, // S_PINV3
    {SPR_PINV, BRIGHT | 3, 6, nullptr, S_PINV, 0, 0}, // S_PINV4
    {SPR_PSTR, BRIGHT | 0, -1, nullptr, S_NULL, 0, 0}, // S_PSTR
    {SPR_PINS, BRIGHT | 0, 6, nullptr, S_PINS2, 0, 0}, // S_PINS
    {SPR_PINS, BRIGHT | 1, 6, nullptr, S_PINS3, 0, 0}, // S_PINS2
    {SPR_PINS, BRIGHT | 2, 6, nullptr, S_PINS4, 0, 0}, // S_PINS3
    {SPR_PINS, BRIGHT | 3, 6, nullptr, S_PINS, 0, 0}, // S_PINS4
    {SPR_MEGA, BRIGHT | 0, 6, nullptr, S_MEGA2, 0, 0}, // S_MEGA
    {SPR_MEGA, BRIGHT | 1, 6, nullptr, S_MEGA3, 0, 0}, // S_MEGA2
    {SPR_MEGA, BRIGHT | 2, 6, nullptr, S_MEGA4, 0, 0}, // S_MEGA3
    {SPR_MEGA, BRIGHT | 3, 6, nullptr, S_MEGA, 0, 0}, // S_MEGA4
    {SPR_SUIT, BRIGHT | 0, -1, nullptr, S_NULL, 0, 0}, // S_SUIT
    {SPR_PMAP, BRIGHT | 0, 6, nullptr, S_PMAP2, 0, 0}, // S_PMAP
    {SPR_PMAP, BRIGHT | 1, 6, nullptr, S_PMAP3, 0, 0}, // S_PMAP2
    {SPR_PMAP, BRIGHT | 2, 6, nullptr, S_PMAP4, 0, 0}, // S_PMAP3
    {SPR_PMAP, BRIGHT | 3, 6, nullptr, S_PMAP5, 0, 0}, // S_PMAP4
    {SPR_PMAP, BRIGHT | 2, 6, nullptr, S_PMAP6, 0, 0}, // S_PMAP5
    {SPR_PMAP, BRIGHT | 1, 6, nullptr, S_PMAP, 0, 0}, // S_PMAP6
    {SPR_PVIS, BRIGHT | 0, 6, nullptr, S_PVIS2, 0, 0}, // S_PVIS
    {SPR_PVIS, 1, 6, nullptr, S_PVIS, 0, 0}, // S_PVIS2
    {SPR_CLIP, 0, -1, nullptr, S_NULL, 0, 0}, // S_CLIP
    {SPR_AMMO, 0, -1, nullptr, S_NULL, 0, 0}, // S_AMMO
    {SPR_ROCK, 0, -1, nullptr, S_NULL, 0, 0}, // S_ROCK
    {SPR_BROK, 0, -1, nullptr, S_NULL, 0, 0}, // S_BROK
    {SPR_CELL, 0, -1, nullptr, S_NULL, 0, 0}, // S_CELL
    {SPR_CELP, 0, -1, nullptr, S_NULL, 0, 0}, // S_CELP
    {SPR_SHEL, 0, -1, nullptr, S_NULL, 0, 0}, // S_SHEL
    {SPR_SBOX, 0, -1, nullptr, S_NULL, 0, 0}, // S_SBOX
    {SPR_BPAK, 0, -1, nullptr, S_NULL, 0, 0}, // S_BPAK
    {SPR_BFUG, 0, -1, nullptr, S_NULL, 0, 0}, // S_BFUG
    {SPR_MGUN, 0, -1, nullptr, S_NULL, 0, 0}, // S_MGUN
    {SPR_CSAW, 0, -1, nullptr, S_NULL, 0, 0}, // S_CSAW
    {SPR_LAUN, 0, -1, nullptr, S_NULL, 0, 0}, // S_LAUN
    {SPR_PLAS, 0, -1, nullptr, S_NULL, 0, 0}, // S_PLAS
    {SPR_SHOT, 0, -1, nullptr, S_NULL, 0, 0}, // S_SHOT
    {SPR_SGN2, 0, -1, nullptr, S_NULL, 0, 0}, // S_SHOT2
    {SPR_COLU, BRIGHT | 0, -1, nullptr, S_NULL, 0, 0}, // S_COLU
    {SPR_SMT2, 0, -1, nullptr, S_NULL, 0, 0}, // S_STALAG
    {SPR_GOR1, 0, 10, nullptr, S_BLOODYTWITCH2, 0, 0}, // S_BLOODYTWITCH
    {SPR_GOR1, 1, 15, nullptr, S_BLOODYTWITCH3, 0, 0}, // S_BLOODYTWITCH2
    {SPR_GOR1, 2, 8, nullptr, S_BLOODYTWITCH4, 0, 0}, // S_BLOODYTWITCH3
    {SPR_GOR1, 1, 6, nullptr, S_BLOODYTWITCH, 0, 0}, // S_BLOODYTWITCH4
    {SPR_PLAY, 13, -1, nullptr, S_NULL, 0, 0}, // S_DEADTORSO
    {SPR_PLAY, 18, -1, nullptr, S_NULL, 0, 0}, // S_DEADBOTTOM
    {SPR_POL2, 0, -1, nullptr, S_NULL, 0, 0}, // S_HEADSONSTICK
    {SPR_POL5, 0, -1, nullptr, S_NULL, 0, 0}, // S_GIBS
    {SPR_POL4, 0, -1, nullptr, S_NULL, 0, 0}, // S_HEADONASTICK
    {SPR_POL3, BRIGHT | 0, 6, nullptr, S_HEADCANDLES2, 0, 0}, // S_HEADCANDLES
    {SPR_POL3, BRIGHT | 1, 6, nullptr, S_HEADCANDLES, 0, 0}, // S_HEADCANDLES2
    {SPR_POL1, 0, -1, nullptr, S_NULL, 0, 0}, // S_DEADSTICK
    {SPR_POL6, 0, 6, nullptr, S_LIVESTICK2, 0, 0}, // S_LIVESTICK
    {SPR_POL6, 1, 8, nullptr, S_LIVESTICK, 0, 0}, // S_LIVESTICK2
    {SPR_GOR2, 0, -1, nullptr, S_NULL, 0, 0}, // S_MEAT2
    {SPR_GOR3, 0, -1, nullptr, S_NULL, 0, 0}, // S_MEAT3
    {SPR_GOR4, 0, -1, nullptr, S_NULL, 0, 0}, // S_MEAT4
    {SPR_GOR5, 0, -1, nullptr, S_NULL, 0, 0}, // S_MEAT5
    {SPR_SMIT, 0, -1, nullptr, S_NULL, 0, 0}, // S_STALAGTITE
    {SPR_COL1, 0, -1, nullptr, S_NULL, 0, 0}, // S_TALLGRNCOL
    {SPR_COL2, 0, -1, nullptr, S_NULL, 0, 0}, // S_SHRTGRNCOL
    {SPR_COL3, 0, -1, nullptr, S_NULL, 0, 0}, // S_TALLREDCOL
    {SPR_COL4, 0, -1, nullptr, S_NULL, 0, 0}, // S_SHRTREDCOL
    {SPR_CAND, BRIGHT | 0, -1, nullptr, S_NULL, 0, 0}, // S_CANDLESTIK
    {SPR_CBRA, BRIGHT | 0, -1, nullptr, S_NULL, 0, 0}, // S_CANDELABRA
    {SPR_COL6, 0, -1, nullptr, S_NULL, 0, 0}, // S_SKULLCOL
    {SPR_TRE1, 0, -1, nullptr, S_NULL, 0, 0}, // S_TORCHTREE
    {SPR_TRE2, 0, -1, nullptr, S_NULL, 0, 0}, // S_BIGTREE
    {SPR_ELEC, 0, -1, nullptr, S_NULL, 0, 0}, // S_TECHPILLAR
    {SPR_CEYE, BRIGHT | 0, 6, nullptr, S_EVILEYE2, 0, 0}, // S_EVILEYE
    {SPR_CEYE, BRIGHT | 1, 6, nullptr, S_EVILEYE3, 0, 0}, // S_EVILEYE2
    {SPR_CEYE, BRIGHT | 2, 6, nullptr, S_EVILEYE4, 0, 0}, // S_EVILEYE3
    {SPR_CEYE, BRIGHT | 1, 6, nullptr, S_EVILEYE, 0, 0}, // S_EVILEYE4
    {SPR_FSKU, BRIGHT | 0, 6, nullptr, S_FLOATSKULL2, 0, 0}, // S_FLOATSKULL
    {SPR_FSKU, BRIGHT | 1, 6, nullptr, S_FLOATSKULL3, 0, 0}, // S_FLOATSKULL2
    {SPR_FSKU, BRIGHT | 2, 6, nullptr, S_FLOATSKULL, 0, 0}, // S_FLOATSKULL3
    {SPR_COL5, 0, 14, nullptr, S_HEARTCOL2, 0, 0}, // S_HEARTCOL
    {SPR_COL5, 1, 14, nullptr, S_HEARTCOL, 0, 0}, // S_HEARTCOL2
    {SPR_TBLU, BRIGHT | 0, 4, nullptr, S_BLUETORCH2, 0, 0}, // S_BLUETORCH
    {SPR_TBLU, BRIGHT | 1, 4, nullptr, S_BLUETORCH3, 0, 0}, // S_BLUETORCH2
    {SPR_TBLU, BRIGHT | 2, 4, nullptr, S_BLUETORCH4, 0, 0}, // S_BLUETORCH3
    {SPR_TBLU, BRIGHT | 3, 4, nullptr, S_BLUETORCH, 0, 0}, // S_BLUETORCH4
    {SPR_TGRN, BRIGHT | 0, 4, nullptr, S_GREENTORCH2, 0, 0}, // S_GREENTORCH
    {SPR_TGRN, BRIGHT | 1, 4, nullptr, S_GREENTORCH3, 0, 0}, // S_GREENTORCH2
    {SPR_TGRN, BRIGHT | 2, 4, nullptr, S_GREENTORCH4, 0, 0}, // S_GREENTORCH3
    {SPR_TGRN, BRIGHT | 3, 4, nullptr, S_GREENTORCH, 0, 0}, // S_GREENTORCH4
    {SPR_TRED, BRIGHT | 0, 4, nullptr, S_REDTORCH2, 0, 0}, // S_REDTORCH
    {SPR_TRED, BRIGHT | 1, 4, nullptr, S_REDTORCH3, 0, 0}, // S_REDTORCH2
    {SPR_TRED, BRIGHT | 2, 4, nullptr, S_REDTORCH4, 0, 0}, // S_REDTORCH3
    {SPR_TRED, BRIGHT | 3, 4, nullptr, S_REDTORCH, 0, 0}, // S_REDTORCH4
    {SPR_SMBT, BRIGHT | 0, 4, nullptr, S_BTORCHSHRT2, 0, 0}, // S_BTORCHSHRT
    {SPR_SMBT, BRIGHT | 1, 4, nullptr, S_BTORCHSHRT3, 0, 0}, // S_BTORCHSHRT2
    {SPR_SMBT, BRIGHT | 2, 4, nullptr, S_BTORCHSHRT4, 0, 0}, // S_BTORCHSHRT3
    {SPR_SMBT, BRIGHT | 3, 4, nullptr, S_BTORCHSHRT, 0, 0}, // S_BTORCHSHRT4
    {SPR_SMGT, BRIGHT | 0, 4, nullptr, S_GTORCHSHRT2, 0, 0}, // S_GTORCHSHRT
    {SPR_SMGT, BRIGHT | 1, 4, nullptr, S_GTORCHSHRT3, 0, 0}, // S_GTORCHSHRT2
    {SPR_SMGT, BRIGHT | 2, 4, nullptr, S_GTORCHSHRT4, 0, 0}, // S_GTORCHSHRT3
    {SPR_SMGT, BRIGHT | 3, 4, nullptr, S_GTORCHSHRT, 0, 0}, // S_GTORCHSHRT4
    {SPR_SMRT, BRIGHT | 0, 4, nullptr, S_RTORCHSHRT2, 0, 0}, // S_RTORCHSHRT
    {SPR_SMRT, BRIGHT | 1, 4, nullptr, S_RTORCHSHRT3, 0, 0}, // S_RTORCHSHRT2
    {SPR_SMRT, BRIGHT | 2, 4, nullptr, S_RTORCHSHRT4, 0, 0}, // S_RTORCHSHRT3
    {SPR_SMRT, BRIGHT | 3, 4, nullptr, S_RTORCHSHRT, 0, 0}, // S_RTORCHSHRT4
    {SPR_HDB1, 0, -1, nullptr, S_NULL, 0, 0}, // S_HANGNOGUTS
    {SPR_HDB2, 0, -1, nullptr, S_NULL, 0, 0}, // S_HANGBNOBRAIN
    {SPR_HDB3, 0, -1, nullptr, S_NULL, 0, 0}, // S_HANGTLOOKDN
    {SPR_HDB4, 0, -1, nullptr, S_NULL, 0, 0}, // S_HANGTSKULL
    {SPR_HDB5, 0, -1, nullptr, S_NULL, 0, 0}, // S_HANGTLOOKUP
    {SPR_HDB6, 0, -1, nullptr, S_NULL, 0, 0}, // S_HANGTNOBRAIN
    {SPR_POB1, 0, -1, nullptr, S_NULL, 0, 0}, // S_COLONGIBS
    {SPR_POB2, 0, -1, nullptr, S_NULL, 0, 0}, // S_SMALLPOOL
    {SPR_BRS1, 0, -1, nullptr, S_NULL, 0, 0}, // S_BRAINSTEM
    {SPR_TLMP, BRIGHT | 0, 4, nullptr, S_TECHLAMP2, 0, 0}, // S_TECHLAMP
    {SPR_TLMP, BRIGHT | 1, 4, nullptr, S_TECHLAMP3, 0, 0}, // S_TECHLAMP2
    {SPR_TLMP, BRIGHT | 2, 4, nullptr, S_TECHLAMP4, 0, 0}, // S_TECHLAMP3
    {SPR_TLMP, BRIGHT | 3, 4, nullptr, S_TECHLAMP, 0, 0}, // S_TECHLAMP4
    {SPR_TLP2, BRIGHT | 0, 4, nullptr, S_TECH2LAMP2, 0, 0}, // S_TECH2LAMP
    {SPR_TLP2, BRIGHT | 1, 4, nullptr, S_TECH2LAMP3, 0, 0}, // S_TECH2LAMP2
    {SPR_TLP2, BRIGHT | 2, 4, nullptr, S_TECH2LAMP4, 0, 0}, // S_TECH2LAMP3
    {SPR_TLP2, BRIGHT | 3, 4, nullptr, S_TECH2LAMP, 0, 0}, // S_TECH2LAMP4
    {SPR_ZIV1, 0, -1, nullptr, S_ZIV1, 0, 0}, // S_ZIV1
};

// vornednum, spawnstate, spawnhealth, seestate, seesound, reactiontime,
// attacksound, painstate, painchance, painsound, meleestate, missilestate,
// deathstate, xdeathstate, deathsound, speed, radius, height, mass, damage,
// activesound, flags, raisestate
mobjinfo_t mobjinfo[NUMMOBJTYPES] = {
    { // MT_PLAYER
        -1, S_PLAY, 100, S_PLAY_RUN1, sfx_None, 0, sfx_None, S_PLAY_PAIN,
        255, sfx_plpain, S_NULL, S_PLAY_ATK1, S_PLAY_DIE1, S_PLAY_XDIE1, sfx_pldeth, 0,
        16 * FIXED_ONE, 56 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID | MF_SHOOTABLE | MF_DROPOFF | MF_PICKUP | MF_NOTDMATCH), S_NULL,
    },
    { // MT_POSSESSED
        3004, S_POSS_STND, 20, S_POSS_RUN1, sfx_posit1, 8, sfx_pistol, S_POSS_PAIN,
        200, sfx_popain, S_NULL, S_POSS_ATK1, S_POSS_DIE1, S_POSS_XDIE1, sfx_podth1, 8,
        20 * FIXED_ONE, 56 * FIXED_ONE, 100, 0, sfx_posact, F(MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL), S_POSS_RAISE1,
    },
    { // MT_SHOTGUY
        9, S_SPOS_STND, 30, S_SPOS_RUN1, sfx_posit2, 8, sfx_None, S_SPOS_PAIN,
        170, sfx_popain, S_NULL, S_SPOS_ATK1, S_SPOS_DIE1, S_SPOS_XDIE1, sfx_podth2, 8,
        20 * FIXED_ONE, 56 * FIXED_ONE, 100, 0, sfx_posact, F(MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL), S_SPOS_RAISE1,
    },
    { // MT_VILE
        64, S_VILE_STND, 700, S_VILE_RUN1, sfx_vilsit, 8, sfx_None, S_VILE_PAIN,
        10, sfx_vipain, S_NULL, S_VILE_ATK1, S_VILE_DIE1, S_NULL, sfx_vildth, 15,
        20 * FIXED_ONE, 56 * FIXED_ONE, 500, 0, sfx_vilact, F(MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL), S_NULL,
    },
    { // MT_FIRE
        -1, S_FIRE1, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_NOBLOCKMAP | MF_NOGRAVITY | MF_TRANSLUCENT), S_NULL,
    },
    { // MT_UNDEAD
        66, S_SKEL_STND, 300, S_SKEL_RUN1, sfx_skesit, 8, sfx_None, S_SKEL_PAIN,
        100, sfx_popain, S_SKEL_FIST1, S_SKEL_MISS1, S_SKEL_DIE1, S_NULL, sfx_skedth, 10,
        20 * FIXED_ONE, 56 * FIXED_ONE, 500, 0, sfx_skeact, F(MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL), S_SKEL_RAISE1,
    },
    { // MT_TRACER
        -1, S_TRACER, 1000, S_NULL, sfx_skeatk, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_TRACEEXP1, S_NULL, sfx_barexp, 10 * FIXED_ONE,
        11 * FIXED_ONE, 8 * FIXED_ONE, 100, 10, sfx_None, F(MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY), S_NULL,
    },
    { // MT_SMOKE
        -1, S_SMOKE1, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_NOBLOCKMAP | MF_NOGRAVITY | MF_TRANSLUCENT), S_NULL,
    },
    { // MT_FATSO
        67, S_FATT_STND, 600, S_FATT_RUN1, sfx_mansit, 8, sfx_None, S_FATT_PAIN,
        80, sfx_mnpain, S_NULL, S_FATT_ATK1, S_FATT_DIE1, S_NULL, sfx_mandth, 8,
        48 * FIXED_ONE, 64 * FIXED_ONE, 1000, 0, sfx_posact, F(MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL), S_FATT_RAISE1,
    },
    { // MT_FATSHOT
        -1, S_FATSHOT1, 1000, S_NULL, sfx_firsht, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_FATSHOTX1, S_NULL, sfx_firxpl, 20 * FIXED_ONE,
        6 * FIXED_ONE, 8 * FIXED_ONE, 100, 8, sfx_None, F(MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY | MF_TRANSLUCENT), S_NULL,
    },
    { // MT_CHAINGUY
        65, S_CPOS_STND, 70, S_CPOS_RUN1, sfx_posit2, 8, sfx_None, S_CPOS_PAIN,
        170, sfx_popain, S_NULL, S_CPOS_ATK1, S_CPOS_DIE1, S_CPOS_XDIE1, sfx_podth2, 8,
        20 * FIXED_ONE, 56 * FIXED_ONE, 100, 0, sfx_posact, F(MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL), S_CPOS_RAISE1,
    },
    { // MT_TROOP
        3001, S_TROO_STND, 60, S_TROO_RUN1, sfx_bgsit1, 8, sfx_None, S_TROO_PAIN,
        200, sfx_popain, S_TROO_ATK1, S_TROO_ATK1, S_TROO_DIE1, S_TROO_XDIE1, sfx_bgdth1, 8,
        20 * FIXED_ONE, 56 * FIXED_ONE, 100, 0, sfx_bgact, F(MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL), S_TROO_RAISE1,
    },
    { // MT_SERGEANT
        3002, S_SARG_STND, 150, S_SARG_RUN1, sfx_sgtsit, 8, sfx_sgtatk, S_SARG_PAIN,
        180, sfx_dmpain, S_SARG_ATK1, S_NULL, S_SARG_DIE1, S_NULL, sfx_sgtdth, 10,
        30 * FIXED_ONE, 56 * FIXED_ONE, 400, 0, sfx_dmact, F(MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL), S_SARG_RAISE1,
    },
    { // MT_SHADOWS
        58, S_SARG_STND, 150, S_SARG_RUN1, sfx_sgtsit, 8, sfx_sgtatk, S_SARG_PAIN,
        180, sfx_dmpain, S_SARG_ATK1, S_NULL, S_SARG_DIE1, S_NULL, sfx_sgtdth, 10,
        30 * FIXED_ONE, 56 * FIXED_ONE, 400, 0, sfx_dmact, F(MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL | MF_SHADOW), S_SARG_RAISE1,
    },
    { // MT_HEAD
        3005, S_HEAD_STND, 400, S_HEAD_RUN1, sfx_cacsit, 8, sfx_None, S_HEAD_PAIN,
        128, sfx_dmpain, S_NULL, S_HEAD_ATK1, S_HEAD_DIE1, S_NULL, sfx_cacdth, 8,
        31 * FIXED_ONE, 56 * FIXED_ONE, 400, 0, sfx_dmact, F(MF_SOLID | MF_SHOOTABLE | MF_FLOAT | MF_NOGRAVITY | MF_COUNTKILL), S_HEAD_RAISE1,
    },
    { // MT_BRUISER
        3003, S_BOSS_STND, 1000, S_BOSS_RUN1, sfx_brssit, 8, sfx_None, S_BOSS_PAIN,
        50, sfx_dmpain, S_BOSS_ATK1, S_BOSS_ATK1, S_BOSS_DIE1, S_NULL, sfx_brsdth, 8,
        24 * FIXED_ONE, 64 * FIXED_ONE, 1000, 0, sfx_dmact, F(MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL), S_BOSS_RAISE1,
    },
    { // MT_BRUISERSHOT
        -1, S_BRBALL1, 1000, S_NULL, sfx_firsht, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_BRBALLX1, S_NULL, sfx_firxpl, 15 * FIXED_ONE,
        6 * FIXED_ONE, 8 * FIXED_ONE, 100, 8, sfx_None, F(MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY | MF_TRANSLUCENT), S_NULL,
    },
    { // MT_KNIGHT
        69, S_BOS2_STND, 500, S_BOS2_RUN1, sfx_kntsit, 8, sfx_None, S_BOS2_PAIN,
        50, sfx_dmpain, S_BOS2_ATK1, S_BOS2_ATK1, S_BOS2_DIE1, S_NULL, sfx_kntdth, 8,
        24 * FIXED_ONE, 64 * FIXED_ONE, 1000, 0, sfx_dmact, F(MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL), S_BOS2_RAISE1,
    },
    { // MT_SKULL
        3006, S_SKULL_STND, 100, S_SKULL_RUN1, sfx_None, 8, sfx_sklatk, S_SKULL_PAIN,
        256, sfx_dmpain, S_NULL, S_SKULL_ATK1, S_SKULL_DIE1, S_NULL, sfx_firxpl, 8,
        16 * FIXED_ONE, 56 * FIXED_ONE, 50, 3, sfx_dmact, F(MF_SOLID | MF_SHOOTABLE | MF_FLOAT | MF_NOGRAVITY), S_NULL,
    },
    { // MT_SPIDER
        7, S_SPID_STND, 3000, S_SPID_RUN1, sfx_spisit, 8, sfx_shotgn, S_SPID_PAIN,
        40, sfx_dmpain, S_NULL, S_SPID_ATK1, S_SPID_DIE1, S_NULL, sfx_spidth, 12,
        128 * FIXED_ONE, 100 * FIXED_ONE, 1000, 0, sfx_dmact, F(MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL), S_NULL,
    },
    { // MT_BABY
        68, S_BSPI_STND, 500, S_BSPI_SIGHT, sfx_bspsit, 8, sfx_None, S_BSPI_PAIN,
        128, sfx_dmpain, S_NULL, S_BSPI_ATK1, S_BSPI_DIE1, S_NULL, sfx_bspdth, 12,
        64 * FIXED_ONE, 64 * FIXED_ONE, 600, 0, sfx_bspact, F(MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL), S_BSPI_RAISE1,
    },
    { // MT_CYBORG
        16, S_CYBER_STND, 4000, S_CYBER_RUN1, sfx_cybsit, 8, sfx_None, S_CYBER_PAIN,
        20, sfx_dmpain, S_NULL, S_CYBER_ATK1, S_CYBER_DIE1, S_NULL, sfx_cybdth, 16,
        40 * FIXED_ONE, 110 * FIXED_ONE, 1000, 0, sfx_dmact, F(MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL), S_NULL,
    },
    { // MT_PAIN
        71, S_PAIN_STND, 400, S_PAIN_RUN1, sfx_pesit, 8, sfx_None, S_PAIN_PAIN,
        128, sfx_pepain, S_NULL, S_PAIN_ATK1, S_PAIN_DIE1, S_NULL, sfx_pedth, 8,
        31 * FIXED_ONE, 56 * FIXED_ONE, 400, 0, sfx_dmact, F(MF_SOLID | MF_SHOOTABLE | MF_FLOAT | MF_NOGRAVITY | MF_COUNTKILL), S_PAIN_RAISE1,
    },
    { // MT_TROXSS
        84, S_SSWV_STND, 50, S_SSWV_RUN1, sfx_sssit, 8, sfx_None, S_SSWV_PAIN,
        170, sfx_popain, S_NULL, S_SSWV_ATK1, S_SSWV_DIE1, S_SSWV_XDIE1, sfx_ssdth, 8,
        20 * FIXED_ONE, 56 * FIXED_ONE, 100, 0, sfx_posact, F(MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL), S_SSWV_RAISE1,
    },
    { // MT_YARB
        72, S_YARBSTND, 100, S_NULL, sfx_None, 8, sfx_None, S_YARBPAIN,
        256, sfx_yarbpn, S_NULL, S_NULL, S_COMMYARB, S_NULL, sfx_yarbdt, 0,
        16 * FIXED_ONE, 72 * FIXED_ONE, 10000000, 0, sfx_None, F(MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY | MF_SHOOTABLE | MF_COUNTKILL), S_NULL,
    },
    { // MT_BOSSBRAIN
        88, S_BRAIN, 250, S_NULL, sfx_None, 8, sfx_None, S_BRAIN_PAIN,
        255, sfx_bospn, S_NULL, S_NULL, S_BRAIN_DIE1, S_NULL, sfx_bosdth, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 10000000, 0, sfx_None, F(MF_SOLID | MF_SHOOTABLE), S_NULL,
    },
    { // MT_BOSSSPIT
        89, S_BRAINEYE, 1000, S_BRAINEYESEE, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 32 * FIXED_ONE, 100, 0, sfx_None, F(MF_NOBLOCKMAP | MF_NOSECTOR), S_NULL,
    },
    { // MT_BOSSTARGET
        87, S_NULL, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 32 * FIXED_ONE, 100, 0, sfx_None, F(MF_NOBLOCKMAP | MF_NOSECTOR), S_NULL,
    },
    { // MT_SPAWNSHOT
        -1, S_SPAWN1, 1000, S_NULL, sfx_bospit, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_firxpl, 10 * FIXED_ONE,
        6 * FIXED_ONE, 32 * FIXED_ONE, 100, 3, sfx_None, F(MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY | MF_NOCLIP), S_NULL,
    },
    { // MT_SPAWNFIRE
        -1, S_SPAWNFIRE1, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_NOBLOCKMAP | MF_NOGRAVITY | MF_TRANSLUCENT), S_NULL,
    },
    { // MT_BARREL
        2035, S_BAR1, 20, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_BEXP, S_NULL, sfx_barexp, 0,
        10 * FIXED_ONE, 42 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID | MF_SHOOTABLE | MF_NOBLOOD), S_NULL,
    },
    { // MT_TROOPSHOT
        -1, S_TBALL1, 1000, S_NULL, sfx_firsht, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_TBALLX1, S_NULL, sfx_firxpl, 10 * FIXED_ONE,
        6 * FIXED_ONE, 8 * FIXED_ONE, 100, 3, sfx_None, F(MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY | MF_TRANSLUCENT), S_NULL,
    },
    { // MT_HEADSHOT
        -1, S_RBALL1, 1000, S_NULL, sfx_firsht, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_RBALLX1, S_NULL, sfx_firxpl, 10 * FIXED_ONE,
        6 * FIXED_ONE, 8 * FIXED_ONE, 100, 5, sfx_None, F(MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY | MF_TRANSLUCENT), S_NULL,
    },
    { // MT_ROCKET
        -1, S_ROCKET, 1000, S_NULL, sfx_rlaunc, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_EXPLODE1, S_NULL, sfx_barexp, 20 * FIXED_ONE,
        11 * FIXED_ONE, 8 * FIXED_ONE, 100, 20, sfx_None, F(MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY), S_NULL,
    },
    { // MT_PLASMA
        -1, S_PLASBALL, 1000, S_NULL, sfx_plasma, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_PLASEXP, S_NULL, sfx_firxpl, 25 * FIXED_ONE,
        13 * FIXED_ONE, 8 * FIXED_ONE, 100, 5, sfx_None, F(MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY | MF_TRANSLUCENT), S_NULL,
    },
    { // MT_BFG
        -1, S_BFGSHOT, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_BFGLAND, S_NULL, sfx_rxplod, 25 * FIXED_ONE,
        13 * FIXED_ONE, 8 * FIXED_ONE, 100, 100, sfx_None, F(MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY | MF_TRANSLUCENT), S_NULL,
    },
    { // MT_ARACHPLAZ
        -1, S_ARACH_PLAZ, 1000, S_NULL, sfx_plasma, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_ARACH_PLEX, S_NULL, sfx_firxpl, 25 * FIXED_ONE,
        13 * FIXED_ONE, 8 * FIXED_ONE, 100, 5, sfx_None, F(MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY | MF_TRANSLUCENT), S_NULL,
    },
    { // MT_PUFF
        -1, S_PUFF1, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_NOBLOCKMAP | MF_NOGRAVITY | MF_TRANSLUCENT), S_NULL,
    },
    { // MT_BLOOD
        -1, S_BLOOD1, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_NOBLOCKMAP), S_NULL,
    },
    { // MT_TFOG
        -1, S_TFOG, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_NOBLOCKMAP | MF_NOGRAVITY | MF_TRANSLUCENT), S_NULL,
    },
    { // MT_IFOG
        -1, S_IFOG, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_NOBLOCKMAP | MF_NOGRAVITY | MF_TRANSLUCENT), S_NULL,
    },
    { // MT_TELEPORTMAN
        14, S_NULL, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_NOBLOCKMAP | MF_NOSECTOR), S_NULL,
    },
    { // MT_EXTRABFG
        -1, S_BFGEXP, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_NOBLOCKMAP | MF_NOGRAVITY), S_NULL,
    },
    { // MT_MISC0
        2018, S_ARM1, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL), S_NULL,
    },
    { // MT_MISC1
        2019, S_ARM2, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL), S_NULL,
    },
    { // MT_MISC2
        2014, S_BON1, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL | MF_COUNTITEM), S_NULL,
    },
    { // MT_MISC3
        2015, S_BON2, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL | MF_COUNTITEM), S_NULL,
    },
    { // MT_MISC4
        5, S_BKEY, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL | MF_NOTDMATCH), S_NULL,
    },
    { // MT_MISC5
        13, S_RKEY, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL | MF_NOTDMATCH), S_NULL,
    },
    { // MT_MISC6
        6, S_YKEY, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL | MF_NOTDMATCH), S_NULL,
    },
    { // MT_MISC7
        39, S_YSKULL, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL | MF_NOTDMATCH), S_NULL,
    },
    { // MT_MISC8
        38, S_RSKULL, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL | MF_NOTDMATCH), S_NULL,
    },
    { // MT_MISC9
        40, S_BSKULL, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL | MF_NOTDMATCH), S_NULL,
    },
    { // MT_MISC10
        2011, S_STIM, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL), S_NULL,
    },
    { // MT_MISC11
        2012, S_MEDI, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL), S_NULL,
    },
    { // MT_MISC12
        2013, S_SOUL, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL | MF_COUNTITEM | MF_TRANSLUCENT), S_NULL,
    },
    { // MT_INV
        2022, S_PINV, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL | MF_COUNTITEM | MF_TRANSLUCENT), S_NULL,
    },
    { // MT_MISC13
        2023, S_PSTR, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL | MF_COUNTITEM), S_NULL,
    },
    { // MT_INS
        2024, S_PINS, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL | MF_COUNTITEM | MF_TRANSLUCENT), S_NULL,
    },
    { // MT_MISC14
        2025, S_SUIT, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL), S_NULL,
    },
    { // MT_MISC15
        2026, S_PMAP, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL | MF_COUNTITEM), S_NULL,
    },
    { // MT_MISC16
        2045, S_PVIS, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL | MF_COUNTITEM), S_NULL,
    },
    { // MT_MEGA
        83, S_MEGA, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL | MF_COUNTITEM | MF_TRANSLUCENT), S_NULL,
    },
    { // MT_CLIP
        2007, S_CLIP, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL), S_NULL,
    },
    { // MT_MISC17
        2048, S_AMMO, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL), S_NULL,
    },
    { // MT_MISC18
        2010, S_ROCK, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL), S_NULL,
    },
    { // MT_MISC19
        2046, S_BROK, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL), S_NULL,
    },
    { // MT_MISC20
        2047, S_CELL, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL), S_NULL,
    },
    { // MT_MISC21
        17, S_CELP, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL), S_NULL,
    },
    { // MT_MISC22
        2008, S_SHEL, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL), S_NULL,
    },
    { // MT_MISC23
        2049, S_SBOX, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL), S_NULL,
    },
    { // MT_MISC24
        8, S_BPAK, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL), S_NULL,
    },
    { // MT_MISC25
        2006, S_BFUG, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL), S_NULL,
    },
    { // MT_CHAINGUN
        2002, S_MGUN, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL), S_NULL,
    },
    { // MT_MISC26
        2005, S_CSAW, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL), S_NULL,
    },
    { // MT_MISC27
        2003, S_LAUN, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL), S_NULL,
    },
    { // MT_MISC28
        2004, S_PLAS, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL), S_NULL,
    },
    { // MT_SHOTGUN
        2001, S_SHOT, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL), S_NULL,
    },
    { // MT_SUPERSHOTGUN
        82, S_SHOT2, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPECIAL), S_NULL,
    },
    { // MT_MISC29
        85, S_TECHLAMP, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC30
        86, S_TECH2LAMP, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC31
        2028, S_COLU, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC32
        30, S_TALLGRNCOL, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC33
        31, S_SHRTGRNCOL, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC34
        32, S_TALLREDCOL, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC35
        33, S_SHRTREDCOL, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC36
        37, S_SKULLCOL, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC37
        36, S_HEARTCOL, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC38
        41, S_EVILEYE, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC39
        42, S_FLOATSKULL, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC40
        43, S_TORCHTREE, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC41
        44, S_BLUETORCH, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC42
        45, S_GREENTORCH, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC43
        46, S_REDTORCH, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC44
        55, S_BTORCHSHRT, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC45
        56, S_GTORCHSHRT, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC46
        57, S_RTORCHSHRT, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC47
        47, S_STALAGTITE, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC48
        48, S_TECHPILLAR, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC49
        34, S_CANDLESTIK, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, 0, S_NULL,
    },
    { // MT_MISC50
        35, S_CANDELABRA, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC51
        49, S_BLOODYTWITCH, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 68 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY), S_NULL,
    },
    { // MT_MISC52
        50, S_MEAT2, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 84 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY), S_NULL,
    },
    { // MT_MISC53
        51, S_MEAT3, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 84 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY), S_NULL,
    },
    { // MT_MISC54
        52, S_MEAT4, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 68 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY), S_NULL,
    },
    { // MT_MISC55
        53, S_MEAT5, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 52 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY), S_NULL,
    },
    { // MT_MISC56
        59, S_MEAT2, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 84 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPAWNCEILING | MF_NOGRAVITY), S_NULL,
    },
    { // MT_MISC57
        60, S_MEAT4, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 68 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPAWNCEILING | MF_NOGRAVITY), S_NULL,
    },
    { // MT_MISC58
        61, S_MEAT3, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 52 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPAWNCEILING | MF_NOGRAVITY), S_NULL,
    },
    { // MT_MISC59
        62, S_MEAT5, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 52 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPAWNCEILING | MF_NOGRAVITY), S_NULL,
    },
    { // MT_MISC60
        63, S_BLOODYTWITCH, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 68 * FIXED_ONE, 100, 0, sfx_None, F(MF_SPAWNCEILING | MF_NOGRAVITY), S_NULL,
    },
    { // MT_MISC61
        22, S_HEAD_DIE6, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, 0, S_NULL,
    },
    { // MT_MISC62
        15, S_PLAY_DIE7, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, 0, S_NULL,
    },
    { // MT_MISC63
        18, S_POSS_DIE5, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, 0, S_NULL,
    },
    { // MT_MISC64
        21, S_SARG_DIE6, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, 0, S_NULL,
    },
    { // MT_MISC65
        23, S_SKULL_DIE6, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, 0, S_NULL,
    },
    { // MT_MISC66
        20, S_TROO_DIE5, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, 0, S_NULL,
    },
    { // MT_MISC67
        19, S_SPOS_DIE5, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, 0, S_NULL,
    },
    { // MT_MISC68
        10, S_PLAY_XDIE9, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, 0, S_NULL,
    },
    { // MT_MISC69
        12, S_PLAY_XDIE9, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, 0, S_NULL,
    },
    { // MT_MISC70
        28, S_HEADSONSTICK, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC71
        24, S_GIBS, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, 0, S_NULL,
    },
    { // MT_MISC72
        27, S_HEADONASTICK, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC73
        29, S_HEADCANDLES, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC74
        25, S_DEADSTICK, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC75
        26, S_LIVESTICK, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC76
        54, S_BIGTREE, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        32 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC77
        70, S_BBAR1, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID), S_NULL,
    },
    { // MT_MISC78
        73, S_HANGNOGUTS, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 88 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY), S_NULL,
    },
    { // MT_MISC79
        74, S_HANGBNOBRAIN, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 88 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY), S_NULL,
    },
    { // MT_MISC80
        75, S_HANGTLOOKDN, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 64 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY), S_NULL,
    },
    { // MT_MISC81
        76, S_HANGTSKULL, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 64 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY), S_NULL,
    },
    { // MT_MISC82
        77, S_HANGTLOOKUP, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 64 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY), S_NULL,
    },
    { // MT_MISC83
        78, S_HANGTNOBRAIN, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        16 * FIXED_ONE, 64 * FIXED_ONE, 100, 0, sfx_None, F(MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY), S_NULL,
    },
    { // MT_MISC84
        79, S_COLONGIBS, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_NOBLOCKMAP), S_NULL,
    },
    { // MT_MISC85
        80, S_SMALLPOOL, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_NOBLOCKMAP), S_NULL,
    },
    { // MT_MISC86
        81, S_BRAINSTEM, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        20 * FIXED_ONE, 16 * FIXED_ONE, 100, 0, sfx_None, F(MF_NOBLOCKMAP), S_NULL,
    },
    { // MT_PUSH
        5001, S_ZIV1, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        8, 8, 10, 0, sfx_None, F(MF_NOBLOCKMAP), S_NULL,
    },
    { // MT_PULL
        5002, S_ZIV1, 1000, S_NULL, sfx_None, 8, sfx_None, S_NULL,
        0, sfx_None, S_NULL, S_NULL, S_NULL, S_NULL, sfx_None, 0,
        8, 8, 10, 0, sfx_None, F(MF_NOBLOCKMAP), S_NULL,
    },
};
