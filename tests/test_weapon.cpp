// Player weapons driven by tic commands: raising, firing with the right
// ammunition use, refire and flash, recoil, the automatic choice when out of
// ammunition (with the old-demo rules and preference row), and weapon tables
// made hostile by patches.
#include "test_util.h"
#include "test_world.h"

#include "d_items.h"
#include "m_misc.h"
#include "p_pspr.h"

#include <gtest/gtest.h>

using namespace world;

namespace
{

// The fixture lets each case edit the engine's global tables freely: SetUp copies them before
// anything else, and TearDown puts them back, both at the end of a test and, through Start,
// between the cases of one test.
struct WeaponTest : ::testing::Test
{
    Level lv;
    state_t saved_states[NUMSTATES];
    weaponinfo_t saved_weapons[NUMWEAPONS];
    // The size of this array is also the length of the copy in both directions, so its dimensions
    // must follow those of weapon_preferences.
    int saved_prefs[2][10];
    void SetUp() override
    {
        // The copies must be taken before Start, which begins by writing the saved arrays back
        // over the tables; in the other order it would fill them with uninitialised data.
        memcpy(saved_states, states, sizeof states);
        memcpy(saved_weapons, weaponinfo, sizeof weaponinfo);
        memcpy(saved_prefs, weapon_preferences, sizeof saved_prefs);
        Start();
    }
    void TearDown() override
    {
        memcpy(states, saved_states, sizeof states);
        memcpy(weaponinfo, saved_weapons, sizeof weaponinfo);
        memcpy(weapon_preferences, saved_prefs, sizeof saved_prefs);
    }
    // A new game; the tables edited by the previous case are restored.
    void Start()
    {
        // Called here as an ordinary function. It only copies, so running it many times per test
        // does no harm.
        TearDown();
        NewGame();
        Load(lv, wadkit::fixture::room(1024, 1024));
        // This has to follow NewGame, which resets the whole player and leaves only fist and
        // pistol owned. With 200 of everything, a case that needs a shortage must create it
        // itself.
        for (int i = 0; i < NUMWEAPONS; i++)
            P().weaponowned[i] = true;
        for (int i = 0; i < NUMAMMO; i++)
            P().ammo[i] = 200;
    }
    player_t &P() { return players[0]; }
    // Each Start spawns a new body, so fetch the pointer again rather than keep it across a Start.
    mobj_t *Body() { return players[0].mo; }
    pspdef_t &Gun() { return players[0].psprites[ps_weapon]; }
    pspdef_t &Flash() { return players[0].psprites[ps_flash]; }

    // Takes the weapon in hand and waits until it is raised.
    void Ready(weapontype_t w)
    {
        // Sets the weapon directly instead of going through a change command. A failed ASSERT
        // leaves only this helper, not the test that called it, so the following checks still run.
        P().readyweapon = w;
        P_SetupPsprites(&P());
        Tics(20);
        ASSERT_TRUE(IsReady(w)) << w;
        ASSERT_EQ(Gun().sy, 32 * U);
    }
    // In the ready state (the chainsaw's has two frames).
    bool IsReady(weapontype_t w)
    {
        // Compares state addresses. Accepting the next state as well covers the chainsaw's second
        // frame, whichever of the two the tic count happens to land on.
        statenum_t r = weaponinfo[w].readystate;
        return Gun().state == &states[r] || Gun().state == &states[states[r].nextstate];
    }
    int Ammo(weapontype_t w)
    {
        // Weapons without ammunition report 0, so a before-and-after difference is 0 for them and
        // the array is not indexed with am_noammo.
        ammotype_t a = weaponinfo[w].ammo;
        return a == am_noammo ? 0 : P().ammo[a];
    }
};

ticcmd_t Fire()
{
    return Cmd(0, 0, 0, BT_ATTACK);
}

ticcmd_t Change(weapontype_t w)
{
    // The weapon number sits in the bits from BT_WEAPONSHIFT upwards, and BT_CHANGE marks the
    // command as a change.
    return Cmd(0, 0, 0, BT_CHANGE | (w << BT_WEAPONSHIFT));
}

} // namespace

TEST_F(WeaponTest, EachWeaponFiresWithItsAmmunitionFlashAndRefire)
{
    // Ammunition used by one press (the chaingun fires twice per press).
    struct Case
    {
        weapontype_t w;
        int pershot;
        bool flash;
    } cases[] = {
        {wp_fist, 0, false},     {wp_pistol, 1, true}, {wp_shotgun, 1, true},  {wp_chaingun, 2, true},
        {wp_missile, 1, true},   {wp_plasma, 1, true}, {wp_bfg, 40, true},     {wp_chainsaw, 0, false},
        {wp_supershotgun, 2, true},
    };
    for (const Case &c : cases)
    {
        Start();
        Ready(c.w);
        int before = Ammo(c.w);

        // One press, held until the weapon reacts (a ready state checks the
        // button when it is entered): one shot.
        for (int t = 0; t < 8 && IsReady(c.w); t++)
            Tics(1, Fire());
        // Tests for the attack state or a later one, since the weapon may already have moved on
        // from the first attack frame.
        EXPECT_GE(Gun().state - states, weaponinfo[c.w].atkstate) << c.w;
        // The flash is short and its state returns to null, so it is sampled now and after each
        // tic; one look at the end would miss it.
        bool flashed = Flash().state != nullptr;
        for (int t = 0; t < 80; t++)
        {
            Tics(1);
            flashed |= Flash().state != nullptr;
        }
        EXPECT_EQ(before - Ammo(c.w), c.pershot) << c.w;
        EXPECT_EQ(flashed, c.flash) << c.w;
        EXPECT_EQ(P().refire, 0);
        EXPECT_TRUE(IsReady(c.w)) << c.w;

        // Held: the weapon fires again from its refire state.
        before = Ammo(c.w);
        // The counter falls back to 0 once firing stops, so its highest value is kept while the
        // button is held.
        int maxrefire = 0;
        for (int t = 0; t < 120; t++)
        {
            Tics(1, Fire());
            maxrefire = std::max(maxrefire, P().refire);
        }
        EXPECT_GT(maxrefire, 0) << c.w;
        if (c.pershot)
        {
            // At least two full shots: the BFG enters this part with 200 - 40 = 160 cells and must
            // use 80 or more.
            EXPECT_GE(before - Ammo(c.w), 2 * c.pershot) << c.w;
        }
        Tics(80);
        EXPECT_EQ(P().refire, 0) << c.w;
    }
}

TEST_F(WeaponTest, LauncherAndBFGWaitForTheButtonToBeReleasedFromReady)
{
    // The pistol is the counter-example: it fires although attackdown is already set.
    for (weapontype_t w : {wp_missile, wp_bfg, wp_pistol})
    {
        Start();
        Ready(w);
        // Set after Ready, whose tics carry no buttons: a tic without the attack button clears
        // this flag, as checked below.
        P().attackdown = true; // the button was held while it came up
        int before = Ammo(w);
        Tics(5, Fire());
        if (w == wp_pistol)
        {
            EXPECT_LT(Ammo(w), before);
            continue;
        }
        EXPECT_EQ(Ammo(w), before) << w;
        EXPECT_EQ(Gun().state, &states[weaponinfo[w].readystate]);
        Tics(1);
        EXPECT_FALSE(P().attackdown);
        Tics(1, Fire());
        // The shot may leave well after the press, so the ammunition is compared only after a
        // generous wait.
        Tics(60);
        EXPECT_LT(Ammo(w), before) << w;
    }
}

TEST_F(WeaponTest, ChaingunClicksWhenEmptyButDoesNotFire)
{
    Ready(wp_chaingun);
    P().ammo[am_clip] = 0;
    // The state is set by hand and the action called directly, so no tic runs and only this one
    // call can change ammunition, flash or body.
    Gun().state = &states[S_CHAIN1];
    A_FireCGun(Body(), &P(), &Gun());
    EXPECT_EQ(P().ammo[am_clip], 0);
    EXPECT_EQ(Flash().state, nullptr);
    EXPECT_NE(Body()->state, &states[S_PLAY_ATK2]);

    // With bullets the two firing frames show the two flash frames.
    P().ammo[am_clip] = 2;
    A_FireCGun(Body(), &P(), &Gun());
    EXPECT_EQ(Flash().state, &states[S_CHAINFLASH1]);
    // The gun's current frame selects the flash: S_CHAIN1 gave the first, S_CHAIN2 gives the next.
    // The two calls take the bullets from 2 to 0.
    Gun().state = &states[S_CHAIN2];
    A_FireCGun(Body(), &P(), &Gun());
    EXPECT_EQ(Flash().state, &states[S_CHAINFLASH2]);
    EXPECT_EQ(P().ammo[am_clip], 0);
}

TEST_F(WeaponTest, RecoilPushesBackUnlessClassicOrNoClip)
{
    struct Case
    {
        int recoil, compat;
        bool noclip, pushed;
    } cases[] = {{1, 0, false, true}, {0, 0, false, false}, {1, 1, false, false}, {1, 0, true, false}};
    for (const Case &c : cases)
    {
        Start();
        Ready(wp_missile);
        weapon_recoil = c.recoil;
        compatibility = c.compat;
        if (c.noclip)
            Body()->flags |= MF_NOCLIP;
        Body()->angle = 0;
        // Cleared so that the momentum read below comes from this one flash; no tic runs in
        // between to add friction or movement.
        Body()->momx = Body()->momy = 0;
        A_GunFlash(Body(), &P(), &Gun());
        if (c.pushed)
        {
            // 100 x 2048 units of thrust, backwards (west).
            EXPECT_LT(Body()->momx, -100 * 2048 * 99 / 100);
            EXPECT_LE(std::abs(Body()->momy), 100 * 2048 / 100);
        }
        else
            EXPECT_EQ(Body()->momx, 0);
    }
}

TEST_F(WeaponTest, AutomaticChoiceFollowsThePreferencesAndTheDemoFormat)
{
    struct Case
    {
        const char *what;
        int version;
        GameMode_t mode;
        std::vector<weapontype_t> owned;
        int clip, shell, cell;
        weapontype_t expect;
    } cases[] = {
        {"BFG with 40 cells", 203, commercial, {wp_bfg}, 0, 0, 40, wp_bfg},
        {"BFG needs 41 in old demos", 109, commercial, {wp_bfg}, 0, 0, 40, wp_fist},
        {"BFG with 41 in old demos", 109, commercial, {wp_bfg}, 0, 0, 41, wp_bfg},
        {"super shotgun with 2 shells", 203, commercial, {wp_supershotgun}, 0, 2, 0, wp_supershotgun},
        {"super shotgun needs 3 in old demos", 109, commercial, {wp_supershotgun}, 0, 2, 0, wp_fist},
        {"super shotgun only in the commercial game", 203, registered, {wp_supershotgun, wp_shotgun}, 0, 5, 0,
         wp_shotgun},
        {"no plasma gun in the shareware game", 203, shareware, {wp_plasma}, 0, 0, 100, wp_fist},
        {"plasma first", 203, commercial, {wp_plasma, wp_chaingun}, 50, 0, 100, wp_plasma},
        {"chaingun before pistol", 203, commercial, {wp_chaingun}, 50, 0, 0, wp_chaingun},
        {"chainsaw before fist", 203, commercial, {wp_chainsaw}, 0, 0, 0, wp_chainsaw},
    };
    for (const Case &c : cases)
    {
        Start();
        demo_version = c.version;
        gamemode = c.mode;
        player_t &p = P();
        // The fist is owned in each row, which makes it the fallback when the listed weapons do
        // not qualify; the pistol counts only in rows with bullets.
        for (int i = 0; i < NUMWEAPONS; i++)
            p.weaponowned[i] = i == wp_fist || i == wp_pistol;
        for (weapontype_t w : c.owned)
            p.weaponowned[w] = true;
        p.ammo[am_clip] = c.clip;
        p.ammo[am_shell] = c.shell;
        p.ammo[am_cell] = c.cell;
        p.ammo[am_misl] = 0;
        // The weapon in hand is out of ammunition and is not the expected one, so a function that
        // merely kept the ready weapon would fail each row.
        p.readyweapon = wp_shotgun == c.expect ? wp_pistol : wp_missile; // out of rockets
        EXPECT_EQ(P_SwitchWeapon(&p), c.expect) << c.what;
    }

    // Nothing else qualifies: the ready weapon stays.
    Start();
    for (int i = 0; i < NUMAMMO; i++)
        P().ammo[i] = 0;
    for (int i = 0; i < NUMWEAPONS; i++)
        P().weaponowned[i] = i == wp_fist;
    P().readyweapon = wp_fist;
    EXPECT_EQ(P_SwitchWeapon(&P()), wp_fist);

    // The configured order is row 0; old demos keep the fixed row 1.
    Start();
    weapon_preferences[0][0] = 2; // pistol first
    // Start has given every weapon and plenty of ammunition in the commercial game, so rank alone
    // decides: the pistol by row 0, the plasma gun by row 1.
    P().readyweapon = wp_fist;
    demo_version = 203;
    EXPECT_EQ(P_SwitchWeapon(&P()), wp_pistol);
    EXPECT_TRUE(P_WeaponPreferred(wp_pistol, wp_plasma));
    EXPECT_FALSE(P_WeaponPreferred(wp_plasma, wp_pistol));
    demo_version = 109;
    EXPECT_EQ(P_SwitchWeapon(&P()), wp_plasma);
    EXPECT_FALSE(P_WeaponPreferred(12, 13)); // neither in the row
}

TEST_F(WeaponTest, OutOfAmmunitionOldDemosSwitchAtOnceNewOnesByCommand)
{
    for (int version : {109, 203})
    {
        Start();
        // Must come after Start, because NewGame sets the version back to 203.
        demo_version = version;
        // Leaves fist, pistol and shotgun. With shells in stock and no bullets, the shotgun is the
        // choice under both versions.
        for (int i = 0; i < NUMWEAPONS; i++)
            P().weaponowned[i] = i <= wp_shotgun;
        Ready(wp_pistol);
        P().ammo[am_clip] = 0;
        Tics(1, Fire());
        if (version == 109)
        {
            EXPECT_EQ(P().pendingweapon, wp_shotgun);
            EXPECT_EQ(Gun().state, &states[S_PISTOLDOWN]);
        }
        else
        {
            // The change waits for the player's command.
            EXPECT_EQ(P().pendingweapon, wp_nochange);
            EXPECT_EQ(Gun().state, &states[S_PISTOL]);
            Tics(1, Change(P_SwitchWeapon(&P())));
        }
        // Long enough for the pistol to go down and the shotgun to come up; both versions must end
        // in the same state.
        Tics(40);
        EXPECT_EQ(P().readyweapon, wp_shotgun) << version;
        EXPECT_EQ(P().pendingweapon, wp_nochange);
        EXPECT_EQ(Gun().state, &states[S_SGUN]);
        EXPECT_EQ(Gun().sy, 32 * U);
    }
}

TEST_F(WeaponTest, ReadyWeaponBobsWithTheBodyButNeverRisesAboveRest)
{
    Ready(wp_pistol);
    bool moved = false;
    for (int t = 0; t < 60; t++)
    {
        // Walking and turning keeps the body in motion, which drives the bob.
        Tics(1, Cmd(50, 0, 300));
        EXPECT_GE(Gun().sy, 32 * U);
        EXPECT_EQ(Flash().sx, Gun().sx);
        // One unit across and 32 down is the resting position, so any other sx shows that the gun
        // swung.
        moved |= Gun().sx != FIXED_ONE;
    }
    EXPECT_TRUE(moved);
}

TEST_F(WeaponTest, DeadPlayerLowersTheWeaponForGood)
{
    Ready(wp_shotgun);
    P_DamageMobj(Body(), nullptr, nullptr, 1000);
    ASSERT_EQ(P().playerstate, PST_DEAD);
    // Ready needs only 20 tics to raise a weapon, so after 60 a replacement would be visible.
    Tics(60);
    EXPECT_EQ(Gun().sy, 128 * U);
    EXPECT_EQ(P().readyweapon, wp_shotgun);
    EXPECT_EQ(Gun().state, &states[S_SGUNDOWN]);
}

TEST_F(WeaponTest, HostileWeaponTables)
{
    // A state number outside the table ends the sprite.
    Ready(wp_pistol);
    // The bad number is used when the ready state runs out and the sprite moves on, hence the two
    // tics.
    states[S_PISTOL].nextstate = (statenum_t)(NUMSTATES + 10);
    Tics(2);
    EXPECT_EQ(Gun().state, nullptr);

    // A flash state plus its offset outside the table: no flash.
    Start();
    Ready(wp_chaingun);
    // The number itself is valid; the second firing frame adds 1, giving NUMSTATES, one past the
    // end.
    weaponinfo[wp_chaingun].flashstate = (statenum_t)(NUMSTATES - 1);
    Gun().state = &states[S_CHAIN2];
    A_FireCGun(Body(), &P(), &Gun());
    EXPECT_EQ(Flash().state, nullptr);

    // An ammunition type out of range: fires, indexes nothing.
    Start();
    // Patched after Start, which would undo it, and before Ready, so that raising the weapon also
    // runs with the bad type.
    weaponinfo[wp_pistol].ammo = (ammotype_t)9;
    Ready(wp_pistol);
    int32_t ammo[NUMAMMO];
    memcpy(ammo, P().ammo, sizeof ammo);
    Tics(20, Fire());
    EXPECT_EQ(memcmp(ammo, P().ammo, sizeof ammo), 0);
    // A rising refire count proves that the gun really fired, so the unchanged ammunition is not
    // just the result of an idle weapon.
    EXPECT_GT(P().refire, 0);

    // Lowered to the bottom with no change pending: it stays there.
    Start();
    Ready(wp_pistol);
    P().pendingweapon = wp_nochange;
    P_SetPsprite(&P(), ps_weapon, S_PISTOLDOWN);
    Tics(30);
    EXPECT_EQ(Gun().sy, 128 * U);
    EXPECT_EQ(P().readyweapon, wp_pistol);

    // A screen offset on a state snaps the sprite there.
    Start();
    Ready(wp_pistol);
    // The offsets are whole units, so 5 and 40 become 5 * U and 40 * U. They apply on entering the
    // state, without a tic.
    states[S_PISTOL1].misc1 = 5;
    states[S_PISTOL1].misc2 = 40;
    P_SetPsprite(&P(), ps_weapon, S_PISTOL1);
    EXPECT_EQ(Gun().sx, 5 * U);
    EXPECT_EQ(Gun().sy, 40 * U);
}

TEST_F(WeaponTest, ZeroTicWeaponStateCycleIsAClearError)
{
    PrintFatalAtExit();
    Ready(wp_pistol);
    // With zero tics and no action to break out, the two states would lead to each other forever
    // inside a single P_SetPsprite call.
    states[S_PISTOL1].tics = 0;
    states[S_PISTOL1].action = nullptr;
    states[S_PISTOL1].nextstate = S_PISTOL2;
    states[S_PISTOL2].tics = 0;
    states[S_PISTOL2].action = nullptr;
    states[S_PISTOL2].nextstate = S_PISTOL1;
    // The statement runs in a child process, and the text is matched against what that child
    // writes to standard error.
    EXPECT_EXIT(P_SetPsprite(&P(), ps_weapon, S_PISTOL1), ::testing::ExitedWithCode(255), "cycle of zero tics");
}

TEST_F(WeaponTest, ChainsawPullsTowardItsTarget)
{
    Ready(wp_chainsaw);
    mobj_t *imp = P_SpawnMobj(Body()->x + 50 * U, Body()->y + 10 * U, ONFLOORZ, MT_TROOP);
    Body()->angle = 0;
    A_Saw(Body(), &P(), &Gun());
    // Stops here on a miss, since the turn checked below depends on a hit.
    ASSERT_NE(imp->health, imp->info->spawnhealth) << "missed";
    EXPECT_TRUE(Body()->flags & MF_JUSTATTACKED);
    // For 10 units north over 50 east this is about 11.3 degrees; less 90/21, about 4.3, the body
    // ends near 7.0.
    angle_t exact = R_PointToAngle2(Body()->x, Body()->y, imp->x, imp->y);
    // The target lies more than 4.5 degrees to the left: the body turns to
    // within 90/21 degrees of it.
    EXPECT_EQ(Body()->angle, exact - ANGLE_90 / 21);
}

TEST_F(WeaponTest, BFGSprayHurtsWhatTheShooterFaces)
{
    mobj_t *imp = P_SpawnMobj(Body()->x + 300 * U, Body()->y, ONFLOORZ, MT_BRUISER);
    mobj_t *ball = P_SpawnMobj(Body()->x + 280 * U, Body()->y, 32 * U, MT_BFG);
    // The ball's target is its shooter, the one to whom the spray's damage is credited: the last
    // check expects the victim to turn on the player.
    P_SetTarget(&ball->target, Body());
    ball->angle = 0;
    A_BFGSpray(ball, nullptr, nullptr);
    EXPECT_LT(imp->health, imp->info->spawnhealth);
    EXPECT_FALSE(ThingsOfType(MT_EXTRABFG).empty());
    EXPECT_EQ(imp->target, Body());
}
