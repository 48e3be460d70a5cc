// Chat between two nodes of a network game over loopback UDP: this process
// forks; the child is player 2 and types a line, which travels one
// character per tic command; player 1 has messages switched off and still
// shows the line with the sender's prefix.
#include "test_hud_util.h"

#include "d_net.h"
#include "hu_lib.h"
#include "netnode/net_testutil.h"
#include "netnode/node_wait.h"

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace hudtest;

namespace
{
constexpr int kTics = 120;
unsigned clockbase;

// Ten times the real clock, so the game runs quickly.
int FastClock()
{
    return (int)((uint64_t)(SDL_GetTicks() - clockbase) * 350 / 1000);
}

void PostKey(int code)
{
    event_t ev = Key(ev_keydown, code);
    D_PostEvent(&ev);
    ev.type = ev_keyup;
    D_PostEvent(&ev);
}

// One node: the engine on the fixture map in a two-player game, run to
// kTics; player 2 types "hello" at tic 20.
void RunNode(int node, uint16_t myport, uint16_t otherport)
{
    static std::string netarg, peer, port;
    netarg = std::to_string(node);
    peer = "127.0.0.1:" + std::to_string(otherport);
    port = std::to_string(myport);
    static char arg0[] = "tavlin", net[] = "-net", portopt[] = "-port";
    static char *args[] = {arg0, net, netarg.data(), peer.data(), portopt, port.data(), nullptr};
    StartEngine();
    myargc = 6;
    myargv = args;
    clockbase = SDL_GetTicks();
    I_GetTime = FastClock;
    D_CheckNetGame();
    G_InitNew(sk_medium, 1, 1);
    show_messages = node == 1 ? 0 : 1;
    bool typed = false;
    while (gametic < kTics)
    {
        if (node == 2 && !typed && gametic >= 20)
        {
            typed = true;
            PostKey(key_chat);
            for (char c : std::string("hello"))
                PostKey(c);
            PostKey(key_enter);
        }
        TryRunTics();
    }
    WaitForOtherNodes(kTics);
}
} // namespace

TEST(HudChatNet, ALineFromTheOtherNodeShowsWithMessagesOff)
{
    uint16_t port1 = nettest::FreePort(), port2 = nettest::FreePort();
    while (port2 == port1)
        port2 = nettest::FreePort();
    fflush(stdout);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        alarm(30);
        RunNode(2, port2, port1);
        fflush(stdout);
        _exit(0);
    }
    alarm(30);
    RunNode(1, port1, port2);

    // Keep answering the other node until it has finished too.
    int status = 0;
    pid_t done;
    while ((done = waitpid(child, &status, WNOHANG)) == 0)
    {
        NetUpdate();
        SDL_Delay(1);
    }
    ASSERT_EQ(done, child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    ASSERT_TRUE(netgame);
    EXPECT_EQ(consoleplayer, 0);
    EXPECT_TRUE(message_on);
    // The message line reads "Indigo: HELLO".
    Compose();
    std::vector<byte> shown = Rows(0, 8);
    hu_textline_t t;
    HUlib_initTextLine(&t, 0, 0, hu_font, HU_FONTSTART, colrngs[hudcolor_mesg]);
    for (const char *c = "Indigo: HELLO"; *c; c++)
        HUlib_addCharToTextLine(&t, *c);
    memset(screens[0], 0, SCREENWIDTH * 8);
    HUlib_drawTextLine(&t, false);
    EXPECT_EQ(shown, Rows(0, 8));
}
