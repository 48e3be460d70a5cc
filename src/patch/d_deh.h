// Text patches applied to the tables and texts at start-up.
#pragma once

// Start-up texts a patch may set (empty by default).
extern const char *startup1, *startup2, *startup3, *startup4, *startup5;

// Changeable texts: read at each use, so a patch may replace the pointer.
// Pickup messages.
extern const char *s_GOTARMOR;
extern const char *s_GOTMEGA;
extern const char *s_GOTHTHBONUS;
extern const char *s_GOTARMBONUS;
extern const char *s_GOTSTIM;
extern const char *s_GOTMEDINEED;
extern const char *s_GOTMEDIKIT;
extern const char *s_GOTSUPER;
extern const char *s_GOTBLUECARD;
extern const char *s_GOTYELWCARD;
extern const char *s_GOTREDCARD;
extern const char *s_GOTBLUESKUL;
extern const char *s_GOTYELWSKUL;
extern const char *s_GOTREDSKULL;
extern const char *s_GOTINVUL;
extern const char *s_GOTBERSERK;
extern const char *s_GOTINVIS;
extern const char *s_GOTSUIT;
extern const char *s_GOTMAP;
extern const char *s_GOTVISOR;
extern const char *s_GOTMSPHERE;
extern const char *s_GOTCLIP;
extern const char *s_GOTCLIPBOX;
extern const char *s_GOTROCKET;
extern const char *s_GOTROCKBOX;
extern const char *s_GOTCELL;
extern const char *s_GOTCELLBOX;
extern const char *s_GOTSHELLS;
extern const char *s_GOTSHELLBOX;
extern const char *s_GOTBACKPACK;
extern const char *s_GOTBFG9000;
extern const char *s_GOTCHAINGUN;
extern const char *s_GOTCHAINSAW;
extern const char *s_GOTLAUNCHER;
extern const char *s_GOTPLASMA;
extern const char *s_GOTSHOTGUN;
extern const char *s_GOTSHOTGUN2;

// Intermission and finale texts: story screens, their background flats, the
// cast call's background picture and names.
extern const char *s_E1TEXT, *s_E2TEXT, *s_E3TEXT, *s_E4TEXT;
extern const char *s_C1TEXT, *s_C2TEXT, *s_C3TEXT, *s_C4TEXT, *s_C5TEXT, *s_C6TEXT;
extern const char *s_S1TEXT, *s_S2TEXT, *s_S3TEXT, *s_S4TEXT, *s_S5TEXT, *s_S6TEXT;
extern const char *s_Z1TEXT, *s_Z2TEXT, *s_Z3TEXT, *s_Z4TEXT, *s_Z5TEXT, *s_Z6TEXT;
extern const char *s_CC_ZOMBIE, *s_CC_SHOTGUN, *s_CC_HEAVY, *s_CC_IMP, *s_CC_DEMON, *s_CC_LOST, *s_CC_CACO,
    *s_CC_HELL, *s_CC_BARON, *s_CC_ARACH, *s_CC_PAIN, *s_CC_REVEN, *s_CC_MANCU, *s_CC_ARCH, *s_CC_SPIDER,
    *s_CC_CYBER, *s_CC_HERO;
extern const char *s_BGFLATE1, *s_BGFLATE2, *s_BGFLATE3, *s_BGFLATE4;
extern const char *s_BGFLAT06, *s_BGFLAT11, *s_BGFLAT20, *s_BGFLAT30, *s_BGFLAT15, *s_BGFLAT31;
extern const char *s_BGCASTCALL;

// A patch changed a par time (the intermission then shows par times even
// for an added WAD).
extern bool deh_pars;

// Menu prompts and messages (the menus). Texts holding a conversion are
// checked against the default's conversions before use.
extern const char *s_PRESSKEY;
extern const char *s_PRESSYN;
extern const char *s_QUITMSG;
extern const char *s_LOADNET;
extern const char *s_QLOADNET;
extern const char *s_QSAVESPOT;
extern const char *s_SAVEDEAD;
extern const char *s_QSPROMPT;
extern const char *s_QLPROMPT;
extern const char *s_NEWGAME;
extern const char *s_NIGHTMARE;
extern const char *s_MSGOFF;
extern const char *s_MSGON;
extern const char *s_NETEND;
extern const char *s_ENDGAME;
extern const char *s_DOSY;
extern const char *s_GAMMALVL0;
extern const char *s_GAMMALVL1;
extern const char *s_GAMMALVL2;
extern const char *s_GAMMALVL3;
extern const char *s_GAMMALVL4;
extern const char *s_EMPTYSTRING;

// Cheat messages (the cheat codes).
extern const char *s_STSTR_MUS;
extern const char *s_STSTR_NOMUS;
extern const char *s_STSTR_DQDON;
extern const char *s_STSTR_DQDOFF;
extern const char *s_STSTR_KFAADDED;
extern const char *s_STSTR_FAADDED;
extern const char *s_STSTR_NCON;
extern const char *s_STSTR_NCOFF;
extern const char *s_STSTR_BEHOLD;
extern const char *s_STSTR_BEHOLDX;
extern const char *s_STSTR_CHOPPERS;
extern const char *s_STSTR_CLEV;
extern const char *s_STSTR_COMPON;
extern const char *s_STSTR_COMPOFF;

void ProcessDehFile(const char *filename, const char *outfilename, int lump);
