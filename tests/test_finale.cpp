// The finale: the tic on which a story text of n characters ends (at the
// normal and the fast speed, in new and classic demos), the commercial text
// that waits for the player, the cast call walking, attacking, dying on a
// key and starting over, and cast tables changed by a patch.
#include "test_game_util.h"

#include "d_deh.h"
#include "d_main.h"
#include "f_finale.h"
#include "info.h"
#include "wi_stuff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

extern int finalestage, finalecount, castnum, caststate;
extern bool midstage, castdeath;

using namespace gametest;

namespace
{
struct FinaleTest : ::testing::Test
{
    std::string text;
    const char *saved_e1 = s_E1TEXT, *saved_c1 = s_C1TEXT, *saved_c4 = s_C4TEXT;
    std::vector<state_t> saved_states = std::vector<state_t>(states, states + NUMSTATES);
    std::vector<mobjinfo_t> saved_info = std::vector<mobjinfo_t>(mobjinfo, mobjinfo + NUMMOBJTYPES);
    void SetUp() override
    {
        Z_Init();
        ResetGame(retail);
        demo_version = 203;
    }
    void TearDown() override
    {
        s_E1TEXT = saved_e1;
        s_C1TEXT = saved_c1;
        s_C4TEXT = saved_c4;
        std::copy(saved_states.begin(), saved_states.end(), states);
        std::copy(saved_info.begin(), saved_info.end(), mobjinfo);
    }
    // A story text of n characters in lines of 30.
    const char *Text(int n)
    {
        text.clear();
        for (int i = 0; i < n; i++)
            text += (i % 31 == 30) ? '\n' : char('A' + i % 26);
        return text.c_str();
    }
    // Runs the finale with the attack button pressed on the listed tics
    // (counted from 1) until the text stage ends or the game takes over;
    // returns that tic, or 0 within limit.
    int RunText(std::vector<int> presses, int limit = 10000)
    {
        for (int t = 1; t <= limit; t++)
        {
            bool down = std::find(presses.begin(), presses.end(), t) != presses.end();
            players[0].cmd.buttons = down ? BT_ATTACK : 0;
            F_Ticker();
            if (finalestage != 0 || gameaction == ga_worlddone)
                return t;
        }
        return 0;
    }
};
} // namespace

TEST_F(FinaleTest, EpisodeTextEndsOnTheTicAfterItsWait)
{
    // Without a press the text ends when the count first exceeds 3n + 250;
    // one press shows it whole and the wait becomes 1000 tics plus n / 100,
    // computed exactly: at multiples of 100 characters the end is the tic
    // after 1000 + n / 100.
    for (int n : {1, 7, 100, 200, 300, 500, 1000, 1300, 2500})
    {
        gameepisode = 1;
        s_E1TEXT = Text(n);
        players[0] = player_t{};
        F_StartFinale();
        EXPECT_EQ(gamestate, GS_FINALE);
        EXPECT_EQ(RunText({}), 3 * n + 251) << n;
        EXPECT_EQ(finalecount, 0);
        EXPECT_EQ(wipegamestate, (gamestate_t)-1);

        players[0] = player_t{};
        F_StartFinale();
        EXPECT_EQ(RunText({5}), 1001 + n / 100) << n;
        EXPECT_TRUE(midstage);

        // A second press ends it at once.
        players[0] = player_t{};
        F_StartFinale();
        EXPECT_EQ(RunText({5, 9}), 9) << n;
    }
    // The patched text is read when the finale starts.
    s_E1TEXT = "";
    F_StartFinale();
    EXPECT_EQ(RunText({}), 251);
}

TEST_F(FinaleTest, ClassicDemosCannotSpeedTheTextUp)
{
    demo_version = 109;
    gameepisode = 1;
    s_E1TEXT = Text(200);
    F_StartFinale();
    EXPECT_EQ(RunText({5, 9, 20}), 851);
    EXPECT_FALSE(midstage);
}

TEST_F(FinaleTest, CommercialTextWaitsForThePlayer)
{
    gamemode = commercial;
    gamemap = 6;
    s_C1TEXT = Text(300);
    // Without a press it never goes on.
    F_StartFinale();
    EXPECT_EQ(RunText({}, 3000), 0);
    EXPECT_EQ(finalestage, 0);
    // One press completes it; 1000 tics and 3 more go on to the next map.
    players[0] = player_t{};
    F_StartFinale();
    EXPECT_EQ(RunText({100}), 1004);
    // A second press goes on at once.
    players[0] = player_t{};
    F_StartFinale();
    EXPECT_EQ(RunText({100, 102}), 102);
    EXPECT_EQ(gameaction, ga_worlddone);

    // After MAP30 the cast call follows.
    gamemap = 30;
    players[0] = player_t{};
    F_StartFinale();
    EXPECT_EQ(RunText({10, 12}), 12);
    EXPECT_EQ(finalestage, 2);
    EXPECT_EQ(castnum, 0);
    EXPECT_NE(gameaction, ga_worlddone);
}

TEST_F(FinaleTest, ClassicCommercialTextEndsOnAnyButtonOfAnySlotAfter50Tics)
{
    gamemode = commercial;
    gamemap = 11;
    demo_version = 109;
    // Player 4 is not in the game; its command still counts.
    for (int press : {30, 51, 52, 80})
    {
        F_StartFinale();
        gameaction = ga_nothing;
        int done = 0;
        for (int t = 1; t <= 200 && !done; t++)
        {
            players[3].cmd.buttons = t == press ? BT_USE : 0;
            F_Ticker();
            if (gameaction == ga_worlddone)
                done = t;
        }
        players[3].cmd.buttons = 0;
        // The count must already exceed 50 when the button is seen.
        EXPECT_EQ(done, press > 51 ? press : 0) << press;
    }
}

namespace
{
// The cast call's frames: the state changes seen over tics.
struct CastRun
{
    std::vector<int> seen;
    void Tics(int n)
    {
        for (int i = 0; i < n; i++)
        {
            F_Ticker();
            if (seen.empty() || seen.back() != caststate)
                seen.push_back(caststate);
        }
    }
    void Key(bool down = true)
    {
        event_t ev{down ? ev_keydown : ev_keyup, 'a', 0, 0};
        last_taken = F_Responder(&ev);
    }
    bool last_taken = false;
};

int Count(const std::vector<int> &v, int x)
{
    return (int)std::count(v.begin(), v.end(), x);
}
} // namespace

TEST_F(FinaleTest, CastWalksAttacksAndDiesOnAKey)
{
    gamemode = commercial;
    gamemap = 30;
    F_StartFinale();
    F_StartCast();
    EXPECT_EQ(finalestage, 2);
    EXPECT_EQ(caststate, mobjinfo[MT_POSSESSED].seestate);

    // The first member has no melee attack: every round uses its missile
    // attack, after twelve walking frames.
    CastRun run;
    run.Tics(400);
    EXPECT_GE(Count(run.seen, S_POSS_ATK1), 3);
    EXPECT_EQ(castnum, 0);
    EXPECT_FALSE(castdeath);

    // Key-up is not taken; a key press kills it, a second one is taken but
    // changes nothing.
    run.Key(false);
    EXPECT_FALSE(run.last_taken);
    run.Key();
    EXPECT_TRUE(run.last_taken);
    EXPECT_TRUE(castdeath);
    EXPECT_EQ(caststate, mobjinfo[MT_POSSESSED].deathstate);
    run.Tics(1);
    int dying = caststate;
    run.Key();
    EXPECT_TRUE(run.last_taken);
    EXPECT_EQ(caststate, dying);

    // The death runs to its end, then the next member walks.
    run.Tics(100);
    EXPECT_EQ(castnum, 1);
    EXPECT_FALSE(castdeath);

    // Kill every member in turn: after the hero the call starts over.
    for (int member = 1; member <= 16; member++)
    {
        ASSERT_EQ(castnum, member);
        run.Key();
        run.Tics(200);
    }
    EXPECT_EQ(castnum, 0);
    EXPECT_FALSE(castdeath);
}

TEST_F(FinaleTest, CastAttacksAlternateAndTheHeroFiresOnce)
{
    gamemode = commercial;
    gamemap = 30;
    F_StartFinale();
    F_StartCast();
    // The revenant has separate melee and missile attacks: they alternate.
    for (int i = 0; i < 11; i++)
    {
        CastRun r;
        r.Key();
        r.Tics(200);
    }
    ASSERT_EQ(castnum, 11);
    CastRun rev;
    rev.Tics(1200);
    EXPECT_GE(Count(rev.seen, mobjinfo[MT_UNDEAD].missilestate), 2);
    EXPECT_GE(Count(rev.seen, mobjinfo[MT_UNDEAD].meleestate), 2);

    for (int i = 11; i < 16; i++)
    {
        CastRun r;
        r.Key();
        r.Tics(300);
    }
    ASSERT_EQ(castnum, 16);
    CastRun hero;
    hero.Tics(600);
    // The hero shows its attack frame and goes straight back to walking.
    for (size_t i = 0; i + 1 < hero.seen.size(); i++)
        if (hero.seen[i] == S_PLAY_ATK1)
            EXPECT_EQ(hero.seen[i + 1], mobjinfo[MT_PLAYER].seestate);
    EXPECT_GE(Count(hero.seen, S_PLAY_ATK1), 2);
}

TEST_F(FinaleTest, PatchedCastTablesAreRangeChecked)
{
    gamemode = commercial;
    gamemap = 30;
    // The first member walks into a state beyond the table, the second has
    // neither attack, the third dies into a state beyond the table; the
    // fourth's see state is out of range and its tics absurd.
    states[mobjinfo[MT_POSSESSED].seestate].nextstate = (statenum_t)5000;
    mobjinfo[MT_SHOTGUY].meleestate = S_NULL;
    mobjinfo[MT_SHOTGUY].missilestate = S_NULL;
    mobjinfo[MT_CHAINGUY].deathstate = (statenum_t)-7;
    mobjinfo[MT_TROOP].seestate = (statenum_t)99999;
    mobjinfo[MT_TROOP].seesound = -3;
    mobjinfo[MT_TROOP].deathsound = 1 << 20;
    states[mobjinfo[MT_SERGEANT].seestate].tics = (int64_t)1 << 40;
    F_StartFinale();
    F_StartCast();
    CastRun run;
    // An out-of-range next state ends the first member's sequence after its
    // first frame.
    run.Tics(10);
    EXPECT_EQ(castnum, 1);
    // A member without either attack reaches the null state when it should
    // attack, and the call moves on.
    run.Tics(200);
    EXPECT_EQ(castnum, 2);
    EXPECT_GE(Count(run.seen, S_NULL), 1);
    // A death state beyond the table is the null state: the next member
    // follows on the next tic, its see state out of range as well.
    run.Key();
    EXPECT_EQ(caststate, S_NULL);
    run.Tics(1);
    EXPECT_EQ(castnum, 3);
    EXPECT_EQ(caststate, S_NULL);
    run.Key(); // its death sound is out of range
    run.Tics(100);
    EXPECT_EQ(castnum, 4);
    // A frame of 2^40 tics holds.
    run.Tics(100);
    EXPECT_EQ(castnum, 4);
    EXPECT_EQ(caststate, mobjinfo[MT_SERGEANT].seestate);
    for (int s : run.seen)
    {
        EXPECT_GE(s, 0);
        EXPECT_LT(s, NUMSTATES);
    }
}
