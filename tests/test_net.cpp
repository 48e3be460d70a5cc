// The tic exchange and its UDP transport inside one process: the packet
// format, the single-machine tic runner, and a node talking over loopback
// UDP to peers played by the test.
#include "d_event.h"
#include "d_main.h"
#include "d_net.h"
#include "d_player.h"
#include "g_game.h"
#include "i_net.h"
#include "i_system.h"
#include "m_argv.h"
#include "vornstat.h"
#include "z_zone.h"

#include "netnode/net_testutil.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

using nettest::Cmd;
using nettest::Packet;
using nettest::UdpSocket;

namespace
{

// ---------------------------------------------------------------- helpers

std::vector<std::string> argstore;
// Holds pointers into the strings of argstore, and myargv points at this array, so both vectors
// must stay unchanged while code under test reads its arguments.
std::vector<char *> argptrs;

// Replaces the program's command line. The first string stands in the program-name place, so
// SetArgs({"-dup", "2"}) gives myargc 3 with "-dup" at index 1. The pointers are taken after the
// last insert, because a growing vector moves its strings and would leave earlier pointers
// dangling.
void SetArgs(const std::vector<std::string> &args)
{
    argstore = {"tavlin"};
    argstore.insert(argstore.end(), args.begin(), args.end());
    argptrs.clear();
    for (std::string &s : argstore)
        argptrs.push_back(s.data());
    // Ends the array with a null pointer as a real argv does. myargc comes from argstore, so this
    // entry is not counted.
    argptrs.push_back(nullptr);
    myargc = (int)argstore.size();
    myargv = argptrs.data();
}

// A clock the test moves. Should code under test wait for it, it moves by
// itself after a while and `clockstalled` says so.
int fakeclock;
// Clock reads since the last Advance, or since the clock last moved by itself.
int clockpolls;
bool clockstalled;
// The clock stands still however often it is read, so results do not depend on machine speed. The
// 5001st read without an Advance adds one tic, which lets a waiting loop end instead of hanging
// the run. clockstalled then stays set, and the tests that expect no waiting check it at their
// end.
int ManualClock()
{
    if (++clockpolls > 5000)
    {
        clockpolls = 0;
        fakeclock++;
        clockstalled = true;
    }
    return fakeclock;
}
// Moving the clock also restarts the poll count, so the code under test gets a full 5000 reads at
// the new time before the clock moves by itself.
void Advance(int tics)
{
    fakeclock += tics;
    clockpolls = 0;
}

// Real time, ten times faster than the game clock.
int FastClock()
{
    // The clock gives 35 tics per 100 ms, or 350 a second. The 64-bit factor keeps the product
    // from wrapping in 32 bits, which would otherwise happen after about 34 hours of uptime.
    return (int)(SDL_GetTicks() * 35ull / 100);
}

void NoEvents() {}

// The command built for local tic `tic`.
ticcmd_t TestCommand(int tic)
{
    // Makes a command that can be told from its neighbours, so one stored in the wrong slot shows
    // up. Tic 3 gives forwardmove 4, sidemove -3, angleturn 0x0307 and consistancy 1003. chatchar
    // and buttons stay 0, so a test that needs them sets them itself.
    ticcmd_t c = {};
    c.forwardmove = (int8_t)(tic + 1);
    c.sidemove = (int8_t)-tic;
    c.angleturn = (int16_t)(0x0100 * tic + 7);
    c.consistancy = (int16_t)(1000 + tic);
    return c;
}
// Counts the commands built, so a test can tell building from running.
int builds;
void TestBuild(ticcmd_t *cmd)
{
    *cmd = TestCommand(maketic);
    builds++;
}

// What each game tic saw.
struct TicSeen
{
    // A copy of the state at the moment the ticker ran. The demo fields are kept too, because the
    // order of an attract step and a tic can't be seen once TryRunTics has returned.
    int gametic;
    ticcmd_t cmd[MAXPLAYERS];
    bool advancedemo;
    int demosequence;
};
// Nothing here empties this list or zeroes builds, and the tests count both from zero along with
// gametic. Each test therefore needs a process of its own: the first single-machine test leaves
// ten entries, while the next one expects four in all.
std::vector<TicSeen> seen;
// Records the commands the game would use. A slot serves ticdup game tics: with ticdup 2, tics 0
// and 1 both read slot 0 and tics 2 and 3 read slot 1. The command must be copied, since the
// slot's content can differ by the second of these tics and is reused after BACKUPTICS network
// tics.
void TestTicker()
{
    TicSeen t = {gametic, {}, advancedemo, demosequence};
    for (int p = 0; p < MAXPLAYERS; p++)
        t.cmd[p] = netcmds[p][(gametic / ticdup) % BACKUPTICS];
    seen.push_back(t);
}

// Prepares the zone memory and routes the exchange's three hooks to the test. A test that wants
// another hook has to set it after this call, or it is overwritten.
void InstallHooks()
{
    Z_Init();
    net_starttic = NoEvents;
    net_buildticcmd = TestBuild;
    net_ticker = TestTicker;
}

// Death tests match their pattern against the child's stderr, so this runs as an exit handler to
// put the error message there.
void PrintErrorToStderr()
{
    fprintf(stderr, "%s\n", I_ErrorMessage());
}

// Compares field by field. A field added to ticcmd_t has to be added here and in ToCmd, or a
// difference in it would go unnoticed.
bool SameCmd(const ticcmd_t &a, const ticcmd_t &b)
{
    return a.forwardmove == b.forwardmove && a.sidemove == b.sidemove && a.angleturn == b.angleturn &&
           a.consistancy == b.consistancy && a.chatchar == b.chatchar && a.buttons == b.buttons;
}

Cmd ToCmd(const ticcmd_t &t)
{
    Cmd c;
    c.forwardmove = t.forwardmove;
    c.sidemove = t.sidemove;
    c.angleturn = t.angleturn;
    c.consistancy = t.consistancy;
    c.chatchar = t.chatchar;
    c.buttons = t.buttons;
    return c;
}

// The options block as it travels in the commands of a setup packet: the
// block's bytes are the commands' bytes as laid out in memory (16-bit fields
// little-endian).
std::vector<uint8_t> OptionsFromCmds(const std::vector<Cmd> &cmds)
{
    // Unpacks eight bytes per command: the two moves, angleturn low byte first, consistancy low
    // byte first, then chatchar and buttons. An angleturn of 0xB2A1 gives the option bytes 0xA1,
    // 0xB2. Shifts are used instead of a memory copy, so the result does not depend on the host's
    // byte order.
    std::vector<uint8_t> o;
    for (const Cmd &c : cmds)
    {
        uint16_t a = (uint16_t)c.angleturn, k = (uint16_t)c.consistancy;
        uint8_t b[8] = {(uint8_t)c.forwardmove, (uint8_t)c.sidemove, (uint8_t)(a & 0xff), (uint8_t)(a >> 8),
                        (uint8_t)(k & 0xff),    (uint8_t)(k >> 8),   c.chatchar,          c.buttons};
        o.insert(o.end(), b, b + 8);
    }
    return o;
}
// The inverse of OptionsFromCmds, with a chosen number of commands. A block that is too short is
// filled up with zeros: 64 option bytes in 12 commands fill the first eight and leave the last
// four all zero.
std::vector<Cmd> CmdsFromOptions(const std::vector<uint8_t> &o, size_t count)
{
    std::vector<Cmd> cmds(count);
    for (size_t k = 0; k < count; k++)
    {
        // Byte j of command k, or 0 past the end of the block.
        auto at = [&](size_t j) -> uint8_t { return 8 * k + j < o.size() ? o[8 * k + j] : 0; };
        cmds[k].forwardmove = (int8_t)at(0);
        cmds[k].sidemove = (int8_t)at(1);
        cmds[k].angleturn = (int16_t)(at(2) | at(3) << 8);
        cmds[k].consistancy = (int16_t)(at(4) | at(5) << 8);
        cmds[k].chatchar = at(6);
        cmds[k].buttons = at(7);
    }
    return cmds;
}

// ---------------------------------------------------------------- packet format

TEST(NetPacket, ExpandTicsRebuildsTheFullTicNumber)
{
    // A packet carries just the low byte of a tic, and maketic decides which multiple of 256
    // belongs to it. For maketic 510 and low 3, the same block would give 259, which is 251
    // behind, so the next block's 515 is taken. For maketic 300 and low 236, the same block gives
    // 492, which is 192 ahead, so the result is 236.
    struct Case
    {
        int maketic, low, expected;
    } cases[] = {
        {260, 250, 250}, // just below a multiple of 256
        {510, 3, 515},   // just above the next one
        {0, 0, 0},       {100, 164, 164}, // 64 ahead is still ahead
        {100, 165, -91},                  // 65 ahead is taken as 191 behind
        {300, 236, 236}, {300, 108, 364}, {300, 237, 237},
    };
    for (const Case &c : cases)
    {
        maketic = c.maketic;
        EXPECT_EQ(ExpandTics(c.low), c.expected) << "maketic " << c.maketic << " low " << c.low;
    }
}

TEST(NetPacket, ChecksumWeighsTheMemoryWords)
{
    // netbuffer is pointed at this local packet, since NetbufferChecksum and NetbufferSize take no
    // argument and read whatever it points to.
    vorndata_t p = {};
    netbuffer = &p;
    // The four one-byte fields form the first summed word, lowest byte first: 1, 2, 3, 0 read as
    // 0x00030201. Its weight is 1, so it is added unchanged to the starting value 0x1234567.
    p.retransmitfrom = 1;
    p.starttic = 2;
    p.player = 3;
    p.numtics = 0;
    p.checksum = PKT_EXIT; // flags do not enter the sum
    EXPECT_EQ(NetbufferChecksum(), 0x1234567u + 0x00030201u);
    EXPECT_EQ(NetbufferSize(), 8);

    // The n-th word is multiplied by n. The header word is now 0x01030201, and the command adds 2
    // * 0x03040201 and 3 * 0x08070506. With the starting value this makes 0x20435A7C, and dropping
    // the top four bits, where the flags live, leaves 0x0435A7C.
    p.numtics = 1;
    p.cmds[0] = {1, 2, 0x0304, 0x0506, 7, 8};
    p.cmds[1] = {9, 9, 9, 9, 9, 9}; // beyond numtics: not summed
    EXPECT_EQ(NetbufferChecksum(), 0x0435a7cu);
    // Eight header bytes plus eight for the one command. The second command is not counted,
    // although it is filled in.
    EXPECT_EQ(NetbufferSize(), 16);

    // Full packets agree with the test's own reading of the rule.
    Packet q;
    q.retransmitfrom = 200;
    q.starttic = 17;
    q.player = 2;
    p = {};
    p.retransmitfrom = 200;
    p.starttic = 17;
    p.player = 2;
    p.numtics = BACKUPTICS;
    for (int k = 0; k < BACKUPTICS; k++)
    {
        // The values set high bits in both halves of the words, so a sign extension or a sum not
        // kept to 32 bits would give a different result from nettest::Checksum.
        p.cmds[k] = {(int8_t)(-k * 9), (int8_t)(k * 5), (int16_t)(0x8123 + k * 999), (int16_t)(-k * 77),
                     (uint8_t)(k * 3), (uint8_t)(0xF0 | k)};
        q.cmds.push_back(ToCmd(p.cmds[k]));
    }
    EXPECT_EQ(NetbufferChecksum(), nettest::Checksum(q));
}

TEST(NetPacket, WireFormatIsBigEndianFieldByField)
{
    vorndata_t p = {};
    // The flag shares the first word with the checksum, which gives 0x40 as the first byte on the
    // wire. 0x0345678 is not the sum of this packet, yet it must come back as it is: encoding and
    // decoding carry the checksum without verifying it.
    p.checksum = PKT_RETRANSMIT | 0x0345678;
    p.retransmitfrom = 1;
    p.starttic = 2;
    p.player = 3;
    p.numtics = 2;
    // Negative values show the two's complement form: -2 is 0xfe in a byte and 0xff 0xfe in a
    // 16-bit field. The next command covers the limits 127, -128 and -32768.
    p.cmds[0] = {-2, 5, 0x0280, -2, 'c', 0x81};
    p.cmds[1] = {127, -128, -32768, 0x1234, 0, 0xff};
    ByteWriter w;
    I_NetEncodePacket(&p, w);
    std::vector<uint8_t> expected = {0x40, 0x34, 0x56, 0x78, 1,    2,    3,    2,    //
                                     0xfe, 5,    0x02, 0x80, 0xff, 0xfe, 'c',  0x81, //
                                     0x7f, 0x80, 0x80, 0x00, 0x12, 0x34, 0x00, 0xff};
    EXPECT_EQ(std::vector<uint8_t>(w.data(), w.data() + w.size()), expected);

    vorndata_t back = {};
    netdrop_t why;
    // Decoding has to give back both commands and the combined flag and checksum word, so the two
    // directions agree with each other as well as with the literal bytes above.
    ASSERT_TRUE(I_NetDecodePacket(w.data(), w.size(), &back, &why));
    EXPECT_EQ(back.checksum, p.checksum);
    EXPECT_EQ(back.numtics, 2);
    EXPECT_TRUE(SameCmd(back.cmds[0], p.cmds[0]));
    EXPECT_TRUE(SameCmd(back.cmds[1], p.cmds[1]));
}

TEST(NetPacket, MalformedDatagramsAreRefusedUntouched)
{
    Packet good;
    good.player = 1;
    good.cmds.resize(2);
    std::vector<uint8_t> ok = nettest::Encode(good);

    // A header announcing 13 commands, followed by enough bytes for all 13. As nothing is missing,
    // the count alone can be the reason for the refusal.
    std::vector<uint8_t> thirteen = {0, 0, 0, 0, 0, 0, 1, 13};
    thirteen.resize(8 + 13 * 8, 0x55);
    // Two commands make 24 bytes, while a count of 3 needs 32.
    std::vector<uint8_t> says3 = ok; // announces 3 commands, holds 2
    says3[7] = 3;
    struct Case
    {
        const char *name;
        std::vector<uint8_t> data;
        netdrop_t why;
    } cases[] = {
        {"empty", {}, NETDROP_SHORT},
        {"shorter than the header", std::vector<uint8_t>(ok.begin(), ok.begin() + 7), NETDROP_SHORT},
        {"commands cut short", std::vector<uint8_t>(ok.begin(), ok.end() - 1), NETDROP_SHORT},
        {"announces more than it holds", says3, NETDROP_SHORT},
        {"more than 12 commands", thirteen, NETDROP_TOOMANY},
    };
    for (const Case &c : cases)
    {
        vorndata_t p;
        // Fills the packet with a pattern, so a decoder that writes the header before it checks
        // the length is caught: numtics would no longer read 0xA5.
        memset(&p, 0xA5, sizeof p);
        // Starts at a value no case expects, so a refusal that leaves the reason unset fails the
        // comparison.
        netdrop_t why = NUMNETDROPS;
        EXPECT_FALSE(I_NetDecodePacket(c.data.data(), c.data.size(), &p, &why)) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
        EXPECT_EQ(p.numtics, 0xA5) << c.name << ": packet changed";
    }
    // Extra bytes after the commands decode; the tic exchange refuses the
    // length (see the peer tests).
    std::vector<uint8_t> longer = ok;
    longer.push_back(0);
    vorndata_t p;
    netdrop_t why;
    EXPECT_TRUE(I_NetDecodePacket(longer.data(), longer.size(), &p, &why));
}

TEST(NetOptions, PeersNameAHostAndOptionallyAPort)
{
    // Without a port the default passed in the call, 8626, applies. A given port must be a whole
    // number from 1 to 65535, and a bad one refuses the entire argument instead of falling back to
    // the default.
    struct Case
    {
        const char *arg;
        bool ok;
        const char *host;
        int port;
    } cases[] = {
        {"192.168.0.10", true, "192.168.0.10", 8626},
        {"127.0.0.1:9000", true, "127.0.0.1", 9000},
        {"gamebox:65535", true, "gamebox", 65535},
        {"gamebox:1", true, "gamebox", 1},
        {"gamebox:0", false, "", 0},
        {"gamebox:65536", false, "", 0},
        {"gamebox:12x", false, "", 0},
        {"gamebox:", false, "", 0},
        {":9000", false, "", 0},
    };
    for (const Case &c : cases)
    {
        char host[64] = {};
        int port = 0;
        EXPECT_EQ(I_NetParsePeer(c.arg, host, sizeof host, &port, 8626), c.ok) << c.arg;
        // After a refusal nothing is checked about host and port, so callers should not count on
        // their contents.
        if (c.ok)
        {
            EXPECT_STREQ(host, c.host) << c.arg;
            EXPECT_EQ(port, c.port) << c.arg;
        }
    }
}

TEST(NetOptions, DupAndExtratic)
{
    // -dup takes one digit, and 0 is raised to 1, so ticdup can serve as a divisor. "12" is read
    // as '1' and gives 1 as well, the same as having no option.
    struct Case
    {
        std::vector<std::string> args;
        int ticdup, extratics;
    } cases[] = {
        {{}, 1, 0},
        {{"-dup", "0"}, 1, 0},
        {{"-dup", "12"}, 1, 0}, // only the first character counts
        {{"-dup", "9"}, 9, 0},
        {{"-dup", "2", "-extratic"}, 2, 1},
        {{"-dup"}, 1, 0}, // no value: no effect
    };
    Z_Init();
    for (const Case &c : cases)
    {
        SetArgs(c.args);
        I_InitNetwork();
        EXPECT_EQ(vorncom->ticdup, c.ticdup) << (c.args.empty() ? "" : c.args[0] + " " + c.args.back());
        EXPECT_EQ(vorncom->extratics, c.extratics);
        EXPECT_EQ(vorncom->id, VORNCOM_ID);
        EXPECT_EQ(vorncom->numnodes, 1);
        EXPECT_FALSE(netgame);
    }
}

TEST(NetOptions, NetNamesThePlayerAndThePeers)
{
    Z_Init();
    // Both sockets are open before I_InitNetwork runs, so the ports named on the command line
    // belong to real endpoints for the whole test.
    UdpSocket a, b;
    uint16_t mine = nettest::FreePort();
    SetArgs({"-net", "3", "127.0.0.1:" + std::to_string(a.port), "127.0.0.1:" + std::to_string(b.port), "-port",
             std::to_string(mine)});
    I_InitNetwork();
    EXPECT_TRUE(netgame);
    // This machine counts as a node, so two peers make three.
    EXPECT_EQ(vorncom->numnodes, 3);
    EXPECT_EQ(vorncom->numplayers, 3);
    // The player number after -net starts at 1, while consoleplayer starts at 0.
    EXPECT_EQ(vorncom->consoleplayer, 2);
    EXPECT_EQ(VORNPORT, mine);
}

TEST(NetOptions, BadNetOptionsStopWithAMessage)
{
    // The number after -net must lie between 1 and the number of nodes, so 2 without any peer is
    // already too high. Four peers plus this machine make five nodes, one too many. A peer whose
    // port can't be used is reported with the whole argument as typed.
    struct Case
    {
        std::vector<std::string> args;
        const char *message;
    } cases[] = {
        {{"-net", "5", "127.0.0.1:5001"}, "Bad player number 5 for -net"},
        {{"-net", "2"}, "Bad player number 2 for -net"},
        {{"-net", "0", "127.0.0.1:5001"}, "Bad player number 0 for -net"},
        {{"-net", "1", "127.0.0.1:5001", "127.0.0.1:5002", "127.0.0.1:5003", "127.0.0.1:5004"},
         "Too many network nodes"},
        {{"-net", "1", "127.0.0.1:0"}, "Unable to resolve 127.0.0.1:0"},
        {{"-net", "1", "127.0.0.1:99999"}, "Unable to resolve 127.0.0.1:99999"},
        {{"-port", "70000"}, "Bad port number 70000"},
    };
    for (const Case &c : cases)
    {
        // The block runs in a child process, so a case can't leave anything behind for the next
        // one. The exit(0) at its end is reached when the options were accepted, and then fails
        // the case, which wants code 255.
        EXPECT_EXIT(
            {
                Z_Init();
                SetArgs(c.args);
                I_AtExit(PrintErrorToStderr, "print");
                I_InitNetwork();
                exit(0);
            },
            testing::ExitedWithCode(255), c.message)
            << c.args[1];
    }
}

// ---------------------------------------------------------------- one machine

TEST(NetSingle, TicsFollowTheClockThroughNodeZero)
{
    InstallHooks();
    SetArgs({});
    // The clock has to be in place before D_CheckNetGame, so that start-up and the tics after it
    // read the same time.
    I_GetTime = ManualClock;
    D_CheckNetGame();
    EXPECT_FALSE(netgame);
    EXPECT_TRUE(playeringame[0]);
    EXPECT_TRUE(nodeingame[0]);

    Advance(1);
    TryRunTics();
    EXPECT_EQ(gametic, 1);
    Advance(3);
    TryRunTics();
    EXPECT_EQ(gametic, 4);

    // Eight tics late: at most five commands are built ahead of the game.
    Advance(8);
    TryRunTics();
    // maketic goes from 4 to 9 and not to 12: five commands are built and the other three tics of
    // the clock are dropped instead of being caught up later.
    EXPECT_EQ(maketic, 9);
    EXPECT_EQ(builds, 9);
    EXPECT_EQ(gametic, 9);

    ASSERT_EQ(seen.size(), 9u);
    for (int t = 0; t < 9; t++)
    {
        EXPECT_EQ(seen[t].gametic, t);
        EXPECT_TRUE(SameCmd(seen[t].cmd[0], TestCommand(t))) << "tic " << t;
    }

    // A requested attract step runs before the tic.
    demosequence = 1;
    // The step clears the flag and moves demosequence from 1 to 2. The entry written by the ticker
    // must already show both, which proves the order.
    advancedemo = true;
    Advance(1);
    TryRunTics();
    ASSERT_EQ(seen.size(), 10u);
    EXPECT_FALSE(seen[9].advancedemo);
    EXPECT_EQ(seen[9].demosequence, 2);
    EXPECT_FALSE(clockstalled);
}

TEST(NetSingle, DuplicatedTicsRepeatMovementOnly)
{
    InstallHooks();
    SetArgs({"-dup", "2"});
    I_GetTime = ManualClock;
    // Replaces the hook set by InstallHooks. Network tic 0 gets a special command and later ones
    // an ordinary button, so the two kinds can be compared when they are repeated.
    net_buildticcmd = [](ticcmd_t *cmd) {
        *cmd = TestCommand(maketic);
        cmd->chatchar = 'x';
        cmd->buttons = maketic == 0 ? (BT_SPECIAL | BTS_PAUSE) : BT_ATTACK;
    };
    D_CheckNetGame();
    EXPECT_EQ(ticdup, 2);

    // With ticdup 2, two tics of the clock make one command and that command runs for two game
    // tics. The two rounds therefore leave four entries, with entries 0 and 2 showing commands as
    // built.
    Advance(2); // one network tic
    TryRunTics();
    Advance(2);
    TryRunTics();
    ASSERT_EQ(seen.size(), 4u);
    // First game tic of each network tic: the command as built.
    EXPECT_EQ(seen[0].cmd[0].chatchar, 'x');
    EXPECT_EQ(seen[0].cmd[0].buttons, BT_SPECIAL | BTS_PAUSE);
    EXPECT_EQ(seen[2].cmd[0].buttons, BT_ATTACK);
    // Second: same movement, no chat, no special command; ordinary buttons stay.
    for (int i : {1, 3})
    {
        EXPECT_EQ(seen[i].cmd[0].forwardmove, seen[i - 1].cmd[0].forwardmove);
        EXPECT_EQ(seen[i].cmd[0].angleturn, seen[i - 1].cmd[0].angleturn);
        EXPECT_EQ(seen[i].cmd[0].chatchar, 0);
    }
    // Repeating a pause would undo it at once, so the special command is cleared on the second
    // game tic, while BT_ATTACK is kept.
    EXPECT_EQ(seen[1].cmd[0].buttons, 0);
    EXPECT_EQ(seen[3].cmd[0].buttons, BT_ATTACK);
    EXPECT_FALSE(clockstalled);
}

// ---------------------------------------------------------------- a node and its peers

// This machine is a node of a three-player game over loopback UDP; the test
// plays the other two nodes (peer[0] is node 1, peer[1] is node 2) and a
// stranger that is not in the game.
class NetPeer : public testing::Test
{
  protected:
    // Peer i is node i + 1, because node 0 is this machine. The arrays of the exchange, such as
    // nettics and nodeingame, are therefore read at i + 1.
    UdpSocket peer[2];
    UdpSocket stranger;
    uint16_t nodeport = 0;
    // The first datagram each peer got during start-up, left empty if none came.
    std::vector<uint8_t> firstsetup[2];

    // `me` is this machine's -net player number; each peer i plays player
    // peerplayer[i].
    void Start(const char *me, std::vector<std::string> extra = {})
    {
        // The hooks go in before D_CheckNetGame, which already uses them while it waits for the
        // other nodes.
        InstallHooks();
        nodeport = nettest::FreePort();
        std::vector<std::string> args = {"-net", me, "127.0.0.1:" + std::to_string(peer[0].port),
                                         "127.0.0.1:" + std::to_string(peer[1].port), "-port",
                                         std::to_string(nodeport)};
        args.insert(args.end(), extra.begin(), extra.end());
        SetArgs(args);
        I_GetTime = FastClock;

        // The peers say hello until start-up is over.
        std::atomic<bool> started{false};
        // D_CheckNetGame does not return until the other nodes have been heard, so the hellos must
        // come from a second thread. They are repeated, because a datagram sent before the node
        // has opened its port is lost.
        std::thread hello([&] {
            while (!started)
            {
                for (int i = 0; i < 2; i++)
                    peer[i].SendTo(nodeport, nettest::Encode(Hello(i)));
                usleep(2000);
            }
        });
        testing::internal::CaptureStdout();
        D_CheckNetGame();
        startout = testing::internal::GetCapturedStdout();
        started = true;
        // The thread is joined before the sockets are read below, so the peers are used by one
        // thread at a time from here on.
        hello.join();

        for (int i = 0; i < 2; i++)
        {
            std::vector<uint8_t> d;
            // Empties the queues, so that the first datagram a test reads with Sent comes from the
            // test's own steps and not from start-up.
            while (peer[i].Recv(d, nullptr, 0))
                if (firstsetup[i].empty())
                    firstsetup[i] = d;
        }

        // From here on the test moves the clock; it starts where the tic
        // exchange's own clock reading starts.
        fakeclock = 0;
        I_GetTime = ManualClock;
        // Both peers are known (their hellos reached the game).
        for (int i = 0; i < 2; i++)
            SendAndPump(i, Hello(i), [&] { return nodeforplayer[peerplayer[i]] == i + 1; });
    }

    // Player numbers starting at 0. The default fits a machine started as player 1; a test with
    // another layout changes it before any packet is made.
    int peerplayer[2] = {1, 2};
    std::string startout;

    Packet Hello(int i)
    {
        // Has no commands, so it tells which player the sender is without moving that node's
        // nettics.
        Packet p;
        p.player = (uint8_t)peerplayer[i];
        return p;
    }

    // Sends from a peer (or the stranger) and lets the node read until
    // `done` holds (at most about two seconds).
    template <class F> bool SendAndPump(int from, const std::vector<uint8_t> &d, F done)
    {
        (from < 0 ? stranger : peer[from]).SendTo(nodeport, d);
        // The datagram is sent once, but it may take a moment to arrive, so reading is repeated
        // with a 1 ms pause. A false result means that the condition did not come true in 2000
        // rounds.
        for (int i = 0; i < 2000; i++)
        {
            GetPackets();
            if (done())
                return true;
            usleep(1000);
        }
        return false;
    }
    template <class F> bool SendAndPump(int from, const Packet &p, F done)
    {
        return SendAndPump(from, nettest::Encode(p), done);
    }

    // One tic of this machine's clock: builds and sends a command.
    void Step()
    {
        Advance(1);
        NetUpdate();
    }

    // Runs n game tics, the peers sending their commands just in time.
    void RunTics(int n)
    {
        // Both peers' commands for tic t must be in before TryRunTics is called, or it would wait
        // for them on a clock that stands still. A failed ASSERT leaves just this function, so the
        // caller has to check gametic afterwards.
        for (int k = 0; k < n; k++)
        {
            int t = gametic;
            for (int i = 0; i < 2; i++)
                ASSERT_TRUE(SendAndPump(i, Commands(i, t, 1), [&] { return nettics[i + 1] > t; }));
            Advance(1);
            TryRunTics();
        }
        for (int i = 0; i < 2; i++)
        {
            std::vector<uint8_t> d;
            // Throws away what the node sent during these tics, so the next Sent reads fresh
            // traffic.
            while (peer[i].Recv(d, nullptr, 0))
            {
            }
        }
    }

    // The next datagram this machine sent to peer i.
    bool Sent(int i, Packet &p)
    {
        // Returns false both when nothing arrives and when the datagram is malformed, so tests
        // assert the result before looking at the packet.
        std::vector<uint8_t> d;
        if (!peer[i].Recv(d))
            return false;
        return nettest::Decode(d, p);
    }

    Packet Commands(int i, int start, int count)
    {
        // starttic keeps the low eight bits, so tic 260 travels as 4, while the commands are made
        // from the full number. A count of 0 gives a packet that states a position but carries no
        // commands, as a bare resend request needs.
        Packet p;
        p.player = (uint8_t)peerplayer[i];
        p.starttic = (uint8_t)start;
        for (int t = start; t < start + count; t++)
            p.cmds.push_back(ToCmd(PeerCommand(i, t)));
        return p;
    }
    static ticcmd_t PeerCommand(int i, int tic)
    {
        // The forward move tells sender and tic apart: for tic 1 peer 0 sends 51, peer 1 sends 101
        // and this machine's own command has 2. A command filed under the wrong player is thus
        // seen.
        ticcmd_t c = TestCommand(tic);
        c.forwardmove = (int8_t)(50 * (i + 1) + tic);
        return c;
    }
};

TEST_F(NetPeer, KeyPlayerSendsTheGameSettings)
{
    // The settings must be in place before Start, because the setup packets go out during
    // start-up.
    startskill = sk_hard;
    deathmatch = 2;
    nomonsters = 1;
    respawnparm = 1;
    fastparm = 0;
    startmap = 7;
    startepisode = 3;
    monsters_remember = 0;
    variable_friction = 1;
    weapon_recoil = 0;
    allow_pushers = 1;
    player_bobbing = 1;
    demo_insurance = 1;
    // Wider than 32 bits on purpose of the check below: the options block has four seed bytes,
    // 0xA1 to 0xD4, and the 0x55 above them does not travel.
    rngseed = 0x55A1B2C3D4ull;
    Start("1");
    EXPECT_NE(startout.find("sending network start info..."), std::string::npos);
    EXPECT_NE(startout.find("player 1 of 3 (3 nodes)"), std::string::npos);

    for (int i = 0; i < 2; i++)
    {
        const std::vector<uint8_t> &d = firstsetup[i];
        Packet p;
        ASSERT_TRUE(nettest::Decode(d, p)) << "setup packet to peer " << i << " malformed";
        EXPECT_EQ(p.flags, PKT_SETUP);
        // Skill sits in the low bits, deathmatch from bit 6 up, and 0x20 and 0x10 stand for
        // nomonsters and respawnparm: 3 + 128 + 32 + 16 = 179.
        EXPECT_EQ(p.retransmitfrom, 3 | 2 << 6 | 0x20 | 0x10);
        // The map takes the low six bits and the episode, counted from 0, the two above: map 7 of
        // episode 3 is 7 + 2 * 64 = 135.
        EXPECT_EQ(p.starttic, 7 + 2 * 64);
        EXPECT_EQ(p.player, 203);
        ASSERT_EQ(p.cmds.size(), 12u);
        std::vector<uint8_t> opts = OptionsFromCmds(p.cmds);
        std::vector<uint8_t> want(96, 0);
        // In order: monsters_remember, variable_friction, weapon_recoil, allow_pushers, a zero,
        // player_bobbing, respawnparm, fastparm, nomonsters, demo_insurance, and the seed with its
        // high byte first. The other 82 bytes of the block must be zero.
        uint8_t head[14] = {0, 1, 0, 1, 0, 1, 1, 0, 1, 1, 0xA1, 0xB2, 0xC3, 0xD4};
        std::copy(head, head + 14, want.begin());
        EXPECT_EQ(opts, want);
        // On the wire the seed's bytes sit in the second command's two
        // big-endian 16-bit fields.
        EXPECT_EQ(std::vector<uint8_t>(d.begin() + 18, d.begin() + 22), (std::vector<uint8_t>{0xB2, 0xA1, 0xD4, 0xC3}));
    }
    EXPECT_TRUE(autostart);
}

// Set by the net_starttic hook and read by the sending thread, hence atomic. It can't be a local
// of the test, because a lambda used as a plain function pointer can't capture.
std::atomic<bool> cutrefused;

TEST_F(NetPeer, OtherPlayersTakeTheKeyPlayersSettings)
{
    // Peer 0 is the key player; this machine is player 2.
    peerplayer[0] = 0;
    peerplayer[1] = 2;
    InstallHooks();
    nodeport = nettest::FreePort();
    SetArgs({"-net", "2", "127.0.0.1:" + std::to_string(peer[0].port), "127.0.0.1:" + std::to_string(peer[1].port),
             "-port", std::to_string(nodeport)});
    I_GetTime = FastClock;

    std::vector<uint8_t> opts(64, 0);
    uint8_t head[14] = {0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0x0A, 0x0B, 0x0C, 0x0D};
    std::copy(head, head + 14, opts.begin());
    Packet setup;
    setup.flags = PKT_SETUP;
    // This byte is 4 + 64 + 32 = 100 and the next one 9 + 64 = 73, the two numbers expected in the
    // "Received 100 73" output.
    setup.retransmitfrom = 4 | 1 << 6 | 0x20;
    setup.starttic = 9 + 1 * 64;
    setup.player = 203;
    setup.cmds = CmdsFromOptions(opts, 12);
    Packet cut = setup; // too short to hold the options block
    // Seven commands hold 56 bytes, eight fewer than the 64-byte block built above.
    cut.cmds.resize(7);

    // Short setup packets until this machine has refused one, then good ones.
    std::atomic<bool> started{false};
    cutrefused = false;
    // Runs in the thread that does the waiting, so the drop counters are not read from the sending
    // thread. Once a refusal has been counted, the sender switches to the full packet and start-up
    // can finish.
    net_starttic = [] {
        if (netdropped[NETDROP_SETUP] > 0)
            cutrefused = true;
    };
    std::thread key([&] {
        while (!started)
        {
            peer[0].SendTo(nodeport, nettest::Encode(cutrefused ? setup : cut));
            usleep(2000);
        }
    });
    testing::internal::CaptureStdout();
    D_CheckNetGame();
    std::string out = testing::internal::GetCapturedStdout();
    started = true;
    key.join();

    EXPECT_NE(out.find("listening for network start info..."), std::string::npos);
    EXPECT_NE(out.find("Received 100 73"), std::string::npos) << out;
    EXPECT_NE(out.find("player 2 of 3 (3 nodes)"), std::string::npos);
    EXPECT_EQ(startskill, 4);
    EXPECT_EQ(deathmatch, 1);
    EXPECT_TRUE(nomonsters);
    EXPECT_FALSE(respawnparm);
    EXPECT_EQ(startmap, 9);
    EXPECT_EQ(startepisode, 2);
    EXPECT_EQ(monsters_remember, 0);
    EXPECT_EQ(variable_friction, 0);
    EXPECT_EQ(weapon_recoil, 1);
    EXPECT_EQ(allow_pushers, 0);
    EXPECT_EQ(player_bobbing, 0);
    EXPECT_EQ(fastparm, 1);
    EXPECT_EQ(demo_insurance, 1);
    // The four bytes are read high byte first, and the upper half of the 64-bit seed becomes zero.
    EXPECT_EQ(rngseed, 0x0A0B0C0Du);
    EXPECT_EQ(consoleplayer, 1);
    EXPECT_GE(netdropped[NETDROP_SETUP], 1);

    // The key player hears from this machine through ordinary packets.
    I_GetTime = ManualClock;
    // The manual clock takes over at the value FastClock has reached, so the time seen by the game
    // does not jump back.
    fakeclock = FastClock();
    Step();
    Packet p;
    bool found = false;
    // Setup packets, and reads that bring nothing, are skipped, up to 50 tries in all.
    for (int tries = 0; tries < 50 && !found; tries++)
        found = Sent(0, p) && !(p.flags & PKT_SETUP);
    ASSERT_TRUE(found);
    EXPECT_EQ(p.player, 1);
    EXPECT_FALSE(p.cmds.empty());
}

TEST_F(NetPeer, ANodesPlayerIsNotLearntFromAnExit)
{
    // Peer 0 is the key player; peer 1 (player 3) stays silent at first.
    peerplayer[0] = 0;
    peerplayer[1] = 2;
    InstallHooks();
    nodeport = nettest::FreePort();
    SetArgs({"-net", "2", "127.0.0.1:" + std::to_string(peer[0].port), "127.0.0.1:" + std::to_string(peer[1].port),
             "-port", std::to_string(nodeport)});
    I_GetTime = FastClock;
    Packet setup;
    setup.flags = PKT_SETUP;
    // The smallest setup that gets start-up done: map 1 of episode 1 and twelve commands of zeros,
    // so all options are off. Peer 1 sends nothing, which leaves its node without a known player.
    setup.player = 203;
    setup.starttic = 1;
    setup.cmds.resize(12);
    std::atomic<bool> started{false};
    std::thread key([&] {
        while (!started)
        {
            peer[0].SendTo(nodeport, nettest::Encode(setup));
            usleep(2000);
        }
    });
    testing::internal::CaptureStdout();
    D_CheckNetGame();
    testing::internal::GetCapturedStdout();
    started = true;
    key.join();
    fakeclock = 0;
    I_GetTime = ManualClock;

    // Carries the right player number for this peer, and is still refused, because no ordinary
    // packet has yet tied node 2 to player 2. The same bytes are accepted further down, after a
    // hello.
    Packet bye = Hello(1);
    bye.flags = PKT_EXIT;
    int refused = netdropped[NETDROP_PLAYER];
    ASSERT_TRUE(SendAndPump(1, bye, [&] { return netdropped[NETDROP_PLAYER] == refused + 1; }));
    EXPECT_TRUE(playeringame[2]);
    EXPECT_TRUE(nodeingame[2]);

    // Once it has spoken as player 3, its exit counts.
    ASSERT_TRUE(SendAndPump(1, Hello(1), [] { return nodeforplayer[2] == 2; }));
    ASSERT_TRUE(SendAndPump(1, bye, [] { return !playeringame[2]; }));
    EXPECT_FALSE(nodeingame[2]);
    EXPECT_STREQ(players[consoleplayer].message, "Player 3 left the game");
}

TEST_F(NetPeer, LocalCommandsGoToEveryNode)
{
    Start("1");
    Step();
    Step();
    for (int i = 0; i < 2; i++)
    {
        // Declared outside the inner loop, so after it p holds the second packet, the one the
        // checks below are about.
        Packet p;
        for (int n = 0; n < 2; n++)
        {
            ASSERT_TRUE(Sent(i, p));
            EXPECT_EQ(p.flags, 0u);
            EXPECT_EQ(p.player, 0);
        }
        // Every packet carries only what is new since the last one.
        EXPECT_EQ(p.starttic, maketic - 1);
        ASSERT_EQ(p.cmds.size(), 1u);
        EXPECT_EQ(p.cmds[0].forwardmove, TestCommand(maketic - 1).forwardmove);
        EXPECT_EQ(p.cmds[0].angleturn, TestCommand(maketic - 1).angleturn);
    }
    // Node 0 delivered this machine's own commands locally.
    EXPECT_EQ(nettics[0], maketic);
    EXPECT_TRUE(SameCmd(netcmds[0][(maketic - 1) % BACKUPTICS], TestCommand(maketic - 1)));
}

TEST_F(NetPeer, ExtraticRepeatsThePreviousCommand)
{
    Start("1", {"-extratic"});
    // After three steps maketic is 3, and the third packet carries tics 1 and 2. If the packet
    // before it was lost, tic 1 still arrives.
    Step();
    Step();
    Step();
    Packet p;
    ASSERT_TRUE(Sent(0, p));
    ASSERT_TRUE(Sent(0, p));
    ASSERT_TRUE(Sent(0, p));
    EXPECT_EQ(p.starttic, maketic - 2);
    ASSERT_EQ(p.cmds.size(), 2u);
    EXPECT_EQ(p.cmds[0].forwardmove, TestCommand(maketic - 2).forwardmove);
    EXPECT_EQ(p.cmds[1].forwardmove, TestCommand(maketic - 1).forwardmove);
}

TEST_F(NetPeer, LostTicsAreAskedForAgainAndResent)
{
    Start("1");
    // With debugfile set, the exchange writes its trace there. It has to be set before the first
    // packet, because the end of the test looks for lines from the whole run.
    FILE *log = tmpfile();
    debugfile = log;

    ASSERT_TRUE(SendAndPump(0, Commands(0, 0, 2), [] { return nettics[1] == 2; }));
    EXPECT_TRUE(SameCmd(netcmds[1][1], PeerCommand(0, 1)));

    // Tics 2 and 3 were lost: the next packet starts at 4.
    ASSERT_TRUE(SendAndPump(0, Commands(0, 4, 2), [] { return remoteresend[1]; }));
    // The commands after the gap are not stored: nettics stays at 2, the first tic missing, which
    // is also the tic asked for below.
    EXPECT_EQ(nettics[1], 2);

    Step();
    Packet p;
    ASSERT_TRUE(Sent(0, p));
    EXPECT_EQ(p.flags, PKT_RETRANSMIT);
    EXPECT_EQ(p.retransmitfrom, 2);
    ASSERT_TRUE(Sent(1, p));
    EXPECT_EQ(p.flags, 0u); // only the node that lost tics asks

    // The resend covers the gap and the tics refused before, 2 to 5, so nettics reaches 6 and the
    // request is withdrawn.
    ASSERT_TRUE(SendAndPump(0, Commands(0, 2, 4), [] { return nettics[1] == 6; }));
    EXPECT_FALSE(remoteresend[1]);
    for (int t = 2; t < 6; t++)
        EXPECT_TRUE(SameCmd(netcmds[1][t], PeerCommand(0, t))) << t;
    Step();
    ASSERT_TRUE(Sent(0, p));
    EXPECT_EQ(p.flags, 0u);

    // The peer asks for this machine's commands from tic 0 again.
    int made = maketic;
    // Starts at 6, exactly where nettics[1] stands, and has no commands, so the request is not
    // itself taken as a gap.
    Packet ask = Commands(0, 6, 0);
    ask.flags = PKT_RETRANSMIT;
    ask.retransmitfrom = 0;
    ASSERT_TRUE(SendAndPump(0, ask, [] { return resendto[1] == 0; }));
    Step();
    ASSERT_TRUE(Sent(0, p));
    EXPECT_EQ(p.starttic, 0);
    // The step adds one command to those already made, and the packet runs from tic 0 through that
    // new one.
    EXPECT_EQ((int)p.cmds.size(), made + 1);
    // Asked again at once: not honoured (once per 10 packets).
    ask.retransmitfrom = 1;
    // The count has gone down to 9, which shows that the packet was read and the request passed
    // over. resendto therefore still points at the next new tic.
    ASSERT_TRUE(SendAndPump(0, ask, [] { return resendcount[1] == 9; }));
    EXPECT_EQ(resendto[1], maketic);

    fflush(log);
    // The game still writes to this file, so its buffer is flushed before the same handle is read
    // from the start.
    rewind(log);
    std::string text;
    char buf[512];
    while (fgets(buf, sizeof buf, log))
        text += buf;
    EXPECT_NE(text.find("missed tics from 1 (4 - 2)"), std::string::npos);
    EXPECT_NE(text.find("retransmit from 0"), std::string::npos);
    EXPECT_NE(text.find("send ("), std::string::npos);
    // Node 1 sent tics from 2 on, four of them, with no resend request (-1), in 8 + 4 * 8 = 40
    // bytes.
    EXPECT_NE(text.find("get 1 = (2 + 4, R -1)[40] "), std::string::npos);
}

TEST_F(NetPeer, PlayerThreeLeaves)
{
    Start("1");
    Packet bye = Hello(1);
    bye.flags = PKT_EXIT;
    ASSERT_TRUE(SendAndPump(1, bye, [] { return !playeringame[2]; }));
    EXPECT_FALSE(nodeingame[2]);
    EXPECT_TRUE(playeringame[1]);
    ASSERT_NE(players[consoleplayer].message, nullptr);
    EXPECT_STREQ(players[consoleplayer].message, "Player 3 left the game");

    // The game goes on with the two others: tics run on player 2's commands.
    ASSERT_TRUE(SendAndPump(0, Commands(0, 0, 3), [] { return nettics[1] == 3; }));
    // Node 2 has sent no commands at all. These tics can run because a node that has left no
    // longer holds the others back.
    Advance(3);
    TryRunTics();
    EXPECT_EQ(gametic, 3);
    EXPECT_TRUE(SameCmd(seen[2].cmd[1], PeerCommand(0, 2)));

    // Its further exits are expected; anything else from it is refused.
    ASSERT_TRUE(SendAndPump(1, Commands(1, 0, 2), [] { return netdropped[NETDROP_NODE] == 1; }));
    EXPECT_EQ(nettics[2], 0);
    EXPECT_FALSE(clockstalled);
}

TEST_F(NetPeer, QuitTellsEveryNodeFourTimes)
{
    Start("1");
    usergame = true;
    D_QuitNetGame();
    for (int i = 0; i < 2; i++)
    {
        // UDP does not report a lost datagram and nobody answers an exit, so repeating it is what
        // makes its arrival likely.
        for (int n = 0; n < 4; n++)
        {
            Packet p;
            ASSERT_TRUE(Sent(i, p)) << "peer " << i << " exit " << n;
            EXPECT_EQ(p.flags, PKT_EXIT);
            EXPECT_EQ(p.player, 0);
            EXPECT_TRUE(p.cmds.empty());
        }
    }
}

TEST_F(NetPeer, HostilePacketsChangeNothing)
{
    Start("1");
    Step();
    Step();
    Step();
    // Early in the game: a request for tics before the first one.
    {
        Packet early = Hello(0);
        early.flags = PKT_RETRANSMIT;
        // maketic is 3 here, so this is 3 - 8 = -5, sent as 251. It expands to a tic before the
        // first one and must be refused without touching resendto.
        early.retransmitfrom = (uint8_t)(maketic - 8);
        ASSERT_TRUE(SendAndPump(0, early, [] { return netdropped[NETDROP_RESEND] == 1; }));
        EXPECT_EQ(resendto[1], maketic);
        Step();
        Packet p;
        // Four steps have sent four packets, and the checks need the last. It starts at 3 with one
        // command, so nothing was sent again.
        ASSERT_TRUE(Sent(0, p));
        ASSERT_TRUE(Sent(0, p));
        ASSERT_TRUE(Sent(0, p));
        ASSERT_TRUE(Sent(0, p));
        EXPECT_EQ(p.starttic, 3);
        EXPECT_EQ(p.cmds.size(), 1u);
    }

    // Goes far enough that the ring of commands has wrapped several times and a request 40 tics
    // back names a tic that did exist but is no longer kept.
    RunTics(60);
    ASSERT_EQ(gametic, 60);
    int had1 = nettics[1], had2 = nettics[2];

    // Takes the packet by value, so each case below changes its own copy and next stays as it was.
    auto with = [](Packet p, auto change) {
        change(p);
        return p;
    };
    Packet next = Commands(0, had1, 2); // what peer 0 would send next
    for (Cmd &c : next.cmds)
        c.forwardmove = -99; // marks a command that must never be used
    std::vector<uint8_t> enc = nettest::Encode(next);
    std::vector<uint8_t> thirteen = enc;
    thirteen[7] = 13;
    thirteen.resize(8 + 13 * 8, 0);
    std::vector<uint8_t> longer = enc;
    // One byte is added after encoding, so checksum and commands are still right and the length
    // alone is wrong.
    longer.push_back(0);
    int low = maketic & 0xff;

    // Each row spoils a packet in one way, so the reason counted tells which check refused it.
    // Rows built on next also carry commands for the tic expected next, so a check made too late
    // would show as a change in nettics or netcmds.
    struct Case
    {
        const char *name;
        int from; // peer index, -1 = the stranger
        std::vector<uint8_t> data;
        netdrop_t why;
    } cases[] = {
        {"shorter than the header", 0, std::vector<uint8_t>(enc.begin(), enc.begin() + 5), NETDROP_SHORT},
        {"cut in a command", 0, std::vector<uint8_t>(enc.begin(), enc.end() - 3), NETDROP_SHORT},
        {"more than 12 commands", 0, thirteen, NETDROP_TOOMANY},
        {"longer than its commands", 0, longer, NETDROP_LENGTH},
        {"bad checksum", 0, nettest::Encode(next, false), NETDROP_CHECKSUM},
        {"from a stranger", -1, enc, NETDROP_FOREIGN},
        {"exit from a stranger", -1, nettest::Encode(with(Hello(0), [](Packet &p) { p.flags = PKT_EXIT; })),
         NETDROP_FOREIGN},
        {"kill from a stranger", -1, nettest::Encode(with(Hello(0), [](Packet &p) { p.flags = PKT_KILL; })),
         NETDROP_FOREIGN},
        {"player outside the game", 0, nettest::Encode(with(next, [](Packet &p) { p.player = 3; })), NETDROP_PLAYER},
        {"player 127", 0, nettest::Encode(with(next, [](Packet &p) { p.player = 0xff; })), NETDROP_PLAYER},
        {"for node 2's player", 0, nettest::Encode(with(next, [](Packet &p) { p.player = 2; })), NETDROP_PLAYER},
        {"for this machine's player", 0, nettest::Encode(with(next, [](Packet &p) { p.player = 0; })),
         NETDROP_PLAYER},
        {"exit for node 2's player", 0,
         nettest::Encode(with(Hello(1), [](Packet &p) { p.flags = PKT_EXIT; })), NETDROP_PLAYER},
        {"exit for this machine's player", 1,
         nettest::Encode(with(Hello(0), [](Packet &p) {
             p.flags = PKT_EXIT;
             p.player = 0;
         })),
         NETDROP_PLAYER},
        {"resend from far back", 0,
         nettest::Encode(with(next,
                              [&](Packet &p) {
                                  p.flags = PKT_RETRANSMIT;
                                  // Forty tics back is beyond the BACKUPTICS commands that are
                                  // kept, so their slots hold later ones.
                                  p.retransmitfrom = (uint8_t)(low - 40);
                              })),
         NETDROP_RESEND},
        {"resend of tics not made", 0,
         nettest::Encode(with(next,
                              [&](Packet &p) {
                                  p.flags = PKT_RETRANSMIT;
                                  p.retransmitfrom = (uint8_t)(low + 5);
                              })),
         NETDROP_RESEND},
    };

    std::vector<int> dropsbefore(netdropped, netdropped + NUMNETDROPS);
    ticcmd_t before[MAXPLAYERS][BACKUPTICS];
    // Copies of the ring and of resendto are compared after each case, which also catches a write
    // that does not move nettics.
    memcpy(before, netcmds, sizeof before);
    int resendbefore[MAXNETNODES];
    memcpy(resendbefore, resendto, sizeof resendbefore);
    for (const Case &c : cases)
    {
        // Read anew for each case, because several rows share a reason and earlier tests of this
        // function have counted too.
        int count = netdropped[c.why];
        EXPECT_TRUE(SendAndPump(c.from, c.data, [&] { return netdropped[c.why] == count + 1; })) << c.name;
        EXPECT_EQ(nettics[1], had1) << c.name;
        EXPECT_EQ(nettics[2], had2) << c.name;
        EXPECT_EQ(memcmp(before, netcmds, sizeof before), 0) << c.name;
        EXPECT_EQ(memcmp(resendbefore, resendto, sizeof resendbefore), 0) << c.name;
        for (int p = 0; p < 3; p++)
            EXPECT_TRUE(playeringame[p]) << c.name;
        for (int n = 0; n < 3; n++)
            EXPECT_TRUE(nodeingame[n]) << c.name;
        EXPECT_EQ(players[consoleplayer].message, nullptr) << c.name;
    }
    // Nothing else was counted: each packet was refused for its own reason.
    int total = 0, totalbefore = 0;
    for (int i = 0; i < NUMNETDROPS; i++)
    {
        total += netdropped[i];
        totalbefore += dropsbefore[i];
    }
    // The loop above watches one counter per case. The sum over all of them shows that no packet
    // was counted a second time under another reason.
    EXPECT_EQ(total - totalbefore, (int)(sizeof cases / sizeof cases[0]));

    // The game goes on: this machine still sends, and takes good packets.
    Step();
    Packet p;
    ASSERT_TRUE(Sent(0, p));
    EXPECT_LE(p.cmds.size(), (size_t)BACKUPTICS);
    // Uses the same start tic as the refused packets. It is accepted, and the stored command is
    // the real one and not the marked -99.
    ASSERT_TRUE(SendAndPump(0, Commands(0, had1, 2), [&] { return nettics[1] == had1 + 2; }));
    EXPECT_TRUE(SameCmd(netcmds[1][(had1 + 1) % BACKUPTICS], PeerCommand(0, had1 + 1)));
    EXPECT_FALSE(clockstalled);
}

TEST_F(NetPeer, RandomPacketsFromAPeerReachOnlyItsOwnPlayer)
{
    Start("1");
    ticcmd_t other[BACKUPTICS];
    memcpy(other, netcmds[2], sizeof other);
    // A fixed seed, so a failing sequence of packets comes again on the next run.
    std::mt19937 rng(77);
    auto pump = [] {
        // Reads until nothing has come for a while.
        for (int quiet = 0; quiet < 20;)
        {
            int before = 0;
            for (int i = 0; i < NUMNETDROPS; i++)
                before += netdropped[i];
            int t = nettics[1];
            GetPackets();
            int after = 0;
            for (int i = 0; i < NUMNETDROPS; i++)
                after += netdropped[i];
            quiet = (after == before && t == nettics[1]) ? quiet + 1 : 0;
            usleep(1000);
        }
    };
    int sent = 0;
    for (int round = 0; round < 60; round++)
    {
        for (int k = 0; k < 40; k++, sent++)
        {
            std::vector<uint8_t> d;
            if (rng() % 2)
            {
                // Lengths from 0 to 119 fall on both sides of the 8-byte header and of the 104
                // bytes of a full packet.
                d.resize(rng() % 120);
                for (uint8_t &b : d)
                    b = (uint8_t)rng();
            }
            else
            {
                // Well formed, as this peer or posing as another player.
                Packet p;
                uint32_t f = rng();
                // Exit and kill are left out, because coming from a known peer they would rightly
                // end its part or the whole program.
                p.flags = (f & 1 ? PKT_RETRANSMIT : 0) | (f & 2 ? PKT_SETUP : 0);
                p.retransmitfrom = (uint8_t)rng();
                // Three times in four the start lies within two tics of the one expected, so
                // repeats, exact fits and gaps all occur. A purely random byte would seldom fit.
                p.starttic = (uint8_t)(rng() % 4 ? nettics[1] + rng() % 5 - 2 : rng());
                // Two in three carry player 1, this peer's own number; the rest get a random one.
                p.player = (uint8_t)(rng() % 3 ? 1 : rng());
                p.cmds.resize(rng() % 13);
                for (Cmd &c : p.cmds)
                {
                    c.forwardmove = (int8_t)rng();
                    c.angleturn = (int16_t)rng();
                    c.buttons = (uint8_t)rng();
                }
                d = nettest::Encode(p);
            }
            peer[0].SendTo(nodeport, d);
        }
        pump();
        Step();
        if (round % 10 == 9)
        {
            // Whatever this machine sent meanwhile is well formed.
            for (int i = 0; i < 2; i++)
            {
                std::vector<uint8_t> d;
                while (peer[i].Recv(d, nullptr, 0))
                {
                    Packet p;
                    EXPECT_TRUE(nettest::Decode(d, p));
                    EXPECT_LE(p.cmds.size(), (size_t)BACKUPTICS);
                }
            }
        }
    }
    // Peer 1 has sent no commands, so its player's ring must still be what it was after Start.
    EXPECT_EQ(memcmp(other, netcmds[2], sizeof other), 0);
    EXPECT_EQ(nettics[2], 0);
    EXPECT_TRUE(playeringame[2]);
    EXPECT_TRUE(nodeingame[2]);
    EXPECT_TRUE(nodeingame[1]);
    // These sums show that the random packets did reach the checks, and the last line that some
    // passed them; without that, the unchanged state above would prove little.
    EXPECT_GT(netdropped[NETDROP_SHORT] + netdropped[NETDROP_CHECKSUM] + netdropped[NETDROP_LENGTH], 0);
    EXPECT_GT(netdropped[NETDROP_PLAYER], 0);
    EXPECT_GT(nettics[1], 0); // some were good
}

TEST_F(NetPeer, KillFromAPeerStopsTheGame)
{
    Start("1");
    // The condition given to SendAndPump is false throughout, so the child goes on reading for up
    // to two seconds. It gets to exit(0) only if the kill had no effect, and that fails the test.
    EXPECT_EXIT(
        {
            I_AtExit(PrintErrorToStderr, "print");
            Packet kill = Hello(0);
            kill.flags = PKT_KILL;
            SendAndPump(0, kill, [] { return false; });
            exit(0);
        },
        testing::ExitedWithCode(255), "Killed by network driver");
}

// ---------------------------------------------------------------- start-up abort

// A clock that moves only when the start-up wait reads platform events, so
// the number of start-up rounds before Escape is fixed, whatever the load.
int starttics;
// Reading this clock does not move it, so polling it faster or slower makes no difference to the
// number of rounds.
int StartTicClock()
{
    return starttics;
}

// The value of starttics at which Escape is pressed. 0 means no press is due.
int escape_at;
void EscapeLater()
{
    starttics++;
    if (escape_at && starttics >= escape_at)
    {
        // 27 is the ASCII code of Escape. Clearing escape_at afterwards keeps the key from being
        // posted again on later reads.
        event_t ev = {ev_keydown, 27, 0, 0};
        D_PostEvent(&ev);
        escape_at = 0;
    }
}

TEST(NetStart, EscapeAbortsWaitingForTheOthers)
{
    // Opened before the child starts, so what the child sends waits in this socket's queue and can
    // be counted here after it has exited.
    UdpSocket other; // never answers
    uint16_t mine = nettest::FreePort();
    EXPECT_EXIT(
        {
            Z_Init();
            SetArgs({"-net", "1", "127.0.0.1:" + std::to_string(other.port), "-port", std::to_string(mine)});
            I_AtExit(PrintErrorToStderr, "print");
            I_GetTime = StartTicClock;
            net_starttic = EscapeLater;
            // Each round waits two tics and then reads events once more: three
            // reads a round. Escape comes in the fifth round's last read, after
            // four rounds of start-up packets.
            starttics = 0;
            escape_at = 5 * 3;
            D_CheckNetGame();
            exit(0);
        },
        testing::ExitedWithCode(255), "Network game synchronization aborted.");

    // While it waited, it kept offering the game settings.
    int setups = 0;
    std::vector<uint8_t> d;
    while (other.Recv(d, nullptr, 0))
    {
        Packet p;
        // Counts setup packets alone, so other traffic sent during the wait or while stopping does
        // not change the result.
        if (nettest::Decode(d, p) && p.flags == PKT_SETUP && p.player == 203)
            setups++;
    }
    // Four full rounds with a single peer give one setup packet each; the fifth round is cut off
    // by Escape before it sends.
    EXPECT_EQ(setups, 4);
}

} // namespace
