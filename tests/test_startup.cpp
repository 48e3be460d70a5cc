// Command-line options read at start-up, the banner and the event ring.

#include <gtest/gtest.h>

#include "d_main.h"
#include "g_game.h"
#include "m_argv.h"
#include "vornstat.h"
#include "test_util.h"

#include <string>
#include <vector>

namespace
{

// Owns a fake argument vector for the duration of a test.
struct Args
{
    std::vector<std::string> store;
    std::vector<char *> ptrs;
    // Only delegates, so a braced list and a case table's vector are set up by the same code
    // below.
    explicit Args(std::initializer_list<const char *> args) : Args(std::vector<const char *>(args)) {}
    explicit Args(const std::vector<const char *> &args)
    {
        store.emplace_back("tavlin");
        for (const char *a : args)
            store.emplace_back(a);
        // Pointers are taken only once `store` is full: an `emplace_back` that grows the vector
        // moves the strings and would leave earlier pointers dangling.
        for (std::string &s : store)
            ptrs.push_back(s.data());
        // The closing null is not counted in `myargc`: three options give `myargc` 4 and five
        // pointers. `myargv` points into this object, so it must stay alive while options are
        // read.
        ptrs.push_back(nullptr);
        myargc = (int)store.size();
        myargv = ptrs.data();
    }
};

// The result is the option's position, so 0 can mean "not found". "7" takes position 2, which puts
// "-file" at 3, and "-war" shows that a mere prefix does not match.
TEST(Options, CheckParmIgnoresCaseAndSkipsProgramName)
{
    Args a{"-WARP", "7", "-file"};
    EXPECT_EQ(M_CheckParm("-warp"), 1);
    EXPECT_EQ(M_CheckParm("-file"), 3);
    EXPECT_EQ(M_CheckParm("tavlin"), 0);
    EXPECT_EQ(M_CheckParm("-war"), 0);
}

TEST(Options, Turbo)
{
    struct Case
    {
        std::vector<const char *> args;
        int f0, f1, s0, s1;
    } cases[] = {
        {{"-turbo", "500"}, 100, 200, 96, 160}, // clamped to 400
        {{"-turbo", "5"}, 2, 5, 2, 4},          // raised to 10
        {{"-turbo"}, 50, 100, 48, 80},          // no value: 200
        {{"-turbo", "150"}, 37, 75, 36, 60},    // truncates
        {{}, 25, 50, 24, 40},
    };
    for (const Case &c : cases)
    {
        // The option scales these globals in place, so each case needs the base speeds back. At
        // 150 percent, 25 becomes 37.5 and is cut to 37.
        forwardmove[0] = 25, forwardmove[1] = 50, sidemove[0] = 24, sidemove[1] = 40;
        Args a(c.args);
        D_ReadTurboOption();
        EXPECT_EQ(forwardmove[0], c.f0);
        EXPECT_EQ(forwardmove[1], c.f1);
        EXPECT_EQ(sidemove[0], c.s0);
        EXPECT_EQ(sidemove[1], c.s1);
    }
}

// Commercial takes one number after -warp, the map. Registered needs episode and map, so a lone
// "2" starts nothing. Skills count from 1 on the command line, so "1" is `sk_baby`.
TEST(Options, SkillEpisodeAndWarp)
{
    struct Case
    {
        GameMode_t mode;
        std::vector<const char *> args;
        skill_t skill;
        int episode, map;
        bool autostart;
    } cases[] = {
        {commercial, {"-warp", "7"}, sk_none, 1, 7, true},
        {registered, {"-warp", "2"}, sk_none, 1, 1, false},
        {registered, {"-warp", "2", "3"}, sk_none, 2, 3, true},
        {retail, {"-wart", "4", "2"}, sk_none, 4, 2, true},
        {commercial, {"-skill", "4"}, sk_hard, 1, 1, true},
        {commercial, {"-skill"}, sk_none, 1, 1, false},
        {registered, {"-episode", "3"}, sk_none, 3, 1, true},
        {commercial, {"-skill", "1", "-warp", "12"}, sk_baby, 1, 12, true},
    };
    for (const Case &c : cases)
    {
        Args a(c.args);
        gamemode = c.mode;
        // The test resets no start values between cases. The second row expects map 1 and no
        // autostart right after the first row chose map 7, so the readers must restore the
        // defaults themselves.
        D_ReadSkillEpisodeOptions();
        D_ReadWarpOption();
        SCOPED_TRACE(a.store.size() > 1 ? a.store[1] : "");
        EXPECT_EQ(startskill, c.skill);
        EXPECT_EQ(startepisode, c.episode);
        EXPECT_EQ(startmap, c.map);
        EXPECT_EQ(autostart, c.autostart);
    }
}

TEST(OptionsDeath, SkillAndEpisodeOutsideTheGameAreRefused)
{
    const struct
    {
        GameMode_t mode;
        // A pattern searched for in the child's error output, so part of the message is enough.
        std::vector<const char *> args;
        const char *message;
    } cases[] = {
        {commercial, {"-skill", "0"}, "Bad -skill value \"0\": the skill is a number from 1 to 5"},
        {commercial, {"-skill", "6"}, "Bad -skill value \"6\""},
        {commercial, {"-skill", "99"}, "Bad -skill value \"99\""},
        {commercial, {"-skill", "x"}, "Bad -skill value \"x\""},
        {commercial, {"-skill", ""}, "Bad -skill value \"\""},
        {commercial, {"-episode", "2"}, "Bad -episode value \"2\": this game has only episode 1"},
        {shareware, {"-episode", "2"}, "this game has only episode 1"},
        {registered, {"-episode", "4"}, "Bad -episode value \"4\": the episode is a number from 1 to 3"},
        {retail, {"-episode", "5"}, "the episode is a number from 1 to 4"},
        {retail, {"-episode", "0"}, "Bad -episode value \"0\""},
    };
    // The block runs in a child process, so its arguments and game mode never reach the next case.
    for (const auto &c : cases)
        EXPECT_EXIT(
            {
                Args a(c.args);
                gamemode = c.mode;
                PrintFatalAtExit();
                D_ReadSkillEpisodeOptions();
            },
            testing::ExitedWithCode(255), c.message)
            << c.args[0] << " " << c.args[1];
}

// These flags hold the option's position, not 1: -fast is third and -nomonsters fourth. Reordering
// the list changes the expected numbers.
TEST(Options, RuleOptions)
{
    Args a{"-altdeath", "-deathmatch", "-fast", "-nomonsters"};
    D_ReadRuleOptions();
    EXPECT_EQ(deathmatch, 2);
    EXPECT_EQ(fastparm, 3);
    EXPECT_EQ(clfastparm, 3);
    EXPECT_EQ(nomonsters, 4);
    EXPECT_EQ(respawnparm, 0);
}

TEST(Banner, CentredWithVersion)
{
    char buf[128];
    // "v2.03" does not contain "v2.3", so the search tells the two forms apart.
    const std::pair<GameMode_t, const char *> cases[] = {
        {shareware, "v2.03"}, {registered, "v2.03"}, {retail, "v2.03"}, {commercial, "v2.03"},
        {indetermined, "v2.3"}};
    for (auto [mode, version] : cases)
    {
        gamemode = mode;
        gamemission = mode == commercial ? vorn2 : vorn;
        D_FormatTitle(buf, sizeof buf);
        std::string t = buf;
        EXPECT_EQ(t.size(), 80u);
        EXPECT_NE(t.find(version), std::string::npos) << t;
        size_t lead = t.find_first_not_of(' ');
        size_t trail = t.size() - 1 - t.find_last_not_of(' ');
        // Odd padding cannot be split evenly, so a difference of one is allowed: 35 characters in
        // 80 leave 22 and 23. The larger is reduced by the smaller because unsigned subtraction
        // would wrap.
        EXPECT_LE(lead > trail ? lead - trail : trail - lead, 1u) << t;
    }
}

TEST(EventRing, OverflowLosesWaitingEvents)
{
    eventhead = eventtail = 0;
    for (int i = 0; i < 70; i++)
    {
        event_t ev{ev_keydown, i, 0, 0};
        D_PostEvent(&ev);
    }
    // 70 posts: the head wrapped past the tail once; 6 remain readable.
    int waiting = (eventhead - eventtail) & (MAXEVENTS - 1);
    EXPECT_EQ(waiting, 6);
    // Slot 0 first held event 0, and post 65 overwrote it with number 64. The reader would get 64
    // to 69 only.
    EXPECT_EQ(events[eventtail].data1, 64);
}

} // namespace
