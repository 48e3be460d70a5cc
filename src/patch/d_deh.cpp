// The patch reader. A patch is a text of blocks ("Thing 12", "Frame 40",
// "[STRINGS]", ...), each a header line followed by "key = value" lines up
// to an empty line. Everything a patch validly says is applied; anything
// else (unknown blocks, keys and names, numbers out of range, bad lengths)
// is logged and skipped. Nothing in a patch is ever used as a format.
#include "d_deh.h"

#include "d_items.h"
#include "g_game.h"
#include "info.h"
#include "m_cheat.h"
#include "p_enemy.h"
#include "p_inter.h"
#include "p_mobj.h"
#include "p_pspr.h"
#include "sounds.h"
#include "vorntype.h"
#include "w_wad.h"
#include "z_zone.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

// Start-up and menu texts.
const char *s_D_DEVSTR = "Development mode ON.\n";
// Like the texts that follow, this is a pointer variable and not an array. A patch replaces a text
// by pointing the variable at a new zone copy, and the literal stays as it is, so a pointer value
// saved earlier would go on showing the old text.
const char *s_D_CDROM = "CD-ROM Version: default.cfg from c:\\vorndata\n";
const char *s_PRESSKEY = "press a key.";
const char *s_PRESSYN = "press y or n.";
const char *s_QUITMSG = "are you sure you want to\nquit this great game?";
const char *s_LOADNET = "you can't do load while in a net game!\n\npress a key.";
const char *s_QLOADNET = "you can't quickload during a netgame!\n\npress a key.";
const char *s_QSAVESPOT = "you haven't picked a quicksave slot yet!\n\npress a key.";
const char *s_SAVEDEAD = "you can't save if you aren't playing!\n\npress a key.";
// The %s marks this text as a printf format, so deh_textallowed accepts a replacement only if it
// has exactly one %s conversion too.
const char *s_QSPROMPT = "quicksave over your game named\n\n'%s'?\n\npress y or n.";
// Bound by the same rule as the quicksave prompt: the single %s must survive in a replacement.
const char *s_QLPROMPT = "do you want to quickload the game named\n\n'%s'?\n\npress y or n.";
const char *s_NEWGAME = "you can't start a new game\nwhile in a network game.\n\npress a key.";
const char *s_NIGHTMARE = "are you sure? this skill level\nisn't even remotely fair.\n\npress y or n.";
const char *s_MSGOFF = "Messages OFF";
const char *s_MSGON = "Messages ON";
const char *s_NETEND = "you can't end a netgame!\n\npress a key.";
const char *s_ENDGAME = "are you sure you want to end the game?\n\npress y or n.";
const char *s_DOSY = "(press y to quit)";
const char *s_DETAILHI = "High detail";
const char *s_DETAILLO = "Low detail";
const char *s_GAMMALVL0 = "Gamma correction OFF";
const char *s_GAMMALVL1 = "Gamma correction level 1";
const char *s_GAMMALVL2 = "Gamma correction level 2";
const char *s_GAMMALVL3 = "Gamma correction level 3";
const char *s_GAMMALVL4 = "Gamma correction level 4";
const char *s_EMPTYSTRING = "empty slot";

// Pickup messages.
const char *s_GOTARMOR = "Picked up the armor.";
const char *s_GOTMEGA = "Picked up the MegaArmor!";
const char *s_GOTHTHBONUS = "Picked up a health bonus.";
const char *s_GOTARMBONUS = "Picked up an armor bonus.";
const char *s_GOTSTIM = "Picked up a stimpack.";
const char *s_GOTMEDINEED = "Picked up a medikit that you REALLY need!";
const char *s_GOTMEDIKIT = "Picked up a medikit.";
const char *s_GOTSUPER = "Supercharge!";
const char *s_GOTBLUECARD = "Picked up a blue keycard.";
const char *s_GOTYELWCARD = "Picked up a yellow keycard.";
const char *s_GOTREDCARD = "Picked up a red keycard.";
const char *s_GOTBLUESKUL = "Picked up a blue skull key.";
const char *s_GOTYELWSKUL = "Picked up a yellow skull key.";
const char *s_GOTREDSKULL = "Picked up a red skull key.";
const char *s_GOTINVUL = "Invulnerability!";
const char *s_GOTBERSERK = "Berserk!";
const char *s_GOTINVIS = "Partial Invisibility";
const char *s_GOTSUIT = "Radiation Shielding Suit";
const char *s_GOTMAP = "Computer Area Map";
const char *s_GOTVISOR = "Light Amplification Visor";
const char *s_GOTMSPHERE = "MegaSphere!";
const char *s_GOTCLIP = "Picked up a clip.";
const char *s_GOTCLIPBOX = "Picked up a box of bullets.";
const char *s_GOTROCKET = "Picked up a rocket.";
const char *s_GOTROCKBOX = "Picked up a box of rockets.";
const char *s_GOTCELL = "Picked up an energy cell.";
const char *s_GOTCELLBOX = "Picked up an energy cell pack.";
const char *s_GOTSHELLS = "Picked up 4 shotgun shells.";
const char *s_GOTSHELLBOX = "Picked up a box of shotgun shells.";
const char *s_GOTBACKPACK = "Picked up a backpack full of ammo!";
const char *s_GOTBFG9000 = "You got the BFG9000!  Oh, yes.";
const char *s_GOTCHAINGUN = "You got the chaingun!";
const char *s_GOTCHAINSAW = "A chainsaw!  Find some meat!";
const char *s_GOTLAUNCHER = "You got the rocket launcher!";
const char *s_GOTPLASMA = "You got the plasma gun!";
const char *s_GOTSHOTGUN = "You got the shotgun!";
const char *s_GOTSHOTGUN2 = "You got the super shotgun!";

// Locked doors and switches.
const char *s_PD_BLUEO = "You need a blue key to activate this object";
const char *s_PD_REDO = "You need a red key to activate this object";
const char *s_PD_YELLOWO = "You need a yellow key to activate this object";
const char *s_PD_BLUEK = "You need a blue key to open this door";
const char *s_PD_REDK = "You need a red key to open this door";
const char *s_PD_YELLOWK = "You need a yellow key to open this door";
const char *s_PD_BLUEC = "You need a blue card to open this door";
const char *s_PD_REDC = "You need a red card to open this door";
const char *s_PD_YELLOWC = "You need a yellow card to open this door";
const char *s_PD_BLUES = "You need a blue skull to open this door";
const char *s_PD_REDS = "You need a red skull to open this door";
const char *s_PD_YELLOWS = "You need a yellow skull to open this door";
const char *s_PD_ANY = "Any key will open this door";
const char *s_PD_ALL3 = "You need all three keys to open this door";
const char *s_PD_ALL6 = "You need all six keys to open this door";

// Heads-up messages.
const char *s_GGSAVED = "game saved.";
const char *s_HUSTR_MSGU = "[Message unsent]";

// Level names: the episodes' maps, then MAP01-MAP32 of the three missions (standard, skav, ziv).
const char *s_HUSTR_E1M1 = "E1M1";
// Four characters long, so a Text block that swaps it for four others tries the sprite names, then
// the sound and music names, and gets to this text only when none of those match.
const char *s_HUSTR_E1M2 = "E1M2";
const char *s_HUSTR_E1M3 = "E1M3";
const char *s_HUSTR_E1M4 = "E1M4";
const char *s_HUSTR_E1M5 = "E1M5";
const char *s_HUSTR_E1M6 = "E1M6";
const char *s_HUSTR_E1M7 = "E1M7";
const char *s_HUSTR_E1M8 = "E1M8";
const char *s_HUSTR_E1M9 = "E1M9";
const char *s_HUSTR_E2M1 = "E2M1";
const char *s_HUSTR_E2M2 = "E2M2";
const char *s_HUSTR_E2M3 = "E2M3";
const char *s_HUSTR_E2M4 = "E2M4";
const char *s_HUSTR_E2M5 = "E2M5";
const char *s_HUSTR_E2M6 = "E2M6";
const char *s_HUSTR_E2M7 = "E2M7";
const char *s_HUSTR_E2M8 = "E2M8";
const char *s_HUSTR_E2M9 = "E2M9";
const char *s_HUSTR_E3M1 = "E3M1";
const char *s_HUSTR_E3M2 = "E3M2";
const char *s_HUSTR_E3M3 = "E3M3";
const char *s_HUSTR_E3M4 = "E3M4";
const char *s_HUSTR_E3M5 = "E3M5";
const char *s_HUSTR_E3M6 = "E3M6";
const char *s_HUSTR_E3M7 = "E3M7";
const char *s_HUSTR_E3M8 = "E3M8";
const char *s_HUSTR_E3M9 = "E3M9";
const char *s_HUSTR_E4M1 = "E4M1";
const char *s_HUSTR_E4M2 = "E4M2";
const char *s_HUSTR_E4M3 = "E4M3";
const char *s_HUSTR_E4M4 = "E4M4";
const char *s_HUSTR_E4M5 = "E4M5";
const char *s_HUSTR_E4M6 = "E4M6";
const char *s_HUSTR_E4M7 = "E4M7";
const char *s_HUSTR_E4M8 = "E4M8";
const char *s_HUSTR_E4M9 = "E4M9";
// The three missions start with equal texts, which matters to Text blocks: they search by current
// value and change the first match in the order of deh_strlookup. A block that looks for "level 1"
// changes HUSTR_1, and only a second block with the same old text gets to SHUSTR_1.
const char *s_HUSTR_1 = "level 1";
const char *s_HUSTR_2 = "level 2";
const char *s_HUSTR_3 = "level 3";
const char *s_HUSTR_4 = "level 4";
const char *s_HUSTR_5 = "level 5";
const char *s_HUSTR_6 = "level 6";
const char *s_HUSTR_7 = "level 7";
const char *s_HUSTR_8 = "level 8";
const char *s_HUSTR_9 = "level 9";
const char *s_HUSTR_10 = "level 10";
const char *s_HUSTR_11 = "level 11";
const char *s_HUSTR_12 = "level 12";
const char *s_HUSTR_13 = "level 13";
const char *s_HUSTR_14 = "level 14";
const char *s_HUSTR_15 = "level 15";
const char *s_HUSTR_16 = "level 16";
const char *s_HUSTR_17 = "level 17";
const char *s_HUSTR_18 = "level 18";
const char *s_HUSTR_19 = "level 19";
const char *s_HUSTR_20 = "level 20";
const char *s_HUSTR_21 = "level 21";
const char *s_HUSTR_22 = "level 22";
const char *s_HUSTR_23 = "level 23";
const char *s_HUSTR_24 = "level 24";
const char *s_HUSTR_25 = "level 25";
const char *s_HUSTR_26 = "level 26";
const char *s_HUSTR_27 = "level 27";
const char *s_HUSTR_28 = "level 28";
const char *s_HUSTR_29 = "level 29";
const char *s_HUSTR_30 = "level 30";
const char *s_HUSTR_31 = "level 31";
const char *s_HUSTR_32 = "level 32";
// Has the same value as its HUSTR_ counterpart, so naming the mnemonic in a [STRINGS] block is the
// direct way to change this mission's name alone.
const char *s_SHUSTR_1 = "level 1";
const char *s_SHUSTR_2 = "level 2";
const char *s_SHUSTR_3 = "level 3";
const char *s_SHUSTR_4 = "level 4";
const char *s_SHUSTR_5 = "level 5";
const char *s_SHUSTR_6 = "level 6";
const char *s_SHUSTR_7 = "level 7";
const char *s_SHUSTR_8 = "level 8";
const char *s_SHUSTR_9 = "level 9";
const char *s_SHUSTR_10 = "level 10";
const char *s_SHUSTR_11 = "level 11";
const char *s_SHUSTR_12 = "level 12";
const char *s_SHUSTR_13 = "level 13";
const char *s_SHUSTR_14 = "level 14";
const char *s_SHUSTR_15 = "level 15";
const char *s_SHUSTR_16 = "level 16";
const char *s_SHUSTR_17 = "level 17";
const char *s_SHUSTR_18 = "level 18";
const char *s_SHUSTR_19 = "level 19";
const char *s_SHUSTR_20 = "level 20";
const char *s_SHUSTR_21 = "level 21";
const char *s_SHUSTR_22 = "level 22";
const char *s_SHUSTR_23 = "level 23";
const char *s_SHUSTR_24 = "level 24";
const char *s_SHUSTR_25 = "level 25";
const char *s_SHUSTR_26 = "level 26";
const char *s_SHUSTR_27 = "level 27";
const char *s_SHUSTR_28 = "level 28";
const char *s_SHUSTR_29 = "level 29";
const char *s_SHUSTR_30 = "level 30";
const char *s_SHUSTR_31 = "level 31";
const char *s_SHUSTR_32 = "level 32";
const char *s_ZHUSTR_1 = "level 1";
const char *s_ZHUSTR_2 = "level 2";
const char *s_ZHUSTR_3 = "level 3";
const char *s_ZHUSTR_4 = "level 4";
const char *s_ZHUSTR_5 = "level 5";
const char *s_ZHUSTR_6 = "level 6";
const char *s_ZHUSTR_7 = "level 7";
const char *s_ZHUSTR_8 = "level 8";
const char *s_ZHUSTR_9 = "level 9";
const char *s_ZHUSTR_10 = "level 10";
const char *s_ZHUSTR_11 = "level 11";
const char *s_ZHUSTR_12 = "level 12";
const char *s_ZHUSTR_13 = "level 13";
const char *s_ZHUSTR_14 = "level 14";
const char *s_ZHUSTR_15 = "level 15";
const char *s_ZHUSTR_16 = "level 16";
const char *s_ZHUSTR_17 = "level 17";
const char *s_ZHUSTR_18 = "level 18";
const char *s_ZHUSTR_19 = "level 19";
const char *s_ZHUSTR_20 = "level 20";
const char *s_ZHUSTR_21 = "level 21";
const char *s_ZHUSTR_22 = "level 22";
const char *s_ZHUSTR_23 = "level 23";
const char *s_ZHUSTR_24 = "level 24";
const char *s_ZHUSTR_25 = "level 25";
const char *s_ZHUSTR_26 = "level 26";
const char *s_ZHUSTR_27 = "level 27";
const char *s_ZHUSTR_28 = "level 28";
const char *s_ZHUSTR_29 = "level 29";
const char *s_ZHUSTR_30 = "level 30";
const char *s_ZHUSTR_31 = "level 31";
const char *s_ZHUSTR_32 = "level 32";

// Chat.
const char *s_HUSTR_CHATMACRO1 = "I'm ready to kick butt!";
const char *s_HUSTR_CHATMACRO2 = "I'm OK.";
const char *s_HUSTR_CHATMACRO3 = "I'm not looking too good!";
const char *s_HUSTR_CHATMACRO4 = "Help!";
const char *s_HUSTR_CHATMACRO5 = "You suck!";
const char *s_HUSTR_CHATMACRO6 = "Next time, scumbag...";
const char *s_HUSTR_CHATMACRO7 = "Come here!";
const char *s_HUSTR_CHATMACRO8 = "I'll take care of it.";
const char *s_HUSTR_CHATMACRO9 = "Yes";
const char *s_HUSTR_CHATMACRO0 = "No";
const char *s_HUSTR_TALKTOSELF1 = "You mumble to yourself";
const char *s_HUSTR_TALKTOSELF2 = "Who's there?";
const char *s_HUSTR_TALKTOSELF3 = "You scare yourself";
const char *s_HUSTR_TALKTOSELF4 = "You start to rave";
const char *s_HUSTR_TALKTOSELF5 = "You've lost it...";
const char *s_HUSTR_MESSAGESENT = "[Message Sent]";
const char *s_HUSTR_PLRGREEN = "Green: ";
const char *s_HUSTR_PLRINDIGO = "Indigo: ";
const char *s_HUSTR_PLRBROWN = "Brown: ";
const char *s_HUSTR_PLRRED = "Red: ";

// Automap.
const char *s_AMSTR_FOLLOWON = "Follow Mode ON";
const char *s_AMSTR_FOLLOWOFF = "Follow Mode OFF";
const char *s_AMSTR_GRIDON = "Grid ON";
const char *s_AMSTR_GRIDOFF = "Grid OFF";
const char *s_AMSTR_MARKEDSPOT = "Marked Spot";
const char *s_AMSTR_MARKSCLEARED = "All Marks Cleared";

// Cheats.
const char *s_STSTR_MUS = "Music Change";
const char *s_STSTR_NOMUS = "IMPOSSIBLE SELECTION";
const char *s_STSTR_DQDON = "Invulnerable Mode On";
const char *s_STSTR_DQDOFF = "Invulnerable Mode Off";
const char *s_STSTR_KFAADDED = "Very Happy Ammo Added";
const char *s_STSTR_FAADDED = "Ammo (no keys) Added";
const char *s_STSTR_NCON = "No Clipping Mode ON";
const char *s_STSTR_NCOFF = "No Clipping Mode OFF";
const char *s_STSTR_BEHOLD = "inVuln, Str, Inviso, Rad, Allmap, or Lite-amp";
const char *s_STSTR_BEHOLDX = "Power-up Toggled";
const char *s_STSTR_CHOPPERS = "... a chainsaw for every problem";
const char *s_STSTR_CLEV = "Changing Level...";
const char *s_STSTR_COMPON = "Compatibility Mode On";
const char *s_STSTR_COMPOFF = "Compatibility Mode Off";

// Story screens: the end of each episode.
const char *s_E1TEXT = "THE LAST GATE OF THE OUTPOST FALLS\n"
                       "SILENT. BEYOND IT THE CORRIDORS RUN\n"
                       "ON INTO THE DARK, FARTHER THAN ANY\n"
                       "MAP OF THE BASE EVER SHOWED.\n"
                       "\n"
                       "YOU RELOAD, AND YOU GO ON.";
// The line feeds belong to the text. A [STRINGS] block writes each of them as backslash-n, which
// deh_unescape turns back into a line feed.
const char *s_E2TEXT = "THE HIGH STATION IS BEHIND YOU NOW.\n"
                       "THE WINDOWS SHOW NO STARS, ONLY A\n"
                       "RED HAZE THAT MOVES LIKE BREATH.\n"
                       "\n"
                       "THERE IS NO WAY BACK. THE ONLY WAY\n"
                       "LEFT IS DOWN.";
const char *s_E3TEXT = "THE GREAT BEAST LIES STILL AT LAST.\n"
                       "THE GROUND STOPS SHAKING AND A DOOR\n"
                       "OF LIGHT OPENS IN THE ROCK.\n"
                       "\n"
                       "YOU STEP THROUGH IT, TOWARD HOME.";
const char *s_E4TEXT = "THE LAST OF THEM BURNS ON THE STONES.\n"
                       "HOME IS QUIET, BUT NOT THE QUIET\n"
                       "YOU LEFT. SOMETHING WAS HERE FIRST.\n"
                       "\n"
                       "THIS TIME YOU KNOW WHAT TO DO.";
// Story screens of the commercial game: after MAP06, MAP11, MAP20 and MAP30,
// and on the way into MAP31 and MAP32.
const char *s_C1TEXT = "THE OUTER WORKS ARE CLEARED. THE\n"
                       "TRAIL LEADS DOWN INTO THE OLD\n"
                       "MACHINE HALLS BELOW THE CITY.";
const char *s_C2TEXT = "THE HALLS GIVE WAY TO RAW ROCK.\n"
                       "WHATEVER CAME THROUGH HERE DUG\n"
                       "ITS OWN ROADS, AND THEY ALL GO DOWN.";
const char *s_C3TEXT = "THE CITY ABOVE IS LOST. THE ONLY\n"
                       "HOPE LEFT IS THE HEART OF THE RIFT,\n"
                       "AND YOU ARE STANDING AT ITS EDGE.";
const char *s_C4TEXT = "THE RIFT CLOSES WITH A ROAR THAT\n"
                       "SHAKES THE WORLD, THEN NOTHING.\n"
                       "\n"
                       "IT IS OVER. LOOK BACK ONCE AT WHAT\n"
                       "YOU FOUGHT TO GET HERE.";
const char *s_C5TEXT = "A PASSAGE NO PLAN SHOWS OPENS\n"
                       "IN THE WALL. IT SMELLS OF OLD\n"
                       "SMOKE AND OLDER SECRETS.";
const char *s_C6TEXT = "ONE MORE DOOR, HIDDEN EVEN BETTER.\n"
                       "WHAT WAITS BEHIND IT HAS WAITED\n"
                       "A VERY LONG TIME.";
const char *s_S1TEXT = "THE FIRST STAGE OF THE TRIAL IS\n"
                       "DONE. THE LAB DOORS OPEN ONTO\n"
                       "SOMETHING THAT IS NOT A LAB.";
const char *s_S2TEXT = "THE WORKSHOPS ARE EMPTY OF THE\n"
                       "LIVING. THE MACHINES STILL RUN.";
const char *s_S3TEXT = "THE SKY HAS TURNED THE COLOUR OF\n"
                       "RUST. THE LAST GATE IS NEAR.";
const char *s_S4TEXT = "THE GATE IS SEALED. THE TRIAL IS\n"
                       "OVER, AND YOU ARE STILL STANDING.";
const char *s_S5TEXT = "A HIDDEN LEVEL. SOMEONE WANTED\n"
                       "THIS PLACE FORGOTTEN.";
const char *s_S6TEXT = "THE DEEPEST VAULT. NOTHING IN IT\n"
                       "WANTS YOU TO LEAVE.";
const char *s_Z1TEXT = "THE DOCKS ARE TAKEN. THE ROAD TO\n"
                       "THE PLANT RUNS THROUGH THE MARSH.";
const char *s_Z2TEXT = "THE PLANT IS DARK. DEEP UNDER IT\n"
                       "SOMETHING KEEPS THE FIRES BURNING.";
const char *s_Z3TEXT = "THE FIRES ARE OUT. ONE LAST\n"
                       "DESCENT REMAINS.";
const char *s_Z4TEXT = "THE DEEP IS QUIET. THE MARSH\n"
                       "WILL HEAL, GIVEN TIME.";
const char *s_Z5TEXT = "A CELLAR UNDER THE CELLARS.\n"
                       "OF COURSE THERE WAS.";
const char *s_Z6TEXT = "THE LAST HIDDEN ROOM. BRACE\n"
                       "YOURSELF.";

// Cast call names.
const char *s_CC_ZOMBIE = "ZOMBIEMAN";
const char *s_CC_SHOTGUN = "SHOTGUN GUY";
const char *s_CC_HEAVY = "HEAVY WEAPON DUDE";
const char *s_CC_IMP = "IMP";
const char *s_CC_DEMON = "DEMON";
const char *s_CC_LOST = "LOST SOUL";
const char *s_CC_CACO = "CACODEMON";
const char *s_CC_HELL = "HELL KNIGHT";
const char *s_CC_BARON = "BARON OF HELL";
const char *s_CC_ARACH = "ARACHNOTRON";
const char *s_CC_PAIN = "PAIN ELEMENTAL";
const char *s_CC_REVEN = "REVENANT";
const char *s_CC_MANCU = "MANCUBUS";
const char *s_CC_ARCH = "ARCH-VILE";
const char *s_CC_SPIDER = "THE SPIDER MASTERMIND";
const char *s_CC_CYBER = "THE CYBERDEMON";
const char *s_CC_HERO = "OUR HERO";

// Background flats and pictures of the text screens.
const char *s_BGFLATE1 = "FLOOR4_8";
const char *s_BGFLATE2 = "SFLR6_1";
const char *s_BGFLATE3 = "MFLR8_4";
const char *s_BGFLATE4 = "MFLR8_3";
const char *s_BGFLAT06 = "SLIME16";
const char *s_BGFLAT11 = "RROCK14";
const char *s_BGFLAT20 = "RROCK07";
const char *s_BGFLAT30 = "RROCK17";
const char *s_BGFLAT15 = "RROCK13";
const char *s_BGFLAT31 = "RROCK19";
const char *s_BGCASTCALL = "BOSSBACK";

// Start-up banner lines (empty by default) and the saved-game name.
const char *s_STARTUP1 = "";
const char *s_STARTUP2 = "";
const char *s_STARTUP3 = "";
const char *s_STARTUP4 = "";
const char *s_STARTUP5 = "";
const char *s_SAVEGAMENAME = "vornsav";

// These are references, not copies: when a patch repoints s_STARTUP1, startup1 shows the new text
// at once.
const char *&startup1 = s_STARTUP1;
const char *&startup2 = s_STARTUP2;
const char *&startup3 = s_STARTUP3;
const char *&startup4 = s_STARTUP4;
const char *&startup5 = s_STARTUP5;

// Pairs the address of each text variable with the mnemonic a patch uses for it, which is the
// variable's name without "s_". A text that is missing here cannot be changed by a patch. The
// position in this table is also the index into deh_strdefault and into the text array of
// deh_builtin, and the order decides which of several equal texts a Text block finds first.
const deh_strs deh_strlookup[] = {
    {&s_D_DEVSTR, "D_DEVSTR"},
    {&s_D_CDROM, "D_CDROM"},
    {&s_PRESSKEY, "PRESSKEY"},
    {&s_PRESSYN, "PRESSYN"},
    {&s_QUITMSG, "QUITMSG"},
    {&s_LOADNET, "LOADNET"},
    {&s_QLOADNET, "QLOADNET"},
    {&s_QSAVESPOT, "QSAVESPOT"},
    {&s_SAVEDEAD, "SAVEDEAD"},
    {&s_QSPROMPT, "QSPROMPT"},
    {&s_QLPROMPT, "QLPROMPT"},
    {&s_NEWGAME, "NEWGAME"},
    {&s_NIGHTMARE, "NIGHTMARE"},
    {&s_MSGOFF, "MSGOFF"},
    {&s_MSGON, "MSGON"},
    {&s_NETEND, "NETEND"},
    {&s_ENDGAME, "ENDGAME"},
    {&s_DOSY, "DOSY"},
    {&s_DETAILHI, "DETAILHI"},
    {&s_DETAILLO, "DETAILLO"},
    {&s_GAMMALVL0, "GAMMALVL0"},
    {&s_GAMMALVL1, "GAMMALVL1"},
    {&s_GAMMALVL2, "GAMMALVL2"},
    {&s_GAMMALVL3, "GAMMALVL3"},
    {&s_GAMMALVL4, "GAMMALVL4"},
    {&s_EMPTYSTRING, "EMPTYSTRING"},
    {&s_GOTARMOR, "GOTARMOR"},
    {&s_GOTMEGA, "GOTMEGA"},
    {&s_GOTHTHBONUS, "GOTHTHBONUS"},
    {&s_GOTARMBONUS, "GOTARMBONUS"},
    {&s_GOTSTIM, "GOTSTIM"},
    {&s_GOTMEDINEED, "GOTMEDINEED"},
    {&s_GOTMEDIKIT, "GOTMEDIKIT"},
    {&s_GOTSUPER, "GOTSUPER"},
    {&s_GOTBLUECARD, "GOTBLUECARD"},
    {&s_GOTYELWCARD, "GOTYELWCARD"},
    {&s_GOTREDCARD, "GOTREDCARD"},
    {&s_GOTBLUESKUL, "GOTBLUESKUL"},
    {&s_GOTYELWSKUL, "GOTYELWSKUL"},
    {&s_GOTREDSKULL, "GOTREDSKULL"},
    {&s_GOTINVUL, "GOTINVUL"},
    {&s_GOTBERSERK, "GOTBERSERK"},
    {&s_GOTINVIS, "GOTINVIS"},
    {&s_GOTSUIT, "GOTSUIT"},
    {&s_GOTMAP, "GOTMAP"},
    {&s_GOTVISOR, "GOTVISOR"},
    {&s_GOTMSPHERE, "GOTMSPHERE"},
    {&s_GOTCLIP, "GOTCLIP"},
    {&s_GOTCLIPBOX, "GOTCLIPBOX"},
    {&s_GOTROCKET, "GOTROCKET"},
    {&s_GOTROCKBOX, "GOTROCKBOX"},
    {&s_GOTCELL, "GOTCELL"},
    {&s_GOTCELLBOX, "GOTCELLBOX"},
    {&s_GOTSHELLS, "GOTSHELLS"},
    {&s_GOTSHELLBOX, "GOTSHELLBOX"},
    {&s_GOTBACKPACK, "GOTBACKPACK"},
    {&s_GOTBFG9000, "GOTBFG9000"},
    {&s_GOTCHAINGUN, "GOTCHAINGUN"},
    {&s_GOTCHAINSAW, "GOTCHAINSAW"},
    {&s_GOTLAUNCHER, "GOTLAUNCHER"},
    {&s_GOTPLASMA, "GOTPLASMA"},
    {&s_GOTSHOTGUN, "GOTSHOTGUN"},
    {&s_GOTSHOTGUN2, "GOTSHOTGUN2"},
    {&s_PD_BLUEO, "PD_BLUEO"},
    {&s_PD_REDO, "PD_REDO"},
    {&s_PD_YELLOWO, "PD_YELLOWO"},
    {&s_PD_BLUEK, "PD_BLUEK"},
    {&s_PD_REDK, "PD_REDK"},
    {&s_PD_YELLOWK, "PD_YELLOWK"},
    {&s_PD_BLUEC, "PD_BLUEC"},
    {&s_PD_REDC, "PD_REDC"},
    {&s_PD_YELLOWC, "PD_YELLOWC"},
    {&s_PD_BLUES, "PD_BLUES"},
    {&s_PD_REDS, "PD_REDS"},
    {&s_PD_YELLOWS, "PD_YELLOWS"},
    {&s_PD_ANY, "PD_ANY"},
    {&s_PD_ALL3, "PD_ALL3"},
    {&s_PD_ALL6, "PD_ALL6"},
    {&s_GGSAVED, "GGSAVED"},
    {&s_HUSTR_MSGU, "HUSTR_MSGU"},
    {&s_HUSTR_E1M1, "HUSTR_E1M1"},
    {&s_HUSTR_E1M2, "HUSTR_E1M2"},
    {&s_HUSTR_E1M3, "HUSTR_E1M3"},
    {&s_HUSTR_E1M4, "HUSTR_E1M4"},
    {&s_HUSTR_E1M5, "HUSTR_E1M5"},
    {&s_HUSTR_E1M6, "HUSTR_E1M6"},
    {&s_HUSTR_E1M7, "HUSTR_E1M7"},
    {&s_HUSTR_E1M8, "HUSTR_E1M8"},
    {&s_HUSTR_E1M9, "HUSTR_E1M9"},
    {&s_HUSTR_E2M1, "HUSTR_E2M1"},
    {&s_HUSTR_E2M2, "HUSTR_E2M2"},
    {&s_HUSTR_E2M3, "HUSTR_E2M3"},
    {&s_HUSTR_E2M4, "HUSTR_E2M4"},
    {&s_HUSTR_E2M5, "HUSTR_E2M5"},
    {&s_HUSTR_E2M6, "HUSTR_E2M6"},
    {&s_HUSTR_E2M7, "HUSTR_E2M7"},
    {&s_HUSTR_E2M8, "HUSTR_E2M8"},
    {&s_HUSTR_E2M9, "HUSTR_E2M9"},
    {&s_HUSTR_E3M1, "HUSTR_E3M1"},
    {&s_HUSTR_E3M2, "HUSTR_E3M2"},
    {&s_HUSTR_E3M3, "HUSTR_E3M3"},
    {&s_HUSTR_E3M4, "HUSTR_E3M4"},
    {&s_HUSTR_E3M5, "HUSTR_E3M5"},
    {&s_HUSTR_E3M6, "HUSTR_E3M6"},
    {&s_HUSTR_E3M7, "HUSTR_E3M7"},
    {&s_HUSTR_E3M8, "HUSTR_E3M8"},
    {&s_HUSTR_E3M9, "HUSTR_E3M9"},
    {&s_HUSTR_E4M1, "HUSTR_E4M1"},
    {&s_HUSTR_E4M2, "HUSTR_E4M2"},
    {&s_HUSTR_E4M3, "HUSTR_E4M3"},
    {&s_HUSTR_E4M4, "HUSTR_E4M4"},
    {&s_HUSTR_E4M5, "HUSTR_E4M5"},
    {&s_HUSTR_E4M6, "HUSTR_E4M6"},
    {&s_HUSTR_E4M7, "HUSTR_E4M7"},
    {&s_HUSTR_E4M8, "HUSTR_E4M8"},
    {&s_HUSTR_E4M9, "HUSTR_E4M9"},
    {&s_HUSTR_1, "HUSTR_1"},
    {&s_HUSTR_2, "HUSTR_2"},
    {&s_HUSTR_3, "HUSTR_3"},
    {&s_HUSTR_4, "HUSTR_4"},
    {&s_HUSTR_5, "HUSTR_5"},
    {&s_HUSTR_6, "HUSTR_6"},
    {&s_HUSTR_7, "HUSTR_7"},
    {&s_HUSTR_8, "HUSTR_8"},
    {&s_HUSTR_9, "HUSTR_9"},
    {&s_HUSTR_10, "HUSTR_10"},
    {&s_HUSTR_11, "HUSTR_11"},
    {&s_HUSTR_12, "HUSTR_12"},
    {&s_HUSTR_13, "HUSTR_13"},
    {&s_HUSTR_14, "HUSTR_14"},
    {&s_HUSTR_15, "HUSTR_15"},
    {&s_HUSTR_16, "HUSTR_16"},
    {&s_HUSTR_17, "HUSTR_17"},
    {&s_HUSTR_18, "HUSTR_18"},
    {&s_HUSTR_19, "HUSTR_19"},
    {&s_HUSTR_20, "HUSTR_20"},
    {&s_HUSTR_21, "HUSTR_21"},
    {&s_HUSTR_22, "HUSTR_22"},
    {&s_HUSTR_23, "HUSTR_23"},
    {&s_HUSTR_24, "HUSTR_24"},
    {&s_HUSTR_25, "HUSTR_25"},
    {&s_HUSTR_26, "HUSTR_26"},
    {&s_HUSTR_27, "HUSTR_27"},
    {&s_HUSTR_28, "HUSTR_28"},
    {&s_HUSTR_29, "HUSTR_29"},
    {&s_HUSTR_30, "HUSTR_30"},
    {&s_HUSTR_31, "HUSTR_31"},
    {&s_HUSTR_32, "HUSTR_32"},
    {&s_SHUSTR_1, "SHUSTR_1"},
    {&s_SHUSTR_2, "SHUSTR_2"},
    {&s_SHUSTR_3, "SHUSTR_3"},
    {&s_SHUSTR_4, "SHUSTR_4"},
    {&s_SHUSTR_5, "SHUSTR_5"},
    {&s_SHUSTR_6, "SHUSTR_6"},
    {&s_SHUSTR_7, "SHUSTR_7"},
    {&s_SHUSTR_8, "SHUSTR_8"},
    {&s_SHUSTR_9, "SHUSTR_9"},
    {&s_SHUSTR_10, "SHUSTR_10"},
    {&s_SHUSTR_11, "SHUSTR_11"},
    {&s_SHUSTR_12, "SHUSTR_12"},
    {&s_SHUSTR_13, "SHUSTR_13"},
    {&s_SHUSTR_14, "SHUSTR_14"},
    {&s_SHUSTR_15, "SHUSTR_15"},
    {&s_SHUSTR_16, "SHUSTR_16"},
    {&s_SHUSTR_17, "SHUSTR_17"},
    {&s_SHUSTR_18, "SHUSTR_18"},
    {&s_SHUSTR_19, "SHUSTR_19"},
    {&s_SHUSTR_20, "SHUSTR_20"},
    {&s_SHUSTR_21, "SHUSTR_21"},
    {&s_SHUSTR_22, "SHUSTR_22"},
    {&s_SHUSTR_23, "SHUSTR_23"},
    {&s_SHUSTR_24, "SHUSTR_24"},
    {&s_SHUSTR_25, "SHUSTR_25"},
    {&s_SHUSTR_26, "SHUSTR_26"},
    {&s_SHUSTR_27, "SHUSTR_27"},
    {&s_SHUSTR_28, "SHUSTR_28"},
    {&s_SHUSTR_29, "SHUSTR_29"},
    {&s_SHUSTR_30, "SHUSTR_30"},
    {&s_SHUSTR_31, "SHUSTR_31"},
    {&s_SHUSTR_32, "SHUSTR_32"},
    {&s_ZHUSTR_1, "ZHUSTR_1"},
    {&s_ZHUSTR_2, "ZHUSTR_2"},
    {&s_ZHUSTR_3, "ZHUSTR_3"},
    {&s_ZHUSTR_4, "ZHUSTR_4"},
    {&s_ZHUSTR_5, "ZHUSTR_5"},
    {&s_ZHUSTR_6, "ZHUSTR_6"},
    {&s_ZHUSTR_7, "ZHUSTR_7"},
    {&s_ZHUSTR_8, "ZHUSTR_8"},
    {&s_ZHUSTR_9, "ZHUSTR_9"},
    {&s_ZHUSTR_10, "ZHUSTR_10"},
    {&s_ZHUSTR_11, "ZHUSTR_11"},
    {&s_ZHUSTR_12, "ZHUSTR_12"},
    {&s_ZHUSTR_13, "ZHUSTR_13"},
    {&s_ZHUSTR_14, "ZHUSTR_14"},
    {&s_ZHUSTR_15, "ZHUSTR_15"},
    {&s_ZHUSTR_16, "ZHUSTR_16"},
    {&s_ZHUSTR_17, "ZHUSTR_17"},
    {&s_ZHUSTR_18, "ZHUSTR_18"},
    {&s_ZHUSTR_19, "ZHUSTR_19"},
    {&s_ZHUSTR_20, "ZHUSTR_20"},
    {&s_ZHUSTR_21, "ZHUSTR_21"},
    {&s_ZHUSTR_22, "ZHUSTR_22"},
    {&s_ZHUSTR_23, "ZHUSTR_23"},
    {&s_ZHUSTR_24, "ZHUSTR_24"},
    {&s_ZHUSTR_25, "ZHUSTR_25"},
    {&s_ZHUSTR_26, "ZHUSTR_26"},
    {&s_ZHUSTR_27, "ZHUSTR_27"},
    {&s_ZHUSTR_28, "ZHUSTR_28"},
    {&s_ZHUSTR_29, "ZHUSTR_29"},
    {&s_ZHUSTR_30, "ZHUSTR_30"},
    {&s_ZHUSTR_31, "ZHUSTR_31"},
    {&s_ZHUSTR_32, "ZHUSTR_32"},
    {&s_HUSTR_CHATMACRO1, "HUSTR_CHATMACRO1"},
    {&s_HUSTR_CHATMACRO2, "HUSTR_CHATMACRO2"},
    {&s_HUSTR_CHATMACRO3, "HUSTR_CHATMACRO3"},
    {&s_HUSTR_CHATMACRO4, "HUSTR_CHATMACRO4"},
    {&s_HUSTR_CHATMACRO5, "HUSTR_CHATMACRO5"},
    {&s_HUSTR_CHATMACRO6, "HUSTR_CHATMACRO6"},
    {&s_HUSTR_CHATMACRO7, "HUSTR_CHATMACRO7"},
    {&s_HUSTR_CHATMACRO8, "HUSTR_CHATMACRO8"},
    {&s_HUSTR_CHATMACRO9, "HUSTR_CHATMACRO9"},
    {&s_HUSTR_CHATMACRO0, "HUSTR_CHATMACRO0"},
    {&s_HUSTR_TALKTOSELF1, "HUSTR_TALKTOSELF1"},
    {&s_HUSTR_TALKTOSELF2, "HUSTR_TALKTOSELF2"},
    {&s_HUSTR_TALKTOSELF3, "HUSTR_TALKTOSELF3"},
    {&s_HUSTR_TALKTOSELF4, "HUSTR_TALKTOSELF4"},
    {&s_HUSTR_TALKTOSELF5, "HUSTR_TALKTOSELF5"},
    {&s_HUSTR_MESSAGESENT, "HUSTR_MESSAGESENT"},
    {&s_HUSTR_PLRGREEN, "HUSTR_PLRGREEN"},
    {&s_HUSTR_PLRINDIGO, "HUSTR_PLRINDIGO"},
    {&s_HUSTR_PLRBROWN, "HUSTR_PLRBROWN"},
    {&s_HUSTR_PLRRED, "HUSTR_PLRRED"},
    {&s_AMSTR_FOLLOWON, "AMSTR_FOLLOWON"},
    {&s_AMSTR_FOLLOWOFF, "AMSTR_FOLLOWOFF"},
    {&s_AMSTR_GRIDON, "AMSTR_GRIDON"},
    {&s_AMSTR_GRIDOFF, "AMSTR_GRIDOFF"},
    {&s_AMSTR_MARKEDSPOT, "AMSTR_MARKEDSPOT"},
    {&s_AMSTR_MARKSCLEARED, "AMSTR_MARKSCLEARED"},
    {&s_STSTR_MUS, "STSTR_MUS"},
    {&s_STSTR_NOMUS, "STSTR_NOMUS"},
    {&s_STSTR_DQDON, "STSTR_DQDON"},
    {&s_STSTR_DQDOFF, "STSTR_DQDOFF"},
    {&s_STSTR_KFAADDED, "STSTR_KFAADDED"},
    {&s_STSTR_FAADDED, "STSTR_FAADDED"},
    {&s_STSTR_NCON, "STSTR_NCON"},
    {&s_STSTR_NCOFF, "STSTR_NCOFF"},
    {&s_STSTR_BEHOLD, "STSTR_BEHOLD"},
    {&s_STSTR_BEHOLDX, "STSTR_BEHOLDX"},
    {&s_STSTR_CHOPPERS, "STSTR_CHOPPERS"},
    {&s_STSTR_CLEV, "STSTR_CLEV"},
    {&s_STSTR_COMPON, "STSTR_COMPON"},
    {&s_STSTR_COMPOFF, "STSTR_COMPOFF"},
    {&s_E1TEXT, "E1TEXT"},
    {&s_E2TEXT, "E2TEXT"},
    {&s_E3TEXT, "E3TEXT"},
    {&s_E4TEXT, "E4TEXT"},
    {&s_C1TEXT, "C1TEXT"},
    {&s_C2TEXT, "C2TEXT"},
    {&s_C3TEXT, "C3TEXT"},
    {&s_C4TEXT, "C4TEXT"},
    {&s_C5TEXT, "C5TEXT"},
    {&s_C6TEXT, "C6TEXT"},
    {&s_S1TEXT, "S1TEXT"},
    {&s_S2TEXT, "S2TEXT"},
    {&s_S3TEXT, "S3TEXT"},
    {&s_S4TEXT, "S4TEXT"},
    {&s_S5TEXT, "S5TEXT"},
    {&s_S6TEXT, "S6TEXT"},
    {&s_Z1TEXT, "Z1TEXT"},
    {&s_Z2TEXT, "Z2TEXT"},
    {&s_Z3TEXT, "Z3TEXT"},
    {&s_Z4TEXT, "Z4TEXT"},
    {&s_Z5TEXT, "Z5TEXT"},
    {&s_Z6TEXT, "Z6TEXT"},
    {&s_CC_ZOMBIE, "CC_ZOMBIE"},
    {&s_CC_SHOTGUN, "CC_SHOTGUN"},
    {&s_CC_HEAVY, "CC_HEAVY"},
    {&s_CC_IMP, "CC_IMP"},
    {&s_CC_DEMON, "CC_DEMON"},
    {&s_CC_LOST, "CC_LOST"},
    {&s_CC_CACO, "CC_CACO"},
    {&s_CC_HELL, "CC_HELL"},
    {&s_CC_BARON, "CC_BARON"},
    {&s_CC_ARACH, "CC_ARACH"},
    {&s_CC_PAIN, "CC_PAIN"},
    {&s_CC_REVEN, "CC_REVEN"},
    {&s_CC_MANCU, "CC_MANCU"},
    {&s_CC_ARCH, "CC_ARCH"},
    {&s_CC_SPIDER, "CC_SPIDER"},
    {&s_CC_CYBER, "CC_CYBER"},
    {&s_CC_HERO, "CC_HERO"},
    {&s_BGFLATE1, "BGFLATE1"},
    {&s_BGFLATE2, "BGFLATE2"},
    {&s_BGFLATE3, "BGFLATE3"},
    {&s_BGFLATE4, "BGFLATE4"},
    {&s_BGFLAT06, "BGFLAT06"},
    {&s_BGFLAT11, "BGFLAT11"},
    {&s_BGFLAT20, "BGFLAT20"},
    {&s_BGFLAT30, "BGFLAT30"},
    {&s_BGFLAT15, "BGFLAT15"},
    {&s_BGFLAT31, "BGFLAT31"},
    {&s_BGCASTCALL, "BGCASTCALL"},
    {&s_STARTUP1, "STARTUP1"},
    {&s_STARTUP2, "STARTUP2"},
    {&s_STARTUP3, "STARTUP3"},
    {&s_STARTUP4, "STARTUP4"},
    {&s_STARTUP5, "STARTUP5"},
    {&s_SAVEGAMENAME, "SAVEGAMENAME"},
};
// Derived from the table, so adding a text needs no count to be kept in step.
const int deh_numstrlookup = (int)(sizeof deh_strlookup / sizeof deh_strlookup[0]);

// Becomes true as soon as a patch has set at least one par time, and goes back to false only in
// D_ResetDeh.
bool deh_pars;

namespace
{

// ---------------------------------------------------------------------------
// Input: a patch file read whole, or a lump. Both end at their size or at a
// zero byte; a carriage return before a line feed is dropped, so a CRLF
// patch reads exactly as its LF copy.

struct DEHFILE
{
    // Moves forward together with size, and only dehrawgetc moves them; the two must stay in step
    // for the end test to hold.
    const char *inp;  // next byte
    // Keeps its value while inp moves. ProcessDehFile also uses it to tell whether a source was
    // opened at all: null means there is nothing to read, while an empty file still has a non-null
    // start.
    const char *lump; // start of the bytes (the lump, or the file's copy)
    // Counts raw bytes, so a CRLF pair takes two here although it is read as one character.
    int64_t size;     // bytes left
    bool isfile;      // read from a file (INCLUDE is allowed)
};

// Shared by deh_process and BlockLines, so a header line read by the one fits whole into the
// buffer of the other.
constexpr size_t DEH_BUFFERMAX = 1024; // a line: 1023 characters and the end
// Key buffers are declared one larger than this, for the end zero. A longer key is cut to its
// first 32 characters, so it matches no table name that is longer than that.
constexpr size_t DEH_MAXKEYLEN = 32;   // characters of a key before "="
constexpr int DEH_MAXINCLUDE = 8;      // nested INCLUDE files

// The cast matters for characters above 127: isspace is undefined for negative values other than
// EOF, which a signed char would give it.
bool is_space(char c) { return isspace((unsigned char)c) != 0; }

// The size test has to come first, since nothing promises a zero byte after the last byte of a
// lump, and *fp->inp would then be read past the end.
bool dehfeof(DEHFILE *fp) { return fp->size <= 0 || *fp->inp == 0; }

int dehrawgetc(DEHFILE *fp)
{
    if (dehfeof(fp))
        return EOF;
    fp->size--;
    // Returned as 0 to 255, so that a 0xFF byte, which padded cheat words contain, is not mistaken
    // for EOF.
    return (unsigned char)*fp->inp++;
}

int dehfgetc(DEHFILE *fp)
{
    int c = dehrawgetc(fp);
    // Looks one byte ahead and drops the carriage return only when a line feed follows; a lone one
    // is passed on as a character. The end test guards the look ahead when the carriage return is
    // the last byte.
    if (c == '\r' && !dehfeof(fp) && *fp->inp == '\n')
        c = dehrawgetc(fp);
    return c;
}

// Reads a line of at most n - 1 characters (its line feed included); null at
// the end of the input.
char *dehfgets(char *buf, size_t n, DEHFILE *fp)
{
    // Null means that no character was left. An empty line comes back as a lone line feed, so
    // callers can tell it from the end of the input.
    if (n == 0 || dehfeof(fp))
        return nullptr;
    size_t i = 0;
    // Leaves room for the end zero. A line that is too long is returned in pieces: the first call
    // yields 1023 characters and the next call goes on where it stopped, as if a new line began
    // there.
    while (i + 1 < n)
    {
        int c = dehfgetc(fp);
        if (c == EOF)
            break;
        buf[i++] = (char)c;
        if (c == '\n')
            break;
    }
    buf[i] = 0;
    return buf;
}

// Removes trailing line ends.
char *lfstrip(char *s)
{
    size_t n = strlen(s);
    while (n > 0 && (s[n - 1] == '\n' || s[n - 1] == '\r'))
        s[--n] = 0;
    return s;
}

// Removes trailing white space.
char *rstrip(char *s)
{
    size_t n = strlen(s);
    while (n > 0 && is_space(s[n - 1]))
        s[--n] = 0;
    return s;
}

// The same for a value gathered in a std::string, as deh_procStrings does.
void rstrip(std::string &s)
{
    while (!s.empty() && is_space(s.back()))
        s.pop_back();
}

// The first character that is not white space.
char *ptr_lstrip(char *p)
{
    while (*p && is_space(*p))
        p++;
    return p;
}

const char *ptr_lstrip(const char *p)
{
    while (*p && is_space(*p))
        p++;
    return p;
}

// ---------------------------------------------------------------------------
// The log (-dehout / -zvxout).

FILE *fileout;
// Chooses between creating and appending: the first log opened in a run starts its file afresh,
// later ones add to it. D_ResetDeh sets it again.
bool firstfile = true;

// Declared apart from its definition so that the attribute can stand here; it has the compiler
// check each call's arguments (from the second on) against the format (the first).
void deh_log(const char *fmt, ...) PRINTF_ATTR(1, 2);
void deh_log(const char *fmt, ...)
{
    // Without a log file every message is dropped, so handlers may log freely without asking
    // whether logging is on.
    if (!fileout)
        return;
    va_list ap;
    va_start(ap, fmt);
    vfprintf(fileout, fmt, ap);
    va_end(ap);
}

// ---------------------------------------------------------------------------
// Patch state.

bool includenotext; // set while a file included with NOTEXT is read
// Counts the outermost source too, so it is 1 while a patch without includes is read.
// ProcessDehFile raises and lowers it around deh_process.
int include_depth;  // files being read
struct open_file
{
    // Device and inode together identify a file, so one that is reached by another path or through
    // a link is still recognised.
    dev_t dev;
    ino_t ino;
};
// Works as a stack: ProcessDehFile pushes a file before reading it and pops it afterwards. A file
// may thus be included twice in a row, but not while it is still being read, which would never
// end. Lumps are not entered.
std::vector<open_file> open_files; // the files being read, outermost first

// Every state's action before any patch, so that "Codep Frame" names the
// action a state had originally.
actionf_t deh_codeptr[NUMSTATES];
// Every changeable text's original value, against which a replacement's
// printf conversions are checked.
const char *deh_strdefault[sizeof deh_strlookup / sizeof deh_strlookup[0]];
// Set by the first patch loaded. Later patches must not take the copies again, since by then the
// tables may already hold changed values.
bool backed_up;

// [STRINGS]: the value being gathered over continuation lines.
std::string holdstring;
// Only steers a log message: holdstring grows by itself, and this value is raised to the needed
// size plus 128 when that size goes beyond it. A value that needs 200 gives 328.
size_t maxstrlen = 128;

// ---------------------------------------------------------------------------
// Tables of names.

struct deh_bexptr
{
    actionf_t cptr;
    // Holds the full name with its "A_". [CODEPTR] lines leave the prefix out, so
    // deh_procZvxCodePointers adds it before comparing, and deh_procPointer skips it when logging.
    const char *lookup;
};

// Serves both directions: from a name to an action for [CODEPTR] blocks, and from an action to a
// name for the log of Pointer blocks. The A_NULL entry has to stay last, because deh_bexptr_of
// returns the last entry for an action it does not find.
const deh_bexptr deh_bexptrs[] = {
    {A_Light0, "A_Light0"},         {A_WeaponReady, "A_WeaponReady"},
    {A_Lower, "A_Lower"},           {A_Raise, "A_Raise"},
    {A_Punch, "A_Punch"},           {A_ReFire, "A_ReFire"},
    {A_FirePistol, "A_FirePistol"}, {A_Light1, "A_Light1"},
    {A_FireShotgun, "A_FireShotgun"}, {A_Light2, "A_Light2"},
    {A_FireShotgun2, "A_FireShotgun2"}, {A_CheckReload, "A_CheckReload"},
    {A_OpenShotgun2, "A_OpenShotgun2"}, {A_LoadShotgun2, "A_LoadShotgun2"},
    {A_CloseShotgun2, "A_CloseShotgun2"}, {A_FireCGun, "A_FireCGun"},
    {A_GunFlash, "A_GunFlash"},     {A_FireMissile, "A_FireMissile"},
    {A_Saw, "A_Saw"},               {A_FirePlasma, "A_FirePlasma"},
    {A_BFGsound, "A_BFGsound"},     {A_FireBFG, "A_FireBFG"},
    {A_BFGSpray, "A_BFGSpray"},     {A_Explode, "A_Explode"},
    {A_Pain, "A_Pain"},             {A_PlayerScream, "A_PlayerScream"},
    {A_Fall, "A_Fall"},             {A_XScream, "A_XScream"},
    {A_Look, "A_Look"},             {A_Chase, "A_Chase"},
    {A_FaceTarget, "A_FaceTarget"}, {A_PosAttack, "A_PosAttack"},
    {A_Scream, "A_Scream"},         {A_SPosAttack, "A_SPosAttack"},
    {A_VileChase, "A_VileChase"},   {A_VileStart, "A_VileStart"},
    {A_VileTarget, "A_VileTarget"}, {A_VileAttack, "A_VileAttack"},
    {A_StartFire, "A_StartFire"},   {A_Fire, "A_Fire"},
    {A_FireCrackle, "A_FireCrackle"}, {A_Tracer, "A_Tracer"},
    {A_SkelWhoosh, "A_SkelWhoosh"}, {A_SkelFist, "A_SkelFist"},
    {A_SkelMissile, "A_SkelMissile"}, {A_FatRaise, "A_FatRaise"},
    {A_FatAttack1, "A_FatAttack1"}, {A_FatAttack2, "A_FatAttack2"},
    {A_FatAttack3, "A_FatAttack3"}, {A_BossDeath, "A_BossDeath"},
    {A_CPosAttack, "A_CPosAttack"}, {A_CPosRefire, "A_CPosRefire"},
    {A_TroopAttack, "A_TroopAttack"}, {A_SargAttack, "A_SargAttack"},
    {A_HeadAttack, "A_HeadAttack"}, {A_BruisAttack, "A_BruisAttack"},
    {A_SkullAttack, "A_SkullAttack"}, {A_Metal, "A_Metal"},
    {A_SpidRefire, "A_SpidRefire"}, {A_BabyMetal, "A_BabyMetal"},
    {A_BspiAttack, "A_BspiAttack"}, {A_Hoof, "A_Hoof"},
    {A_CyberAttack, "A_CyberAttack"}, {A_PainAttack, "A_PainAttack"},
    {A_PainDie, "A_PainDie"},       {A_YarbDie, "A_YarbDie"},
    {A_BrainPain, "A_BrainPain"},   {A_BrainScream, "A_BrainScream"},
    {A_BrainDie, "A_BrainDie"},     {A_BrainAwake, "A_BrainAwake"},
    {A_BrainSpit, "A_BrainSpit"},   {A_SpawnSound, "A_SpawnSound"},
    {A_SpawnFly, "A_SpawnFly"},     {A_BrainExplode, "A_BrainExplode"},
    {nullptr, "A_NULL"}, // no action; also ends the table
};
constexpr int NUMBEXPTRS = (int)(sizeof deh_bexptrs / sizeof deh_bexptrs[0]);
// Catches an entry lost or added by accident: 74 actions and the closing A_NULL.
static_assert(NUMBEXPTRS == 75);

// The table entry of an action (the terminating entry for one not listed).
const deh_bexptr &deh_bexptr_of(actionf_t a)
{
    // A null action also ends up at A_NULL, by an ordinary match on the last entry.
    for (const deh_bexptr &b : deh_bexptrs)
        if (b.cptr == a)
            return b;
    return deh_bexptrs[NUMBEXPTRS - 1];
}

// What a Thing key's value means, for range checks.
enum deh_kind
{
    // A plain value is not range checked at all; it is only cut to 32 bits.
    k_plain,
    // An index into states, so 0 to NUMSTATES - 1 is accepted.
    k_state,
    // An index into S_sfx, so 0 to NUMSFX - 1 is accepted.
    k_sound
};

struct deh_thingkey
{
    // Compared without regard to case against the key from deh_GetData, which has already lost its
    // surrounding white space.
    const char *name;
    deh_kind kind;
};

// In the order of mobjinfo_t's fields.
const deh_thingkey deh_mobjinfo[] = {
    {"ID #", k_plain},
    {"Initial frame", k_state},
    {"Hit points", k_plain},
    {"First moving frame", k_state},
    {"Alert sound", k_sound},
    {"Reaction time", k_plain},
    {"Attack sound", k_sound},
    {"Injury frame", k_state},
    {"Pain chance", k_plain},
    {"Pain sound", k_sound},
    {"Close attack frame", k_state},
    {"Far attack frame", k_state},
    {"Death frame", k_state},
    {"Exploding frame", k_state},
    {"Death sound", k_sound},
    {"Speed", k_plain},
    {"Width", k_plain},
    {"Height", k_plain},
    {"Mass", k_plain},
    {"Missile damage", k_plain},
    {"Action sound", k_sound},
    {"Bits", k_plain},
    {"Respawn frame", k_state},
};
constexpr int DEH_MOBJINFOMAX = (int)(sizeof deh_mobjinfo / sizeof deh_mobjinfo[0]);
// The position in deh_mobjinfo is the case number in set_thing_field, so a key added to the table
// needs a case there as well. This check is the reminder.
static_assert(DEH_MOBJINFOMAX == 23);
// The index of "Bits" in deh_mobjinfo, the one key whose value may be written as names. It must
// move if entries are inserted before it.
constexpr int DEH_BITS = 21;

// Maps a position in deh_mobjinfo to the field it stands for. The switch is needed because the
// fields differ in type: states are stored as statenum_t, the rest as numbers. The caller has
// already range checked states and sounds, so the casts receive valid values; an index outside the
// table changes nothing.
void set_thing_field(mobjinfo_t &mi, int ix, int32_t v)
{
    switch (ix)
    {
    case 0: mi.vornednum = v; break;
    case 1: mi.spawnstate = (statenum_t)v; break;
    case 2: mi.spawnhealth = v; break;
    case 3: mi.seestate = (statenum_t)v; break;
    case 4: mi.seesound = v; break;
    case 5: mi.reactiontime = v; break;
    case 6: mi.attacksound = v; break;
    case 7: mi.painstate = (statenum_t)v; break;
    case 8: mi.painchance = v; break;
    case 9: mi.painsound = v; break;
    case 10: mi.meleestate = (statenum_t)v; break;
    case 11: mi.missilestate = (statenum_t)v; break;
    case 12: mi.deathstate = (statenum_t)v; break;
    case 13: mi.xdeathstate = (statenum_t)v; break;
    case 14: mi.deathsound = v; break;
    case 15: mi.speed = v; break;
    case 16: mi.radius = v; break;
    case 17: mi.height = v; break;
    case 18: mi.mass = v; break;
    case 19: mi.damage = v; break;
    case 20: mi.activesound = v; break;
    case 21: mi.flags = v; break;
    case 22: mi.raisestate = (statenum_t)v; break;
    }
}

struct deh_flag
{
    const char *name;
    // Held in 64 bits so that the top flag, 0x80000000, is still a positive number when it is ORed
    // into the 64-bit value of a Bits line.
    uint64_t value;
};

// The 32 names cover bits 0 to 31 in order, one bit each. Names are matched in full, so
// TRANSLATION and TRANSLUCENT cannot be confused.
const deh_flag deh_mobjflags[] = {
    {"SPECIAL", 0x1},          {"SOLID", 0x2},          {"SHOOTABLE", 0x4},
    {"NOSECTOR", 0x8},         {"NOBLOCKMAP", 0x10},    {"AMBUSH", 0x20},
    {"JUSTHIT", 0x40},         {"JUSTATTACKED", 0x80},  {"SPAWNCEILING", 0x100},
    {"NOGRAVITY", 0x200},      {"DROPOFF", 0x400},      {"PICKUP", 0x800},
    {"NOCLIP", 0x1000},        {"SLIDE", 0x2000},       {"FLOAT", 0x4000},
    {"TELEPORT", 0x8000},      {"MISSILE", 0x10000},    {"DROPPED", 0x20000},
    {"SHADOW", 0x40000},       {"NOBLOOD", 0x80000},    {"CORPSE", 0x100000},
    {"INFLOAT", 0x200000},     {"COUNTKILL", 0x400000}, {"COUNTITEM", 0x800000},
    {"SKULLFLY", 0x1000000},   {"NOTDMATCH", 0x2000000}, {"TRANSLATION", 0x4000000},
    {"UNUSED1", 0x8000000},    {"UNUSED2", 0x10000000}, {"UNUSED3", 0x20000000},
    {"UNUSED4", 0x40000000},   {"TRANSLUCENT", 0x80000000},
};

// The index found here is the case number in deh_procFrame. Entry 4, "Codep Frame", is refused in
// Frame blocks and is the only key that Pointer blocks accept. The search loop has the count of 7
// written out, so it must change with this table.
const char *const deh_state[] = {
    "Sprite number", "Sprite subnumber", "Duration", "Next frame",
    "Codep Frame",   "Unknown 1",        "Unknown 2",
};

// The index is the case number in deh_procSounds, whose loop has the count of 9 written out. What
// a key changes is decided there and not by these names: "Value", for one, sets the priority.
const char *const deh_sfxinfo[] = {
    "Offset", "Zero/One", "Value", "Zero 1", "Zero 2", "Zero 3", "Zero 4", "Neg. One 1", "Neg. One 2",
};

// The first sets maxammo and the second clipammo, both indexed by the ammo number of the block
// header.
const char *const deh_ammo[] = {"Max ammo", "Per ammo"};

// Entry 0 is an ammo type and the other five are states, which is why deh_procWeapon checks them
// against different ranges. Its loop has the count of 6 written out.
const char *const deh_weapon[] = {
    "Ammo type", "Deselect frame", "Select frame", "Bobbing frame", "Shooting frame", "Firing frame",
};

struct deh_miscitem
{
    const char *name;
    // Points straight at the game's variable, so deh_procMisc needs no switch, and deh_builtin can
    // save and restore the values by walking the table.
    int32_t *value; // null: accepted and ignored
};

// A new setting needs only a line here: parsing, saving and restoring all follow the table.
// "Monsters Infight" has no variable, but listing it keeps it from being logged as an unknown key.
const deh_miscitem deh_misc[] = {
    {"Initial Health", &initial_health},
    {"Initial Bullets", &initial_bullets},
    {"Max Health", &maxhealth},
    {"Max Armor", &max_armor},
    {"Green Armor Class", &green_armor_class},
    {"Blue Armor Class", &blue_armor_class},
    {"Max Soulsphere", &max_soul},
    {"Soulsphere Health", &soul_health},
    {"Megasphere Health", &mega_health},
    {"God Mode Health", &god_health},
    {"ZQFA Armor", &zqfa_armor},
    {"ZQFA Armor Class", &zqfa_armor_class},
    {"ZQKFA Armor", &zqkfa_armor},
    {"ZQKFA Armor Class", &zqkfa_armor_class},
    {"BFG Cells/Shot", &bfgcells},
    {"Monsters Infight", nullptr},
};

// A state's frame: a frame letter of a sprite (A to \, 29 of them), with or
// without the full-bright bit.
constexpr int64_t DEH_MAXFRAMES = 29;
// The full-bright bit is masked out before the comparison, so 0 to 28 pass with or without it and
// 29 fails. A negative value is refused first, before its sign bits could enter the mask.
bool valid_subnumber(int64_t v) { return v >= 0 && (v & ~FF_FULLBRIGHT) < DEH_MAXFRAMES; }

// ---------------------------------------------------------------------------
// Splitting lines.

// A block header: a word, then a number as "%i" reads it (decimal, 0x hex,
// leading 0 octal). Returns how many of the two were found.
int deh_header(const char *s, int64_t *num)
{
    *num = 0;
    // Header parsing is also applied to the text after "(" in a Pointer line, so leading white
    // space has to be allowed.
    while (*s && is_space(*s))
        s++;
    if (!*s)
        return 0;
    // Skips the word without looking at it; the caller already knows the kind of block. "Thing 12
    // (Name)" gives 2 with *num = 12, and whatever follows the number is ignored.
    while (*s && !is_space(*s))
        s++;
    char *end;
    errno = 0;
    long long v = strtoll(s, &end, 0);
    // strtoll leaves end at its start when it finds no digits, so "Thing abc" counts as a word
    // alone and *num stays 0.
    if (end == s)
        return 1;
    *num = v;
    return 2;
}

// Reads up to max numbers separated by white space from s; returns how many.
int deh_numbers(const char *s, int64_t *out, int max, const char **rest = nullptr)
{
    int n = 0;
    while (n < max)
    {
        char *end;
        // Base 0 accepts decimal, 0x hex and octal with a leading 0, so 010 is 8. strtoll skips
        // the white space before each number itself.
        long long v = strtoll(s, &end, 0);
        if (end == s)
            break;
        // Only complete numbers are stored, so after a return of n just the first n entries of out
        // are set; callers must compare the count before they use them.
        out[n++] = v;
        s = end;
    }
    // Tells the caller where parsing stopped, for lines that go on after the numbers, such as
    // "FRAME 12 = Chase".
    if (rest)
        *rest = s;
    return n;
}

// Splits "key = value": the key (at most 32 characters before "=", without
// surrounding white space) goes to k, the value is the text after "=" read
// as a number with automatic base, *strval points just after "=". Fails (value
// 0) without "=" or with nothing after it.
bool deh_GetData(char *s, char *k, int64_t *l, char **strval)
{
    char *eq = strchr(s, '=');
    size_t n = eq ? (size_t)(eq - s) : strlen(s);
    // The cut is made before the white space is removed, so blanks around the key count toward the
    // 32 characters.
    if (n > DEH_MAXKEYLEN)
        n = DEH_MAXKEYLEN;
    char buffer[DEH_MAXKEYLEN + 1];
    memcpy(buffer, s, n);
    buffer[n] = 0;
    rstrip(buffer);
    // The key goes through a local buffer because it must be trimmed on both sides without
    // changing s. The caller's k needs room for DEH_MAXKEYLEN + 1 characters.
    strcpy(k, ptr_lstrip(buffer));
    *l = 0;
    // Set before the failure test, so it is null when there is no "=". Text values are read
    // through it, as *l is 0 for anything that does not start with a number: "Bits = SOLID" gives
    // 0 in *l and " SOLID" in *strval.
    if (strval)
        *strval = eq ? eq + 1 : nullptr;
    if (!eq || !eq[1])
        return false;
    *l = strtoll(eq + 1, nullptr, 0);
    return true;
}

// The lines of one block after its header: next() reads the following line
// and is false at the end of the input, at an empty line, or after a line
// that began with a space (unless that line continued a value).
struct BlockLines
{
    // The same source that deh_process reads, so when the block ends, reading goes on exactly
    // behind it.
    DEHFILE *fp;
    // Holds the header at first and then the line last read. next() looks at it before it
    // overwrites it, so it also serves as the memory of how the previous line began.
    char buf[DEH_BUFFERMAX];

    BlockLines(DEHFILE *f, const char *header) : fp(f)
    {
        // Copying the header gives the first next() a line to test. deh_process passes on no
        // header that is empty or starts with a space, so a block never ends before its first line
        // is tried.
        snprintf(buf, sizeof buf, "%s", header);
    }

    bool next(bool space_ends = true)
    {
        // Tests the previous line, not the coming one. A line that starts with a space is
        // therefore still handed out and only the call after it fails. Once an empty line has been
        // read, buf stays empty and every later call fails too.
        if (dehfeof(fp) || !*buf || (space_ends && *buf == ' '))
            return false;
        if (!dehfgets(buf, sizeof buf, fp))
            return false;
        lfstrip(buf);
        // The empty line that ends the block is used up here, so deh_process does not see it
        // again.
        return *buf != 0;
    }
};

// ---------------------------------------------------------------------------
// Changeable texts.

// Turns each backslash-n (either case) into a line feed.
std::string deh_unescape(const char *s)
{
    std::string out;
    for (; *s; s++)
    {
        // Only backslash-n is special; any other backslash is kept as an ordinary character.
        // Looking at s[1] is fine at the end of the text, where it is the end zero.
        if (s[0] == '\\' && (s[1] == 'n' || s[1] == 'N'))
        {
            out += '\n';
            s++;
        }
        else
            out += *s;
    }
    return out;
}

// The [STRINGS] form of a value: a line feed becomes backslash-n followed by
// a continuation backslash and a line break.
std::string dehReformatStr(const char *s)
{
    std::string out;
    for (; *s; s++)
    {
        // The result can be pasted into a [STRINGS] block: read back there, the backslash at the
        // line's end continues the value and the backslash-n becomes the line feed again.
        if (*s == '\n')
            out += "\\n\\\n";
        else
            out += *s;
    }
    return out;
}

// The printf conversions of a text, one entry each (length modifier and
// conversion letter, "*" for a width or precision taken from the arguments).
// False when the text has a conversion that is malformed or writes (%n).
bool deh_conversions(const char *s, std::string *sig, bool *has_n)
{
    *has_n = false;
    // The signature leaves out flags, fixed widths and precisions, since they take no argument:
    // "%d" and "%5d" both give "d;". "%ld" gives "ld;" and "%*d" gives "*d;", because these change
    // what is taken from the argument list.
    sig->clear();
    for (; *s; s++)
    {
        if (*s != '%')
            continue;
        s++;
        // A doubled percent sign prints one and takes no argument, so it leaves no trace in the
        // signature.
        if (*s == '%')
            continue;
        // The test for the end zero comes first, here and below, because strchr also finds the
        // terminating zero of its set and the loop would then run past the end of the text.
        while (*s && strchr("-+ #0'", *s))
            s++;
        // A width of "*" is read from the arguments as an int, so it has to show up in the
        // signature like a conversion of its own.
        if (*s == '*')
            *sig += '*', s++;
        else
            while (isdigit((unsigned char)*s))
                s++;
        if (*s == '.')
        {
            s++;
            if (*s == '*')
                *sig += '*', s++;
            else
                while (isdigit((unsigned char)*s))
                    s++;
        }
        // Length modifiers are part of the signature, since they decide the size of the argument
        // that is fetched.
        while (*s && strchr("hlLqjzt", *s))
            *sig += *s++;
        // The text stops inside a conversion, as "100%" does. Returning here also keeps the loop's
        // own step from going past the end zero.
        if (!*s)
            return false;
        if (*s == 'n')
        {
            *has_n = true;
            return false;
        }
        // The letters printf knows, apart from n, which was refused just before.
        if (!strchr("diouxXeEfFgGaAcsp", *s))
            return false;
        *sig += *s;
        *sig += ';';
    }
    return true;
}

// Whether a replacement may stand for a text: a text whose original carries
// printf conversions keeps exactly those conversions.
bool deh_textallowed(int i, const char *key, const std::string &text)
{
    // Compares with the built-in text and not with the current one, so the rule stays the same
    // however many patches have replaced it. Without a backup the current text stands in.
    const char *deflt = deh_strdefault[i] ? deh_strdefault[i] : *deh_strlookup[i].ppstr;
    std::string want, got;
    bool has_n;
    if (!deh_conversions(deflt, &want, &has_n))
        return true; // not reached: the built-in texts are well formed
    // Such a text is shown as it is, so its replacement may contain percent signs freely: "100%
    // done" is fine for a pickup message.
    if (want.empty())
        return true; // never used as a format
    if (!deh_conversions(text.c_str(), &got, &has_n))
    {
        if (has_n)
            deh_log("Text for %s refused: %%n is not allowed\n", key);
        else
            deh_log("Text for %s refused: malformed %% conversion\n", key);
        return false;
    }
    // Order, number and kind must all agree. For the quicksave prompt want is "s;", so a text
    // without %s, with two of them or with %d is refused and the old one stays.
    if (got != want)
    {
        deh_log("Text for %s refused: its %% conversions must be those of '%s'\n", key, deflt);
        return false;
    }
    return true;
}

// Replaces one changeable text, chosen by its mnemonic (key) or by its
// current value (lookfor), ignoring case. Returns whether one matched.
bool deh_procStringSub(const char *key, const char *lookfor, const char *newstring)
{
    // Stops at the first match. Mnemonics are looked up in the table, but a lookup by value
    // compares with what each text says now, so a text that was already replaced is found only by
    // its new wording.
    for (int i = 0; i < deh_numstrlookup; i++)
    {
        const deh_strs &e = deh_strlookup[i];
        bool match;
        // Exactly one of key and lookfor is meant to be given: [STRINGS] blocks pass the key, Text
        // blocks the old text. The key wins when both are there.
        if (key)
            match = !strcasecmp(key, e.lookup);
        else
            match = lookfor && *lookfor && *e.ppstr && !strcasecmp(*e.ppstr, lookfor);
        if (!match)
            continue;
        // Done before the format check, so the check sees the text exactly as it would be stored.
        std::string text = deh_unescape(newstring);
        // Returns true although nothing changed: the key or text was found and the refusal is
        // already in the log, so the caller must not report it as unknown.
        if (!deh_textallowed(i, e.lookup, text))
            return true;
        // A zone copy is needed because newstring lives in the caller's buffer, which is freed or
        // reused after the block. The old text is not freed, as it may be one of the built-in
        // literals, and D_ResetDeh needs those again.
        char *copy = Z_Strdup(text.c_str(), PU_STATIC, nullptr);
        *e.ppstr = copy;
        if (key)
            deh_log("Assigned key %s => '%s'\n", key, newstring);
        else
        {
            deh_log("Assigned '%.12s%s' to'%.12s%s' at key %s\n", lookfor, strlen(lookfor) > 12 ? "..." : "",
                    newstring, strlen(newstring) > 12 ? "..." : "", e.lookup);
            deh_log("*ZVX FORMAT:\n%s=%s\n*END ZVX\n", e.lookup, dehReformatStr(copy).c_str());
        }
        return true;
    }
    // Cut to 12 characters, since a text that was looked for may be a whole story screen.
    deh_log("Could not find '%.12s'\n", key ? key : lookfor ? lookfor : "");
    return false;
}

// ---------------------------------------------------------------------------
// Block handlers. Each gets its header line and reads the rest of its block.

void deh_procThing(DEHFILE *fpin, char *line)
{
    BlockLines in(fpin, line);
    deh_log("Thing line: '%s'\n", in.buf);
    int64_t indexnum;
    int count = deh_header(in.buf, &indexnum);
    deh_log("count=%d, Thing %lld\n", count, (long long)indexnum);
    // Things count from 1 in a patch, so Thing 1 is mobjinfo[0]. A header without a number leaves
    // indexnum at 0, which fails this test.
    bool valid = indexnum >= 1 && indexnum <= NUMMOBJTYPES;
    if (!valid)
        deh_log("Bad thing number %lld of %d\n", (long long)indexnum, NUMMOBJTYPES);
    int ix = valid ? (int)indexnum - 1 : -1;
    // The block is read to its end even when the thing number is bad. Otherwise its lines would go
    // back to deh_process and be tried as block headers.
    while (in.next())
    {
        char key[DEH_MAXKEYLEN + 1];
        int64_t value;
        char *strval;
        if (!deh_GetData(in.buf, key, &value, &strval))
        {
            deh_log("Bad data pair in '%s'\n", in.buf);
            continue;
        }
        bool known = false;
        for (int iy = 0; iy < DEH_MOBJINFOMAX; iy++)
        {
            // Whole names are compared, as many of them share their first words.
            if (strcasecmp(key, deh_mobjinfo[iy].name))
                continue;
            known = true;
            // Names start with no digit, so deh_GetData returned 0 for them; a nonzero number is
            // taken as the flags directly. "Bits = SOLID+SHOOTABLE" becomes 0x2 | 0x4 = 6. For
            // "Bits = 0" the word 0 is merely logged as unknown and the value stays 0.
            if (iy == DEH_BITS && value == 0)
            {
                // Flag names joined by ",", "+", "|" or white space.
                std::string words(strval);
                // strtok_r writes zeros into the text it splits, which is why it works on the copy
                // in words and not on the line itself.
                char *save = nullptr;
                for (char *w = strtok_r(words.data(), ",+| \t\f\r", &save); w;
                     w = strtok_r(nullptr, ",+| \t\f\r", &save))
                {
                    bool found = false;
                    for (const deh_flag &f : deh_mobjflags)
                        if (!strcasecmp(w, f.name))
                        {
                            value |= (int64_t)f.value;
                            deh_log("ORed value 0x%08llx %s\n", (unsigned long long)f.value, w);
                            found = true;
                            break;
                        }
                    if (!found)
                        deh_log("Could not find bit mnemonic %s\n", w);
                }
                deh_log("Bits = 0x%08llX = %lld \n", (unsigned long long)value, (long long)value);
            }
            // Checked only after the key was recognised, so even a block for a bad thing number
            // gets its misspelt keys logged.
            if (!valid)
                break;
            deh_kind kind = deh_mobjinfo[iy].kind;
            // State and sound fields are used as table indexes, so a value outside the table is
            // refused here and the old one kept. The test is made on the full 64-bit value, before
            // anything is cut off.
            if ((kind == k_state && (value < 0 || value >= NUMSTATES)) ||
                (kind == k_sound && (value < 0 || value >= NUMSFX)))
            {
                deh_log("Value %lld out of range for %s, not assigned\n", (long long)value, key);
                break;
            }
            // Keeps the low 32 bits whatever the sign, so Bits written as 0x80000000 or as
            // -2147483648 ends up as the same field value.
            int32_t v = (int32_t)(uint32_t)(uint64_t)value;
            set_thing_field(mobjinfo[ix], iy, v);
            deh_log("Assigned %d to %s(%lld) at index %d\n", v, key, (long long)indexnum, iy);
            break;
        }
        if (!known)
            deh_log("Invalid mobj string index for '%s'\n", key);
    }
}

void deh_procFrame(DEHFILE *fpin, char *line)
{
    BlockLines in(fpin, line);
    int64_t indexnum;
    deh_header(in.buf, &indexnum);
    deh_log("Processing Frame at index %lld: %s\n", (long long)indexnum, in.buf);
    // Frames count from 0, unlike things. For a bad number the lines are still read and their keys
    // checked, but nothing is assigned.
    bool valid = indexnum >= 0 && indexnum < NUMSTATES;
    if (!valid)
        deh_log("Bad frame number %lld of %d\n", (long long)indexnum, NUMSTATES);
    while (in.next())
    {
        char key[DEH_MAXKEYLEN + 1];
        int64_t value;
        if (!deh_GetData(in.buf, key, &value, nullptr))
        {
            deh_log("Bad data pair in '%s'\n", in.buf);
            continue;
        }
        int iy = 0;
        // iy is left at 7 when no name matches, which is the test for an unknown key below.
        while (iy < 7 && strcasecmp(key, deh_state[iy]))
            iy++;
        if (iy == 7)
        {
            deh_log("Invalid frame string index for '%s'\n", key);
            continue;
        }
        // A state's action is changed by Pointer blocks or by [CODEPTR], so this key is turned
        // down here even for a valid frame.
        if (iy == 4)
        {
            deh_log(" - codep, should not be set in Frame section!\n");
            continue;
        }
        if (!valid)
            continue;
        state_t &st = states[indexnum];
        // Only for the log, whose %lld wants a long long whatever type int64_t is on the platform.
        long long v = value;
        switch (iy)
        {
        case 0:
            // sprite indexes the sprite tables, so it is checked against their size before the
            // cast to the enum.
            if (value < 0 || value >= NUMSPRITES)
                deh_log("Bad sprite number %lld of %d\n", v, NUMSPRITES);
            else
            {
                deh_log(" - sprite = %lld\n", v);
                st.sprite = (spritenum_t)value;
            }
            break;
        case 1:
            if (!valid_subnumber(value))
                deh_log("Bad sprite subnumber %lld\n", v);
            else
            {
                deh_log(" - frame = %lld\n", v);
                st.frame = value;
            }
            break;
        case 2:
            deh_log(" - tics = %lld\n", v);
            // Taken as it is, negative values included; no range is imposed on a duration.
            st.tics = value;
            break;
        case 3:
            // A link to another state is an index as well, and one outside the table would be
            // followed while the game runs.
            if (value < 0 || value >= NUMSTATES)
                deh_log("Bad frame number %lld of %d\n", v, NUMSTATES);
            else
            {
                deh_log(" - nextstate = %lld\n", v);
                st.nextstate = (statenum_t)value;
            }
            break;
        // There is no case 4, because "Codep Frame" was sent away before the switch.
        case 5:
            deh_log(" - misc1 = %lld\n", v);
            st.misc1 = value;
            break;
        case 6:
            deh_log(" - misc2 = %lld\n", v);
            st.misc2 = value;
            break;
        }
    }
}

void deh_procPointer(DEHFILE *fpin, char *line)
{
    BlockLines in(fpin, line);
    // "Pointer 5 (Frame 12)": the number in parentheses is the state.
    const char *s = in.buf;
    // n[0] is the number right after "Pointer". It must be there for the header to be accepted,
    // but it is not used further.
    int64_t n[2];
    bool ok = false;
    int64_t indexnum = 0;
    if (deh_header(s, &n[0]) == 2)
    {
        const char *p = strchr(s, '(');
        // Parses what follows the parenthesis like a header of its own: "Frame 12)" gives the word
        // and then 12, and the closing parenthesis stops the number.
        if (p && deh_header(p + 1, &n[1]) == 2)
        {
            ok = true;
            indexnum = n[1];
        }
    }
    if (!ok)
    {
        deh_log("Bad data pair in '%s'\n", in.buf);
        return;
    }
    if (indexnum < 0 || indexnum >= NUMSTATES)
    {
        deh_log("Bad pointer number %lld of %d\n", (long long)indexnum, NUMSTATES);
        return;
    }
    deh_log("Processing Pointer at index %lld: %s\n", (long long)indexnum, in.buf);
    while (in.next())
    {
        char key[DEH_MAXKEYLEN + 1];
        int64_t value;
        if (!deh_GetData(in.buf, key, &value, nullptr))
        {
            deh_log("Bad data pair in '%s'\n", in.buf);
            continue;
        }
        // The value is the index of the state whose original action is wanted, so it has to be a
        // valid state before deh_codeptr is read, both for the assignment and for the log of an
        // unknown key.
        if (value < 0 || value >= NUMSTATES)
        {
            deh_log("Bad pointer number %lld of %d\n", (long long)value, NUMSTATES);
            return;
        }
        if (!strcasecmp(key, deh_state[4])) // "Codep Frame"
        {
            // Taken from the backup and not from states, so the order of blocks does not matter.
            // If frame 3 had its action replaced earlier, "Codep Frame = 3" still gives the action
            // it was built with.
            actionf_t a = deh_codeptr[value];
            states[indexnum].action = a;
            deh_log(" - applied %p from codeptr[%lld] to states[%lld]\n", reinterpret_cast<void *>(a),
                    (long long)value, (long long)indexnum);
            // Logs the same change in the form of a [CODEPTR] line. The + 2 skips the "A_", so
            // A_Chase is written as Chase.
            deh_log("ZVX [CODEPTR] -> FRAME %lld = %s\n", (long long)indexnum, deh_bexptr_of(a).lookup + 2);
        }
        else
            deh_log("Invalid frame pointer index for '%s' at %lld, xref %p\n", key, (long long)value,
                    reinterpret_cast<void *>(deh_codeptr[value]));
    }
}

void deh_procSounds(DEHFILE *fpin, char *line)
{
    BlockLines in(fpin, line);
    int64_t indexnum;
    deh_header(in.buf, &indexnum);
    deh_log("Processing Sounds at index %lld: %s\n", (long long)indexnum, in.buf);
    // Sounds count from 0 here. As in the other blocks, a bad number does not stop the reading of
    // the block.
    bool valid = indexnum >= 0 && indexnum < NUMSFX;
    if (!valid)
        deh_log("Bad sound number %lld of %d\n", (long long)indexnum, NUMSFX);
    while (in.next())
    {
        char key[DEH_MAXKEYLEN + 1];
        int64_t value;
        if (!deh_GetData(in.buf, key, &value, nullptr))
        {
            deh_log("Bad data pair in '%s'\n", in.buf);
            continue;
        }
        int iy = 0;
        // iy is left at 9 when no name matches.
        while (iy < 9 && strcasecmp(key, deh_sfxinfo[iy]))
            iy++;
        if (iy == 9)
        {
            deh_log("Invalid sound string index for '%s'\n", key);
            continue;
        }
        if (!valid)
            continue;
        sfxinfo_t &sfx = S_sfx[indexnum];
        // Cut to 32 bits for the plain number fields. The cases that check or compare use the full
        // value instead, so a large number cannot pass as a small one.
        int32_t v = (int32_t)(uint32_t)(uint64_t)value;
        switch (iy)
        {
        case 0: // offset: nothing to change
            break;
        case 1:
            // Stored as an enum, so only its own range from sg_none to sg_getpow is let through.
            if (value < sg_none || value > sg_getpow)
                deh_log("Bad singularity %lld for sound %lld\n", (long long)value, (long long)indexnum);
            else
                sfx.singularity = (singularity_t)value;
            break;
        case 2: sfx.priority = v; break;
        case 3: // a pointer here: only clearing it is meaningful
            // A nonzero value is passed over without a message. A number from a patch cannot stand
            // for an address in this program, so it must never be stored in link.
            if (value == 0)
                sfx.link = nullptr;
            break;
        case 4: sfx.pitch = v; break;
        case 5: sfx.volume = v; break;
        // The same rule as for link: zero clears the pointer, anything else leaves it alone.
        case 6:
            if (value == 0)
                sfx.data = nullptr;
            break;
        case 7: sfx.usefulness = v; break;
        case 8: sfx.lumpnum = v; break;
        }
    }
}

void deh_procAmmo(DEHFILE *fpin, char *line)
{
    BlockLines in(fpin, line);
    int64_t indexnum;
    deh_header(in.buf, &indexnum);
    deh_log("Processing Ammo at index %lld: %s\n", (long long)indexnum, in.buf);
    // One number indexes both maxammo and clipammo, so this single test guards both assignments
    // below.
    bool valid = indexnum >= 0 && indexnum < NUMAMMO;
    if (!valid)
        deh_log("Bad ammo number %lld of %d\n", (long long)indexnum, NUMAMMO);
    while (in.next())
    {
        char key[DEH_MAXKEYLEN + 1];
        int64_t value;
        if (!deh_GetData(in.buf, key, &value, nullptr))
        {
            deh_log("Bad data pair in '%s'\n", in.buf);
            continue;
        }
        // No range is imposed on the amounts; they are only cut to 32 bits.
        int32_t v = (int32_t)(uint32_t)(uint64_t)value;
        if (!strcasecmp(key, deh_ammo[0]))
        {
            // Tested inside each branch and not before them, so that an unknown key is logged even
            // when the ammo number is bad.
            if (valid)
                maxammo[indexnum] = v;
        }
        else if (!strcasecmp(key, deh_ammo[1]))
        {
            if (valid)
                clipammo[indexnum] = v;
        }
        else
            deh_log("Invalid ammo string index for '%s'\n", key);
    }
}

void deh_procWeapon(DEHFILE *fpin, char *line)
{
    BlockLines in(fpin, line);
    int64_t indexnum;
    deh_header(in.buf, &indexnum);
    deh_log("Processing Weapon at index %lld: %s\n", (long long)indexnum, in.buf);
    // Weapons count from 0, and the number indexes weaponinfo.
    bool valid = indexnum >= 0 && indexnum < NUMWEAPONS;
    if (!valid)
        deh_log("Bad weapon number %lld of %d\n", (long long)indexnum, NUMWEAPONS);
    while (in.next())
    {
        char key[DEH_MAXKEYLEN + 1];
        int64_t value;
        if (!deh_GetData(in.buf, key, &value, nullptr))
        {
            deh_log("Bad data pair in '%s'\n", in.buf);
            continue;
        }
        int iy = 0;
        // iy is left at 6 when no name matches.
        while (iy < 6 && strcasecmp(key, deh_weapon[iy]))
            iy++;
        if (iy == 6)
        {
            deh_log("Invalid weapon string index for '%s'\n", key);
            continue;
        }
        if (!valid)
            continue;
        weaponinfo_t &w = weaponinfo[indexnum];
        if (iy == 0)
        {
            // am_noammo is let through by name, in addition to the real ammo types, so that a
            // patch can make a weapon use no ammunition.
            if ((value < 0 || value >= NUMAMMO) && value != am_noammo)
                deh_log("Bad ammo type %lld for weapon %lld\n", (long long)value, (long long)indexnum);
            else
                w.ammo = (ammotype_t)value;
            continue;
        }
        // The remaining five keys all name a state, so one check serves them all and the switch
        // below needs none.
        if (value < 0 || value >= NUMSTATES)
        {
            deh_log("Bad frame number %lld of %d\n", (long long)value, NUMSTATES);
            continue;
        }
        statenum_t s = (statenum_t)value;
        switch (iy)
        {
        // The order follows deh_weapon: "Deselect frame" sets upstate and "Select frame" sets
        // downstate.
        case 1: w.upstate = s; break;
        case 2: w.downstate = s; break;
        case 3: w.readystate = s; break;
        case 4: w.atkstate = s; break;
        case 5: w.flashstate = s; break;
        }
    }
}

void deh_procSprite(DEHFILE *fpin, char *line)
{
    BlockLines in(fpin, line);
    int64_t indexnum;
    deh_header(in.buf, &indexnum);
    deh_log("Ignoring Sprite offset change at index %lld: %s\n", (long long)indexnum, in.buf);
    // The lines have to be read although nothing is changed, or deh_process would take each of
    // them for a block header.
    while (in.next())
        deh_log("- %s\n", in.buf);
}

// Whether a cheat word has anything to match: letters (and the six codes
// after "z") are what the cheat matcher compiles; a word without any would
// match every key.
bool deh_cheat_typeable(const char *w)
{
    for (; *w; w++)
    {
        // Gives 0 to 25 for a to z in either case and 26 to 31 for the six codes after z; digits,
        // blanks and most punctuation come out negative. One usable character is enough for the
        // word to be accepted.
        int k = tolower((unsigned char)*w) - 'a';
        if (k >= 0 && k < 32)
            return true;
    }
    return false;
}

void deh_procCheat(DEHFILE *fpin, char *line)
{
    BlockLines in(fpin, line);
    deh_log("Processing Cheat: %s\n", in.buf);
    while (in.next())
    {
        char key[DEH_MAXKEYLEN + 1];
        int64_t value;
        char *strval;
        if (!deh_GetData(in.buf, key, &value, &strval))
        {
            deh_log("Bad data pair in '%s'\n", in.buf);
            continue;
        }
        deh_log("- %s\n", in.buf);
        bool known = false;
        // The table ends at the entry with a null word, so no count is needed.
        for (int iy = 0; cheat[iy].cheat; iy++)
        {
            // An entry without a deh_cheat name cannot be changed by a patch; the null test also
            // has to come before the comparison.
            if (!cheat[iy].deh_cheat || strcasecmp(key, cheat[iy].deh_cheat))
                continue;
            known = true;
            // Short words are padded with 0xFF up to the old length: the new
            // word ends at the first of them.
            std::string word(strval);
            // A word padded like "abc" followed by two 0xFF bytes becomes "abc". Cutting before
            // the check below keeps the padding from being looked at as characters.
            size_t ff = word.find('\xff');
            if (ff != std::string::npos)
                word.resize(ff);
            const char *p = ptr_lstrip(word.data());
            // Breaks off before anything is touched, so a refused word leaves both this cheat and
            // the shorter ones as they were.
            if (!deh_cheat_typeable(p))
            {
                deh_log("Cheat '%s' not changed: '%s' has no letter to type\n", cheat[iy].deh_cheat, p);
                break;
            }
            // A shorter word that begins this one would trigger on the way to
            // the new word's old letters; it is switched off.
            for (int i = 0; cheat[i].cheat; i++)
                if (i != iy && (cheat[i].when & not_deh) &&
                    !strncasecmp(cheat[i].cheat, cheat[iy].cheat, strlen(cheat[i].cheat)))
                    cheat[i].deh_modified = true;
            // Only now may the word be replaced, since the loop above compares the shorter cheats
            // with the old one. The copy is needed because p points into word, which is gone after
            // this round.
            cheat[iy].cheat = Z_Strdup(p, PU_STATIC, nullptr);
            deh_log("Assigned new cheat '%s' to cheat '%s'at index %d\n", p, cheat[iy].deh_cheat, iy);
            break;
        }
        if (!known)
            deh_log("Invalid cheat string index for '%s'\n", key);
    }
}

void deh_procMisc(DEHFILE *fpin, char *line)
{
    BlockLines in(fpin, line);
    while (in.next())
    {
        char key[DEH_MAXKEYLEN + 1];
        int64_t value;
        if (!deh_GetData(in.buf, key, &value, nullptr))
        {
            deh_log("Bad data pair in '%s'\n", in.buf);
            continue;
        }
        deh_log("Processing Misc item '%s'\n", key);
        // Stays null when no name matches; this tells an unknown key from a listed one without a
        // variable, which is accepted in silence.
        const deh_miscitem *item = nullptr;
        for (const deh_miscitem &m : deh_misc)
            if (!strcasecmp(key, m.name))
            {
                item = &m;
                break;
            }
        if (!item)
            deh_log("Invalid misc item string index for '%s'\n", key);
        else if (item->value)
            *item->value = (int32_t)(uint32_t)(uint64_t)value;
    }
}

// A name of a sound or music entry (1 to count - 1) exactly from letters long
// and equal to the old text gets the new text.
template <typename T>
bool deh_rename(T *table, int count, const char *what, const char *oldt, int64_t from, const char *newt, int64_t to)
{
    // Works for both the sound and the music table, since it uses nothing but the entries' name
    // member. Only the first match is renamed.
    for (int i = 1; i < count; i++)
    {
        const char *name = table[i].name;
        // oldt has no end zero after its from characters, because the new text follows directly in
        // the same buffer. So the length is compared first and then just that many characters;
        // without the length test, the old text "abc" would also match a name "abcde".
        if (!name || (int64_t)strlen(name) != from || strncasecmp(name, oldt, (size_t)from))
            continue;
        // Copied by count for the same reason, with the end zero added here. The length of the new
        // name comes from to alone, so it may be shorter or longer than the old one.
        char *copy = (char *)Z_Malloc((size_t)to + 1, PU_STATIC, nullptr);
        memcpy(copy, newt, (size_t)to);
        copy[to] = 0;
        deh_log("Changing name of %s from %s to %*s\n", what, name, (int)to, copy);
        table[i].name = copy;
        return true;
    }
    return false;
}

void deh_procText(DEHFILE *fpin, char *line)
{
    // "Text <from> <to>", then exactly from + to characters: the old text and
    // the new one.
    char key[DEH_MAXKEYLEN + 1];
    // Only the log uses the word taken here, and it is cut to fit key. The second loop below skips
    // the word in full length, so that the numbers are found even after a long one.
    const char *s = ptr_lstrip(line);
    size_t kn = 0;
    while (s[kn] && !is_space(s[kn]) && kn < DEH_MAXKEYLEN)
        kn++;
    memcpy(key, s, kn);
    key[kn] = 0;
    while (*s && !is_space(*s))
        s++;
    int64_t len[2];
    // Both lengths are needed to know where the old text ends and the new one begins, as nothing
    // in the text itself marks the border.
    if (deh_numbers(s, len, 2) != 2)
    {
        deh_log("Text block without two lengths: '%s'\n", line);
        return;
    }
    int64_t fromlen = len[0], tolen = len[1];
    // Written as a subtraction so that two huge lengths cannot overflow a sum; it cannot go
    // negative, since fromlen was compared with size just before. With 10 bytes left, lengths 4
    // and 7 fail because 7 is more than 6. This also bounds the allocation below by the size of
    // the input.
    if (fromlen < 0 || tolen < 0 || fromlen > fpin->size || tolen > fpin->size - fromlen)
    {
        deh_log("Bad Text lengths from=%lld, to=%lld (%lld characters left), block skipped\n", (long long)fromlen,
                (long long)tolen, (long long)fpin->size);
        return;
    }
    int64_t total = fromlen + tolen;
    if (includenotext)
    {
        deh_log("Skipped text block because of notext directive\n");
        // The characters must be read even though they are not wanted, or deh_process would go on
        // in the middle of the text and take its lines for headers.
        for (int64_t i = 0; i < total && dehfgetc(fpin) != EOF; i++)
        {
        }
        return;
    }
    deh_log("Processing Text (key=%s, from=%lld, to=%lld)\n", key, (long long)fromlen, (long long)tolen);
    // Holds both texts back to back, with one more byte for an end zero after the new text.
    char *inbuffer = (char *)Z_Malloc((size_t)total + 1, PU_STATIC, nullptr);
    int64_t got = 0;
    // Reads through dehfgetc, so a CRLF pair counts as one character, just as the lengths in a
    // patch with plain line feeds do.
    for (int c; got < total && (c = dehfgetc(fpin)) != EOF;)
        inbuffer[got++] = (char)c;
    inbuffer[got] = 0;
    // The length check above counted raw bytes, so CRLF pairs or a zero byte can still end the
    // input early. In that case the border between the two texts is not reliable, and nothing is
    // replaced.
    bool complete = got == total;
    const char *oldt = inbuffer;
    // Ends at the zero behind the buffer, whereas oldt runs straight on into this text. That is
    // why the old text is always used with its length.
    const char *newt = inbuffer + fromlen;
    bool found = false;

    // Sprite names are four characters long, so only a 4 to 4 replacement can be meant for one.
    // "Text 4 4" followed by ABCDEFGH renames sprite ABCD to EFGH. They are tried first, and a
    // match here ends the search.
    if (complete && fromlen == 4 && tolen == 4)
    {
        for (int i = 0; i < NUMSPRITES; i++)
        {
            if (strncasecmp(sprnames[i], oldt, 4))
                continue;
            // Replaced by a copy and not changed in place, since the built-in name is a literal
            // and deh_builtin still points to it.
            char *copy = Z_Strdup(sprnames[i], PU_STATIC, nullptr);
            memcpy(copy, newt, 4);
            deh_log("Changing name of sprite at index %d from %s to %*s\n", i, sprnames[i], 4, copy);
            sprnames[i] = copy;
            found = true;
            break;
        }
    }
    // Sound and music names are short, so longer texts go straight to the changeable texts. A
    // short text that matches no name falls through to them as well.
    if (complete && !found && fromlen <= 6 && tolen <= 6)
    {
        if (fromlen != tolen)
            deh_log("Warning: Mismatched lengths from=%lld, to=%lld, used %lld\n", (long long)fromlen,
                    (long long)tolen, (long long)(fromlen < tolen ? fromlen : tolen));
        // The music table is searched only when no sound matched, so a name found in both changes
        // the sound alone.
        found = deh_rename(S_sfx, NUMSFX, "sfx", oldt, fromlen, newt, tolen) ||
                deh_rename(S_music, NUMMUSIC, "music", oldt, fromlen, newt, tolen);
    }
    if (!found)
    {
        deh_log("Checking text area through strings for '%.12s%s' from=%lld to=%lld\n", oldt,
                strlen(oldt) > 12 ? "..." : "", (long long)fromlen, (long long)tolen);
        if (complete)
        {
            // Cut out with its length to get an end zero where the old text stops, as the
            // comparison in deh_procStringSub needs one.
            std::string o(oldt, (size_t)fromlen);
            deh_procStringSub(nullptr, o.c_str(), newt);
        }
        else
            deh_log("Text block cut short: %lld of %lld characters\n", (long long)got, (long long)total);
    }
    // Whatever was replaced holds its own copy by now, so nothing points into this buffer any
    // more.
    Z_Free(inbuffer);
}

void deh_procError(DEHFILE *fpin, char *line)
{
    // Reads nothing from the input. The next line is therefore tried as a header itself, and
    // reading recovers at the next known block.
    deh_log("Unmatched Block: '%s'\n", line);
}

void deh_procStrings(DEHFILE *fpin, char *line)
{
    deh_log("Processing extended string substitution\n");
    BlockLines in(fpin, line);
    // Lives outside the loop because the lines that continue a value carry no key of their own.
    char key[DEH_MAXKEYLEN + 1] = "";
    bool continuing = false;
    holdstring.clear();
    // Shared by the normal end of a value and by a block that ends within one. Clearing holdstring
    // afterwards is what lets the next value start empty.
    auto apply = [&]() {
        if (!deh_procStringSub(key, nullptr, holdstring.c_str()))
            deh_log("Invalid string key '%s', substitution skipped.\n", key);
        holdstring.clear();
    };
    // A continuation line may begin with spaces without ending the block.
    bool was_continuation = false;
    // next() looks at the line handled last, so it has to be told whether that line was a
    // continuation. If it was, its leading spaces were only indentation and the block goes on.
    while (in.next(!was_continuation))
    {
        // Taken before continuing is updated below, so it describes this line: true when the line
        // before it ended in a backslash.
        was_continuation = continuing;
        // A comment line may even stand between the lines of a continued value; holdstring and
        // continuing are left as they are.
        if (*in.buf == '#')
            continue;
        const char *part;
        if (!continuing)
        {
            int64_t value;
            char *strval;
            // A bad line is skipped alone, and the block goes on with the next one.
            if (!deh_GetData(in.buf, key, &value, &strval))
            {
                deh_log("Bad data pair in '%s'\n", in.buf);
                continue;
            }
            part = ptr_lstrip(strval);
        }
        else
            part = ptr_lstrip(in.buf);
        // Works out the size for the log only; the string takes the space it needs by itself.
        size_t need = holdstring.size() + strlen(part) + 1;
        if (need > maxstrlen)
        {
            maxstrlen = need + 128;
            deh_log("* increased buffer from to %zu for buffer size %zu\n", maxstrlen, need);
        }
        holdstring += part;
        // Trailing blanks go first, so a backslash followed by spaces still counts as the last
        // character. Blanks before the backslash are kept, which is how a value gets a space
        // between two lines: "one \" and then "two" give "one two".
        rstrip(holdstring);
        if (!holdstring.empty() && holdstring.back() == '\\')
        {
            holdstring.pop_back();
            continuing = true;
            continue;
        }
        // The value is complete. It is applied line by line, so a later bad line does not undo it.
        continuing = false;
        apply();
    }
    if (continuing) // a continued value at the end of the block
        apply();
}

void deh_procPars(DEHFILE *fpin, char *line)
{
    BlockLines in(fpin, line);
    int64_t indexnum;
    deh_header(in.buf, &indexnum);
    deh_log("Processing Par value at index %lld: %s\n", (long long)indexnum, in.buf);
    while (in.next())
    {
        // Lower case lets the comparison below accept PAR and Par as well. The line holds nothing
        // else whose case matters.
        for (char *p = in.buf; *p; p++)
            *p = (char)tolower((unsigned char)*p);
        int64_t v[3];
        int n = 0;
        const char *s = in.buf;
        if (!strncmp(s, "par", 3))
        {
            s += 3;
            // The number of values decides the form: three are episode, map and seconds, two are
            // map and seconds. "par 1 3 120" sets E1M3, "par 7 150" sets MAP07.
            n = deh_numbers(s, v, 3);
        }
        if (n == 3)
        {
            int64_t e = v[0], m = v[1];
            // Only what the table is meant to hold is accepted: episodes 1 to 3 and maps 1 to 9.
            // The numbers index pars directly, so its row 0 and column 0 are not reached from a
            // patch.
            if (e < 1 || e > 3 || m < 1 || m > 9)
                deh_log("Invalid ExMx values E%lldM%lld\n", (long long)e, (long long)m);
            else
            {
                deh_log("Changed par time for E%lldM%lld from %d to %d\n", (long long)e, (long long)m,
                        pars[e][m], (int32_t)v[2]);
                pars[e][m] = (int32_t)v[2];
                deh_pars = true;
            }
        }
        else if (n == 2)
        {
            int64_t m = v[0];
            // cpars has 32 entries and starts at 0, so MAP07 is kept in cpars[6].
            if (m < 1 || m > 32)
                deh_log("Invalid MAPnn value MAP%lld\n", (long long)m);
            else
            {
                deh_log("Changed par time for MAP%02lld from %d to %d\n", (long long)m, cpars[m - 1],
                        (int32_t)v[1]);
                cpars[m - 1] = (int32_t)v[1];
                // Set only after a time was really changed, so a block of invalid lines leaves it
                // as it was.
                deh_pars = true;
            }
        }
        else
            deh_log("Invalid par time setting string: %s\n", in.buf);
    }
}

void deh_procZvxCodePointers(DEHFILE *fpin, char *line)
{
    BlockLines in(fpin, line);
    while (in.next())
    {
        // FRAME <n> = <action name without A_>
        const char *s = ptr_lstrip(in.buf);
        const char *w = s;
        while (*s && !is_space(*s))
            s++;
        std::string word(w, (size_t)(s - w));
        // Counts how much of the line was understood: 1 for the word, 2 with the number, 3 with
        // the name. Anything short of 3 is refused.
        int items = word.empty() ? 0 : 1;
        int64_t n = 0;
        std::string name;
        if (items == 1)
        {
            const char *rest;
            if (deh_numbers(s, &n, 1, &rest) == 1)
            {
                items = 2;
                rest = ptr_lstrip(rest);
                // The number may be followed directly by "=" or by blanks first; both are skipped
                // on either side of it.
                if (*rest == '=')
                {
                    rest = ptr_lstrip(rest + 1);
                    const char *e = rest;
                    while (*e && !is_space(*e))
                        e++;
                    // An "=" with nothing after it leaves items at 2, so the line is refused and
                    // no empty name is looked up.
                    if (e > rest)
                    {
                        name.assign(rest, (size_t)(e - rest));
                        items = 3;
                    }
                }
            }
        }
        if (items != 3 || strcasecmp(word.c_str(), "FRAME"))
        {
            deh_log("Invalid ZVX codepointer line - must start with 'FRAME': '%s'\n", in.buf);
            return;
        }
        // Checked before the name is looked up, as n indexes states in the assignment below.
        if (n < 0 || n >= NUMSTATES)
        {
            deh_log("Bad pointer number %lld of %d\n", (long long)n, NUMSTATES);
            return;
        }
        deh_log("Processing pointer at index %lld: %s\n", (long long)n, name.c_str());
        // "FRAME 12 = Chase" looks up A_Chase. The name NULL becomes A_NULL, which is in the table
        // with a null action, so a patch can take a state's action away.
        std::string full = "A_" + name;
        bool found = false;
        // The whole table is searched, its last entry included, since A_NULL is a name a patch may
        // use.
        for (int i = 0; i < NUMBEXPTRS; i++)
            if (!strcasecmp(full.c_str(), deh_bexptrs[i].lookup))
            {
                states[n].action = deh_bexptrs[i].cptr;
                deh_log(" - applied %p from codeptr[%d] to states[%lld]\n",
                        reinterpret_cast<void *>(deh_bexptrs[i].cptr), i, (long long)n);
                found = true;
                break;
            }
        if (!found)
            deh_log("Invalid frame pointer mnemonic '%s' at %lld\n", name.c_str(), (long long)n);
    }
}

struct deh_block
{
    // Compared only over its own length and without regard to case, so "Sound" also takes a line
    // that starts with "Sounds".
    const char *key;
    // Receives the source, placed just after the header, and the header line. It reads the rest of
    // its block itself.
    void (*fptr)(DEHFILE *, char *);
};

// Tried in order; the empty key matches any line.
const deh_block deh_blocks[] = {
    {"Thing", deh_procThing},
    {"Frame", deh_procFrame},
    {"Pointer", deh_procPointer},
    {"Sound", deh_procSounds},
    {"Ammo", deh_procAmmo},
    {"Weapon", deh_procWeapon},
    {"Sprite", deh_procSprite},
    {"Cheat", deh_procCheat},
    {"Misc", deh_procMisc},
    {"Text", deh_procText},
    {"[STRINGS]", deh_procStrings},
    {"[PARS]", deh_procPars},
    {"[CODEPTR]", deh_procZvxCodePointers},
    {"", deh_procError},
};

void deh_backup()
{
    // The copies must come from the time before the first patch; a second patch or an included
    // file finds them already taken.
    if (backed_up)
        return;
    for (int i = 0; i < NUMSTATES; i++)
        deh_codeptr[i] = states[i].action;
    // Keeps the pointers only. That is enough, because replacing a text repoints its variable and
    // leaves the old characters alone.
    for (int i = 0; i < deh_numstrlookup; i++)
        deh_strdefault[i] = *deh_strlookup[i].ppstr;
    backed_up = true;
}

// Reads the lines of one source and hands each block to its handler.
void deh_process(DEHFILE *filein, const char *name)
{
    // On the stack and not static, because an INCLUDE comes back here through ProcessDehFile while
    // the outer file's line is still in use.
    char inbuffer[DEH_BUFFERMAX];
    while (dehfgets(inbuffer, sizeof inbuffer, filein))
    {
        lfstrip(inbuffer);
        deh_log("Line='%s'\n", inbuffer);
        // Between blocks, lines that are empty, start with "#" or start with a space carry
        // nothing. Skipping them also absorbs the line end left over after the counted characters
        // of a Text block.
        if (!*inbuffer || *inbuffer == '#' || *inbuffer == ' ')
            continue;
        if (!strncasecmp(inbuffer, "INCLUDE", 7))
        {
            // A patch from a lump may not reach out to files, so the line is dropped and the lump
            // goes on.
            if (!filein->isfile)
            {
                deh_log("No files may be included from wads: %s\n", inbuffer);
                continue;
            }
            char *nextfile = ptr_lstrip(inbuffer + 7);
            // Kept so that NOTEXT holds for this file and whatever it includes in turn, and ends
            // when reading returns here.
            bool oldnotext = includenotext;
            if (!strncasecmp(nextfile, "NOTEXT", 6))
            {
                includenotext = true;
                nextfile = ptr_lstrip(nextfile + 6);
            }
            std::string mapped;
            // When set, the hook turns the written name into the path to open, and an empty answer
            // refuses the file. Without a hook the name is used as it was written.
            if (deh_includepath)
            {
                mapped = deh_includepath(nextfile);
                if (mapped.empty())
                {
                    deh_log("Include file %s refused\n", nextfile);
                    // This way out skips the common end below, so the flag has to be put back here
                    // as well.
                    includenotext = oldnotext;
                    continue;
                }
                // nextfile now points into mapped, which is declared outside this branch so that
                // it lives until the file has been read.
                nextfile = mapped.data();
            }
            struct stat st;
            bool again = false;
            // When stat fails, again stays false and the call below reports the missing file.
            if (stat(nextfile, &st) == 0)
                for (const open_file &f : open_files)
                    again |= f.dev == st.st_dev && f.ino == st.st_ino;
            if (again)
                deh_log("Include file %s is already being read, not included again\n", nextfile);
            else if (include_depth >= DEH_MAXINCLUDE)
                deh_log("Include file %s not read: more than %d files nested\n", nextfile, DEH_MAXINCLUDE);
            else
            {
                deh_log("Branching to include file %s...\n", nextfile);
                // The null log name keeps the log that is already open: the inner call neither
                // opens nor closes it. The lump number is not used when a file name is given.
                ProcessDehFile(nextfile, nullptr, 0);
                deh_log("...continuing with %s\n", name);
            }
            includenotext = oldnotext;
            continue;
        }
        for (size_t i = 0; i < sizeof deh_blocks / sizeof deh_blocks[0]; i++)
        {
            const deh_block &b = deh_blocks[i];
            // The length is that of the key, so only the start of the line has to agree. For the
            // empty last key it is 0, which compares equal to everything, so each line finds a
            // handler.
            if (strncasecmp(inbuffer, b.key, strlen(b.key)))
                continue;
            deh_log("Processing function [%d] for %s\n", (int)i, b.key);
            // The handler reads from the same source, so the next dehfgets in the outer loop
            // starts after the block it used up.
            b.fptr(filein, inbuffer);
            break;
        }
    }
}

} // namespace

// Starts out null, like any variable of static storage, and D_ResetDeh does not touch it.
std::string (*deh_includepath)(const char *name);

namespace
{
// The tables and texts as the engine has them built in, copied before any
// code runs (they are all constant-initialised), for D_ResetDeh.
struct deh_builtin
{
    state_t st[NUMSTATES];
    mobjinfo_t mi[NUMMOBJTYPES];
    // The entry after the last sprite is saved as well, so the array is put back complete with its
    // end.
    const char *spr[NUMSPRITES + 1];
    sfxinfo_t sfx[NUMSFX];
    // Names only: a patch changes nothing else in the music table, so the rest of each entry is
    // left to the sound code.
    const char *music[NUMMUSIC];
    weaponinfo_t weap[NUMWEAPONS];
    int32_t ammo[NUMAMMO], clip[NUMAMMO];
    int32_t misc[sizeof deh_misc / sizeof deh_misc[0]];
    int par[4][10], cpar[32];
    // Unlike deh_strdefault, which is filled at the first patch, these are taken at program start
    // and are what D_ResetDeh goes back to.
    const char *text[sizeof deh_strlookup / sizeof deh_strlookup[0]];
    std::vector<cheat_s> cheats; // the table's end marker included

    // Saves pointers, not characters, for names and texts. This works because the patch code puts
    // new copies in place and never writes into the old strings.
    deh_builtin()
    {
        memcpy(st, states, sizeof st);
        memcpy(mi, mobjinfo, sizeof mi);
        memcpy(spr, sprnames, sizeof spr);
        memcpy(sfx, S_sfx, sizeof sfx);
        for (int i = 0; i < NUMMUSIC; i++)
            music[i] = S_music[i].name;
        memcpy(weap, weaponinfo, sizeof weap);
        memcpy(ammo, maxammo, sizeof ammo);
        memcpy(clip, clipammo, sizeof clip);
        // An entry without a variable saves 0 just to keep the positions in step; restore() skips
        // it by the same test.
        for (size_t i = 0; i < sizeof deh_misc / sizeof deh_misc[0]; i++)
            misc[i] = deh_misc[i].value ? *deh_misc[i].value : 0;
        memcpy(par, pars, sizeof par);
        memcpy(cpar, cpars, sizeof cpar);
        for (int i = 0; i < deh_numstrlookup; i++)
            text[i] = *deh_strlookup[i].ppstr;
        int n = 0;
        while (cheat[n].cheat)
            n++;
        // The + 1 takes the closing entry with the null word along, so restore() writes the end of
        // the table back too.
        cheats.assign(cheat, cheat + n + 1);
    }

    // Mirrors the constructor table by table, so anything a patch handler learns to change must be
    // added to both. It may be called any number of times, as the saved copies are never modified.
    void restore() const
    {
        memcpy(states, st, sizeof st);
        memcpy(mobjinfo, mi, sizeof mi);
        memcpy(sprnames, spr, sizeof spr);
        memcpy(S_sfx, sfx, sizeof sfx);
        for (int i = 0; i < NUMMUSIC; i++)
            S_music[i].name = music[i];
        memcpy(weaponinfo, weap, sizeof weap);
        memcpy(maxammo, ammo, sizeof ammo);
        memcpy(clipammo, clip, sizeof clip);
        for (size_t i = 0; i < sizeof deh_misc / sizeof deh_misc[0]; i++)
            if (deh_misc[i].value)
                *deh_misc[i].value = misc[i];
        memcpy(pars, par, sizeof par);
        memcpy(cpars, cpar, sizeof cpar);
        for (int i = 0; i < deh_numstrlookup; i++)
            *deh_strlookup[i].ppstr = text[i];
        // The words and the prefix switch; the matcher's compiled codes are
        // its own (M_ResetCheats).
        for (size_t i = 0; i < cheats.size(); i++)
        {
            cheat[i].cheat = cheats[i].cheat;
            cheat[i].deh_modified = cheats[i].deh_modified;
        }
    }
};
// Built once at program start by its constructor; const, so nothing can alter the saved tables
// later.
const deh_builtin builtin_tables;
} // namespace

void D_ResetDeh()
{
    // Puts the built-in pointers back. Zone copies made for patched names, texts and cheat words
    // are no longer pointed to after this, but they are not freed here.
    builtin_tables.restore();
    deh_pars = false;
    // The loader's own state, as a patch that ended in a fatal error may
    // have left it.
    backed_up = false;
    includenotext = false;
    include_depth = 0;
    // Must be emptied, since a leftover entry would make a later patch refuse to include that file
    // as already being read.
    open_files.clear();
    holdstring.clear();
    maxstrlen = 128;
    // stdout is only borrowed as a log and must stay open for the rest of the program.
    if (fileout && fileout != stdout)
        fclose(fileout);
    fileout = nullptr;
    firstfile = true;
}

void ProcessDehFile(const char *filename, const char *outfilename, int lumpnum)
{
    // True only for a call that names a log. Included files come in without a name, so the log
    // outlives them and is closed by the call that asked for it.
    bool ownlog = outfilename && *outfilename;
    if (ownlog && !fileout)
    {
        // A name of "-" sends the log to stdout.
        if (!strcmp(outfilename, "-"))
            fileout = stdout;
        else if (!(fileout = fopen(outfilename, firstfile ? "wt" : "at")))
        {
            printf("Could not open -dehout file %s\n... using stdout.\n", outfilename);
            fileout = stdout;
        }
        // Cleared even when opening failed, so a later log file is then appended to and not
        // started afresh.
        firstfile = false;
    }

    // Zeroed, so in.lump stays null when no source can be opened and the reading below is skipped.
    // The matching buffers are null too, and the clean-up at the end works on every path.
    DEHFILE in{};
    const char *name;
    char *filebuf = nullptr;
    void *lumpdata = nullptr;
    struct stat st;
    if (filename)
    {
        name = filename;
        FILE *f = nullptr;
        // stat comes first because its result is used twice more: for the check on a regular file
        // and for the file's identity in open_files.
        if (stat(filename, &st) != 0 || !(f = fopen(filename, "rb")))
            printf("-deh file %s not found\n", filename);
        else if (!S_ISREG(st.st_mode))
            printf("-deh file %s is not a regular file\n", filename);
        else
        {
            size_t len = (size_t)st.st_size;
            filebuf = (char *)Z_Malloc(len + 1, PU_STATIC, nullptr);
            // The length actually read replaces the one from stat, so a file that shrank in
            // between is not read beyond its real bytes.
            len = fread(filebuf, 1, len, f);
            filebuf[len] = 0;
            in.lump = in.inp = filebuf;
            in.size = (int64_t)len;
            in.isfile = true;
        }
        if (f)
            fclose(f);
    }
    else
    {
        name = "(WAD)";
        if (lumpnum >= 0 && lumpnum < numlumps)
        {
            // Held as PU_STATIC while it is read, since the handlers allocate from the same zone
            // and the lump must stay in place until they are done.
            lumpdata = W_CacheLumpNum(lumpnum, PU_STATIC);
            in.lump = in.inp = (const char *)lumpdata;
            // A lump has no zero byte of its own at the end, so this length is what stops the
            // reading.
            in.size = W_LumpLength(lumpnum);
        }
        else
            printf("Patch lump %d not found\n", lumpnum);
    }

    if (in.lump)
    {
        printf("Loading DEH file %s\n", name);
        deh_log("\nLoading DEH file %s\n\n", name);
        // Has to come before the first block is handled, or "Codep Frame" and the format check
        // would compare with values that are already patched.
        deh_backup();
        // Guarded by isfile because st is filled only for files. The same test guards the pop
        // below, so pushes and pops stay paired.
        if (in.isfile)
            open_files.push_back({st.st_dev, st.st_ino});
        include_depth++;
        deh_process(&in, name);
        include_depth--;
        if (in.isfile)
            open_files.pop_back();
    }

    // The lump goes back to the cache and is not freed, so another use may find it still loaded.
    if (lumpdata)
        Z_ChangeTag(lumpdata, PU_CACHE);
    if (filebuf)
        Z_Free(filebuf);
    // Closes the log after the whole patch and its includes are through. stdout is only flushed,
    // and fileout becomes null either way, so later messages are dropped until another log is
    // opened.
    if (ownlog && fileout)
    {
        if (fileout != stdout)
            fclose(fileout);
        else
            fflush(stdout);
        fileout = nullptr;
    }
}
