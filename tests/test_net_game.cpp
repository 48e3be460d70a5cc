// The real game in network lock-step: two to four node processes
// (tests/netnode/tavlin_gamenode) start the same game on a toolkit map over
// loopback UDP, directly or through a relay that loses, repeats and
// reorders packets, their players walking by script; every node must reach
// the same world checksum every 100 tics up to tic 2000, and the same as
// one machine playing all the scripts alone through the same tic exchange.
// A node whose own player runs other commands than it sends must trip the
// consistency check.
#include "netnode/net_relay.h"
#include "netnode/net_testutil.h"

#include "wadkit/fixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>

using nettest::Child;
using nettest::Relay;
using nettest::TempDir;

namespace
{

const std::string kNode = TAVLIN_BINARY_DIR "/tavlin_gamenode";
constexpr int kTics = 2000;
constexpr int kEvery = 100;  // -checksum interval
constexpr int kTimeout = 40; // seconds; a healthy run takes under ten
constexpr int kSeed = 4242;

// Room edges (map units) and the player radius: a player whose centre comes
// within kRadius of an edge is against that wall.
constexpr int kWidth = 640, kHeight = 512, kRadius = 16;

// One hall with a solid pillar, a low dais to climb, a block too high to
// climb, player starts 1-4 and deathmatch starts, barrels, a monster, a
// lamp, and items (some only in multiplayer games).
wadkit::MapBuilder GameMap()
{
    wadkit::MapBuilder m;
    int hall = m.sector({.name = "hall", .floor = 0, .ceiling = 128});
    m.rect(hall, 0, 0, kWidth, kHeight);
    m.void_loop({{288, 224}, {288, 288}, {352, 288}, {352, 224}});
    int dais = m.sector({.name = "dais", .floor = 24, .ceiling = 128});
    m.rect(dais, 64, 320, 192, 448);
    int block = m.sector({.name = "block", .floor = 72, .ceiling = 128});
    m.rect(block, 448, 64, 576, 160);

    m.thing(1, 96, 96, 0);
    m.thing(2, 544, 448, 180);
    m.thing(3, 96, 256, 90);
    m.thing(4, 544, 256, 270);
    for (auto [x, y] : {std::pair{40, 40}, {600, 40}, {40, 470}, {600, 470}})
        m.thing(11, x, y, 45);

    constexpr int multi = 7 | 16; // all skills, not in single play
    m.thing(2035, 200, 150);      // barrels
    m.thing(2035, 420, 380);
    m.thing(3004, 320, 420, 270); // a monster that only stands
    m.thing(2028, 480, 300);      // lamp (solid)
    m.thing(2011, 150, 200);      // stimpack
    m.thing(2012, 500, 200);      // medikit
    m.thing(2014, 250, 60);       // health bonuses
    m.thing(2014, 400, 470);
    m.thing(2014, 620, 250, 0, multi);
    m.thing(2015, 60, 160); // armour bonuses
    m.thing(2015, 330, 160, 0, multi);
    m.thing(2007, 200, 300);           // clip
    m.thing(2008, 380, 100, 0, multi); // shells
    m.thing(2001, 256, 256, 0, multi); // shotgun (stays in a network game)
    return m;
}

// A commercial IWAD: the map as MAP01, MAP02..MAP30 as bare markers so the
// data set is identified as the commercial edition.
void WriteIwad(const std::string &path)
{
    wadkit::Wad w = wadkit::fixture::make_wad(GameMap());
    w.kind = wadkit::WadKind::iwad;
    for (int m = 2; m <= 30; m++)
    {
        char n[9];
        snprintf(n, sizeof n, "MAP%02d", m);
        w.marker(n);
    }
    w.save(path);
}

struct NodeResult
{
    std::string out;
    bool exited_ok = false;
    int status = -1;
    std::map<int, std::string> sums; // leveltime -> "MAP01 <leveltime> <hash>"
    std::string final;               // "MAP01 2000 <hash>"
    std::string error;               // "at tic T: ..." when the node failed
    int touches = -1;
    std::map<int, std::vector<int>> ranges; // player -> x0 x1 y0 y1
    int items = 0;
};

NodeResult Parse(const Child &c)
{
    NodeResult r;
    r.out = nettest::ReadFile(c.out);
    r.exited_ok = nettest::ExitedWith(c, 0);
    r.status = c.done && WIFEXITED(c.status) ? WEXITSTATUS(c.status) : -1;
    r.final = nettest::Field(r.out, "checksum final");
    r.error = nettest::Field(r.out, "error");
    std::istringstream s(r.out);
    std::string line;
    while (std::getline(s, line))
    {
        char map[16], hash[16];
        int t, p, a, b, c2, d, n;
        if (sscanf(line.c_str(), "checksum %15s %d %15s", map, &t, hash) == 3 && strcmp(map, "final") != 0)
            r.sums[t] = std::string(map) + " " + std::to_string(t) + " " + hash;
        else if (sscanf(line.c_str(), "touches %d", &n) == 1)
            r.touches = n;
        else if (sscanf(line.c_str(), "range %d %d %d %d %d", &p, &a, &b, &c2, &d) == 5)
            r.ranges[p] = {a, b, c2, d};
        else if (sscanf(line.c_str(), "items %d %d", &p, &n) == 2)
            r.items += n;
    }
    return r;
}

struct Game
{
    int players = 2;
    std::vector<std::string> options;            // for every node and the one-machine run
    std::vector<std::vector<std::string>> extra; // per node
    int disturb = 0;                             // percent of packets the relay disturbs
    bool relay = false;
};

struct Outcome
{
    std::vector<NodeResult> nodes;
    NodeResult alone; // the same scripts on one machine
};

// Plays the game on g.players nodes and, at the same time, on one machine.
Outcome Play(const Game &g, const TempDir &dir)
{
    std::string iwad = dir.path + "/net.wad";
    WriteIwad(iwad);
    std::vector<std::string> common = {"-iwad",     iwad,
                                       "-config",   "node.cfg",
                                       "--tics",    std::to_string(kTics),
                                       "-checksum", std::to_string(kEvery),
                                       "--timeout", std::to_string(kTimeout)};
    common.insert(common.end(), g.options.begin(), g.options.end());

    std::vector<uint16_t> ports;
    for (int i = 0; i < g.players; i++)
        ports.push_back(nettest::FreePort());
    std::unique_ptr<Relay> relay;
    if (g.relay)
    {
        relay = std::make_unique<Relay>(g.players, g.disturb, false);
        relay->Start(ports);
    }

    // Only the key player's settings count: the other nodes start with
    // another skill and their own random seed (the time of day) and must
    // take the key player's.
    const std::vector<std::string> key = {"--seed", std::to_string(kSeed)}, others = {"-skill", "5"};

    std::vector<std::string> alone_args = common;
    alone_args.insert(alone_args.end(), key.begin(), key.end());
    alone_args.insert(alone_args.end(), {"--players", std::to_string(g.players)});
    std::vector<Child> all = {nettest::Spawn(kNode, alone_args, dir.path, "alone.txt")};
    std::vector<Child> nodes = nettest::StartNodes(
        kNode, ports, relay.get(),
        [&](int i) {
            std::vector<std::string> args = common;
            args.insert(args.end(), i == 0 ? key.begin() : others.begin(), i == 0 ? key.end() : others.end());
            if ((size_t)i < g.extra.size())
                args.insert(args.end(), g.extra[i].begin(), g.extra[i].end());
            return args;
        },
        dir.path);
    all.insert(all.end(), nodes.begin(), nodes.end());

    bool intime = nettest::WaitAll(all, kTimeout + 5);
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

    Outcome o;
    o.alone = Parse(all[0]);
    for (size_t i = 1; i < all.size(); i++)
        o.nodes.push_back(Parse(all[i]));
    return o;
}

// The one-machine run went through every tic, and the scripts made a game:
// every player moved, they reached the walls, met each other and picked
// things up.
void ExpectLivelyGame(const NodeResult &r, int players)
{
    ASSERT_TRUE(r.exited_ok) << r.out;
    ASSERT_EQ(r.sums.size(), (size_t)(kTics / kEvery)) << r.out;
    EXPECT_EQ(r.final, r.sums.at(kTics));
    EXPECT_GT(r.touches, 0) << "the players never met";
    EXPECT_GT(r.items, 0) << "nothing was picked up";
    ASSERT_EQ(r.ranges.size(), (size_t)players);
    int walls = 0;
    for (const auto &[p, b] : r.ranges)
    {
        EXPECT_LT(b[0], b[1]) << "player " << p << " never moved";
        walls +=
            (b[0] <= kRadius) + (b[1] >= kWidth - kRadius - 1) + (b[2] <= kRadius) + (b[3] >= kHeight - kRadius - 1);
    }
    EXPECT_GE(walls, players) << "the players seldom reached the walls";
}

// Every node ran to tic 2000 with the checksums of the one-machine run.
void ExpectInStep(const Outcome &o, int players)
{
    ExpectLivelyGame(o.alone, players);
    ASSERT_EQ(o.nodes.size(), (size_t)players);
    for (size_t i = 0; i < o.nodes.size(); i++)
    {
        const NodeResult &n = o.nodes[i];
        EXPECT_TRUE(n.exited_ok) << "node " << i << ":\n" << n.out;
        EXPECT_EQ(n.error, "") << "node " << i;
        EXPECT_NE(n.out.find("player " + std::to_string(i + 1) + " of " + std::to_string(players)), std::string::npos)
            << "node " << i;
        EXPECT_EQ(n.final, o.alone.final) << "node " << i;
        for (const auto &[t, s] : o.alone.sums)
        {
            auto it = n.sums.find(t);
            ASSERT_NE(it, n.sums.end()) << "node " << i << " printed no checksum at " << t;
            ASSERT_EQ(it->second, s) << "node " << i << " departs at leveltime " << t;
        }
    }
}

TEST(NetGame, TwoNodesInStep)
{
    TempDir dir;
    Game g;
    g.players = 2;
    ExpectInStep(Play(g, dir), 2);
}

TEST(NetGame, FourNodesInStep)
{
    TempDir dir;
    Game g;
    g.players = 4;
    ExpectInStep(Play(g, dir), 4);
}

TEST(NetGame, TwoNodesWithDupAndExtraticInStep)
{
    TempDir dir;
    Game g;
    g.players = 2;
    g.options = {"-dup", "2", "-extratic"};
    Outcome o = Play(g, dir);
    ExpectInStep(o, 2);
    for (const NodeResult &n : o.nodes)
        EXPECT_NE(n.out.find("dup 2 extratics 1"), std::string::npos) << n.out;
}

TEST(NetGame, FourNodesWithDupAndExtraticInStep)
{
    TempDir dir;
    Game g;
    g.players = 4;
    g.options = {"-dup", "2", "-extratic"};
    Outcome o = Play(g, dir);
    ExpectInStep(o, 4);
    for (const NodeResult &n : o.nodes)
        EXPECT_NE(n.out.find("dup 2 extratics 1"), std::string::npos) << n.out;
}

TEST(NetGame, FourNodesThroughALossyRelayInStep)
{
    TempDir dir;
    Game g;
    g.players = 4;
    g.relay = true;
    g.disturb = 20;
    g.options = {"-debugfile"};
    ExpectInStep(Play(g, dir), 4);
    // Lost commands were asked for and sent again; late ones came out of order.
    for (int i = 0; i < 4; i++)
    {
        std::string log = nettest::ReadFile(dir.path + "/debug" + std::to_string(i) + ".txt");
        EXPECT_NE(log.find("missed tics from"), std::string::npos) << "node " << i;
        EXPECT_NE(log.find("retransmit from"), std::string::npos) << "node " << i;
        EXPECT_NE(log.find("out of order packet"), std::string::npos) << "node " << i;
    }
}

TEST(NetGame, TwoNodesThroughALossyRelayWithDupAndExtraticInStep)
{
    TempDir dir;
    Game g;
    g.players = 2;
    g.relay = true;
    g.disturb = 20;
    g.options = {"-dup", "2", "-extratic"};
    ExpectInStep(Play(g, dir), 2);
}

// The control: node 2 runs its own player backwards from network tic 300
// while sending the scripted commands. Its world departs; the first command
// that carries its view of its player (twelve tics later) trips node 1's
// consistency check, which ends node 1 with an error; node 2 sees it leave.
TEST(NetGame, ADepartingNodeTripsTheConsistencyCheck)
{
    constexpr int kFault = 300;
    TempDir dir;
    Game g;
    g.players = 2;
    g.extra = {{}, {"--desync-at", std::to_string(kFault)}};
    Outcome o = Play(g, dir);
    ExpectLivelyGame(o.alone, 2);
    ASSERT_EQ(o.nodes.size(), 2u);
    const NodeResult &first = o.nodes[0], &second = o.nodes[1];

    EXPECT_EQ(first.status, 255) << first.out;
    int tic = -1;
    char what[64] = {};
    ASSERT_EQ(sscanf(first.error.c_str(), "at tic %d: %63[^(]", &tic, what), 2) << first.out;
    EXPECT_STREQ(what, "consistency failure ");
    EXPECT_GT(tic, kFault);
    EXPECT_LE(tic, kFault + BACKUPTICS + 1);
    EXPECT_TRUE(first.final.empty()) << first.final;

    EXPECT_TRUE(second.exited_ok) << second.out;
    EXPECT_NE(second.out.find("Player 1 left the game"), std::string::npos) << second.out;
    EXPECT_NE(second.final, o.alone.final);

    // Both ran the reference game up to the fault.
    for (const NodeResult *n : {&first, &second})
        for (const auto &[t, sum] : o.alone.sums)
            if (t <= kFault)
            {
                auto it = n->sums.find(t);
                ASSERT_NE(it, n->sums.end()) << t;
                EXPECT_EQ(it->second, sum) << t;
            }
}

} // namespace
