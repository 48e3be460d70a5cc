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

// stub: the patch loader; logs what it was given.
void ProcessDehFile(const char *filename, const char *outfilename, int lump)
{
    if (filename)
        printf("Patch file %s not applied: patches are not supported yet\n", filename);
    else
        printf("Patch lump %d not applied: patches are not supported yet\n", lump);
}
