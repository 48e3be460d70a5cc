// The intermission and finale as drawn on the sample game: golden images of
// the single-player count at its end, the deathmatch table, a story text and
// a cast call frame (each looked at by eye; TAVLIN_UPDATE_GOLDEN=1 stores
// new ones); text bytes outside the font; a line too wide for the screen;
// the panorama's scroll; and a hostile WAD of odd-sized, narrow and broken
// closing pictures that must draw cleanly.
#include "test_game_util.h"
#include "test_inter_screen_util.h"
#include "test_render_util.h"

#include "d_deh.h"
#include "f_finale.h"
#include "p_setup.h"
#include "wi_stuff.h"

#include <gtest/gtest.h>

extern int finalestage, finalecount, castnum, caststate;

namespace
{
const std::string sample_iwad = std::string(TAVLIN_BINARY_DIR) + "/data/tavlin.wad";

struct SampleScreens : ::testing::Test
{
    rtest::TempDir dir;
    const char *saved_c1 = s_C1TEXT;
    std::vector<state_t> saved_states = std::vector<state_t>(states, states + NUMSTATES);

    void Start(const wadkit::Wad *pwad = nullptr)
    {
        gametest::ResetGame(commercial);
        Z_Init();
        static std::string paths[2];
        static const char *names[3];
        static int sources[3] = {source_iwad, source_pwad, 0};
        paths[0] = sample_iwad;
        names[0] = paths[0].c_str();
        names[1] = nullptr;
        if (pwad)
        {
            paths[1] = dir / "hostile.wad";
            pwad->save(paths[1]);
            names[1] = paths[1].c_str();
        }
        names[2] = nullptr;
        W_InitMultipleFiles(names, sources);
        I_GetTime = [] { return 0; };
        screenblocks = 10;
        R_Init();
        P_Init();
        V_Init();
    }
    void TearDown() override
    {
        s_C1TEXT = saved_c1;
        std::copy(saved_states.begin(), saved_states.end(), states);
    }
    static std::vector<byte> Frame() { return std::vector<byte>(screens[0], screens[0] + SCREENWIDTH * SCREENHEIGHT); }
    // The text stage drawn with the whole text shown.
    std::vector<byte> TextFrame(const char *text)
    {
        s_C1TEXT = text;
        gamemap = 6;
        F_StartFinale();
        finalecount = 5000;
        F_Drawer();
        return Frame();
    }
};

wbstartstruct_t Stats()
{
    wbstartstruct_t r{};
    r.last = 5;
    r.next = 6;
    r.maxkills = 24;
    r.maxitems = 9;
    r.maxsecret = 3;
    r.partime = 90 * TICRATE;
    r.plyr[0] = {true, 19, 8, 1, 137 * TICRATE, {0, 0, 0, 0}, 0};
    return r;
}
} // namespace

TEST_F(SampleScreens, IntermissionGoldenImages)
{
    Start();
    // Single play at the end of the count: 79% kills, 88% items, 33%
    // secrets, 2:17 against a par of 1:30.
    wbstartstruct_t rec = Stats();
    WI_Start(&rec);
    for (int t = 0; t < 400; t++)
        WI_Ticker();
    WI_Drawer();
    rtest::ExpectGolden("inter_single", Frame());
    WI_End();

    // Deathmatch of three, player 2 at this console, counted at once.
    netgame = true;
    deathmatch = 1;
    playeringame[1] = playeringame[2] = true;
    rec = Stats();
    rec.pnum = 1;
    int frags[3][3] = {{-1, 4, 2}, {7, 0, 12}, {0, 3, 0}};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            rec.plyr[i].frags[j] = frags[i][j];
    WI_Start(&rec);
    players[0].cmd.buttons = BT_ATTACK;
    WI_Ticker();
    players[0].cmd.buttons = 0;
    for (int t = 0; t < 40; t++)
        WI_Ticker();
    WI_Drawer();
    rtest::ExpectGolden("inter_deathmatch", Frame());
}

TEST_F(SampleScreens, FinaleGoldenImages)
{
    Start();
    rtest::ExpectGolden("finale_text", TextFrame("THE STATION IS QUIET AGAIN.\n"
                                                 "BELOW, SOMETHING STILL CALLS.\n"
                                                 "\n"
                                                 "YOU COUNT YOUR SHELLS\n"
                                                 "AND GO DOWN."));
    gamemap = 30;
    F_StartCast();
    for (int t = 0; t < 30; t++)
        F_Ticker();
    F_Drawer();
    rtest::ExpectGolden("finale_cast", Frame());
}

TEST_F(SampleScreens, TextBytesOutsideTheFontAreSpaces)
{
    Start();
    std::vector<byte> plain = TextFrame("AB   CD");
    EXPECT_EQ(TextFrame("AB\x80\xc8\xff" "CD"), plain);
    EXPECT_EQ(TextFrame("ab\x7f\x01\x1f" "cd"), TextFrame("AB\x7f  CD"));
    EXPECT_NE(TextFrame("ABXYZCD"), plain);
    // The cast name and a level title go through the same font.
    EXPECT_EQ(F_TextWidth("\x80\xff"), 8);
    EXPECT_EQ(F_TextWidth("ab"), F_TextWidth("AB"));
}

TEST_F(SampleScreens, ALineTooWideEndsTheWholeText)
{
    Start();
    std::string wide(80, 'W');
    std::vector<byte> cut = TextFrame((wide + "\nSECOND LINE").c_str());
    std::vector<byte> first = TextFrame(wide.c_str());
    EXPECT_EQ(cut, first);
    EXPECT_NE(TextFrame("W\nSECOND LINE"), TextFrame("W"));
}

TEST_F(SampleScreens, PanoramaScrollsFromTheRightHalfToTheLeft)
{
    // Two 320-wide halves whose colour tells the column: PFUB2 (left)
    // col / 4, PFUB1 (right) 100 + col / 4.
    wadkit::Wad w;
    for (int half = 0; half < 2; half++)
    {
        wadkit::Image img(320, 200);
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 320; x++)
                img.at(x, y) = uint8_t(half * 100 + x / 4);
        w.add(half ? "PFUB1" : "PFUB2", wadkit::encode_picture(img));
    }
    Start(&w);
    gamemode = retail;
    gameepisode = 3;
    F_StartFinale();
    finalestage = 1;
    struct Case
    {
        int count, x, color;
    } cases[] = {
        {0, 0, 100},  {230, 0, 100},   {230, 319, 179}, {232, 0, 79}, {232, 1, 100}, {234, 2, 100},
        {550, 0, 40}, {550, 160, 100}, {550, 159, 79},  {870, 0, 0},  {1000, 319, 79},
    };
    for (const Case &c : cases)
    {
        finalecount = c.count;
        F_Drawer();
        EXPECT_EQ(screens[0][100 * SCREENWIDTH + c.x], c.color) << "tic " << c.count << " x " << c.x;
    }
}

namespace
{
// A picture lump that lies about itself: width w, height h, and only
// `keep` bytes of it kept.
wadkit::Bytes Truncated(int w, int h, size_t keep)
{
    wadkit::Bytes b = screentest::Block(w, h, 77);
    if (b.size() > keep)
        b.resize(keep);
    return b;
}

// A picture whose columns point outside the lump or into a post that runs
// past its end.
wadkit::Bytes BadColumns(int w, int h)
{
    wadkit::Bytes b = screentest::Block(w, h, 99);
    for (int c = 0; c < w; c++)
    {
        size_t at = 8 + 4 * (size_t)c;
        uint32_t ofs = c % 3 == 0 ? 0x7ffffff0u : c % 3 == 1 ? 0xfffffff0u : uint32_t(b.size() - 3);
        for (int k = 0; k < 4; k++)
            b[at + k] = uint8_t(ofs >> (8 * k));
    }
    b.back() = 200; // the last column loses its end marker
    return b;
}
} // namespace

TEST_F(SampleScreens, HostilePicturesAreClippedOrRefused)
{
    wadkit::Wad w;
    w.add("PFUB1", screentest::Block(10, 5, 150));   // far narrower than the screen
    w.add("PFUB2", BadColumns(3, 40));                 // broken and narrow
    w.add("END0", screentest::Block(400, 250, 31, 150, 80));
    w.add("END1", screentest::Block(1, 1, 32, -300, -300));
    w.add("END2", Truncated(300, 100, 20));
    w.add("END3", BadColumns(64, 64));
    w.add("END4", wadkit::Bytes{1, 2, 3});
    w.add("END5", wadkit::Bytes{});
    w.add("END6", screentest::Block(320, 200, 33, -100, -60));
    w.add("CREDIT", screentest::Block(500, 255, 34, 90, 30));
    w.add("HELP2", Truncated(320, 200, 8));
    w.add("VICTORY2", BadColumns(320, 200));
    w.add("ENDPIC", screentest::Block(2, 255, 35, -318, 0));
    w.add("BOSSBACK", screentest::Block(330, 210, 36, 5, 5));
    w.add("STCFN065", Truncated(8, 8, 11));
    w.add("STCFN066", BadColumns(9, 9));
    Start(&w);

    // Each closing picture, the panorama through all of its stages.
    for (GameMode_t mode : {registered, retail})
        for (int episode = 1; episode <= 4; episode++)
        {
            gamemode = mode;
            gameepisode = episode;
            F_StartFinale();
            F_Drawer(); // the text stage, with the broken letters
            finalestage = 1;
            for (int count : {0, 229, 230, 231, 500, 869, 870, 1129, 1130, 1179, 1180, 1185, 1200, 1210, 1300, 99999})
            {
                finalecount = count;
                F_Drawer();
            }
        }
    // The narrow panorama at its start: only PFUB1's ten columns are drawn,
    // the rest of the screen keeps what was there.
    gameepisode = 3;
    gamemode = retail;
    std::fill(screens[0], screens[0] + SCREENWIDTH * SCREENHEIGHT, 7);
    finalecount = 0;
    F_Drawer();
    EXPECT_EQ(screens[0][0], 150);
    EXPECT_EQ(screens[0][9], 150);
    EXPECT_EQ(screens[0][10], 7);
    EXPECT_EQ(screens[0][5 * SCREENWIDTH], 7);
    // An oversized caption is clipped at the screen's edges.
    finalecount = 1150;
    F_Drawer();
    EXPECT_EQ(screens[0][0], 31);
    EXPECT_EQ(screens[0][SCREENWIDTH * SCREENHEIGHT - 1], 31);

    // The cast call over the oversized background, with frames and sprites
    // a patch made impossible.
    gamemode = commercial;
    gamemap = 30;
    states[mobjinfo[MT_POSSESSED].seestate].sprite = (spritenum_t)9999;
    states[mobjinfo[MT_SHOTGUY].seestate].frame = 0x7ffe;
    states[mobjinfo[MT_CHAINGUY].seestate].sprite = (spritenum_t)-5;
    F_StartCast();
    for (int t = 0; t < 600; t++)
    {
        F_Ticker();
        F_Drawer();
        if (t % 40 == 39)
        {
            event_t ev{ev_keydown, 'k', 0, 0};
            F_Responder(&ev);
        }
    }
    EXPECT_EQ(screens[0][0], 36);
    EXPECT_GT(castnum, 2);
}
