// Text patches applied to the tables and texts at start-up: thing, frame,
// action, sound, ammunition, weapon, cheat, miscellaneous, par-time and text
// changes, from patch files and from "dehacked" lumps.
#pragma once

#include <string>

// Changeable texts. Every player-visible game text is read through one of
// these pointers at each use, so a patch may replace it. None is ever a
// printf format: print them with "%s" (the two quick save / load prompts
// carry one "%s" for the save name; a patch cannot change that).

// Start-up and menu texts.
extern const char *s_D_DEVSTR;
extern const char *s_D_CDROM;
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
extern const char *s_DETAILHI;
extern const char *s_DETAILLO;
extern const char *s_GAMMALVL0;
extern const char *s_GAMMALVL1;
extern const char *s_GAMMALVL2;
extern const char *s_GAMMALVL3;
extern const char *s_GAMMALVL4;
extern const char *s_EMPTYSTRING;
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
// Locked doors and switches.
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
// Heads-up messages.
extern const char *s_GGSAVED;
extern const char *s_HUSTR_MSGU;
// Level names: the episodes' maps, then MAP01-MAP32 of the three missions (standard, skav, ziv).
extern const char *s_HUSTR_E1M1;
extern const char *s_HUSTR_E1M2;
extern const char *s_HUSTR_E1M3;
extern const char *s_HUSTR_E1M4;
extern const char *s_HUSTR_E1M5;
extern const char *s_HUSTR_E1M6;
extern const char *s_HUSTR_E1M7;
extern const char *s_HUSTR_E1M8;
extern const char *s_HUSTR_E1M9;
extern const char *s_HUSTR_E2M1;
extern const char *s_HUSTR_E2M2;
extern const char *s_HUSTR_E2M3;
extern const char *s_HUSTR_E2M4;
extern const char *s_HUSTR_E2M5;
extern const char *s_HUSTR_E2M6;
extern const char *s_HUSTR_E2M7;
extern const char *s_HUSTR_E2M8;
extern const char *s_HUSTR_E2M9;
extern const char *s_HUSTR_E3M1;
extern const char *s_HUSTR_E3M2;
extern const char *s_HUSTR_E3M3;
extern const char *s_HUSTR_E3M4;
extern const char *s_HUSTR_E3M5;
extern const char *s_HUSTR_E3M6;
extern const char *s_HUSTR_E3M7;
extern const char *s_HUSTR_E3M8;
extern const char *s_HUSTR_E3M9;
extern const char *s_HUSTR_E4M1;
extern const char *s_HUSTR_E4M2;
extern const char *s_HUSTR_E4M3;
extern const char *s_HUSTR_E4M4;
extern const char *s_HUSTR_E4M5;
extern const char *s_HUSTR_E4M6;
extern const char *s_HUSTR_E4M7;
extern const char *s_HUSTR_E4M8;
extern const char *s_HUSTR_E4M9;
extern const char *s_HUSTR_1;
extern const char *s_HUSTR_2;
extern const char *s_HUSTR_3;
extern const char *s_HUSTR_4;
extern const char *s_HUSTR_5;
extern const char *s_HUSTR_6;
extern const char *s_HUSTR_7;
extern const char *s_HUSTR_8;
extern const char *s_HUSTR_9;
extern const char *s_HUSTR_10;
extern const char *s_HUSTR_11;
extern const char *s_HUSTR_12;
extern const char *s_HUSTR_13;
extern const char *s_HUSTR_14;
extern const char *s_HUSTR_15;
extern const char *s_HUSTR_16;
extern const char *s_HUSTR_17;
extern const char *s_HUSTR_18;
extern const char *s_HUSTR_19;
extern const char *s_HUSTR_20;
extern const char *s_HUSTR_21;
extern const char *s_HUSTR_22;
extern const char *s_HUSTR_23;
extern const char *s_HUSTR_24;
extern const char *s_HUSTR_25;
extern const char *s_HUSTR_26;
extern const char *s_HUSTR_27;
extern const char *s_HUSTR_28;
extern const char *s_HUSTR_29;
extern const char *s_HUSTR_30;
extern const char *s_HUSTR_31;
extern const char *s_HUSTR_32;
extern const char *s_SHUSTR_1;
extern const char *s_SHUSTR_2;
extern const char *s_SHUSTR_3;
extern const char *s_SHUSTR_4;
extern const char *s_SHUSTR_5;
extern const char *s_SHUSTR_6;
extern const char *s_SHUSTR_7;
extern const char *s_SHUSTR_8;
extern const char *s_SHUSTR_9;
extern const char *s_SHUSTR_10;
extern const char *s_SHUSTR_11;
extern const char *s_SHUSTR_12;
extern const char *s_SHUSTR_13;
extern const char *s_SHUSTR_14;
extern const char *s_SHUSTR_15;
extern const char *s_SHUSTR_16;
extern const char *s_SHUSTR_17;
extern const char *s_SHUSTR_18;
extern const char *s_SHUSTR_19;
extern const char *s_SHUSTR_20;
extern const char *s_SHUSTR_21;
extern const char *s_SHUSTR_22;
extern const char *s_SHUSTR_23;
extern const char *s_SHUSTR_24;
extern const char *s_SHUSTR_25;
extern const char *s_SHUSTR_26;
extern const char *s_SHUSTR_27;
extern const char *s_SHUSTR_28;
extern const char *s_SHUSTR_29;
extern const char *s_SHUSTR_30;
extern const char *s_SHUSTR_31;
extern const char *s_SHUSTR_32;
extern const char *s_ZHUSTR_1;
extern const char *s_ZHUSTR_2;
extern const char *s_ZHUSTR_3;
extern const char *s_ZHUSTR_4;
extern const char *s_ZHUSTR_5;
extern const char *s_ZHUSTR_6;
extern const char *s_ZHUSTR_7;
extern const char *s_ZHUSTR_8;
extern const char *s_ZHUSTR_9;
extern const char *s_ZHUSTR_10;
extern const char *s_ZHUSTR_11;
extern const char *s_ZHUSTR_12;
extern const char *s_ZHUSTR_13;
extern const char *s_ZHUSTR_14;
extern const char *s_ZHUSTR_15;
extern const char *s_ZHUSTR_16;
extern const char *s_ZHUSTR_17;
extern const char *s_ZHUSTR_18;
extern const char *s_ZHUSTR_19;
extern const char *s_ZHUSTR_20;
extern const char *s_ZHUSTR_21;
extern const char *s_ZHUSTR_22;
extern const char *s_ZHUSTR_23;
extern const char *s_ZHUSTR_24;
extern const char *s_ZHUSTR_25;
extern const char *s_ZHUSTR_26;
extern const char *s_ZHUSTR_27;
extern const char *s_ZHUSTR_28;
extern const char *s_ZHUSTR_29;
extern const char *s_ZHUSTR_30;
extern const char *s_ZHUSTR_31;
extern const char *s_ZHUSTR_32;
// Chat.
extern const char *s_HUSTR_CHATMACRO1;
extern const char *s_HUSTR_CHATMACRO2;
extern const char *s_HUSTR_CHATMACRO3;
extern const char *s_HUSTR_CHATMACRO4;
extern const char *s_HUSTR_CHATMACRO5;
extern const char *s_HUSTR_CHATMACRO6;
extern const char *s_HUSTR_CHATMACRO7;
extern const char *s_HUSTR_CHATMACRO8;
extern const char *s_HUSTR_CHATMACRO9;
extern const char *s_HUSTR_CHATMACRO0;
extern const char *s_HUSTR_TALKTOSELF1;
extern const char *s_HUSTR_TALKTOSELF2;
extern const char *s_HUSTR_TALKTOSELF3;
extern const char *s_HUSTR_TALKTOSELF4;
extern const char *s_HUSTR_TALKTOSELF5;
extern const char *s_HUSTR_MESSAGESENT;
extern const char *s_HUSTR_PLRGREEN;
extern const char *s_HUSTR_PLRINDIGO;
extern const char *s_HUSTR_PLRBROWN;
extern const char *s_HUSTR_PLRRED;
// Automap.
extern const char *s_AMSTR_FOLLOWON;
extern const char *s_AMSTR_FOLLOWOFF;
extern const char *s_AMSTR_GRIDON;
extern const char *s_AMSTR_GRIDOFF;
extern const char *s_AMSTR_MARKEDSPOT;
extern const char *s_AMSTR_MARKSCLEARED;
// Cheats.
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
// Story screens: the episode ends, then the commercial screens of each mission.
extern const char *s_E1TEXT;
extern const char *s_E2TEXT;
extern const char *s_E3TEXT;
extern const char *s_E4TEXT;
extern const char *s_C1TEXT;
extern const char *s_C2TEXT;
extern const char *s_C3TEXT;
extern const char *s_C4TEXT;
extern const char *s_C5TEXT;
extern const char *s_C6TEXT;
extern const char *s_S1TEXT;
extern const char *s_S2TEXT;
extern const char *s_S3TEXT;
extern const char *s_S4TEXT;
extern const char *s_S5TEXT;
extern const char *s_S6TEXT;
extern const char *s_Z1TEXT;
extern const char *s_Z2TEXT;
extern const char *s_Z3TEXT;
extern const char *s_Z4TEXT;
extern const char *s_Z5TEXT;
extern const char *s_Z6TEXT;
// Cast call names.
extern const char *s_CC_ZOMBIE;
extern const char *s_CC_SHOTGUN;
extern const char *s_CC_HEAVY;
extern const char *s_CC_IMP;
extern const char *s_CC_DEMON;
extern const char *s_CC_LOST;
extern const char *s_CC_CACO;
extern const char *s_CC_HELL;
extern const char *s_CC_BARON;
extern const char *s_CC_ARACH;
extern const char *s_CC_PAIN;
extern const char *s_CC_REVEN;
extern const char *s_CC_MANCU;
extern const char *s_CC_ARCH;
extern const char *s_CC_SPIDER;
extern const char *s_CC_CYBER;
extern const char *s_CC_HERO;
// Background flats and pictures of the text screens.
extern const char *s_BGFLATE1;
extern const char *s_BGFLATE2;
extern const char *s_BGFLATE3;
extern const char *s_BGFLATE4;
extern const char *s_BGFLAT06;
extern const char *s_BGFLAT11;
extern const char *s_BGFLAT20;
extern const char *s_BGFLAT30;
extern const char *s_BGFLAT15;
extern const char *s_BGFLAT31;
extern const char *s_BGCASTCALL;
// Start-up banner lines (empty by default) and the saved-game name.
extern const char *s_STARTUP1;
extern const char *s_STARTUP2;
extern const char *s_STARTUP3;
extern const char *s_STARTUP4;
extern const char *s_STARTUP5;
extern const char *s_SAVEGAMENAME;

// The start-up banner lines under their older names.
extern const char *&startup1, *&startup2, *&startup3, *&startup4, *&startup5;

// One changeable text: the address of its pointer and its patch mnemonic.
struct deh_strs
{
    const char **ppstr;
    const char *lookup;
};
extern const deh_strs deh_strlookup[];
extern const int deh_numstrlookup;

// Set when a patch changed a par time (the intermission then shows par
// times even for added maps).
extern bool deh_pars;

// Applies one patch: the file filename, or the lump number lump when
// filename is null. outfilename names the log ("-" for standard output,
// null or empty for none).
void ProcessDehFile(const char *filename, const char *outfilename, int lump);

// Where an INCLUDE line's file is read from: returns the path to open, or an
// empty string to refuse the line. Null (the default) opens the name as
// written.
extern std::string (*deh_includepath)(const char *name);

// Puts every table and text a patch can change (states, things, sprite
// names, sounds, music names, weapons, ammunition, miscellaneous values, par
// times, texts, cheats) back to the engine's built-in values and forgets the
// loader's own state (the code pointer backup, an open log).
void D_ResetDeh();
