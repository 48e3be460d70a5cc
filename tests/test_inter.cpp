// Pickups, damage and death: every kind of item with its counts, limits and
// message; armour, skill, god mode, invulnerability and the no-death sector;
// thrust; kills, frags, drops and target switching.
#include "test_util.h"
#include "test_world.h"

#include "d_deh.h"
#include "i_system.h"

#include <gtest/gtest.h>

#include <functional>

using namespace world;

namespace
{

// Fixture that puts the test in a fresh game with one player in an empty square room. The table
// tests call Start again for their cases, so nothing a case did to the player or the map reaches
// the next one.
struct InterTest : ::testing::Test
{
    Level lv;
    void SetUp() override { Start(); }
    // Kept apart from SetUp so that a test body can restart the game itself. The expected numbers
    // below count from the player this leaves: 100 health, no armour, 50 bullets and no other
    // ammunition.
    void Start()
    {
        NewGame();
        Load(lv, wadkit::fixture::room(512, 512));
    }
    // Looked up on each call because Start loads the level again and gives the player a new body;
    // a pointer taken before Start must not be used after it.
    mobj_t *Body() { return players[0].mo; }
    // Spawns the item at the player's own position, so it is in reach and P_TouchSpecialThing can
    // be called directly without moving anybody. The check is an EXPECT because the ASSERT macros
    // need a function that returns void.
    mobj_t *Item(spritenum_t sprite)
    {
        mobjtype_t type = ItemOfSprite(sprite);
        EXPECT_NE(type, NUMMOBJTYPES) << sprprintf(sprite);
        return P_SpawnMobj(Body()->x, Body()->y, ONFLOORZ, type);
    }
    static std::string sprprintf(spritenum_t s) { return sprnames[s]; }
};

// One pickup case. The item is spawned first, then before changes the player, the item or the game
// settings, then the item is touched and check looks at the player.
struct Pickup
{
    const char *what;
    spritenum_t sprite;
    // Gets the item as well as the player, because some cases mark it MF_DROPPED. It may also set
    // globals such as netgame, deathmatch or gameskill.
    std::function<void(player_t &, mobj_t *item)> before;
    std::function<void(const player_t &)> check;
    const char *const *msg; // null: no message
    // Whether the item leaves the map, which is not the same as whether the player gained
    // anything: a key in a network game is given and still stays.
    bool taken;
};

// For cases that start from the untouched player of Start.
auto nothing = [](player_t &, mobj_t *) {};

} // namespace

TEST_F(InterTest, EveryKindOfItem)
{
    // Ammunition results are the starting amount plus whole clips. A clip is 10 bullets, 4 shells,
    // 20 cells or 1 rocket, and a box holds five. So a placed chaingun gives two clips, 50 + 20 =
    // 70, and a dropped one a single clip, 60. A dropped clip is half, 50 + 5 = 55; at skill 0
    // that half is doubled again, 50 + 10 = 60. A shotgun left for all in deathmatch gives five
    // clips, 5 x 4 = 20 shells.
    const Pickup cases[] = {
        // Armour.
        {"green armour", SPR_ARM1, nothing, [](const player_t &p) { EXPECT_EQ(p.armortype, 1); EXPECT_EQ(p.armorpoints, 100); }, &s_GOTARMOR, true},
        {"green armour refused", SPR_ARM1, [](player_t &p, mobj_t *) { p.armortype = 2; p.armorpoints = 100; },
         [](const player_t &p) { EXPECT_EQ(p.armortype, 2); }, nullptr, false},
        {"blue armour", SPR_ARM2, nothing, [](const player_t &p) { EXPECT_EQ(p.armortype, 2); EXPECT_EQ(p.armorpoints, 200); }, &s_GOTMEGA, true},
        // Bonuses over the normal limits.
        {"health bonus", SPR_BON1, nothing, [](const player_t &p) { EXPECT_EQ(p.health, 101); EXPECT_EQ(p.mo->health, 101); }, &s_GOTHTHBONUS, true},
        {"health bonus at its limit", SPR_BON1, [](player_t &p, mobj_t *) { p.health = p.mo->health = 200; },
         [](const player_t &p) { EXPECT_EQ(p.health, 200); }, &s_GOTHTHBONUS, true},
        {"armour bonus, no armour", SPR_BON2, nothing, [](const player_t &p) { EXPECT_EQ(p.armorpoints, 1); EXPECT_EQ(p.armortype, 1); }, &s_GOTARMBONUS, true},
        {"armour bonus over blue armour", SPR_BON2, [](player_t &p, mobj_t *) { p.armortype = 2; p.armorpoints = 100; },
         [](const player_t &p) { EXPECT_EQ(p.armorpoints, 101); EXPECT_EQ(p.armortype, 2); }, &s_GOTARMBONUS, true},
        {"armour bonus at its limit", SPR_BON2, [](player_t &p, mobj_t *) { p.armortype = 2; p.armorpoints = 200; },
         [](const player_t &p) { EXPECT_EQ(p.armorpoints, 200); }, &s_GOTARMBONUS, true},
        {"soul sphere", SPR_SOUL, [](player_t &p, mobj_t *) { p.health = p.mo->health = 150; },
         [](const player_t &p) { EXPECT_EQ(p.health, 200); EXPECT_EQ(p.mo->health, 200); }, &s_GOTSUPER, true},
        {"megasphere", SPR_MEGA, [](player_t &p, mobj_t *) { p.health = p.mo->health = 20; },
         [](const player_t &p) { EXPECT_EQ(p.health, 200); EXPECT_EQ(p.armortype, 2); EXPECT_EQ(p.armorpoints, 200); }, &s_GOTMSPHERE, true},
        {"megasphere outside the commercial game", SPR_MEGA, [](player_t &, mobj_t *) { gamemode = retail; },
         [](const player_t &p) { EXPECT_EQ(p.health, 100); }, nullptr, false},
        // Keys.
        {"blue card", SPR_BKEY, nothing, [](const player_t &p) { EXPECT_TRUE(p.cards[it_bluecard]); }, &s_GOTBLUECARD, true},
        {"yellow card", SPR_YKEY, nothing, [](const player_t &p) { EXPECT_TRUE(p.cards[it_yellowcard]); }, &s_GOTYELWCARD, true},
        {"red card", SPR_RKEY, nothing, [](const player_t &p) { EXPECT_TRUE(p.cards[it_redcard]); }, &s_GOTREDCARD, true},
        {"blue skull", SPR_BSKU, nothing, [](const player_t &p) { EXPECT_TRUE(p.cards[it_blueskull]); }, &s_GOTBLUESKUL, true},
        {"yellow skull", SPR_YSKU, nothing, [](const player_t &p) { EXPECT_TRUE(p.cards[it_yellowskull]); }, &s_GOTYELWSKUL, true},
        {"red skull", SPR_RSKU, nothing, [](const player_t &p) { EXPECT_TRUE(p.cards[it_redskull]); }, &s_GOTREDSKULL, true},
        {"a key already held: no message", SPR_RKEY, [](player_t &p, mobj_t *) { p.cards[it_redcard] = true; },
         [](const player_t &p) { EXPECT_TRUE(p.cards[it_redcard]); }, nullptr, true},
        {"a key in a network game stays", SPR_BKEY, [](player_t &, mobj_t *) { netgame = true; },
         [](const player_t &p) { EXPECT_TRUE(p.cards[it_bluecard]); }, &s_GOTBLUECARD, false},
        // Health.
        {"stimpack", SPR_STIM, [](player_t &p, mobj_t *) { p.health = p.mo->health = 50; },
         [](const player_t &p) { EXPECT_EQ(p.health, 60); EXPECT_EQ(p.mo->health, 60); }, &s_GOTSTIM, true},
        {"stimpack at full health", SPR_STIM, nothing, [](const player_t &p) { EXPECT_EQ(p.health, 100); }, nullptr, false},
        {"medikit", SPR_MEDI, [](player_t &p, mobj_t *) { p.health = p.mo->health = 80; },
         [](const player_t &p) { EXPECT_EQ(p.health, 100); }, &s_GOTMEDIKIT, true},
        {"medikit really needed", SPR_MEDI, [](player_t &p, mobj_t *) { maxhealth = 20; p.health = p.mo->health = 5; },
         [](const player_t &p) { EXPECT_EQ(p.health, 20); }, &s_GOTMEDINEED, true},
        // Power-ups.
        {"invulnerability", SPR_PINV, nothing, [](const player_t &p) { EXPECT_EQ(p.powers[pw_invulnerability], INVULNTICS); }, &s_GOTINVUL, true},
        {"berserk", SPR_PSTR, [](player_t &p, mobj_t *) { p.health = p.mo->health = 30; },
         [](const player_t &p) { EXPECT_EQ(p.powers[pw_strength], 1); EXPECT_EQ(p.health, 100); EXPECT_EQ(p.pendingweapon, wp_fist); }, &s_GOTBERSERK, true},
        {"invisibility", SPR_PINS, nothing, [](const player_t &p) { EXPECT_EQ(p.powers[pw_invisibility], INVISTICS); EXPECT_TRUE(p.mo->flags & MF_SHADOW); }, &s_GOTINVIS, true},
        {"radiation suit", SPR_SUIT, nothing, [](const player_t &p) { EXPECT_EQ(p.powers[pw_ironfeet], IRONTICS); }, &s_GOTSUIT, true},
        {"computer map", SPR_PMAP, nothing, [](const player_t &p) { EXPECT_EQ(p.powers[pw_allmap], 1); }, &s_GOTMAP, true},
        {"second computer map", SPR_PMAP, [](player_t &p, mobj_t *) { p.powers[pw_allmap] = 1; }, [](const player_t &) {}, nullptr, false},
        {"light amplification", SPR_PVIS, nothing, [](const player_t &p) { EXPECT_EQ(p.powers[pw_infrared], INFRATICS); }, &s_GOTVISOR, true},
        {"a permanent power stays permanent", SPR_PINV, [](player_t &p, mobj_t *) { p.powers[pw_invulnerability] = -1; },
         [](const player_t &p) { EXPECT_EQ(p.powers[pw_invulnerability], -1); }, &s_GOTINVUL, true},
        // Ammunition (skill 2: no doubling).
        {"clip", SPR_CLIP, nothing, [](const player_t &p) { EXPECT_EQ(p.ammo[am_clip], 60); }, &s_GOTCLIP, true},
        {"dropped clip: half", SPR_CLIP, [](player_t &, mobj_t *it) { it->flags |= MF_DROPPED; },
         [](const player_t &p) { EXPECT_EQ(p.ammo[am_clip], 55); }, &s_GOTCLIP, true},
        {"dropped clip at skill 0: doubled", SPR_CLIP, [](player_t &, mobj_t *it) { it->flags |= MF_DROPPED; gameskill = sk_baby; },
         [](const player_t &p) { EXPECT_EQ(p.ammo[am_clip], 60); }, &s_GOTCLIP, true},
        {"clip at skill 4: doubled", SPR_CLIP, [](player_t &, mobj_t *) { gameskill = sk_nightmare; },
         [](const player_t &p) { EXPECT_EQ(p.ammo[am_clip], 70); }, &s_GOTCLIP, true},
        {"clip capped", SPR_CLIP, [](player_t &p, mobj_t *) { p.ammo[am_clip] = 195; },
         [](const player_t &p) { EXPECT_EQ(p.ammo[am_clip], 200); }, &s_GOTCLIP, true},
        {"clip when full", SPR_CLIP, [](player_t &p, mobj_t *) { p.ammo[am_clip] = 200; },
         [](const player_t &p) { EXPECT_EQ(p.ammo[am_clip], 200); }, nullptr, false},
        {"box of bullets", SPR_AMMO, nothing, [](const player_t &p) { EXPECT_EQ(p.ammo[am_clip], 100); }, &s_GOTCLIPBOX, true},
        {"rocket", SPR_ROCK, nothing, [](const player_t &p) { EXPECT_EQ(p.ammo[am_misl], 1); }, &s_GOTROCKET, true},
        {"box of rockets", SPR_BROK, nothing, [](const player_t &p) { EXPECT_EQ(p.ammo[am_misl], 5); }, &s_GOTROCKBOX, true},
        {"cell", SPR_CELL, nothing, [](const player_t &p) { EXPECT_EQ(p.ammo[am_cell], 20); }, &s_GOTCELL, true},
        {"cell pack", SPR_CELP, nothing, [](const player_t &p) { EXPECT_EQ(p.ammo[am_cell], 100); }, &s_GOTCELLBOX, true},
        {"shells", SPR_SHEL, nothing, [](const player_t &p) { EXPECT_EQ(p.ammo[am_shell], 4); }, &s_GOTSHELLS, true},
        {"box of shells", SPR_SBOX, nothing, [](const player_t &p) { EXPECT_EQ(p.ammo[am_shell], 20); }, &s_GOTSHELLBOX, true},
        {"backpack", SPR_BPAK, nothing, [](const player_t &p) {
             // The flag matters for the next backpack: once it is set, the limits are not doubled
             // a second time.
             EXPECT_TRUE(p.backpack);
             // Each limit is twice its normal value: 200 bullets, 50 shells, 300 cells and 50
             // rockets.
             EXPECT_EQ(p.maxammo[am_clip], 400); EXPECT_EQ(p.maxammo[am_shell], 100);
             EXPECT_EQ(p.maxammo[am_cell], 600); EXPECT_EQ(p.maxammo[am_misl], 100);
             // One clip of each kind comes with the pack: 50 + 10 bullets, and 4 shells, 20 cells
             // and 1 rocket from nothing.
             EXPECT_EQ(p.ammo[am_clip], 60); EXPECT_EQ(p.ammo[am_shell], 4);
             EXPECT_EQ(p.ammo[am_cell], 20); EXPECT_EQ(p.ammo[am_misl], 1); }, &s_GOTBACKPACK, true},
        {"second backpack", SPR_BPAK, [](player_t &p, mobj_t *) { p.backpack = true; for (int &m : p.maxammo) m *= 2; },
         [](const player_t &p) { EXPECT_EQ(p.maxammo[am_clip], 400); }, &s_GOTBACKPACK, true},
        {"empty, bullets switch from the fist to the chaingun", SPR_CLIP,
         [](player_t &p, mobj_t *) { p.ammo[am_clip] = 0; p.readyweapon = wp_fist; p.weaponowned[wp_chaingun] = true; },
         [](const player_t &p) { EXPECT_EQ(p.pendingweapon, wp_chaingun); }, &s_GOTCLIP, true},
        {"empty, shells switch from the pistol to the shotgun", SPR_SHEL,
         [](player_t &p, mobj_t *) { p.weaponowned[wp_shotgun] = true; },
         [](const player_t &p) { EXPECT_EQ(p.pendingweapon, wp_shotgun); }, &s_GOTSHELLS, true},
        {"not empty: no switch", SPR_SHEL,
         [](player_t &p, mobj_t *) { p.weaponowned[wp_shotgun] = true; p.ammo[am_shell] = 1; },
         [](const player_t &p) { EXPECT_EQ(p.pendingweapon, wp_nochange); }, &s_GOTSHELLS, true},
        // Weapons.
        {"shotgun", SPR_SHOT, nothing, [](const player_t &p) { EXPECT_TRUE(p.weaponowned[wp_shotgun]); EXPECT_EQ(p.pendingweapon, wp_shotgun); EXPECT_EQ(p.ammo[am_shell], 8); }, &s_GOTSHOTGUN, true},
        {"dropped shotgun: one clip", SPR_SHOT, [](player_t &, mobj_t *it) { it->flags |= MF_DROPPED; },
         [](const player_t &p) { EXPECT_EQ(p.ammo[am_shell], 4); }, &s_GOTSHOTGUN, true},
        {"owned shotgun for its shells", SPR_SHOT, [](player_t &p, mobj_t *) { p.weaponowned[wp_shotgun] = true; p.ammo[am_shell] = 1; },
         [](const player_t &p) { EXPECT_EQ(p.ammo[am_shell], 9); EXPECT_EQ(p.pendingweapon, wp_nochange); }, &s_GOTSHOTGUN, true},
        {"owned shotgun, no shells: switches to it", SPR_SHOT, [](player_t &p, mobj_t *) { p.weaponowned[wp_shotgun] = true; },
         [](const player_t &p) { EXPECT_EQ(p.ammo[am_shell], 8); EXPECT_EQ(p.pendingweapon, wp_shotgun); }, &s_GOTSHOTGUN, true},
        {"owned shotgun, shells full", SPR_SHOT, [](player_t &p, mobj_t *) { p.weaponowned[wp_shotgun] = true; p.ammo[am_shell] = 50; },
         [](const player_t &) {}, nullptr, false},
        {"super shotgun", SPR_SGN2, nothing, [](const player_t &p) { EXPECT_TRUE(p.weaponowned[wp_supershotgun]); EXPECT_EQ(p.ammo[am_shell], 8); }, &s_GOTSHOTGUN2, true},
        {"chaingun", SPR_MGUN, nothing, [](const player_t &p) { EXPECT_TRUE(p.weaponowned[wp_chaingun]); EXPECT_EQ(p.ammo[am_clip], 70); }, &s_GOTCHAINGUN, true},
        {"dropped chaingun", SPR_MGUN, [](player_t &, mobj_t *it) { it->flags |= MF_DROPPED; },
         [](const player_t &p) { EXPECT_EQ(p.ammo[am_clip], 60); }, &s_GOTCHAINGUN, true},
        {"rocket launcher", SPR_LAUN, nothing, [](const player_t &p) { EXPECT_TRUE(p.weaponowned[wp_missile]); EXPECT_EQ(p.ammo[am_misl], 2); }, &s_GOTLAUNCHER, true},
        {"plasma gun", SPR_PLAS, nothing, [](const player_t &p) { EXPECT_TRUE(p.weaponowned[wp_plasma]); EXPECT_EQ(p.ammo[am_cell], 40); }, &s_GOTPLASMA, true},
        {"big gun", SPR_BFUG, nothing, [](const player_t &p) { EXPECT_TRUE(p.weaponowned[wp_bfg]); EXPECT_EQ(p.ammo[am_cell], 40); }, &s_GOTBFG9000, true},
        {"chainsaw", SPR_CSAW, nothing, [](const player_t &p) { EXPECT_TRUE(p.weaponowned[wp_chainsaw]); EXPECT_EQ(p.pendingweapon, wp_chainsaw); }, &s_GOTCHAINSAW, true},
        {"second chainsaw", SPR_CSAW, [](player_t &p, mobj_t *) { p.weaponowned[wp_chainsaw] = true; }, [](const player_t &) {}, nullptr, false},
        {"cooperative: a placed weapon stays for the others", SPR_SHOT, [](player_t &, mobj_t *) { netgame = true; },
         [](const player_t &p) { EXPECT_TRUE(p.weaponowned[wp_shotgun]); EXPECT_EQ(p.ammo[am_shell], 8); EXPECT_EQ(p.bonuscount, BONUSADD); EXPECT_EQ(p.pendingweapon, wp_shotgun); }, nullptr, false},
        {"deathmatch: five clips, stays", SPR_SHOT, [](player_t &, mobj_t *) { netgame = true; deathmatch = 1; },
         [](const player_t &p) { EXPECT_EQ(p.ammo[am_shell], 20); }, nullptr, false},
        {"deathmatch 2: taken like any item", SPR_SHOT, [](player_t &, mobj_t *) { netgame = true; deathmatch = 2; },
         [](const player_t &p) { EXPECT_EQ(p.ammo[am_shell], 8); }, &s_GOTSHOTGUN, true},
        {"cooperative: a dropped weapon is taken", SPR_SHOT, [](player_t &, mobj_t *it) { netgame = true; it->flags |= MF_DROPPED; },
         [](const player_t &p) { EXPECT_EQ(p.ammo[am_shell], 4); }, &s_GOTSHOTGUN, true},
    };

    for (const Pickup &c : cases)
    {
        // Names the case in the failures below, including those raised inside its check function,
        // which has no name of its own to print.
        SCOPED_TRACE(c.what);
        // Cases change gameskill, netgame and deathmatch as well as the player, and the cases
        // after them count on the normal settings, so a full restart is needed and not just a new
        // item.
        Start();
        // The "really needed" medikit case lowers this limit to 20; it is set back here by hand
        // before the next case relies on 100.
        maxhealth = 100;
        player_t &p = players[0];
        // Clears any weapon change left from the start of the level, so a check on pendingweapon
        // sees just what the pickup asked for.
        p.pendingweapon = wp_nochange;
        mobj_t *item = Item(c.sprite);
        // Has to follow the spawn, since it may change the item's flags, and come before the
        // readings below, so that they describe the state right before the touch.
        c.before(p, item);
        // Read while the item is still in play, because the touch may remove it.
        bool counts = item->flags & MF_COUNTITEM;
        int bonus = p.bonuscount;

        // The touch is made directly; the path through player movement has its own test,
        // WalkingOverItemsPicksThemUp.
        P_TouchSpecialThing(item, Body());

        c.check(p);
        // Both sides are char pointers, so this compares addresses: the message must be the very
        // string the variable holds at this moment, not merely one with the same text. For a null
        // msg the message must still be null, as Start left it.
        if (c.msg)
            EXPECT_EQ(p.message, *c.msg);
        else
            EXPECT_EQ(p.message, nullptr);
        // No tic has run since the touch, so a taken item is marked as removed but not yet freed,
        // and its pointer can still be examined.
        EXPECT_EQ(IsRemoved(item), c.taken);
        if (c.taken)
        {
            // A lower bound, because a give function may raise the count on its own account, as
            // P_GiveCard does for a new card.
            EXPECT_GE(p.bonuscount, bonus + BONUSADD);
            // An item counts towards the total when it carries MF_COUNTITEM and is really taken;
            // one that was refused or stays on the map leaves the count at 0.
            EXPECT_EQ(p.itemcount, counts ? 1 : 0);
        }
        else
            EXPECT_EQ(p.itemcount, 0);
    }
    // A global shared with the other tests of the program, so it is put back after the last case
    // too.
    maxhealth = 100;
}

// The touch works from 8 units below the toucher's feet up to its height of 56 units, both ends
// included. The cases sit on each limit and one unit beyond it.
TEST_F(InterTest, ReachAndLiveness)
{
    struct Case
    {
        const char *what;
        fixed_t dz; // item z relative to the toucher
        bool dead;
        bool taken;
    } cases[] = {
        {"level", 0, false, true},
        {"at the top of the toucher", 56 * U, false, true},
        {"above the toucher", 57 * U, false, false},
        {"8 units below", -8 * U, false, true},
        {"9 units below", -9 * U, false, false},
        {"dead toucher", 0, true, false},
    };
    for (const Case &c : cases)
    {
        Start();
        // A clip shows the result twice: the item goes and the bullets rise from 50 to 60. When it
        // is refused, both must stay as they were.
        mobj_t *item = Item(SPR_CLIP);
        // Set by hand after the spawn on the floor. No tic runs before the touch, so gravity
        // cannot move the item out of the tested position.
        item->z = Body()->z + c.dz;
        // Clears the body's health and leaves players[0].health at 100, so the refusal has to come
        // from the health of the touching object.
        if (c.dead)
            Body()->health = 0;
        P_TouchSpecialThing(item, Body());
        EXPECT_EQ(IsRemoved(item), c.taken) << c.what;
        EXPECT_EQ(players[0].ammo[am_clip], c.taken ? 60 : 50) << c.what;
    }
}

TEST_F(InterTest, WalkingOverItemsPicksThemUp)
{
    // The two items lie in line to the east at different distances, so the clip is reached first
    // and the health bonus second.
    mobj_t *clip = P_SpawnMobj(Body()->x + 64 * U, Body()->y, ONFLOORZ, ItemOfSprite(SPR_CLIP));
    mobj_t *bonus = P_SpawnMobj(Body()->x + 128 * U, Body()->y, ONFLOORZ, ItemOfSprite(SPR_BON1));
    // The types are saved now because both objects are expected to be freed by the time the map is
    // searched for them.
    mobjtype_t cliptype = clip->type, bonustype = bonus->type;
    // Unlike the direct calls above, this runs whole tics with a forward command, long enough to
    // carry the player into reach of the item 128 units away.
    Tics(30, Cmd(25));
    // Taken, and freed by the thinker pass after.
    EXPECT_EQ(ThingsOfType(cliptype).size(), 0u);
    // Searches by type instead of looking at the old pointer, which may no longer be valid after
    // the tics.
    EXPECT_EQ(ThingsOfType(bonustype).size(), 0u);
    EXPECT_EQ(players[0].ammo[am_clip], 60);
    EXPECT_EQ(players[0].health, 101);
    EXPECT_EQ(players[0].itemcount, 1); // the health bonus counts, the clip does not
    // The later pickup replaces the clip's message, which also shows the order in which the items
    // were reached.
    EXPECT_EQ(players[0].message, s_GOTHTHBONUS);
}

TEST_F(InterTest, AMonsterWithThePickupFlagTakesNothing)
{
    // Set off to the side on both axes, so that the step onto the item does not run into the
    // player.
    mobj_t *mon = P_SpawnMobj(Body()->x + 128 * U, Body()->y + 128 * U, ONFLOORZ, MT_POSSESSED);
    // Makes the monster an object that may pick things up although no player stands behind it, so
    // the touch code must cope with a toucher that has no player.
    mon->flags |= MF_PICKUP;
    mobj_t *item = P_SpawnMobj(mon->x + 40 * U, mon->y, ONFLOORZ, ItemOfSprite(SPR_MEDI));
    // The move itself must succeed: an item does not block the monster.
    EXPECT_TRUE(P_TryMove(mon, item->x, item->y, true));
    // Proves the monster really stands on the item; otherwise an untouched item would show
    // nothing.
    EXPECT_EQ(mon->x, item->x);
    EXPECT_FALSE(IsRemoved(item));
    // Nor is the pickup credited to player 0.
    EXPECT_EQ(players[0].message, nullptr);
}

TEST_F(InterTest, ItemsWithAnotherSpriteAreAFatalError)
{
    // Needed before the death tests, because EXPECT_EXIT matches its pattern against what the
    // child process prints to stderr.
    PrintFatalAtExit();
    // The statement runs in a child process, so the odd object and the fatal exit do not affect
    // the level of this process. A zombie serves as the item because its sprite belongs to no
    // pickup.
    EXPECT_EXIT(
        {
            mobj_t *odd = P_SpawnMobj(Body()->x, Body()->y, ONFLOORZ, MT_POSSESSED);
            P_TouchSpecialThing(odd, Body());
        },
        ::testing::ExitedWithCode(255), "P_SpecialThing: Unknown gettable thing");
    // NUMAMMO is the first value past the real kinds, hence the 4 in the text.
    EXPECT_EXIT(P_GiveAmmo(&players[0], NUMAMMO, 1), ::testing::ExitedWithCode(255), "P_GiveAmmo: bad type 4");
    // The "no ammunition" value is an ordinary refusal, not a fatal error.
    EXPECT_FALSE(P_GiveAmmo(&players[0], am_noammo, 1));
}

TEST_F(InterTest, ArmourAbsorbsPartOfTheDamage)
{
    // Health starts at 100 and loses the damage that the armour does not absorb. In the fourth row
    // half of 30 would be 15, but 5 points are left, so 25 get through and 75 remain. In the last
    // row 31 halves to 15 and the armour takes 7, so health loses 8 and ends at 92.
    struct Case
    {
        skill_t skill;
        int type, points, damage;
        int health, leftpoints, lefttype;
    } cases[] = {
        {sk_medium, 0, 0, 30, 70, 0, 0},
        {sk_medium, 1, 100, 30, 80, 90, 1},  // green: a third
        {sk_medium, 2, 100, 30, 85, 85, 2},  // blue: a half
        {sk_medium, 2, 5, 30, 75, 0, 0},     // used up: absorbs what is left
        {sk_medium, 1, 10, 30, 80, 0, 0},    // exactly used up
        {sk_baby, 0, 0, 30, 85, 0, 0},       // half damage at skill 0
        {sk_baby, 2, 100, 31, 92, 93, 2},    // halved to 15, then a half of it (7)
    };
    for (const Case &c : cases)
    {
        // Does the work of Start by hand because the skill has to be chosen when the game is
        // created.
        NewGame(c.skill);
        Load(lv, wadkit::fixture::room(512, 512));
        player_t &p = players[0];
        p.armortype = c.type;
        p.armorpoints = c.points;
        // With no inflictor and no source there is no thrust and nobody to blame, so the armour
        // and the skill alone decide the result.
        P_DamageMobj(Body(), nullptr, nullptr, c.damage);
        EXPECT_EQ(p.health, c.health) << c.type << "/" << c.points;
        EXPECT_EQ(Body()->health, c.health);
        EXPECT_EQ(p.armorpoints, c.leftpoints) << c.type << "/" << c.points;
        // The type falls to 0 together with the last point, even when the points covered the
        // absorbed share exactly, as with 10 points against a third of 30.
        EXPECT_EQ(p.armortype, c.lefttype) << c.type << "/" << c.points;
        // Counts the damage left after armour and skill, which here equals the health lost.
        EXPECT_EQ(p.damagecount, 100 - c.health);
    }
}

// Protection has a limit at 1000 points: invulnerability stops 999 but not 1000. God mode stops
// even 10000, except with compatibility set, where a hit of that size kills.
TEST_F(InterTest, GodModeInvulnerabilityAndTheNoDeathSector)
{
    struct Case
    {
        const char *what;
        int cheats, invul, compat, special, damage;
        int health;
        playerstate_t state;
    } cases[] = {
        {"god mode", CF_GODMODE, 0, 0, 0, 999, 100, PST_LIVE},
        {"god mode stops telefrags", CF_GODMODE, 0, 0, 0, 10000, 100, PST_LIVE},
        {"classic god mode lets telefrags through", CF_GODMODE, 0, 1, 0, 10000, 0, PST_DEAD},
        {"invulnerable", 0, 100, 0, 0, 999, 100, PST_LIVE},
        {"invulnerable but telefragged", 0, 100, 0, 0, 1000, 0, PST_DEAD},
        {"no-death sector", 0, 0, 0, 11, 500, 1, PST_LIVE},
        {"no-death sector, harmless hit", 0, 0, 0, 11, 30, 70, PST_LIVE},
        {"plain death", 0, 0, 0, 0, 500, 0, PST_DEAD},
    };
    for (const Case &c : cases)
    {
        Start();
        player_t &p = players[0];
        p.cheats = c.cheats;
        p.powers[pw_invulnerability] = c.invul;
        // Set from each row, so the classic case does not carry over into the next; the last row
        // leaves it at 0.
        compatibility = c.compat;
        // Changes the sector under the player. The next Start loads the map again, so the special
        // does not stay.
        Body()->subsector->sector->special = (int16_t)c.special;
        P_DamageMobj(Body(), nullptr, nullptr, c.damage);
        // In the no-death sector a hit of 500 is cut to leave 1 health, while a hit of 30 that
        // would not kill takes its full amount.
        EXPECT_EQ(p.health, c.health) << c.what;
        EXPECT_EQ(p.playerstate, c.state) << c.what;
    }
}

TEST_F(InterTest, ThrustPushesAwayFromTheInflictor)
{
    // Placed due west, so the push away from it points straight east, at angle 0.
    mobj_t *inflictor = P_SpawnMobj(Body()->x - 100 * U, Body()->y, ONFLOORZ, MT_POSSESSED);
    // The push works out as 163840 in fixed point, or 2.5 units per tic.
    P_DamageMobj(Body(), inflictor, inflictor, 20);
    // 20 x 819200 / mass 100, straight east.
    EXPECT_EQ(Body()->momx, FixedMul(20 * 8192, finecosine[0]));
    // Allows for a sine table entry that is not exactly zero at angle 0; 100 is a tiny fraction of
    // the 65536 that make one unit.
    EXPECT_LT(std::abs(Body()->momy), 100);

    // No push from a player holding the chainsaw.
    Start();
    // This time the player is the attacker, since the chainsaw exception depends on the weapon in
    // the source's hands.
    mobj_t *mon = P_SpawnMobj(Body()->x + 50 * U, Body()->y, ONFLOORZ, MT_POSSESSED);
    players[0].readyweapon = wp_chainsaw;
    // Two points are few enough for the monster to survive both this hit and the one after.
    P_DamageMobj(mon, Body(), Body(), 2);
    EXPECT_EQ(mon->momx, 0);
    players[0].readyweapon = wp_pistol;
    // The same hit with just the weapon changed, which shows that the chainsaw was what held the
    // push back.
    P_DamageMobj(mon, Body(), Body(), 2);
    EXPECT_GT(mon->momx, 0);

    // A patched mass of 0 or -1 cannot divide by zero or trap.
    for (int mass : {0, -1, 1})
    {
        Start();
        // Changes the shared type table, which lasts beyond the level; it is restored after the
        // loop.
        mobjinfo[MT_POSSESSED].mass = mass;
        mobj_t *m = P_SpawnMobj(Body()->x + 50 * U, Body()->y, ONFLOORZ, MT_POSSESSED);
        // Enough health to live through 65536 points, so that both hits can be added up at the
        // end.
        m->health = 1 << 30;
        // 65536 x 819200 is 25 x 2^31, which wraps to -2^31 in 32 bits. Dividing that by a mass of
        // -1 has no 32-bit result and can trap, just as a mass of 0 would.
        P_DamageMobj(m, Body(), nullptr, 65536); // the product is -2^31
        P_DamageMobj(m, Body(), nullptr, 1);
        // 65536 + 1 points are gone, so both hits went through to the end.
        EXPECT_EQ(m->health, (1 << 30) - 65537) << mass;
    }
    mobjinfo[MT_POSSESSED].mass = 100;
}

TEST_F(InterTest, DeathCountsDropsAndCorpses)
{
    struct Case
    {
        mobjtype_t type;
        mobjtype_t drop; // NUMMOBJTYPES: nothing
        int kills;
    } cases[] = {
        {MT_POSSESSED, MT_CLIP, 1},  {MT_TROXSS, MT_CLIP, 1}, {MT_SHOTGUY, MT_SHOTGUN, 1},
        {MT_CHAINGUY, MT_CHAINGUN, 1}, {MT_TROOP, NUMMOBJTYPES, 1}, {MT_BARREL, NUMMOBJTYPES, 0},
    };
    for (const Case &c : cases)
    {
        Start();
        mobj_t *mo = P_SpawnMobj(Body()->x + 100 * U, Body()->y, ONFLOORZ, c.type);
        // Saved first, because dying cuts the object's height to a quarter.
        fixed_t height = mo->height;
        // Damage equal to the health leaves exactly 0: enough to kill, but an ordinary death
        // without gibs.
        P_DamageMobj(mo, nullptr, nullptr, mo->health);
        EXPECT_TRUE(mo->flags & MF_CORPSE) << c.type;
        EXPECT_TRUE(mo->flags & MF_DROPOFF);
        EXPECT_FALSE(mo->flags & MF_SHOOTABLE);
        EXPECT_EQ(mo->height, height >> 2);
        EXPECT_GE(mo->tics, 1);
        // Deaths in single play count for player 0, whoever did them.
        EXPECT_EQ(players[0].killcount, c.kills) << c.type;
        // The drop is found by searching the map for its type. The level is fresh, so a single
        // such object can only have come from this death.
        std::vector<mobj_t *> drops = c.drop == NUMMOBJTYPES ? std::vector<mobj_t *>{} : ThingsOfType(c.drop);
        if (c.drop != NUMMOBJTYPES)
        {
            // An ASSERT, because the lines below read drops[0].
            ASSERT_EQ(drops.size(), 1u) << c.type;
            // This is the flag that makes a pickup give the smaller amount tested in
            // EveryKindOfItem.
            EXPECT_TRUE(drops[0]->flags & MF_DROPPED);
            EXPECT_EQ(drops[0]->x, mo->x);
            EXPECT_EQ(drops[0]->z, drops[0]->floorz);
        }
    }

    // Enough damage gibs; a normal death does not.
    Start();
    mobj_t *a = P_SpawnMobj(Body()->x + 100 * U, Body()->y, ONFLOORZ, MT_TROOP);
    mobj_t *b = P_SpawnMobj(Body()->x - 100 * U, Body()->y, ONFLOORZ, MT_TROOP);
    // With a starting health of 60, this hit leaves 0 and the next, of 121, leaves -61, just past
    // minus the starting health, where gibbing begins.
    P_DamageMobj(a, nullptr, nullptr, 60);
    P_DamageMobj(b, nullptr, nullptr, 121);
    EXPECT_EQ(a->state->sprite, states[S_TROO_DIE1].sprite);
    // The state is checked as a range, from the first normal death frame up to but not including
    // the first gib frame, so the exact frame does not matter.
    EXPECT_GE(a->state - states, S_TROO_DIE1);
    EXPECT_LT(a->state - states, S_TROO_XDIE1);
    EXPECT_GE(b->state - states, S_TROO_XDIE1);
}

TEST_F(InterTest, FragsAndSuicides)
{
    playeringame[1] = true;
    netgame = true;
    deathmatch = 1;
    // Copies player 0 to give the second player a complete, valid state without a network start.
    players[1] = players[0];
    // The copy still points at player 0's body, and two players must not share one; P_SpawnPlayer
    // then supplies a new one.
    players[1].mo = nullptr;
    // The fourth value is the thing type: 2 is the start of the second player, that is players[1].
    mapthing_t start = {300, 300, 0, 2, 7};
    P_SpawnPlayer(&start);
    mobj_t *other = players[1].mo;
    ASSERT_NE(other, nullptr);
    // The second player gets colour translation 1.
    EXPECT_EQ((other->flags & MF_TRANSLATION) >> MF_TRANSSHIFT, 1);
    EXPECT_TRUE(players[1].cards[it_redskull]); // all keys in deathmatch

    P_DamageMobj(other, Body(), Body(), 1000);
    // The row is the killer and the column the victim.
    EXPECT_EQ(players[0].frags[1], 1);
    EXPECT_EQ(players[1].playerstate, PST_DEAD);

    P_DamageMobj(Body(), nullptr, nullptr, 1000);
    // With no source, the death is booked in the victim's own column, as a suicide is.
    EXPECT_EQ(players[0].frags[0], 1); // killed by the world
    EXPECT_EQ(players[0].killcount, 0);
}

TEST_F(InterTest, PainAndTargetSwitching)
{
    // The three monsters stand apart, so each can serve as a separate source of damage.
    mobj_t *imp = P_SpawnMobj(Body()->x + 100 * U, Body()->y, ONFLOORZ, MT_TROOP);
    mobj_t *zombie = P_SpawnMobj(Body()->x + 200 * U, Body()->y, ONFLOORZ, MT_POSSESSED);
    mobj_t *other = P_SpawnMobj(Body()->x + 200 * U, Body()->y + 100 * U, ONFLOORZ, MT_POSSESSED);
    // P_SetTarget also keeps the reference count, which a plain assignment would leave out and
    // which is checked further down.
    P_SetTarget(&imp->target, Body());
    // Set to a value above 0 so that its fall to 0 on being hurt can be seen.
    imp->reactiontime = 8;
    mobjinfo[MT_TROOP].painchance = 0; // no pain state in the way

    // Hurt by another monster: it switches to it and remembers its old
    // target as its last enemy.
    P_DamageMobj(imp, zombie, zombie, 1);
    EXPECT_EQ(imp->target, zombie);
    EXPECT_EQ(imp->lastenemy, Body());
    // Woken into its see state, whose chase action has run once already.
    EXPECT_EQ(imp->threshold, BASETHRESHOLD - 1);
    EXPECT_EQ(imp->reactiontime, 0);
    EXPECT_EQ(imp->state - states, mobjinfo[MT_TROOP].seestate); // woken from its spawn state
    // The imp's target is the one counted pointer to the zombie.
    EXPECT_EQ(zombie->thinker.references, 1u);

    // The threshold holds it on its new target.
    P_DamageMobj(imp, other, other, 1);
    EXPECT_EQ(imp->target, zombie);

    // Once it lapses, a new source takes over; a live player remembered as
    // last enemy is kept.
    imp->threshold = 0;
    P_DamageMobj(imp, other, other, 1);
    EXPECT_EQ(imp->target, other);
    EXPECT_EQ(imp->lastenemy, Body());
    // The reference was given back when the target changed, and the zombie was not kept as last
    // enemy either.
    EXPECT_EQ(zombie->thinker.references, 0u);

    // The arch-vile always switches, and never becomes a target itself.
    mobj_t *vile = P_SpawnMobj(Body()->x - 100 * U, Body()->y, ONFLOORZ, MT_VILE);
    // A threshold like this held the imp on its target above; the arch-vile ignores it.
    vile->threshold = 100;
    P_DamageMobj(vile, imp, imp, 1);
    EXPECT_EQ(vile->target, imp);
    // Cleared so that the threshold cannot be the reason the imp keeps its target; what is left is
    // that the source is an arch-vile.
    imp->threshold = 0;
    P_DamageMobj(imp, vile, vile, 1);
    EXPECT_EQ(imp->target, other);

    // Damage to a non-shootable or dead object does nothing.
    mobj_t *item = P_SpawnMobj(Body()->x, Body()->y, ONFLOORZ, ItemOfSprite(SPR_MEDI));
    // A medikit is not shootable, so even 100 points must not remove it.
    P_DamageMobj(item, nullptr, nullptr, 100);
    EXPECT_FALSE(IsRemoved(item));
    // Restores the shared table entry changed at the start of this test.
    mobjinfo[MT_TROOP].painchance = 200;
}

// Calls the give functions directly. The return value tells whether the player had any use for the
// thing, which is what decides whether an item is taken.
TEST_F(InterTest, GiveFunctions)
{
    player_t &p = players[0];
    EXPECT_FALSE(P_GivePower(&p, NUMPOWERS)); // out of the table: refused
    EXPECT_FALSE(P_GivePower(&p, -1));
    EXPECT_FALSE(P_GiveWeapon(&p, NUMWEAPONS, false));
    EXPECT_TRUE(P_GiveArmor(&p, 1));
    // The same armour again brings nothing, as the points are already at 100; the better kind is
    // accepted after it.
    EXPECT_FALSE(P_GiveArmor(&p, 1));
    EXPECT_TRUE(P_GiveArmor(&p, 2));
    P_GiveCard(&p, it_yellowskull);
    EXPECT_EQ(p.bonuscount, BONUSADD);
    // Cleared so that a second gift of the same key would show if it raised the count again.
    p.bonuscount = 0;
    P_GiveCard(&p, it_yellowskull);
    EXPECT_EQ(p.bonuscount, 0);
}
