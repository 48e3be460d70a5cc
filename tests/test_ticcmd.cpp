// Input events to tic commands: bindings, run and strafe, turn acceleration,
// weapon keys, mouse and joystick, double-clicks, pause and save requests.
#include <gtest/gtest.h>

#include <cstring>

#include "d_player.h"
#include "g_game.h"
#include "m_misc.h"
#include "vornstat.h"

namespace
{
// Changes a binding for one test and puts it back afterwards.
struct Rebind
{
    int &var;
    int old;
    Rebind(int &v, int value) : var(v), old(v) { v = value; }
    ~Rebind() { var = old; }
};

struct TiccmdTest : ::testing::Test
{
    void SetUp() override
    {
        gamestate = GS_LEVEL;
        gameaction = ga_nothing;
        demoplayback = false;
        netgame = false;
        gamemode = commercial;
        demo_version = 203;
        autorun = 0;
        players[0] = player_t{};
        players[0].readyweapon = wp_pistol;
        G_ClearInput();
        turnheld = 0;
        dclicktime = dclickstate = dclicks = 0;
        dclicktime2 = dclickstate2 = dclicks2 = 0;
    }

    static void Key(int code, bool down)
    {
        event_t ev{down ? ev_keydown : ev_keyup, code, 0, 0};
        G_Responder(&ev);
    }
    static void Mouse(int buttons, int dx, int dy)
    {
        event_t ev{ev_mouse, buttons, dx, dy};
        G_Responder(&ev);
    }
    static void Joy(int buttons, int x, int y)
    {
        event_t ev{ev_joystick, buttons, x, y};
        G_Responder(&ev);
    }
    static ticcmd_t Build()
    {
        ticcmd_t cmd;
        G_BuildTiccmd(&cmd);
        return cmd;
    }
};
} // namespace

TEST_F(TiccmdTest, TurnKeysAccelerateAfterFiveTics)
{
    struct Case
    {
        bool run;
        int key;
        int slow, fast;
    } cases[] = {
        {false, KEYD_RIGHTARROW, -320, -640},
        {true, KEYD_RIGHTARROW, -320, -1280},
        {false, KEYD_LEFTARROW, 320, 640},
    };
    for (const Case &c : cases)
    {
        SetUp();
        if (c.run)
            Key(key_speed, true);
        Key(c.key, true);
        for (int tic = 1; tic <= 8; tic++)
            EXPECT_EQ(Build().angleturn, tic <= 5 ? c.slow : c.fast) << "tic " << tic << " run " << c.run;
        // Releasing the key starts the slow phase again.
        Key(c.key, false);
        EXPECT_EQ(Build().angleturn, 0);
        Key(c.key, true);
        EXPECT_EQ(Build().angleturn, c.slow);
    }
}

TEST_F(TiccmdTest, MovementKeysRunAndStrafe)
{
    struct Case
    {
        std::vector<int> keys;
        int autorun_on;
        int forward, side, turn;
    } cases[] = {
        {{KEYD_UPARROW}, 0, 25, 0, 0},
        {{KEYD_UPARROW, KEYD_RSHIFT}, 0, 50, 0, 0},
        {{KEYD_DOWNARROW}, 0, -25, 0, 0},
        {{KEYD_UPARROW}, 1, 50, 0, 0},
        {{KEYD_UPARROW, KEYD_RSHIFT}, 1, 50, 0, 0}, // autorun: speed key does not slow
        {{KEYD_RALT, KEYD_LEFTARROW}, 0, 0, -24, 0}, // strafe, never a turn
        {{KEYD_RALT, KEYD_LEFTARROW, KEYD_RSHIFT}, 0, 0, -40, 0},
        {{KEYD_RALT, KEYD_RIGHTARROW}, 0, 0, 24, 0},
        {{'.'}, 0, 0, 24, 0},
        {{','}, 0, 0, -24, 0},
        {{',', '.'}, 0, 0, 0, 0},
        {{KEYD_UPARROW, KEYD_DOWNARROW}, 0, 0, 0, 0},
    };
    for (const Case &c : cases)
    {
        SetUp();
        autorun = c.autorun_on;
        for (int k : c.keys)
            Key(k, true);
        ticcmd_t cmd = Build();
        EXPECT_EQ(cmd.forwardmove, c.forward) << c.keys[0];
        EXPECT_EQ(cmd.sidemove, c.side) << c.keys[0];
        EXPECT_EQ(cmd.angleturn, c.turn) << c.keys[0];
        EXPECT_EQ(cmd.buttons, 0);
    }
}

TEST_F(TiccmdTest, ReboundKeysAndButtons)
{
    Rebind up(key_up, 'w'), fire(key_fire, 'f'), use(key_use, 'e');
    Key(KEYD_UPARROW, true);
    Key('w', true);
    Key('f', true);
    Key('e', true);
    ticcmd_t cmd = Build();
    EXPECT_EQ(cmd.forwardmove, 25);
    EXPECT_EQ(cmd.buttons, BT_ATTACK | BT_USE);

    // A key-up clears; an event outside the key range changes nothing.
    Key('f', false);
    Key(300, true);
    Key(-5, true);
    EXPECT_EQ(Build().buttons, BT_USE);
}

TEST_F(TiccmdTest, ReverseKeyTurnsHalfACircleOncePerPress)
{
    Key('/', true);
    EXPECT_EQ(Build().angleturn, (int16_t)0x8000);
    EXPECT_EQ(Build().angleturn, 0);
}

TEST_F(TiccmdTest, MouseMotionButtonsAndSensitivity)
{
    Rebind h(mouse_sensitivity_horiz, 5), v(mouse_sensitivity_vert, 5);
    Mouse(0, 10, 0);
    EXPECT_EQ(mousex, 20);
    EXPECT_EQ(Build().angleturn, -160);
    EXPECT_EQ(Build().angleturn, 0); // motion is used once

    Mouse(0, -7, 3); // -7*5*4/10 = -14, 3*5*4/10 = 6
    ticcmd_t cmd = Build();
    EXPECT_EQ(cmd.angleturn, 112);
    EXPECT_EQ(cmd.forwardmove, 6);

    // Strafe held: the horizontal motion moves sideways, twice over.
    Key(KEYD_RALT, true);
    Mouse(0, 10, 0);
    cmd = Build();
    EXPECT_EQ(cmd.sidemove, 40);
    EXPECT_EQ(cmd.angleturn, 0);
    Key(KEYD_RALT, false);

    // Left button fires, right button strafes, middle moves forward.
    Mouse(1, 0, 0);
    EXPECT_EQ(Build().buttons & BT_ATTACK, BT_ATTACK);
    Mouse(4, 0, 0);
    EXPECT_EQ(Build().forwardmove, 25);
    Mouse(2, 0, 0);
    Key(KEYD_RIGHTARROW, true);
    cmd = Build();
    EXPECT_EQ(cmd.sidemove, 24);
    EXPECT_EQ(cmd.angleturn, 0);
}

TEST_F(TiccmdTest, ForwardIsClampedToTheRunningSpeed)
{
    Key(KEYD_RSHIFT, true);
    Key(KEYD_UPARROW, true);
    Mouse(4, 0, 0); // forward button adds another 50
    EXPECT_EQ(Build().forwardmove, 50);

    Mouse(0, 0, -1000);
    Key(KEYD_UPARROW, false);
    EXPECT_EQ(Build().forwardmove, -50);

    Key(KEYD_RALT, true);
    Mouse(0, 1000, 0);
    EXPECT_EQ(Build().sidemove, 50);
}

TEST_F(TiccmdTest, SwitchedOffAndOutOfRangeButtonBindings)
{
    Rebind mfire(mouseb_fire, -1);
    Rebind juse(joyb_use, 40); // beyond the four joystick buttons
    Rebind jfire(joyb_fire, -1);
    Mouse(7, 0, 0);
    Joy(15, 0, 0);
    ticcmd_t cmd = Build();
    EXPECT_EQ(cmd.buttons & (BT_ATTACK | BT_USE), 0);
}

TEST_F(TiccmdTest, Joystick)
{
    Joy(0, 1, -1); // right and forward
    ticcmd_t cmd = Build();
    EXPECT_EQ(cmd.forwardmove, 25);
    EXPECT_EQ(cmd.angleturn, -320);
    // Fire, strafe (button 2), speed (button 3), use (button 4).
    Joy(1 | 2 | 4 | 8, -1, 1);
    cmd = Build();
    EXPECT_EQ(cmd.buttons, BT_ATTACK | BT_USE);
    EXPECT_EQ(cmd.forwardmove, -50);
    EXPECT_EQ(cmd.sidemove, -40);
    EXPECT_EQ(cmd.angleturn, 0);
}

TEST_F(TiccmdTest, DoubleClickOnForwardButtonIsUse)
{
    // Press, release, press, each held for a few tics: one use, on the
    // second press.
    std::vector<int> pattern = {4, 4, 4, 0, 0, 0, 4, 4, 4, 4};
    int uses = 0, use_tic = -1;
    for (size_t t = 0; t < pattern.size(); t++)
    {
        Mouse(pattern[t], 0, 0);
        if (Build().buttons & BT_USE)
        {
            uses++;
            use_tic = (int)t;
        }
    }
    EXPECT_EQ(uses, 1);
    EXPECT_EQ(use_tic, 8); // a change registers on the third tic it is seen

    // Clicks more than 20 tics apart do not count.
    SetUp();
    uses = 0;
    for (int t = 0; t < 60; t++)
    {
        Mouse(t == 3 || t == 40 ? 4 : 0, 0, 0);
        uses += (Build().buttons & BT_USE) != 0;
    }
    EXPECT_EQ(uses, 0);

    // The strafe buttons have their own counter.
    SetUp();
    uses = 0;
    for (int b : {2, 2, 2, 0, 0, 0, 2, 2, 2, 2})
    {
        Mouse(b, 0, 0);
        uses += (Build().buttons & BT_USE) != 0;
    }
    EXPECT_EQ(uses, 1);
}

TEST_F(TiccmdTest, WeaponKeys)
{
    struct Case
    {
        GameMode_t mode;
        std::vector<int> keys;
        int weapon; // -1: no change
    } cases[] = {
        {commercial, {'1'}, wp_fist},
        {commercial, {'3'}, wp_shotgun},
        {commercial, {'9'}, wp_supershotgun},
        {registered, {'9'}, -1},
        {commercial, {'6'}, wp_plasma},
        {shareware, {'6'}, -1},
        {shareware, {'7'}, -1},
        {shareware, {'6', '8'}, wp_chainsaw}, // the key falls through to a later one
        {commercial, {'2', '5'}, wp_pistol},  // the first key wins
        {commercial, {}, -1},
    };
    for (const Case &c : cases)
    {
        SetUp();
        gamemode = c.mode;
        for (int k : c.keys)
            Key(k, true);
        ticcmd_t cmd = Build();
        if (c.weapon < 0)
            EXPECT_EQ(cmd.buttons & (BT_CHANGE | BT_WEAPONMASK), 0);
        else
        {
            EXPECT_EQ(cmd.buttons & BT_CHANGE, BT_CHANGE);
            EXPECT_EQ((cmd.buttons & BT_WEAPONMASK) >> BT_WEAPONSHIFT, c.weapon);
        }
    }
}

TEST_F(TiccmdTest, FistAndShotgunKeysPreferTheirStrongerTwin)
{
    struct Case
    {
        int version;
        int key;
        bool chainsaw, strength, shotgun, ssg;
        weapontype_t ready;
        int expect;
    } cases[] = {
        // Fist key with the chainsaw owned: chainsaw unless the fist would do
        // better (berserk) and the chainsaw is not preferred (the default
        // order puts the chainsaw before the fist).
        {203, '1', true, false, false, false, wp_pistol, wp_chainsaw},
        {203, '1', true, true, false, false, wp_fist, wp_chainsaw},
        {203, '1', true, true, false, false, wp_pistol, wp_chainsaw},
        {203, '1', true, false, false, false, wp_chainsaw, wp_fist},
        {109, '1', true, false, false, false, wp_pistol, wp_fist},
        // Shotgun key with the super shotgun owned.
        {203, '3', false, false, false, true, wp_pistol, wp_supershotgun},
        {203, '3', false, false, true, true, wp_shotgun, wp_supershotgun},
        {203, '3', false, false, true, true, wp_pistol, wp_supershotgun}, // preferred by default
        {203, '3', false, false, true, true, wp_supershotgun, wp_shotgun},
        {109, '3', false, false, false, true, wp_pistol, wp_shotgun},
    };
    for (const Case &c : cases)
    {
        SetUp();
        demo_version = c.version;
        player_t &p = players[0];
        p.weaponowned[wp_chainsaw] = c.chainsaw;
        p.powers[pw_strength] = c.strength;
        p.weaponowned[wp_shotgun] = c.shotgun;
        p.weaponowned[wp_supershotgun] = c.ssg;
        p.readyweapon = c.ready;
        Key(c.key, true);
        ticcmd_t cmd = Build();
        EXPECT_EQ((cmd.buttons & BT_WEAPONMASK) >> BT_WEAPONSHIFT, c.expect)
            << "key " << (char)c.key << " ready " << c.ready << " version " << c.version;
    }

    // An order that puts the fist before the chainsaw and the shotgun before
    // the super shotgun: the weaker twin wins where the choice is open.
    int saved[10];
    memcpy(saved, weapon_preferences[0], sizeof saved);
    const int order[10] = {1, 3, 8, 9, 2, 4, 5, 6, 7, 0};
    memcpy(weapon_preferences[0], order, sizeof order);
    struct Open
    {
        int key;
        bool strength, shotgun;
        int expect;
    } open[] = {{'1', true, false, wp_fist}, {'1', false, false, wp_chainsaw}, {'3', false, true, wp_shotgun}};
    for (const Open &c : open)
    {
        SetUp();
        demo_version = 203;
        player_t &p = players[0];
        p.weaponowned[wp_chainsaw] = p.weaponowned[wp_supershotgun] = true;
        p.weaponowned[wp_shotgun] = c.shotgun;
        p.powers[pw_strength] = c.strength;
        p.readyweapon = wp_pistol;
        Key(c.key, true);
        EXPECT_EQ((Build().buttons & BT_WEAPONMASK) >> BT_WEAPONSHIFT, c.expect) << "key " << (char)c.key;
    }
    memcpy(weapon_preferences[0], saved, sizeof saved);
}

TEST_F(TiccmdTest, PauseAndSaveRequestsMakeOneSpecialCommand)
{
    Key(KEYD_UPARROW, true);
    Key(KEYD_PAUSE, true);
    ticcmd_t cmd = Build();
    EXPECT_EQ(cmd.buttons, 0x81);
    EXPECT_EQ(Build().buttons, 0);

    G_SaveGame(5, "slot five");
    EXPECT_EQ(Build().buttons, 0x96);
    EXPECT_EQ(Build().buttons, 0);
    EXPECT_STREQ(savedescription, "slot five");

    // During demo playback the save waits for the game ticker instead.
    demoplayback = true;
    G_SaveGame(2, "x");
    EXPECT_EQ(Build().buttons & BT_SPECIAL, 0);
    EXPECT_TRUE(sendsave);
}

TEST_F(TiccmdTest, DemoPlaybackAndTitlePagesTakeOnlyThePauseKey)
{
    demoplayback = true;
    event_t down{ev_keydown, KEYD_UPARROW, 0, 0};
    EXPECT_FALSE(G_Responder(&down));
    EXPECT_FALSE(gamekeydown[KEYD_UPARROW]);

    event_t pause{ev_keydown, KEYD_PAUSE, 0, 0};
    paused = 0;
    EXPECT_TRUE(G_Responder(&pause));
    EXPECT_EQ(paused, 2);
    EXPECT_FALSE(sendpause);
    EXPECT_TRUE(G_Responder(&pause));
    EXPECT_EQ(paused, 0);
}

TEST_F(TiccmdTest, SpyKeyCyclesThroughThePlayersInTheGame)
{
    netgame = true;
    deathmatch = 0;
    consoleplayer = displayplayer = 0;
    playeringame[0] = playeringame[2] = true;
    playeringame[1] = playeringame[3] = false;
    event_t down{ev_keydown, key_spy, 0, 0}, up{ev_keyup, key_spy, 0, 0};
    EXPECT_TRUE(G_Responder(&down));
    EXPECT_EQ(displayplayer, 2);
    EXPECT_TRUE(G_Responder(&down)); // held: no repeat
    EXPECT_EQ(displayplayer, 2);
    G_Responder(&up);
    G_Responder(&down);
    EXPECT_EQ(displayplayer, 0);

    // Not in a deathmatch (unless a demo is playing).
    deathmatch = 1;
    G_Responder(&up);
    G_Responder(&down);
    EXPECT_EQ(displayplayer, 0);
}
