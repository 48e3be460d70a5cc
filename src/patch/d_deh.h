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

// Saved games.
extern const char *s_GGSAVED;

// Key messages of locked doors and switches.
extern const char *s_PD_BLUEO;
extern const char *s_PD_REDO;
extern const char *s_PD_YELLOWO;
extern const char *s_PD_BLUEK;
extern const char *s_PD_REDK;
extern const char *s_PD_YELLOWK;
extern const char *s_PD_BLUEC;
extern const char *s_PD_REDC;
extern const char *s_PD_YELLOWC;
extern const char *s_PD_BLUES;
extern const char *s_PD_REDS;
extern const char *s_PD_YELLOWS;
extern const char *s_PD_ANY;
extern const char *s_PD_ALL3;
extern const char *s_PD_ALL6;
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
