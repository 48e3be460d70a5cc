// Cheat codes: every key-down of play passes through M_FindCheats, which keeps
// the last typed letters in a 64-bit shift register (5 bits a letter) and
// compares its end with every compiled word of the table.
#include "m_cheat.h"

#include "am_map.h"
#include "d_deh.h"
#include "d_player.h"
#include "g_game.h"
#include "info.h"
#include "m_fixed.h"
#include "m_misc.h"
#include "p_enemy.h"
#include "p_inter.h"
#include "p_mobj.h"
#include "p_pspr.h"
#include "p_tick.h"
#include "r_data.h"
#include "r_main.h"
#include "tables.h"
#include "s_sound.h"
#include "sounds.h"
#include "vornstat.h"
#include "w_wad.h"

#include <cctype>
#include <cstdio>

namespace
{

player_t *plyr() { return &players[consoleplayer]; }

void cheat_mus(char *buf);
void cheat_choppers();
void cheat_god();
void cheat_fa();
void cheat_k();
void cheat_kfa();
void cheat_noclip();
void cheat_pw(int pw);
void cheat_behold();
void cheat_clev(char *buf);
void cheat_mypos();
void cheat_comp();
void cheat_massacre();
void cheat_ddt();
void cheat_hom();
void cheat_key();
void cheat_keyx();
void cheat_keyxx(int key);
void cheat_weap();
void cheat_weapx(char *buf);
void cheat_ammo();
void cheat_ammox(char *buf);
void cheat_tran();
void cheat_smart();
void cheat_pitch();
void cheat_fast();
void cheat_friction();
void cheat_pushers();
void legend();

} // namespace

// Each row gives the word, a label, the situations that refuse it, the handler and its argument. A
// negative argument is the number of further keys to collect: -2 for zqmus takes two. Code and
// mask start at 0 and are filled by CompileCheats. Order matters, since of several matching rows
// without collected keys only the first runs. The row with a null word ends every walk through the
// table and must stay last.
cheat_s cheat[] = {
    {"zqmus", "Change music", always, cheat_mus, -2, 0, 0, false},
    {"zqchoppers", "Chainsaw", not_net | not_demo, cheat_choppers, 0, 0, 0, false},
    {"zqdqd", "God mode", not_net | not_demo, cheat_god, 0, 0, 0, false},
    {"zqk", nullptr, not_net | not_demo | not_deh, cheat_k, 0, 0, 0, false},
    {"zqkfa", "Ammo & Keys", not_net | not_demo, cheat_kfa, 0, 0, 0, false},
    {"zqfa", "Ammo", not_net | not_demo, cheat_fa, 0, 0, 0, false},
    {"zqspispopd", "No Clipping 1", not_net | not_demo, cheat_noclip, 0, 0, 0, false},
    {"zqclip", "No Clipping 2", not_net | not_demo, cheat_noclip, 0, 0, 0, false},
    {"zqbeholdv", "Invincibility", not_net | not_demo, cheat_pw, pw_invulnerability, 0, 0, false},
    {"zqbeholds", "Berserk", not_net | not_demo, cheat_pw, pw_strength, 0, 0, false},
    {"zqbeholdi", "Invisibility", not_net | not_demo, cheat_pw, pw_invisibility, 0, 0, false},
    {"zqbeholdr", "Radiation Suit", not_net | not_demo, cheat_pw, pw_ironfeet, 0, 0, false},
    {"zqbeholda", "Auto-map", not_net | not_demo, cheat_pw, pw_allmap, 0, 0, false},
    {"zqbeholdl", "Lite-Amp Goggles", not_net | not_demo, cheat_pw, pw_infrared, 0, 0, false},
    {"zqbehold", "BEHOLD menu", not_net | not_demo, cheat_behold, 0, 0, 0, false},
    {"zqclev", "Level Warp", not_net | not_demo | not_menu, cheat_clev, -2, 0, 0, false},
    {"zqmypos", "Player Position", not_net | not_demo, cheat_mypos, 0, 0, 0, false},
    {"comp", nullptr, not_net | not_demo, cheat_comp, 0, 0, 0, false},
    {"killem", nullptr, not_net | not_demo, cheat_massacre, 0, 0, 0, false},
    {"zqdt", "Map cheat", not_dm, cheat_ddt, 0, 0, 0, false},
    {"hom", nullptr, always, cheat_hom, 0, 0, 0, false},
    {"key", nullptr, not_net | not_demo, cheat_key, 0, 0, 0, false},
    {"keyr", nullptr, not_net | not_demo, cheat_keyx, 0, 0, 0, false},
    {"keyy", nullptr, not_net | not_demo, cheat_keyx, 0, 0, 0, false},
    {"keyb", nullptr, not_net | not_demo, cheat_keyx, 0, 0, 0, false},
    {"keyrc", nullptr, not_net | not_demo, cheat_keyxx, it_redcard, 0, 0, false},
    {"keyyc", nullptr, not_net | not_demo, cheat_keyxx, it_yellowcard, 0, 0, false},
    {"keybc", nullptr, not_net | not_demo, cheat_keyxx, it_bluecard, 0, 0, false},
    {"keyrs", nullptr, not_net | not_demo, cheat_keyxx, it_redskull, 0, 0, false},
    {"keyys", nullptr, not_net | not_demo, cheat_keyxx, it_yellowskull, 0, 0, false},
    {"keybs", nullptr, not_net | not_demo, cheat_keyxx, it_blueskull, 0, 0, false},
    {"weap", nullptr, not_net | not_demo, cheat_weap, 0, 0, 0, false},
    {"weap", nullptr, not_net | not_demo, cheat_weapx, -1, 0, 0, false},
    {"ammo", nullptr, not_net | not_demo, cheat_ammo, 0, 0, 0, false},
    {"ammo", nullptr, not_net | not_demo, cheat_ammox, -1, 0, 0, false},
    {"tran", nullptr, always, cheat_tran, 0, 0, 0, false},
    {"smart", nullptr, not_net | not_demo, cheat_smart, 0, 0, 0, false},
    {"pitch", nullptr, always, cheat_pitch, 0, 0, 0, false},
    {"quabtran", nullptr, always, cheat_tran, 0, 0, 0, false},
    {"fast", nullptr, not_net | not_demo, cheat_fast, 0, 0, 0, false},
    {"ice", nullptr, not_net | not_demo, cheat_friction, 0, 0, 0, false},
    {"push", nullptr, not_net | not_demo, cheat_pushers, 0, 0, 0, false},
    {"legend", nullptr, not_net | not_demo, legend, 0, 0, 0, false},
    {nullptr, nullptr, 0, cheatfunc_t(), 0, 0, 0, false},
};

namespace
{

// ---------------------------------------------------------------------------
// Handlers. They act on the console player.

void cheat_mus(char *buf)
{
    // Any key can arrive as an argument, so both must prove to be digits before they are used as
    // numbers.
    if (!isdigit((unsigned char)buf[0]) || !isdigit((unsigned char)buf[1]))
        return;
    player_t *p = plyr();
    p->message = s_STSTR_MUS;
    if (gamemode == commercial)
    {
        // Two digits form one number: "07" gives 7, the sixth entry after mus_runnin.
        int n = (buf[0] - '0') * 10 + (buf[1] - '0');
        if (n < 1 || n > 35)
        {
            p->message = s_STSTR_NOMUS;
            return;
        }
        zqmusnum = mus_runnin + n - 1;
    }
    else
    {
        int a = buf[0] - '0', b = buf[1] - '0';
        if (a < 1 || b < 1)
        {
            p->message = s_STSTR_NOMUS;
            return;
        }
        // Episode and map with nine maps to an episode: "23" gives (2 - 1) * 9 + 3 = 12. Numbers
        // past 32 are refused before zqmusnum is touched.
        int n = (a - 1) * 9 + b;
        if (n > 32)
        {
            p->message = s_STSTR_NOMUS;
            return;
        }
        zqmusnum = mus_e1m1 + n - 1;
    }
    S_ChangeMusic(zqmusnum, 1);
}

void cheat_choppers()
{
    player_t *p = plyr();
    p->weaponowned[wp_chainsaw] = true;
    p->powers[pw_invulnerability] = 1;
    p->message = s_STSTR_CHOPPERS;
}

// Switching on sets the health of both the player and his body, so the two agree. Switching off
// leaves the health as it is.
void cheat_god()
{
    player_t *p = plyr();
    p->cheats ^= CF_GODMODE;
    if (p->cheats & CF_GODMODE)
    {
        if (p->mo)
            p->mo->health = god_health;
        p->health = god_health;
        p->message = s_STSTR_DQDON;
    }
    else
        p->message = s_STSTR_DQDOFF;
}

void cheat_fa()
{
    player_t *p = plyr();
    // The flag keeps the limits from being doubled twice, and lets cheat_ammox halve them back
    // when it removes the backpack.
    if (!p->backpack)
    {
        for (int i = 0; i < NUMAMMO; i++)
            p->maxammo[i] *= 2;
        p->backpack = true;
    }
    p->armorpoints = zqfa_armor;
    p->armortype = zqfa_armor_class;
    // Skips weapons the game mode lacks: plasma and BFG in shareware, the super shotgun outside
    // commercial.
    for (int i = 0; i < NUMWEAPONS; i++)
        if (!(((i == wp_plasma || i == wp_bfg) && gamemode == shareware) ||
              (i == wp_supershotgun && gamemode != commercial)))
            p->weaponowned[i] = true;
    // Comes after the doubling, so ammo is filled to the larger limits.
    for (int i = 0; i < NUMAMMO; i++)
        if (i != am_cell || gamemode != shareware)
            p->ammo[i] = p->maxammo[i];
    p->message = s_STSTR_FAADDED;
}

// Gives a message only if at least one key was missing.
void cheat_k()
{
    player_t *p = plyr();
    for (int i = 0; i < NUMCARDS; i++)
        if (!p->cards[i])
        {
            p->cards[i] = true;
            p->message = "Keys Added";
        }
}

void cheat_kfa()
{
    cheat_k();
    cheat_fa();
    // Set last, to replace the messages of the two calls above.
    plyr()->message = s_STSTR_KFAADDED;
}

void cheat_noclip()
{
    player_t *p = plyr();
    p->cheats ^= CF_NOCLIP;
    p->message = (p->cheats & CF_NOCLIP) ? s_STSTR_NCON : s_STSTR_NCOFF;
}

// Switches a power on or off. A running strength or map power drops to 0, while the others are
// left at 1 rather than cleared.
void cheat_pw(int pw)
{
    player_t *p = plyr();
    if (pw < 0 || pw >= NUMPOWERS)
        return;
    if (p->powers[pw])
        p->powers[pw] = (pw != pw_strength && pw != pw_allmap) ? 1 : 0;
    else
    {
        P_GivePower(p, pw);
        // Replaces the amount P_GivePower set by -1, which still counts as on. Strength keeps its
        // own value, since ST_PaletteFor reads it as a growing counter.
        if (pw != pw_strength)
            p->powers[pw] = -1;
    }
    p->message = s_STSTR_BEHOLDX;
}

void cheat_behold() { plyr()->message = s_STSTR_BEHOLD; }

// Takes two digits: "15" is map 15 in commercial mode, but episode 1, map 5 in the others. A bad
// number leaves the game and the message untouched.
void cheat_clev(char *buf)
{
    if (!isdigit((unsigned char)buf[0]) || !isdigit((unsigned char)buf[1]))
        return;
    int epsd, map;
    if (gamemode == commercial)
    {
        epsd = 1;
        map = (buf[0] - '0') * 10 + buf[1] - '0';
    }
    else
    {
        epsd = buf[0] - '0';
        map = buf[1] - '0';
    }
    if (epsd < 1 || map < 1)
        return;
    // The highest episode and map depend on the game mode, and an unknown mode refuses the warp.
    switch (gamemode)
    {
    case retail:
        if (epsd > 4 || map > 9)
            return;
        break;
    case registered:
        if (epsd > 3 || map > 9)
            return;
        break;
    case shareware:
        if (epsd > 1 || map > 9)
            return;
        break;
    case commercial:
        if (map > 32)
            return;
        break;
    default:
        return;
    }
    // A warp to a map the loaded files do not hold would stop the program
    // when the level is set up: such a warp does nothing.
    char name[16];
    G_MapName(name, sizeof name, epsd, map);
    if (W_CheckNumForName(name) < 0)
        return;
    // Drops a music choice made earlier with cheat_mus.
    zqmusnum = -1;
    plyr()->message = s_STSTR_CLEV;
    G_DeferedInitNew(gameskill, epsd, map);
}

void cheat_mypos()
{
    const mobj_t *mo = plyr()->mo;
    if (!mo)
        return;
    // Shifting out the fraction leaves whole map units. The angle is scaled so that ANGLE_90
    // prints as 90.
    vorn_printf("Position (%d,%d,%d)\tAngle %-.0f", mo->x >> FIXED_SHIFT, mo->y >> FIXED_SHIFT,
                mo->z >> FIXED_SHIFT, mo->angle * (90.0 / ANGLE_90));
}

void cheat_comp()
{
    compatibility = !compatibility;
    plyr()->message = compatibility ? s_STSTR_COMPON : s_STSTR_COMPOFF;
}

void cheat_massacre()
{
    int killcount = 0;
    // The list is a ring that ends at thinkercap. The next link is read after the damage is done,
    // so things added further along meanwhile are visited too.
    for (thinker_t *th = thinkercap.next; th && th != &thinkercap; th = th->next)
    {
        // Only thinkers run by P_MobjThinker are map objects; the cast below relies on this test.
        if (th->function != P_MobjThinker)
            continue;
        mobj_t *mo = (mobj_t *)th;
        // Skulls are taken by type, so they die even without the flag that marks counted monsters.
        if (!(mo->flags & MF_COUNTKILL) && mo->type != MT_SKULL)
            continue;
        // Things already dead are not damaged again and do not add to the count.
        if (mo->health > 0)
        {
            P_DamageMobj(mo, nullptr, nullptr, 10000);
            killcount++;
        }
        if (mo->type == MT_PAIN)
        {
            A_PainDie(mo, nullptr, nullptr);
            P_SetMobjState(mo, S_PAIN_DIE6);
        }
    }
    vorn_printf("%d Monster%s Killed", killcount, killcount == 1 ? "" : "s");
}

// Steps through 0, 1, 2 and back to 0, only while the automap is open.
void cheat_ddt()
{
    if (automapactive)
        ddt_cheating = (ddt_cheating + 1) % 3;
}

void cheat_hom()
{
    autodetect_hom = !autodetect_hom;
    plyr()->message = autodetect_hom ? "HOM Detection On" : "HOM Detection Off";
}

void cheat_key() { plyr()->message = "Red, Yellow, Blue"; }

void cheat_keyx() { plyr()->message = "Card, Skull"; }

// Gives the key or takes it away; the key number comes from the table row.
void cheat_keyxx(int key)
{
    player_t *p = plyr();
    if (key < 0 || key >= NUMCARDS)
        return;
    p->cards[key] = !p->cards[key];
    p->message = p->cards[key] ? "Key Added" : "Key Removed";
}

void cheat_weap()
{
    plyr()->message = gamemode == commercial ? "Weapon number 1-9" : "Weapon number 1-8";
}

void cheat_weapx(char *buf)
{
    // Turns '1'-'9' into 0-8. A letter falls outside that range and is ignored.
    int w = buf[0] - '1';
    if (w < 0 || w > 8)
        return;
    if ((w == wp_supershotgun && gamemode != commercial) ||
        ((w == wp_bfg || w == wp_plasma) && gamemode == shareware))
        return;
    // The fist is not taken away; its number switches berserk instead.
    if (w == wp_fist)
    {
        cheat_pw(pw_strength);
        return;
    }
    player_t *p = plyr();
    p->weaponowned[w] = !p->weaponowned[w];
    if (p->weaponowned[w])
        p->message = "Weapon Added";
    else
    {
        p->message = "Weapon Removed";
        // Losing the weapon in hand calls for another. Ownership is cleared first, so
        // P_SwitchWeapon sees the weapon as gone.
        if (w == p->readyweapon)
            p->pendingweapon = P_SwitchWeapon(p);
    }
}

void cheat_ammo() { plyr()->message = "Ammo 1-4, Backpack"; }

void cheat_ammox(char *buf)
{
    player_t *p = plyr();
    // M_FindCheats lowers the case of collected keys, so a capital B works too.
    if (buf[0] == 'b')
    {
        p->backpack = !p->backpack;
        if (p->backpack)
        {
            for (int i = 0; i < NUMAMMO; i++)
                p->maxammo[i] *= 2;
            p->message = "Backpack Added";
        }
        else
        {
            for (int i = 0; i < NUMAMMO; i++)
            {
                // Undoes the doubling, then cuts ammo down to the smaller limit: 300 rounds under
                // a limit of 400 become 200.
                p->maxammo[i] /= 2;
                if (p->ammo[i] > p->maxammo[i])
                    p->ammo[i] = p->maxammo[i];
            }
            p->message = "Backpack Removed";
        }
        return;
    }
    // Puts the typed digits 1-4 in the order of the prompt, whatever the order of the ammo
    // numbers.
    static const int bydigit[4] = {am_clip, am_shell, am_misl, am_cell};
    int a = buf[0] - '1';
    if (a < 0 || a > 3)
        return;
    int t = bydigit[a];
    // Any amount above or below 0 is emptied; exactly 0 is filled to the limit.
    if (p->ammo[t])
    {
        p->ammo[t] = 0;
        p->message = "Ammo Removed";
    }
    else
    {
        p->ammo[t] = p->maxammo[t];
        p->message = "Ammo Added";
    }
}

void cheat_tran()
{
    translucency = !translucency;
    plyr()->message = translucency ? "Translucency enabled" : "Translucency disabled";
    // The table is built only when translucency is switched on and none exists yet.
    if (translucency && !main_tranmap)
        R_InitTranMap(0);
}

void cheat_smart()
{
    monsters_remember = !monsters_remember;
    plyr()->message = monsters_remember ? "Smart Monsters Enabled" : "Smart Monsters Disabled";
}

void cheat_pitch()
{
    pitched_sounds = !pitched_sounds;
    plyr()->message = pitched_sounds ? "Pitch Effects Enabled" : "Pitch Effects Disabled";
}

void cheat_fast()
{
    fastparm = !fastparm;
    plyr()->message = fastparm ? "Fast Monsters On" : "Fast Monsters Off";
    // Called after the switch, so it receives the new setting.
    G_SetFastParms(fastparm);
}

void cheat_friction()
{
    variable_friction = !variable_friction;
    plyr()->message = variable_friction ? "Variable Friction enabled" : "Variable Friction disabled";
}

void cheat_pushers()
{
    allow_pushers = !allow_pushers;
    plyr()->message = allow_pushers ? "Pushers enabled" : "Pushers disabled";
}

void legend() { plyr()->message = "To everyone who kept the old engine running: thank you."; }

// ---------------------------------------------------------------------------
// Matching.

bool compiled;
uint64_t sr; // the last letters typed, 5 bits each
// Keys still to collect for argcheat. While it is not 0, keys go to argbuf and not to the word
// matching.
int argsleft;
int argcount;
cheat_s *argcheat;
// Room for seven keys and the closing zero; M_FindCheats limits the count to fit.
char argbuf[8];

// Packs each word as base-32 digits with a = 0, the same way M_FindCheats packs typed keys. The
// mask covers as many bits as the word has letters. "hom" is 7, 14, 12, so its code is 7 * 1024 +
// 14 * 32 + 12 = 7628 and its mask 32767. A word can have 12 letters at most, as 13 would need 65
// bits.
void CompileCheats()
{
    for (cheat_s *c = cheat; c->cheat; c++)
    {
        uint64_t code = 0, mask = 0;
        for (const char *p = c->cheat; *p; p++)
        {
            // Characters below 'a', such as digits, wrap to a large unsigned number and are left
            // out of the word.
            unsigned k = (unsigned)tolower((unsigned char)*p) - 'a';
            if (k < 32)
            {
                code = code * 32 + k;
                mask = mask * 32 + 31;
            }
        }
        c->code = code;
        c->mask = mask;
    }
    compiled = true;
}

// Each bit set in when names a situation that blocks the word. The deathmatch bit does not count
// during demo playback, where the demo bit decides.
bool Refused(const cheat_s *c)
{
    return ((c->when & not_dm) && deathmatch && !demoplayback) ||
           ((c->when & not_coop) && netgame && !deathmatch) ||
           ((c->when & not_demo) && (demorecording || demoplayback)) ||
           ((c->when & not_menu) && menuactive) || ((c->when & not_deh) && c->deh_modified);
}

} // namespace

// Needed after a word in the table changes, because the codes are built only once. It also drops a
// half-typed word and any keys being collected.
void M_ResetCheats()
{
    for (cheat_s *c = cheat; c->cheat; c++)
        c->code = c->mask = 0;
    compiled = false;
    sr = 0;
    argsleft = argcount = 0;
    argcheat = nullptr;
}

// Returns true if the key completed a word or was taken as an argument, so that the caller can
// treat it as used.
bool M_FindCheats(int key)
{
    if (argsleft)
    {
        // Takes any key here, letter or not. These keys do not enter sr.
        argbuf[argcount++] = (char)tolower(key & 0xff);
        if (!--argsleft)
        {
            argbuf[argcount] = 0;
            if (argcheat && argcheat->func.s)
                argcheat->func.s(argbuf);
            // Cleared only after the handler has run, ready for the next word.
            argcheat = nullptr;
        }
        return true;
    }

    // Keys outside 0-255 become 32, which is the first value that is not accepted as a letter.
    unsigned k = key >= 0 && key <= 255 ? (unsigned)tolower(key) - 'a' : 32;
    if (k >= 32)
    {
        // A key that is no letter breaks the word, so its letters must be typed without a gap.
        sr = 0;
        return false;
    }
    if (!compiled)
        CompileCheats();
    // Five bits move up for the new letter and the oldest fall off the top. Only the end is
    // compared, so letters typed before a word do no harm.
    sr = sr * 32 + k;

    // Several rows can match one key. "quabtran" also ends in "tran", and without ran the two rows
    // would switch translucency twice, leaving it unchanged.
    bool matched = false, ran = false;
    for (cheat_s *c = cheat; c->cheat; c++)
    {
        // A word without a single letter (emptied by a patch) would match
        // every key: it is never tried.
        if (!c->mask || (sr & c->mask) != c->code || Refused(c))
            continue;
        matched = true;
        // Only prepares the collecting; the handler runs once the last key is in. After "weap" one
        // row shows the prompt and the next one waits for the number.
        if (c->arg < 0)
        {
            argcheat = c;
            argsleft = -c->arg;
            // Leaves space in argbuf for the closing zero.
            if (argsleft > (int)sizeof argbuf - 1)
                argsleft = sizeof argbuf - 1;
            argcount = 0;
        }
        else if (!ran)
        {
            ran = true;
            // A handler that takes a number is tried first, then one without arguments.
            if (c->func.i)
                c->func.i(c->arg);
            else if (c->func.v)
                c->func.v();
        }
    }
    return matched;
}
