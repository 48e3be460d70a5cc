// Loopback UDP sockets, packet building and child processes for the network
// tests. Everything here talks to 127.0.0.1 only.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace nettest
{

// A UDP socket bound to 127.0.0.1 on a port the system picks.
struct UdpSocket
{
    int fd = -1;
    uint16_t port = 0;

    UdpSocket()
    {
        fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        if (fd >= 0 && bind(fd, (sockaddr *)&a, sizeof a) == 0)
        {
            socklen_t len = sizeof a;
            getsockname(fd, (sockaddr *)&a, &len);
            port = ntohs(a.sin_port);
        }
    }
    ~UdpSocket()
    {
        if (fd >= 0)
            close(fd);
    }
    UdpSocket(const UdpSocket &) = delete;
    UdpSocket &operator=(const UdpSocket &) = delete;

    void SendTo(uint16_t to, const std::vector<uint8_t> &data) const
    {
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(to);
        sendto(fd, data.data(), data.size(), 0, (sockaddr *)&a, sizeof a);
    }

    // Waits up to timeout_ms for one datagram.
    bool Recv(std::vector<uint8_t> &data, uint16_t *from = nullptr, int timeout_ms = 2000) const
    {
        pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, timeout_ms) <= 0)
            return false;
        uint8_t buf[8192];
        sockaddr_in a = {};
        socklen_t len = sizeof a;
        ssize_t n = recvfrom(fd, buf, sizeof buf, 0, (sockaddr *)&a, &len);
        if (n < 0)
            return false;
        data.assign(buf, buf + n);
        if (from)
            *from = ntohs(a.sin_port);
        return true;
    }
};

// Claims the port for this test process and the nodes it starts until it
// ends: a lock file per port, so that two tests running at the same time
// never hand the same port to their nodes (a port is only bound by the node
// later, so a free port alone is no guarantee).
inline bool ClaimPort(uint16_t p)
{
    static const std::string dir = "/tmp/tavlin-test-ports-" + std::to_string(getuid());
    mkdir(dir.c_str(), 0700);
    const std::string path = dir + "/" + std::to_string(p);
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true; // no lock files here: the random choice alone
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        close(fd);
        return false;
    }
    return true; // the descriptor stays open, the lock held, until exit
}

// A port that was free a moment ago, for a node (or the engine under test)
// to bind later. It lies below the range the system hands out to sockets
// bound to port 0, so that no other socket takes it meanwhile: tests running
// at the same time create many of those. Tests pick theirs at random, one
// process never gets the same port twice in a row of 64, and no two test
// processes get the same port while both run (ClaimPort).
inline uint16_t FreePort()
{
    int lo = 32768, hi = 60999;
    if (FILE *f = fopen("/proc/sys/net/ipv4/ip_local_port_range", "r"))
    {
        if (fscanf(f, "%d %d", &lo, &hi) != 2)
            lo = 32768;
        fclose(f);
    }
    int first = lo - 16384 < 1024 ? 1024 : lo - 16384, count = lo - first;
    static std::mt19937 rng(std::random_device{}() ^ (uint32_t)getpid());
    static uint16_t recent[64];
    static unsigned next;
    for (int tries = 0; count >= 1024 && tries < 500; tries++)
    {
        uint16_t p = (uint16_t)(first + (int)(rng() % (uint32_t)count));
        bool used = false;
        for (uint16_t r : recent)
            used |= r == p;
        if (used)
            continue;
        int fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_ANY); // as the engine binds it
        a.sin_port = htons(p);
        bool free = fd >= 0 && bind(fd, (sockaddr *)&a, sizeof a) == 0;
        if (fd >= 0)
            close(fd);
        if (free && ClaimPort(p))
        {
            recent[next++ % 64] = p;
            return p;
        }
    }
    UdpSocket s; // no room below the system's range: any free port
    return s.port;
}

// One command of a packet, as the test sees it.
struct Cmd
{
    int8_t forwardmove = 0, sidemove = 0;
    int16_t angleturn = 0, consistancy = 0;
    uint8_t chatchar = 0, buttons = 0;
};

struct Packet
{
    uint32_t flags = 0; // top four bits
    uint8_t retransmitfrom = 0, starttic = 0, player = 0;
    std::vector<Cmd> cmds;
};

// The checksum: the packet's bytes as laid out in memory on a little-endian
// machine, from offset 4, summed as 32-bit words weighted by position.
inline uint32_t Checksum(const Packet &p)
{
    std::vector<uint8_t> m = {p.retransmitfrom, p.starttic, p.player, (uint8_t)p.cmds.size()};
    for (const Cmd &c : p.cmds)
    {
        uint16_t a = (uint16_t)c.angleturn, k = (uint16_t)c.consistancy;
        std::vector<uint8_t> b = {(uint8_t)c.forwardmove, (uint8_t)c.sidemove, (uint8_t)(a & 0xff), (uint8_t)(a >> 8),
                                  (uint8_t)(k & 0xff),    (uint8_t)(k >> 8),   c.chatchar,          c.buttons};
        m.insert(m.end(), b.begin(), b.end());
    }
    uint32_t sum = 0x1234567;
    for (size_t i = 0; i * 4 < m.size(); i++)
    {
        uint32_t w = m[4 * i] | m[4 * i + 1] << 8 | m[4 * i + 2] << 16 | (uint32_t)m[4 * i + 3] << 24;
        sum += w * (uint32_t)(i + 1);
    }
    return sum & 0x0FFFFFFF;
}

// The datagram: big-endian checksum word, four header bytes, 8 bytes per
// command with big-endian 16-bit fields.
inline std::vector<uint8_t> Encode(const Packet &p, bool good_checksum = true)
{
    uint32_t word = p.flags | (good_checksum ? Checksum(p) : (Checksum(p) ^ 0x5a5));
    std::vector<uint8_t> d = {(uint8_t)(word >> 24), (uint8_t)(word >> 16), (uint8_t)(word >> 8), (uint8_t)word,
                              p.retransmitfrom,      p.starttic,            p.player,             (uint8_t)p.cmds.size()};
    for (const Cmd &c : p.cmds)
    {
        uint16_t a = (uint16_t)c.angleturn, k = (uint16_t)c.consistancy;
        std::vector<uint8_t> b = {(uint8_t)c.forwardmove, (uint8_t)c.sidemove, (uint8_t)(a >> 8), (uint8_t)(a & 0xff),
                                  (uint8_t)(k >> 8),      (uint8_t)(k & 0xff), c.chatchar,        c.buttons};
        d.insert(d.end(), b.begin(), b.end());
    }
    return d;
}

// Decodes a well-formed datagram (false when it is not one).
inline bool Decode(const std::vector<uint8_t> &d, Packet &p)
{
    if (d.size() < 8 || d.size() != 8 + 8 * (size_t)d[7])
        return false;
    uint32_t word = (uint32_t)d[0] << 24 | d[1] << 16 | d[2] << 8 | d[3];
    p.flags = word & 0xF0000000u;
    p.retransmitfrom = d[4];
    p.starttic = d[5];
    p.player = d[6];
    p.cmds.clear();
    for (size_t k = 0; k < d[7]; k++)
    {
        const uint8_t *b = &d[8 + 8 * k];
        Cmd c;
        c.forwardmove = (int8_t)b[0];
        c.sidemove = (int8_t)b[1];
        c.angleturn = (int16_t)(b[2] << 8 | b[3]);
        c.consistancy = (int16_t)(b[4] << 8 | b[5]);
        c.chatchar = b[6];
        c.buttons = b[7];
        p.cmds.push_back(c);
    }
    return (word & 0x0FFFFFFF) == Checksum(p);
}

inline std::string ReadFile(const std::string &path)
{
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A child process with its standard output in a file.
struct Child
{
    pid_t pid = -1;
    std::string out;
    int status = -1;
    bool done = false;
};

inline Child Spawn(const std::string &exe, const std::vector<std::string> &args, const std::string &dir,
                   const std::string &outname)
{
    Child c;
    c.out = dir + "/" + outname;
    std::vector<std::string> all = {exe};
    all.insert(all.end(), args.begin(), args.end());
    c.pid = fork();
    if (c.pid == 0)
    {
        if (chdir(dir.c_str()) != 0)
            _exit(120);
        int fd = open(c.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            _exit(121);
        dup2(fd, 1);
        dup2(fd, 2);
        std::vector<char *> argv;
        for (std::string &s : all)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(122);
    }
    return c;
}

// Waits for all children; any still running after timeout_s is killed.
// Returns false when one had to be killed.
inline bool WaitAll(std::vector<Child> &children, int timeout_s)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
    for (;;)
    {
        bool all = true;
        for (Child &c : children)
        {
            if (c.done)
                continue;
            int st;
            if (waitpid(c.pid, &st, WNOHANG) == c.pid)
            {
                c.status = st;
                c.done = true;
            }
            else
                all = false;
        }
        if (all)
            return true;
        if (std::chrono::steady_clock::now() > deadline)
        {
            for (Child &c : children)
                if (!c.done)
                {
                    kill(c.pid, SIGKILL);
                    waitpid(c.pid, &c.status, 0);
                    c.done = true;
                }
            return false;
        }
        usleep(2000);
    }
}

inline bool ExitedWith(const Child &c, int code)
{
    return c.done && WIFEXITED(c.status) && WEXITSTATUS(c.status) == code;
}

// The value after "key " on the line starting with key, or "".
inline std::string Field(const std::string &text, const std::string &key)
{
    std::istringstream s(text);
    std::string line;
    while (std::getline(s, line))
        if (line.rfind(key + " ", 0) == 0)
            return line.substr(key.size() + 1);
    return "";
}

} // namespace nettest
