// Shared pieces of the multi-process network tests: a temporary directory
// for the nodes' output, the start of one node process per player on
// loopback, and a UDP relay between the nodes that loses, repeats, delays
// and forges packets.
#pragma once

#include "net_testutil.h"
#include "vorndef.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace nettest
{

// Flags in the top four bits of a packet's checksum word.
constexpr uint32_t PKT_EXIT = 0x80000000u, PKT_RETRANSMIT = 0x40000000u, PKT_KILL = 0x10000000u;

// A UDP forwarder between the nodes. Node x reaches node y at view[x][y];
// what y sends to x comes out of view[x][y] too, so every node sees each
// peer at one fixed address.
class Relay
{
  public:
    Relay(int nodes, int disturb_percent, bool forge) : n_(nodes), disturb_(disturb_percent), forge_(forge)
    {
        for (int x = 0; x < n_; x++)
            for (int y = 0; y < n_; y++)
                if (x != y)
                    view_[x][y] = std::make_unique<UdpSocket>();
    }
    ~Relay() { Stop(); }

    uint16_t View(int x, int y) const { return view_[x][y]->port; }
    void Start(const std::vector<uint16_t> &nodeports)
    {
        nodeports_ = nodeports;
        thread_ = std::thread([this] { Run(); });
    }
    void Stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    int forwarded = 0, dropped = 0, repeated = 0, delayed = 0, forged = 0;

  private:
    struct Held
    {
        std::chrono::steady_clock::time_point when;
        int to, from;
        std::vector<uint8_t> data;
    };

    void Deliver(int to, int from, const std::vector<uint8_t> &d) { view_[to][from]->SendTo(nodeports_[to], d); }

    void Run()
    {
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
            poll(fds.data(), fds.size(), 1);
            auto now = std::chrono::steady_clock::now();
            for (size_t i = 0; i < fds.size(); i++)
            {
                if (!(fds[i].revents & POLLIN))
                    continue;
                int x = who[i].first, y = who[i].second;
                std::vector<uint8_t> d;
                uint16_t from;
                if (!view_[x][y]->Recv(d, &from, 0) || from != nodeports_[x])
                    continue;
                // x sent this to y.
                int r = (int)(rng() % 100);
                if (r < disturb_ * 8 / 20)
                {
                    dropped++;
                }
                else if (r < disturb_ * 14 / 20)
                {
                    repeated++;
                    Deliver(y, x, d);
                    held.push_back({now + std::chrono::milliseconds(1 + rng() % 10), y, x, d});
                }
                else if (r < disturb_)
                {
                    delayed++;
                    held.push_back({now + std::chrono::milliseconds(2 + rng() % 14), y, x, d});
                }
                else
                    Deliver(y, x, d);
                heard_[y][x] = true;
                forwarded++;
                if (forge_ && forwarded % 5 == 0)
                    Forge(y, x, d);
            }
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
        Packet p;
        if (!nettest::Decode(real, p))
            return;
        forged++;
        int third = 0;
        while (third == to || third == from)
            third++;
        Packet bad = p;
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
            d[7] = 13;
            d.resize(8 + 13 * 8, 0x11);
            break;
        case 2: // cut short
            d.assign(real.begin(), real.end() - 3);
            break;
        case 3: // longer than its commands
            d = real;
            d.push_back(0);
            d.push_back(0);
            break;
        case 4: // bad checksum
            if (bad.cmds.empty())
                bad.retransmitfrom ^= 1;
            d = nettest::Encode(bad, false);
            break;
        case 5: // player outside the game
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
            bad = p;
            bad.flags |= PKT_RETRANSMIT;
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
    bool heard_[MAXPLAYERS][MAXPLAYERS] = {}; // [to][from]: a real packet was passed on
    std::unique_ptr<UdpSocket> view_[MAXPLAYERS][MAXPLAYERS];
    UdpSocket stranger_;
    std::vector<uint16_t> nodeports_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A directory for the nodes' files; kept when TAVLIN_KEEP_NET_LOGS is set.
class TempDir
{
  public:
    TempDir()
    {
        char t[] = "/tmp/tavlin_net_XXXXXX";
        path = mkdtemp(t) ? t : "/tmp";
    }
    ~TempDir()
    {
        if (path != "/tmp" && !getenv("TAVLIN_KEEP_NET_LOGS"))
            std::filesystem::remove_all(path);
    }
    std::string path;
};

// Starts one node per player (1-based player numbers on the command line):
// each is told its port and the other nodes' addresses (their own ports, or
// its views of them through the relay), followed by args(player). The key
// player starts last, so the others are already waiting for its settings.
// Returns the children in player order; each one's output goes to
// dir/nodeP.txt (P from 0).
inline std::vector<Child> StartNodes(const std::string &exe, const std::vector<uint16_t> &ports, const Relay *relay,
                                     const std::function<std::vector<std::string>(int)> &args, const std::string &dir)
{
    int players = (int)ports.size();
    std::vector<Child> nodes;
    for (int i = players - 1; i >= 0; i--)
    {
        std::vector<std::string> a = {"-net", std::to_string(i + 1)};
        for (int j = 0; j < players; j++)
            if (j != i)
                a.push_back("127.0.0.1:" + std::to_string(relay ? relay->View(i, j) : ports[j]));
        a.insert(a.end(), {"-port", std::to_string(ports[i])});
        std::vector<std::string> more = args(i);
        a.insert(a.end(), more.begin(), more.end());
        nodes.push_back(Spawn(exe, a, dir, "node" + std::to_string(i) + ".txt"));
    }
    std::reverse(nodes.begin(), nodes.end());
    return nodes;
}

} // namespace nettest
