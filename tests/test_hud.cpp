// The heads-up display on the sample game's fonts: text lines and their
// colour escapes, the message line and its timing, the review list, chat
// entry and the outgoing queue, the statistics line and the full-screen HUD;
// whole-screen images compared with tests/golden/ (TAVLIN_UPDATE_GOLDEN=1
// stores them).
#include "test_hud_util.h"

#include "d_items.h"
#include "hu_lib.h"

using namespace hudtest;

namespace
{
struct Hud : ::testing::Test
{
    player_t *p = &players[0];
    void SetUp() override
    {
        StartEngine();
        StartLevel();
    }
    void Tick(int n = 1)
    {
        for (int i = 0; i < n; i++)
        {
            ST_Ticker();
            HU_Ticker();
            gametic++;
        }
    }
};

// Draws a text line alone on a cleared screen and returns the screen.
std::vector<byte> DrawLine(const char *text, int x = 0, int y = 0, const byte *cr = nullptr)
{
    hu_textline_t t;
    HUlib_initTextLine(&t, x, y, hu_font, HU_FONTSTART, cr ? cr : colrngs[CR_RED]);
    for (const char *s = text; *s; s++)
        HUlib_addCharToTextLine(&t, *s);
    memset(screens[0], 0, SCREENWIDTH * SCREENHEIGHT);
    HUlib_drawTextLine(&t, false);
    return std::vector<byte>(screens[0], screens[0] + SCREENWIDTH * SCREENHEIGHT);
}
// An event offered to the HUD alone (the game eats every key press).
bool HuKey(int type, int code)
{
    event_t ev = Key(type, code);
    return HU_Responder(&ev);
}
} // namespace

TEST_F(Hud, TextLineCaseLengthEscapesAndRightEdge)
{
    // Lower case is drawn in upper case.
    EXPECT_EQ(DrawLine("hello, world"), DrawLine("HELLO, WORLD"));

    // 81 characters without a break: the line keeps 80.
    hu_textline_t t;
    HUlib_initTextLine(&t, 0, 0, hu_font, HU_FONTSTART, colrngs[CR_RED]);
    for (int i = 0; i < 81; i++)
        EXPECT_EQ(HUlib_addCharToTextLine(&t, 'A' + i % 26), i < 80) << i;
    EXPECT_EQ(t.len, 80);
    EXPECT_FALSE(HUlib_addCharToTextLine(&t, '\n'));
    HUlib_clearTextLine(&t);
    for (int i = 0; i < 79; i++)
        HUlib_addCharToTextLine(&t, 'A');
    EXPECT_TRUE(HUlib_addCharToTextLine(&t, '\n')); // a break starts a new count
    for (int i = 0; i < 80; i++)
        EXPECT_TRUE(HUlib_addCharToTextLine(&t, 'B'));
    EXPECT_FALSE(HUlib_addCharToTextLine(&t, 'C'));

    // An escape and a digit: the rest in that colour range. "AB" with the B
    // gold equals "A" in red over "  B" (spaces are 4 wide) in gold, when A is
    // 4 pixels wide; otherwise compare against the two parts drawn apart.
    std::vector<byte> esc = DrawLine("A\x1b"
                                     "5B");
    std::vector<byte> a = DrawLine("A");
    int aw = hu_font['A' - HU_FONTSTART].width;
    hu_textline_t b;
    HUlib_initTextLine(&b, aw, 0, hu_font, HU_FONTSTART, colrngs[CR_GOLD]);
    HUlib_addCharToTextLine(&b, 'B');
    HUlib_drawTextLine(&b, false); // over the "A" still on screen 0
    std::vector<byte> parts(screens[0], screens[0] + SCREENWIDTH * SCREENHEIGHT);
    EXPECT_EQ(esc, parts);
    EXPECT_NE(esc, DrawLine("AB"));
    // The line's own colour comes back on the next drawing.
    EXPECT_EQ(DrawLine("A\x1b"
                       "5"),
              a);
    // An escape before a non-digit is skipped.
    EXPECT_EQ(DrawLine("A\x1bZ"), DrawLine("AZ"));

    // A character that would cross the right edge ends the line there.
    std::vector<byte> cut = DrawLine("WWWW", SCREENWIDTH - 2 * hu_font['W' - HU_FONTSTART].width - 1);
    EXPECT_EQ(cut, DrawLine("WW", SCREENWIDTH - 2 * hu_font['W' - HU_FONTSTART].width - 1));
}

TEST_F(Hud, InputLinePrefixAndKeys)
{
    bool on = true;
    hu_itext_t it;
    HUlib_initIText(&it, 0, 0, hu_font, HU_FONTSTART, colrngs[CR_RED], &on);
    HUlib_addPrefixToIText(&it, "TO: ");
    EXPECT_TRUE(HUlib_keyInIText(&it, 'H'));
    EXPECT_TRUE(HUlib_keyInIText(&it, 'I'));
    for (int i = 0; i < 5; i++)
        EXPECT_TRUE(HUlib_keyInIText(&it, key_backspace));
    EXPECT_STREQ(it.l.l, "TO: ");
    EXPECT_TRUE(HUlib_keyInIText(&it, key_enter));
    EXPECT_FALSE(HUlib_keyInIText(&it, 'a')); // 96 and up are not typed
    EXPECT_FALSE(HUlib_keyInIText(&it, KEYD_RIGHTARROW));
    EXPECT_TRUE(HUlib_keyInIText(&it, '_'));
    EXPECT_TRUE(HUlib_keyInIText(&it, ' '));
    EXPECT_STREQ(it.l.l, "TO: _ ");
}

TEST_F(Hud, MessageTimingAndRecall)
{
    p->message = "Picked up a thing.";
    Tick();
    EXPECT_EQ(p->message, nullptr);
    EXPECT_TRUE(message_on);
    Tick(139);
    EXPECT_TRUE(message_on);
    Tick();
    EXPECT_FALSE(message_on);
    // Enter shows it again for 140 tics.
    EXPECT_TRUE(Press(key_enter));
    EXPECT_TRUE(message_on);
    Tick(140);
    EXPECT_FALSE(message_on);
}

TEST_F(Hud, MessagesOffShowOnlyForcedOnes)
{
    show_messages = 0;
    p->message = "Picked up a thing.";
    Tick();
    EXPECT_FALSE(message_on);
    EXPECT_NE(p->message, nullptr); // kept until messages are on
    message_forced = true;
    Tick();
    EXPECT_TRUE(message_on);
    EXPECT_TRUE(message_pinned);
    EXPECT_EQ(p->message, nullptr);
    // A pinned message is not replaced by an ordinary one.
    show_messages = 1;
    p->message = "Another.";
    Tick();
    EXPECT_NE(p->message, nullptr);
    Tick(140);
    EXPECT_EQ(p->message, nullptr);
}

TEST_F(Hud, FullChatQueueSaysUnsent)
{
    for (int i = 0; i < QUEUESIZE - 1; i++)
        HU_queueChatChar('A');
    EXPECT_EQ(p->message, nullptr);
    HU_queueChatChar('B');
    ASSERT_NE(p->message, nullptr);
    EXPECT_STREQ(p->message, "[Message unsent]");
    for (int i = 0; i < QUEUESIZE - 1; i++)
        EXPECT_EQ(HU_dequeueChatChar(), 'A');
    EXPECT_EQ(HU_dequeueChatChar(), 0);
}

TEST_F(Hud, ChatKeysInNetworkGames)
{
    // Not in a network game: the chat key is not taken.
    EXPECT_FALSE(HuKey(ev_keydown, key_chat));
    EXPECT_FALSE(chat_on);

    netgame = true;
    playeringame[1] = true;
    // Two players: the per-player keys do nothing.
    EXPECT_FALSE(HuKey(ev_keydown, key_chatplayer2));
    EXPECT_FALSE(chat_on);
    EXPECT_EQ(HU_dequeueChatChar(), 0);

    // Chat to everybody: the destination, then the typed characters (lower
    // case shifted), Enter sends and ends the chat.
    EXPECT_TRUE(HuKey(ev_keydown, key_chat));
    EXPECT_TRUE(chat_on);
    for (char c : std::string("hi 2"))
        EXPECT_TRUE(HuKey(ev_keydown, c));
    EXPECT_TRUE(HuKey(ev_keydown, key_enter));
    EXPECT_FALSE(chat_on);
    std::string sent;
    for (char c; (c = HU_dequeueChatChar());)
        sent += c;
    EXPECT_EQ(sent, std::string("\x05HI 2\r"));
    ASSERT_NE(p->message, nullptr);
    EXPECT_STREQ(p->message, "HI 2");

    // Three players: chat to player 2; one's own key talks to oneself.
    playeringame[2] = true;
    EXPECT_TRUE(HuKey(ev_keydown, key_chatplayer2));
    EXPECT_TRUE(chat_on);
    EXPECT_EQ(HU_dequeueChatChar(), 2);
    HuKey(ev_keydown, KEYD_ESCAPE); // leaves chat (and goes on to the menu)
    EXPECT_FALSE(chat_on);
    p->message = nullptr;
    EXPECT_FALSE(HuKey(ev_keydown, key_chatplayer1));
    ASSERT_NE(p->message, nullptr);
    EXPECT_STREQ(p->message, "You mumble to yourself");

    // A macro with alt and a digit.
    EXPECT_TRUE(HuKey(ev_keydown, key_chat));
    HuKey(ev_keydown, key_strafe);
    EXPECT_TRUE(HuKey(ev_keydown, '2'));
    HuKey(ev_keyup, key_strafe);
    EXPECT_FALSE(chat_on);
    sent.clear();
    for (char c; (c = HU_dequeueChatChar());)
        sent += c;
    EXPECT_EQ(sent, std::string("\x05\r") + chat_macros[2] + "\r");
}

TEST_F(Hud, IncomingChatIsShownWithThePrefix)
{
    netgame = true;
    playeringame[1] = true;
    show_messages = 0;
    const char *typed = "\x05"
                        "HELLO\r";
    for (const char *c = typed; *c; c++)
    {
        players[1].cmd.chatchar = (uint8_t)*c;
        Tick();
        EXPECT_EQ(players[1].cmd.chatchar, 0);
    }
    EXPECT_TRUE(message_on);
    EXPECT_TRUE(message_pinned);
    Compose();
    std::vector<byte> shown = Rows(0, 8);
    hu_textline_t t;
    HUlib_initTextLine(&t, 0, 0, hu_font, HU_FONTSTART, colrngs[hudcolor_mesg]);
    for (const char *c = "Indigo: HELLO"; *c; c++)
        HUlib_addCharToTextLine(&t, *c);
    memset(screens[0], 0, SCREENWIDTH * 8);
    HUlib_drawTextLine(&t, false);
    EXPECT_EQ(shown, Rows(0, 8));

    // To another player only: not shown here.
    HU_Start();
    players[1].cmd.chatchar = 3;
    Tick();
    for (const char *c = "SECRET\r"; *c; c++)
    {
        players[1].cmd.chatchar = (uint8_t)*c;
        Tick();
    }
    EXPECT_FALSE(message_on);
}

TEST_F(Hud, ScreensWithMessagesListAndChat)
{
    // A message, with the statistics line and title above the bar.
    p->message = "Picked up a \x1b"
                 "5gold\x1b"
                 "2 key.";
    p->killcount = 1;
    Tick();
    Compose();
    ExpectGoldenRows("hud_message");

    // The review list of four lines on its framed background.
    hud_msg_lines = 4;
    hud_list_bgon = 1;
    HU_Start();
    const char *msgs[] = {"First.", "Second.", "Third.", "Fourth.", "Fifth."};
    for (const char *m : msgs)
    {
        p->message = m;
        Tick();
    }
    EXPECT_TRUE(Press(key_enter));
    EXPECT_TRUE(message_list);
    Compose();
    ExpectGoldenRows("hud_review_list");
    EXPECT_TRUE(Press(key_enter));
    EXPECT_FALSE(message_list);

    // A chat line being typed.
    netgame = true;
    playeringame[1] = true;
    EXPECT_TRUE(HuKey(ev_keydown, key_chat));
    for (char c : std::string("meet at the door"))
        HuKey(ev_keydown, c);
    Compose();
    ExpectGoldenRows("hud_chat");
}

TEST_F(Hud, FullScreenHud)
{
    quab_hud_stats_always_on = 0;
    hud_displayed = 1;
    hud_active = 2;
    StartLevel(11);
    ASSERT_EQ(viewheight, SCREENHEIGHT);
    p->weaponowned[wp_shotgun] = p->weaponowned[wp_chaingun] = true;
    p->ammo[am_shell] = 2;
    p->health = 150;
    p->armorpoints = 40;
    p->cards[it_bluecard] = p->cards[it_redskull] = true;
    p->killcount = 1;
    gametic = 10;
    Tick(2);
    gametic = 10;
    Compose();
    ExpectGoldenRows("hud_fullscreen");

    // The distributed layout, and more ammunition than the maximum: the bar
    // stays seven cells.
    hud_distributed = 1;
    p->ammo[am_clip] = 10 * p->maxammo[am_clip];
    Compose();
    ExpectGoldenRows("hud_fullscreen_distributed");
}

TEST_F(Hud, LevelTitlePastTheNameTablesIsTheLumpName)
{
    struct Case
    {
        GameMode_t mode;
        int episode, map;
        const char *title;
    } cases[] = {
        {commercial, 1, 33, "MAP33"},
        {commercial, 1, 99, "MAP99"},
        {retail, 4, 10, "E4M10"},
        {retail, 5, 1, "E5M1"},
    };
    int fh = hu_font[0].height;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.title);
        gamemode = c.mode;
        gameepisode = c.episode;
        gamemap = c.map;
        HU_Start();
        Compose();
        std::vector<byte> shown = Rows(167 - fh, fh);
        DrawLine(c.title, 0, 167 - fh, colrngs[hudcolor_titl]);
        EXPECT_EQ(shown, Rows(167 - fh, fh));
    }
}

TEST_F(Hud, EraseRestoresTheBorderOnlyWithAReducedView)
{
    hu_textline_t t;
    auto erase = [&] {
        memset(screens[0], 9, SCREENWIDTH * SCREENHEIGHT);
        memset(screens[1], 5, SCREENWIDTH * SCREENHEIGHT);
        HUlib_initTextLine(&t, 0, viewwindowy, hu_font, HU_FONTSTART, colrngs[CR_RED]);
        HUlib_addCharToTextLine(&t, 'A');
        HUlib_eraseTextLine(&t);
    };
    // Full width: the 3-D view redraws the area, nothing is restored.
    StartLevel(11);
    ASSERT_EQ(viewwindowx, 0);
    erase();
    for (int i = 0; i < SCREENWIDTH * SCREENHEIGHT; i++)
        ASSERT_EQ(screens[0][i], 9) << i;
    EXPECT_EQ(t.needsupdate, 3);

    // A reduced view: inside the window only the side borders come back.
    StartLevel(7);
    ASSERT_GT(viewwindowx, 0);
    erase();
    int fh = hu_font[0].height;
    for (int y = 0; y < SCREENHEIGHT; y++)
        for (int x = 0; x < SCREENWIDTH; x++)
        {
            bool row = y >= viewwindowy && y <= viewwindowy + fh;
            bool border = x < viewwindowx || x >= viewwindowx + scaledviewwidth;
            ASSERT_EQ(screens[0][y * SCREENWIDTH + x], row && border ? 5 : 9) << x << "," << y;
        }
    // Not while the automap is shown.
    automapactive = true;
    erase();
    automapactive = false;
    for (int i = 0; i < SCREENWIDTH * SCREENHEIGHT; i++)
        ASSERT_EQ(screens[0][i], 9) << i;
}
