#include "d_deh.h"

#include <cstdio>

const char *startup1 = "", *startup2 = "", *startup3 = "", *startup4 = "", *startup5 = "";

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

// Story screens: the end of each episode.
const char *s_E1TEXT = "THE LAST GATE OF THE OUTPOST FALLS\n"
                       "SILENT. BEYOND IT THE CORRIDORS RUN\n"
                       "ON INTO THE DARK, FARTHER THAN ANY\n"
                       "MAP OF THE BASE EVER SHOWED.\n"
                       "\n"
                       "YOU RELOAD, AND YOU GO ON.";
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

// The cast call's names.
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

// Flats behind the story screens and the cast call's background picture.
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

bool deh_pars = false;

// Menu prompts and messages.
const char *s_PRESSKEY = "press a key.";
const char *s_PRESSYN = "press y or n.";
const char *s_QUITMSG = "are you sure you want to\nquit this great game?";
const char *s_LOADNET = "you can't do load while in a net game!\n\npress a key.";
const char *s_QLOADNET = "you can't quickload during a netgame!\n\npress a key.";
const char *s_QSAVESPOT = "you haven't picked a quicksave slot yet!\n\npress a key.";
const char *s_SAVEDEAD = "you can't save if you aren't playing!\n\npress a key.";
const char *s_QSPROMPT = "quicksave over your game named\n\n'%s'?\n\npress y or n.";
const char *s_QLPROMPT = "do you want to quickload the game named\n\n'%s'?\n\npress y or n.";
const char *s_NEWGAME = "you can't start a new game\nwhile in a network game.\n\npress a key.";
const char *s_NIGHTMARE = "are you sure? this skill level\nisn't even remotely fair.\n\npress y or n.";
const char *s_MSGOFF = "Messages OFF";
const char *s_MSGON = "Messages ON";
const char *s_NETEND = "you can't end a netgame!\n\npress a key.";
const char *s_ENDGAME = "are you sure you want to end the game?\n\npress y or n.";
const char *s_DOSY = "(press y to quit)";
const char *s_GAMMALVL0 = "Gamma correction OFF";
const char *s_GAMMALVL1 = "Gamma correction level 1";
const char *s_GAMMALVL2 = "Gamma correction level 2";
const char *s_GAMMALVL3 = "Gamma correction level 3";
const char *s_GAMMALVL4 = "Gamma correction level 4";
const char *s_EMPTYSTRING = "empty slot";

// Cheat messages.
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

// stub: the patch loader; logs what it was given.
void ProcessDehFile(const char *filename, const char *outfilename, int lump)
{
    if (filename)
        printf("Patch file %s not applied: patches are not supported yet\n", filename);
    else
        printf("Patch lump %d not applied: patches are not supported yet\n", lump);
}
