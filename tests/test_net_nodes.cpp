// Two to four network nodes (separate processes of tests/netnode) playing the
// test world in lock-step over loopback UDP, directly or through a relay
// that loses, repeats, delays and forges packets.
#include "netnode/net_testutil.h"
#include "netnode/net_world.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

using nettest::Child;
using nettest::Cmd;
using nettest::Packet;
using nettest::UdpSocket;

namespace
{

const std::string kNode = TAVLIN_BINARY_DIR "/tavlin_netnode";
constexpr int kTics = 2000;
constexpr int kTimeout = 40; // seconds; a healthy run takes well under fifteen

// Forge sets these bits in a packet's flags: the resend kinds add theirs to the real flags, while
// the exit and kill kinds replace the flags altogether.
constexpr uint32_t PKT_EXIT = 0x80000000u, PKT_RETRANSMIT = 0x40000000u, PKT_KILL = 0x10000000u;

// Indexes of the refusal counters each node prints ("drops ...").
enum
{
    // The order is that of the numbers on the node's "drops" line, because Play reads them into
    // NodeResult::drops by position. The names table in ForgedPacketsChangeNothing follows it too,
    // so a new counter must go in at the same place in all of them.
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

// A UDP forwarder between the nodes. Node x reaches node y at view[x][y];
// what y sends to x comes out of view[x][y] too, so every node sees each
// peer at one fixed address.
class Relay
{
  public:
    // One socket for each ordered pair of nodes, so four nodes take 12. The diagonal stays null,
    // so View and Deliver must never be called with two equal numbers.
    Relay(int nodes, int disturb_percent, bool forge) : n_(nodes), disturb_(disturb_percent), forge_(forge)
    {
        for (int x = 0; x < n_; x++)
            for (int y = 0; y < n_; y++)
                if (x != y)
                    view_[x][y] = std::make_unique<UdpSocket>();
    }
    // The thread uses the members, and destroying a std::thread that is still joinable ends the
    // process, so it is joined here even if a test returns early.
    ~Relay() { Stop(); }

    uint16_t View(int x, int y) const { return view_[x][y]->port; }
    // The ports are copied before the thread starts and do not change afterwards, so the thread
    // reads them without a lock. Index i must be the port of node i.
    void Start(const std::vector<uint16_t> &nodeports)
    {
        nodeports_ = nodeports;
        thread_ = std::thread([this] { Run(); });
    }
    // The loop sees the flag after its current round, about a millisecond when idle. The joinable
    // test lets the destructor call this again after Play has.
    void Stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    // Plain ints written by the relay thread: read them only after Stop() has joined it.
    int forwarded = 0, dropped = 0, repeated = 0, delayed = 0, forged = 0;

  private:
    struct Held
    {
        std::chrono::steady_clock::time_point when;
        int to, from;
        std::vector<uint8_t> data;
    };

    // Sending from view_[to][from] makes the packet come from the one address the receiver knows
    // for that peer.
    void Deliver(int to, int from, const std::vector<uint8_t> &d) { view_[to][from]->SendTo(nodeports_[to], d); }

    void Run()
    {
        // The fixed seed repeats the sequence of random numbers for a given node count and
        // disturbance. Which packet meets which number still depends on timing.
        std::mt19937 rng(20240611u + (uint32_t)n_ * 7u + (uint32_t)disturb_);
        std::deque<Held> held;
        std::vector<pollfd> fds;
        std::vector<std::pair<int, int>> who;
        for (int x = 0; x < n_; x++)
            for (int y = 0; y < n_; y++)
                if (x != y)
                {
                    fds.push_back({view_[x][y]->fd, POLLIN, 0});
                    who.push_back({x, y});
                }
        while (!stop_)
        {
            for (pollfd &p : fds)
                p.revents = 0;
            // The wait is one millisecond at most, so that held packets go out on time and stop_
            // is noticed even when no node is sending.
            poll(fds.data(), fds.size(), 1);
            auto now = std::chrono::steady_clock::now();
            for (size_t i = 0; i < fds.size(); i++)
            {
                if (!(fds[i].revents & POLLIN))
                    continue;
                int x = who[i].first, y = who[i].second;
                std::vector<uint8_t> d;
                uint16_t from;
                // This socket stands for y as x sees it, so only packets from x's own port are
                // passed on.
                if (!view_[x][y]->Recv(d, &from, 0) || from != nodeports_[x])
                    continue;
                // x sent this to y.
                int r = (int)(rng() % 100);
                // The limits split disturb_ 8 : 6 : 6. At 20, r from 0 to 7 loses the packet, 8 to
                // 13 repeats it, 14 to 19 delays it, and the other 80 in a hundred go straight on.
                // At 0 all three limits are 0 and nothing is disturbed.
                if (r < disturb_ * 8 / 20)
                {
                    dropped++;
                }
                else if (r < disturb_ * 14 / 20)
                {
                    repeated++;
                    Deliver(y, x, d);
                    // The second copy follows 1 to 10 ms after the first.
                    held.push_back({now + std::chrono::milliseconds(1 + rng() % 10), y, x, d});
                }
                else if (r < disturb_)
                {
                    delayed++;
                    // Held for 2 to 15 ms, long enough for later packets of the same sender to
                    // overtake it.
                    held.push_back({now + std::chrono::milliseconds(2 + rng() % 14), y, x, d});
                }
                else
                    Deliver(y, x, d);
                heard_[y][x] = true;
                forwarded++;
                // The forgery follows the real packet it is made from. As Forge goes through 13
                // kinds in turn, a full round takes at least 65 packets.
                if (forge_ && forwarded % 5 == 0)
                    Forge(y, x, d);
            }
            // The delays are random, so the queue is not sorted by time and has to be searched to
            // its end each round.
            for (auto it = held.begin(); it != held.end();)
            {
                if (it->when <= now)
                {
                    Deliver(it->to, it->from, it->data);
                    it = held.erase(it);
                }
                else
                    ++it;
            }
        }
    }

    // A forged packet to node `to`, seemingly from node `from` (or from a
    // stranger), made from a real one.
    void Forge(int to, int from, const std::vector<uint8_t> &real)
    {
        // A packet that does not decode gives no forgery and does not use up a kind.
        Packet p;
        if (!nettest::Decode(real, p))
            return;
        forged++;
        // The lowest number that is neither end: for to 0 and from 1 it is 2, for to 1 and from 2
        // it is 0. It names a real player only in a game of three or more.
        int third = 0;
        while (third == to || third == from)
            third++;
        Packet bad = p;
        // The moves are altered so that a forgery taken for genuine does not carry the same
        // commands as the real packet.
        for (Cmd &c : bad.cmds)
        {
            c.forwardmove = -99;
            c.angleturn = 0x5555;
        }
        std::vector<uint8_t> d;
        int kind = kind_++ % 13;
        switch (kind)
        {
        case 0: // shorter than the header
            d.assign(real.begin(), real.begin() + 5);
            break;
        case 1: // more than 12 commands
            d = nettest::Encode(bad);
            // Byte 7 holds the number of commands. The size is made to fit it, 8 + 13 * 8 = 112
            // bytes, so the packet is not refused merely for a length that contradicts its count.
            d[7] = 13;
            d.resize(8 + 13 * 8, 0x11);
            break;
        case 2: // cut short
            // The command count still promises the three bytes that are missing.
            d.assign(real.begin(), real.end() - 3);
            break;
        case 3: // longer than its commands
            d = real;
            d.push_back(0);
            d.push_back(0);
            break;
        case 4: // bad checksum
            // Without commands the loop above changed nothing, so one bit is flipped here to make
            // the contents differ from the real packet.
            if (bad.cmds.empty())
                bad.retransmitfrom ^= 1;
            d = nettest::Encode(bad, false);
            break;
        case 5: // player outside the game
            // Players count from 0 to n_ - 1, so n_ is the first number outside the game.
            bad.player = (uint8_t)n_;
            d = nettest::Encode(bad);
            break;
        case 6: // another node's player
            // (A node's player is learnt from its first packet: only once
            // that has reached the receiver is the claim plainly false.)
            if (!heard_[to][third])
                return;
            bad.player = (uint8_t)third;
            d = nettest::Encode(bad);
            break;
        case 7: // the receiver's own player
            bad.player = (uint8_t)to;
            d = nettest::Encode(bad);
            break;
        case 8: // resend from far back
            // Starting again from the real packet leaves the resend request as the only thing
            // changed.
            bad = p;
            bad.flags |= PKT_RETRANSMIT;
            // The field is one byte and wraps: a starttic of 10 gives 10 - 40 = -30, sent as 226.
            bad.retransmitfrom = (uint8_t)(p.starttic - 40);
            d = nettest::Encode(bad);
            break;
        case 9: // resend of tics not made yet
            bad = p;
            bad.flags |= PKT_RETRANSMIT;
            bad.retransmitfrom = (uint8_t)(p.starttic + 30);
            d = nettest::Encode(bad);
            break;
        case 10: // another node's player leaves (never learnt from an exit)
            bad.flags = PKT_EXIT;
            bad.player = (uint8_t)third;
            bad.cmds.clear();
            d = nettest::Encode(bad);
            break;
        case 11: // a stranger says the sender leaves
        case 12: // a stranger kills the game
            // These leave through stranger_, whose port no node was given, and return early
            // because Deliver would send them from a known peer's address.
            bad.flags = kind == 12 ? PKT_KILL : PKT_EXIT;
            bad.player = (uint8_t)from;
            bad.cmds.clear();
            stranger_.SendTo(nodeports_[to], nettest::Encode(bad));
            return;
        }
        Deliver(to, from, d);
    }

    int n_;
    int disturb_;
    bool forge_;
    int kind_ = 0;
    // Node x's entry for itself is never set, as no packet goes from a node to itself.
    bool heard_[MAXPLAYERS][MAXPLAYERS] = {}; // [to][from]: a real packet was passed on
    std::unique_ptr<UdpSocket> view_[MAXPLAYERS][MAXPLAYERS];
    UdpSocket stranger_;
    std::vector<uint16_t> nodeports_;
    // Atomic because the test's thread sets it while the relay thread reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct NodeResult
{
    std::string out;
    std::string hash;
    // Without a "hash" line the counts stay at -1, which cannot be mistaken for a count of zero.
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
    // May be shorter than the number of players; nodes beyond its end get no extra arguments.
    std::vector<std::vector<std::string>> extra;  // per node
    int disturb = 0;                              // percent of packets the relay disturbs
    bool relay = false, forge = false;
    int tics = kTics;
};

class TempDir
{
  public:
    TempDir()
    {
        char t[] = "/tmp/tavlin_net_XXXXXX";
        // mkdtemp fills in the X's in place, so t must be a writable array. If it fails the logs
        // go straight into /tmp.
        path = mkdtemp(t) ? t : "/tmp";
    }
    ~TempDir()
    {
        // The fallback directory is shared and must not be deleted. Setting TAVLIN_KEEP_NET_LOGS
        // keeps the nodes' output for a look after a failure.
        if (path != "/tmp" && !getenv("TAVLIN_KEEP_NET_LOGS"))
            std::filesystem::remove_all(path);
    }
    std::string path;
};

std::vector<NodeResult> Play(const Game &g, const std::string &dir)
{
    std::vector<uint16_t> ports;
    // All ports are picked before any node starts, since each command line names the ports of all
    // the peers.
    for (int i = 0; i < g.players; i++)
        ports.push_back(nettest::FreePort());
    std::unique_ptr<Relay> relay;
    if (g.relay)
    {
        relay = std::make_unique<Relay>(g.players, g.disturb, g.forge);
        relay->Start(ports);
    }

    std::vector<Child> nodes;
    // The key player starts last, so the others wait for its settings.
    for (int i = g.players - 1; i >= 0; i--)
    {
        // -net takes the node's number counted from 1, then its peers in rising order without
        // itself. Node 1 of three gets "-net 2" and the addresses of nodes 0 and 2; with a relay
        // those are View(1, 0) and View(1, 2).
        std::vector<std::string> args = {"-net", std::to_string(i + 1)};
        for (int j = 0; j < g.players; j++)
            if (j != i)
                args.push_back("127.0.0.1:" + std::to_string(relay ? relay->View(i, j) : ports[j]));
        args.insert(args.end(), {"-port", std::to_string(ports[i]), "--tics", std::to_string(g.tics), "--timeout",
                                 std::to_string(kTimeout)});
        args.insert(args.end(), g.options.begin(), g.options.end());
        if ((size_t)i < g.extra.size())
            args.insert(args.end(), g.extra[i].begin(), g.extra[i].end());
        nodes.push_back(nettest::Spawn(kNode, args, dir, "node" + std::to_string(i) + ".txt"));
    }
    // The nodes were started from the last to the first; after this, index i is node i again.
    std::reverse(nodes.begin(), nodes.end());
    // The five seconds beyond the nodes' own --timeout give a stuck node time to give up and print
    // why before it is killed.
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
        // The numbers on this line have words between them, which w swallows.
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
            // %n is not counted in the result of sscanf, so n itself shows whether the text was
            // reached. For "message 512 Player 3 left the game" n is 12, where the text begins.
            if (sscanf(line.c_str(), "message %d %n", &v, &n) == 1 && n > 0)
                r.messages.push_back({v, line.substr((size_t)n)});
        }
        results.push_back(r);
    }
    return results;
}

std::string Hex(uint64_t v)
{
    // Padded to 16 digits because the hash is compared as text: 0x1f becomes 000000000000001f.
    char b[32];
    snprintf(b, sizeof b, "%016llx", (unsigned long long)v);
    return b;
}

// Every node reached tic N with the world the commands must give.
void ExpectInStep(const std::vector<NodeResult> &results, int players, int tics, int dup, unsigned mask = 0xf)
{
    // The expected world is worked out in this process without any network, so nodes that agree
    // with each other on a wrong world fail as well.
    NetWorld want = NetWorldExpected(players, tics, dup, mask);
    // A world without chats or specials would let the comparisons below pass without showing that
    // either came through.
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
    // Results count from 0, the printed player numbers from 1.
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
    // The last argument must match the -dup option, because the expected world depends on it.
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
    // The disturbance stays 0, so no real packet is lost, repeated or held back while the
    // forgeries are mixed in.
    g.forge = true;
    g.options = {"-debugfile"};
    auto r = Play(g, dir.path);
    ExpectInStep(r, 3, kTics, 1);
    const char *names[NUM_DROPS] = {"unknown sender", "short packet", "too many commands",
                                    "bad packet length", "bad checksum", "bad player",
                                    "node left", "resend outside window", "short setup packet"};
    for (size_t i = 0; i < r.size(); i++)
    {
        // DROP_NODE and DROP_SETUP are left out, as no kind in Forge is aimed at them.
        for (int k : {DROP_FOREIGN, DROP_SHORT, DROP_TOOMANY, DROP_LENGTH, DROP_CHECKSUM, DROP_PLAYER, DROP_RESEND})
            EXPECT_GT(r[i].drops[k], 0) << "node " << i << ": " << names[k];
        // Messages from the last tic on are allowed, since nodes then finish and leave. An earlier
        // one could mean that a forged exit or kill was believed.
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
    // Mask 3 has the bits of players 0 and 1 only. Player 2 stops partway, so its state cannot
    // match a world worked out for the full run.
    g.options = {"--hashmask", "3"};
    g.extra = {{}, {}, {"--leave-at", "500"}};
    auto r = Play(g, dir.path);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_TRUE(r[2].exited_ok);
    EXPECT_NE(r[2].out.find("left at 500"), std::string::npos) << r[2].out;
    // The leaver stopped at 500 and has no final world to compare. The game was still set up for
    // three, so the player count passed below stays 3.
    r.pop_back();
    ExpectInStep(r, 3, kTics, 1, 3);
    for (const NodeResult &n : r)
    {
        // An assertion, because the lines below read messages[0].
        ASSERT_FALSE(n.messages.empty());
        EXPECT_EQ(n.messages[0].second, "Player 3 left the game");
        // The others run within a few tics of the leaving machine.
        EXPECT_GE(n.messages[0].first, 500 - 12);
        // The departure must be noticed before the end, or the test would not show that the others
        // played on without player 3.
        EXPECT_LT(n.messages[0].first, kTics);
        EXPECT_TRUE(n.ingame[0]);
        EXPECT_TRUE(n.ingame[1]);
        EXPECT_FALSE(n.ingame[2]);
    }
}

} // namespace
