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

// Saved games.
const char *s_GGSAVED = "game saved.";

// Key messages of locked doors and switches.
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
