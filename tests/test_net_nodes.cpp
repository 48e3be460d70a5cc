// Two to four network nodes (separate processes of tests/netnode) playing the
// test world in lock-step over loopback UDP, directly or through a relay
// that loses, repeats, delays and forges packets.
#include "netnode/net_relay.h"
#include "netnode/net_testutil.h"
#include "netnode/net_world.h"

#include <gtest/gtest.h>

#include <memory>

using nettest::Child;
using nettest::Relay;
using nettest::TempDir;

namespace
{

const std::string kNode = TAVLIN_BINARY_DIR "/tavlin_netnode";
constexpr int kTics = 2000;
constexpr int kTimeout = 40; // seconds; a healthy run takes well under fifteen

// Indexes of the refusal counters each node prints ("drops ...").
enum
{
    DROP_FOREIGN,
    DROP_SHORT,
    DROP_TOOMANY,
    DROP_LENGTH,
    DROP_CHECKSUM,
    DROP_PLAYER,
    DROP_NODE,
    DROP_RESEND,
    DROP_SETUP,
    NUM_DROPS
};

struct NodeResult
{
    std::string out;
    std::string hash;
    int chats = -1, specials = -1, recorded = 0;
    int drops[NUM_DROPS] = {};
    std::vector<std::pair<int, std::string>> messages; // tic, text
    bool ingame[MAXPLAYERS] = {};
    bool exited_ok = false;
};

struct Game
{
    int players = 2;
    std::vector<std::string> options;             // for every node
    std::vector<std::vector<std::string>> extra;  // per node
    int disturb = 0;                              // percent of packets the relay disturbs
    bool relay = false, forge = false;
    int tics = kTics;
};

std::vector<NodeResult> Play(const Game &g, const std::string &dir)
{
    std::vector<uint16_t> ports;
    for (int i = 0; i < g.players; i++)
        ports.push_back(nettest::FreePort());
    std::unique_ptr<Relay> relay;
    if (g.relay)
    {
        relay = std::make_unique<Relay>(g.players, g.disturb, g.forge);
        relay->Start(ports);
    }

    std::vector<Child> nodes = nettest::StartNodes(
        kNode, ports, relay.get(),
        [&](int i) {
            std::vector<std::string> args = {"--tics", std::to_string(g.tics), "--timeout", std::to_string(kTimeout)};
            args.insert(args.end(), g.options.begin(), g.options.end());
            if ((size_t)i < g.extra.size())
                args.insert(args.end(), g.extra[i].begin(), g.extra[i].end());
            return args;
        },
        dir);
    bool intime = nettest::WaitAll(nodes, kTimeout + 5);
    if (relay)
    {
        relay->Stop();
        EXPECT_GT(relay->forwarded, 0);
        if (g.disturb)
        {
            EXPECT_GT(relay->dropped, 0);
            EXPECT_GT(relay->repeated, 0);
            EXPECT_GT(relay->delayed, 0);
        }
    }
    EXPECT_TRUE(intime) << "a node had to be killed";

    std::vector<NodeResult> results;
    for (const Child &c : nodes)
    {
        NodeResult r;
        r.out = nettest::ReadFile(c.out);
        r.exited_ok = nettest::ExitedWith(c, 0);
        std::istringstream h(nettest::Field(r.out, "hash"));
        std::string w;
        h >> r.hash >> w >> r.chats >> w >> r.specials >> w >> r.recorded;
        std::istringstream d(nettest::Field(r.out, "drops"));
        for (int &k : r.drops)
            d >> k;
        std::istringstream s(r.out);
        std::string line;
        while (std::getline(s, line))
        {
            int p, v, n = 0;
            if (sscanf(line.c_str(), "ingame %d %d", &p, &v) == 2 && p >= 0 && p < MAXPLAYERS)
                r.ingame[p] = v != 0;
            if (sscanf(line.c_str(), "message %d %n", &v, &n) == 1 && n > 0)
                r.messages.push_back({v, line.substr((size_t)n)});
        }
        results.push_back(r);
    }
    return results;
}

std::string Hex(uint64_t v)
{
    char b[32];
    snprintf(b, sizeof b, "%016llx", (unsigned long long)v);
    return b;
}

// Every node reached tic N with the world the commands must give.
void ExpectInStep(const std::vector<NodeResult> &results, int players, int tics, int dup, unsigned mask = 0xf)
{
    NetWorld want = NetWorldExpected(players, tics, dup, mask);
    ASSERT_GT(want.chats, 0);
    ASSERT_GT(want.specials, 0);
    for (size_t i = 0; i < results.size(); i++)
    {
        const NodeResult &r = results[i];
        if (!r.exited_ok || r.hash.empty())
            ADD_FAILURE() << "node " << i << " output:\n" << r.out;
        EXPECT_TRUE(r.exited_ok) << "node " << i;
        EXPECT_EQ(r.recorded, 1) << "node " << i;
        EXPECT_EQ(r.hash, Hex(want.hash)) << "node " << i;
        EXPECT_EQ(r.chats, want.chats) << "node " << i;
        EXPECT_EQ(r.specials, want.specials) << "node " << i;
    }
}

TEST(NetNodes, TwoNodesStayInStep)
{
    TempDir dir;
    Game g;
    g.players = 2;
    auto r = Play(g, dir.path);
    ExpectInStep(r, 2, kTics, 1);
    for (const NodeResult &n : r)
        EXPECT_NE(n.out.find("player "), std::string::npos);
}

TEST(NetNodes, FourNodesStayInStep)
{
    TempDir dir;
    Game g;
    g.players = 4;
    auto r = Play(g, dir.path);
    ExpectInStep(r, 4, kTics, 1);
    EXPECT_NE(r[0].out.find("player 1 of 4 (4 nodes)"), std::string::npos);
    EXPECT_NE(r[3].out.find("player 4 of 4 (4 nodes)"), std::string::npos);
}

TEST(NetNodes, DupAndExtraticStayInStep)
{
    TempDir dir;
    Game g;
    g.players = 3;
    g.options = {"-dup", "2", "-extratic"};
    auto r = Play(g, dir.path);
    ExpectInStep(r, 3, kTics, 2);
    for (const NodeResult &n : r)
        EXPECT_NE(n.out.find("dup 2 extratics 1"), std::string::npos);
}

TEST(NetNodes, LossyRelayStaysInStep)
{
    TempDir dir;
    Game g;
    g.players = 4;
    g.relay = true;
    g.disturb = 20;
    g.options = {"-debugfile"};
    auto r = Play(g, dir.path);
    ExpectInStep(r, 4, kTics, 1);
    // Lost tics were asked for and sent again.
    for (int i = 0; i < 4; i++)
    {
        std::string log = nettest::ReadFile(dir.path + "/debug" + std::to_string(i) + ".txt");
        EXPECT_NE(log.find("missed tics from"), std::string::npos) << "node " << i;
        EXPECT_NE(log.find("retransmit from"), std::string::npos) << "node " << i;
        EXPECT_NE(log.find("out of order packet"), std::string::npos) << "node " << i;
    }
}

TEST(NetNodes, LossyRelayWithDupAndExtraticStaysInStep)
{
    TempDir dir;
    Game g;
    g.players = 3;
    g.relay = true;
    g.disturb = 20;
    g.options = {"-dup", "2", "-extratic"};
    auto r = Play(g, dir.path);
    ExpectInStep(r, 3, kTics, 2);
}

TEST(NetNodes, ForgedPacketsChangeNothing)
{
    TempDir dir;
    Game g;
    g.players = 3;
    g.relay = true;
    g.forge = true;
    g.options = {"-debugfile"};
    auto r = Play(g, dir.path);
    ExpectInStep(r, 3, kTics, 1);
    const char *names[NUM_DROPS] = {"unknown sender", "short packet", "too many commands",
                                    "bad packet length", "bad checksum", "bad player",
                                    "node left", "resend outside window", "short setup packet"};
    for (size_t i = 0; i < r.size(); i++)
    {
        for (int k : {DROP_FOREIGN, DROP_SHORT, DROP_TOOMANY, DROP_LENGTH, DROP_CHECKSUM, DROP_PLAYER, DROP_RESEND})
            EXPECT_GT(r[i].drops[k], 0) << "node " << i << ": " << names[k];
        for (const auto &m : r[i].messages)
            EXPECT_GE(m.first, kTics) << "node " << i << " at tic " << m.first << ": " << m.second;
        for (int p = 0; p < 3; p++)
            EXPECT_TRUE(r[i].ingame[p]) << "node " << i << " lost player " << p;
        EXPECT_EQ(nettest::Field(r[i].out, "error"), "") << "node " << i;

        // The refusals are in the debug log too.
        std::string log = nettest::ReadFile(dir.path + "/debug" + std::to_string(i) + ".txt");
        EXPECT_NE(log.find("dropped packet from node"), std::string::npos) << "node " << i;
        EXPECT_NE(log.find("bad packet checksum"), std::string::npos) << "node " << i;
        EXPECT_NE(log.find("send ("), std::string::npos) << "node " << i;
    }
}

TEST(NetNodes, PlayerLeavesAndTheOthersGoOn)
{
    TempDir dir;
    Game g;
    g.players = 3;
    g.options = {"--hashmask", "3"};
    g.extra = {{}, {}, {"--leave-at", "500"}};
    auto r = Play(g, dir.path);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_TRUE(r[2].exited_ok);
    EXPECT_NE(r[2].out.find("left at 500"), std::string::npos) << r[2].out;
    r.pop_back();
    ExpectInStep(r, 3, kTics, 1, 3);
    for (const NodeResult &n : r)
    {
        ASSERT_FALSE(n.messages.empty());
        EXPECT_EQ(n.messages[0].second, "Player 3 left the game");
        // The others run within a few tics of the leaving machine.
        EXPECT_GE(n.messages[0].first, 500 - 12);
        EXPECT_LT(n.messages[0].first, kTics);
        EXPECT_TRUE(n.ingame[0]);
        EXPECT_TRUE(n.ingame[1]);
        EXPECT_FALSE(n.ingame[2]);
    }
}

} // namespace
