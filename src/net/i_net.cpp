/*
 * Carries the tic exchange's packets over UDP. Start-up reads the command line and fills the
 * shared communication block; in a net game it also resolves each peer, opens the socket and
 * points netsend and netget at the two packet routines. Afterwards I_NetCmd dispatches on the
 * block's command: a send encodes the block's packet for the address of remotenode, a receive
 * decodes one datagram into the block and names its sender in remotenode. I_InitNetwork must run
 * first, because the block it allocates is what the others work on.
 */
#include "i_net.h"

#include "d_main.h"
#include "i_system.h"
#include "m_argv.h"
#include "vornstat.h"
#include "z_zone.h"

#include <SDL_net.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

vorncom_t *vorncom;
int VORNPORT = 8626;

void (*netsend)();
void (*netget)();

namespace
{
constexpr int PACKET_BUFFER_SIZE = 5000;

// Indexed by node number; entry 0 stays unused, since node 0 is this machine.
IPaddress sendaddress[MAXNETNODES];
UDPsocket udpsocket;
UDPpacket *packet;

// Strict decimal 1..65535, or -1.
int ParsePort(const char *s)
{
    if (!*s)
        return -1;
    long v = 0;
    for (const char *c = s; *c; c++)
    {
        if (*c < '0' || *c > '9')
            return -1;
        v = v * 10 + (*c - '0');
        // Tested after each digit, so v never passes 655359 and a long run of digits cannot
        // overflow it.
        if (v > 65535)
            return -1;
    }
    return v >= 1 ? (int)v : -1;
}
} // namespace

bool I_NetParsePeer(const char *arg, char *host, size_t hostsize, int *port, int default_port)
{
    // The last colon splits the argument: pc1:9000 gives host pc1 and port 9000, while pc1 alone
    // takes the default port. An empty host, or one that does not fit together with its end zero,
    // is refused.
    const char *colon = strrchr(arg, ':');
    size_t hostlen = colon ? (size_t)(colon - arg) : strlen(arg);
    if (hostlen == 0 || hostlen >= hostsize)
        return false;
    memcpy(host, arg, hostlen);
    host[hostlen] = 0;
    if (!colon)
    {
        *port = default_port;
        return true;
    }
    *port = ParsePort(colon + 1);
    return *port > 0;
}

void I_NetEncodePacket(const vorndata_t *pkt, ByteWriter &out)
{
    out.u32be(pkt->checksum);
    out.u8(pkt->retransmitfrom);
    out.u8(pkt->starttic);
    out.u8(pkt->player);
    out.u8(pkt->numtics);
    int n = pkt->numtics > BACKUPTICS ? BACKUPTICS : pkt->numtics;
    for (int k = 0; k < n; k++)
    {
        const ticcmd_t &c = pkt->cmds[k];
        out.s8(c.forwardmove);
        out.s8(c.sidemove);
        out.s16be(c.angleturn);
        out.s16be(c.consistancy);
        out.u8(c.chatchar);
        out.u8(c.buttons);
    }
}

bool I_NetDecodePacket(const byte *data, size_t length, vorndata_t *pkt, netdrop_t *why)
{
    ByteReader r(data, length, "packet");
    if (length < 8)
    {
        *why = NETDROP_SHORT;
        return false;
    }
    // Filled locally and copied out only at the end, so a refusal halfway cannot leave a mixed
    // packet in *pkt.
    vorndata_t p = {};
    p.checksum = r.u32be();
    p.retransmitfrom = r.u8();
    p.starttic = r.u8();
    p.player = r.u8();
    p.numtics = r.u8();
    if (p.numtics > BACKUPTICS)
    {
        *why = NETDROP_TOOMANY;
        return false;
    }
    // Each command takes 8 bytes, so numtics 3 needs 24 more after the header.
    if (!r.has((size_t)p.numtics * 8))
    {
        *why = NETDROP_SHORT;
        return false;
    }
    for (int k = 0; k < p.numtics; k++)
    {
        ticcmd_t &c = p.cmds[k];
        c.forwardmove = r.s8();
        c.sidemove = r.s8();
        c.angleturn = r.s16be();
        c.consistancy = r.s16be();
        c.chatchar = r.u8();
        c.buttons = r.u8();
    }
    *pkt = p;
    return true;
}

void PacketSend()
{
    int node = vorncom->remotenode;
    if (node < 1 || node >= vorncom->numnodes)
        I_Error("PacketSend: bad node %i", node);

    ByteWriter w;
    I_NetEncodePacket(&vorncom->data, w);
    memcpy(packet->data, w.data(), w.size());
    packet->len = (int)w.size();
    packet->address = sendaddress[node];
    if (!SDLNet_UDP_Send(udpsocket, -1, packet))
        I_Error("Error sending packet: %s", SDLNet_GetError());
}

void PacketGet()
{
    // Stays -1 until a datagram has passed every check, so an empty socket, a stranger and a
    // refused packet all look like nothing received.
    vorncom->remotenode = -1;

    int r = SDLNet_UDP_Recv(udpsocket, packet);
    if (r < 0)
        I_Error("Error reading packet: %s", SDLNet_GetError());
    if (r == 0)
        return;

    // Only the game's other nodes are listened to (node 0 is this machine).
    int node;
    for (node = 1; node < vorncom->numnodes; node++)
        if (packet->address.host == sendaddress[node].host && packet->address.port == sendaddress[node].port)
            break;
    if (node >= vorncom->numnodes)
    {
        D_NetDrop(NETDROP_FOREIGN, -1);
        return;
    }

    int len = packet->len;
    if (len < 0)
        len = 0;
    if (len > packet->maxlen)
        len = packet->maxlen;
    netdrop_t why;
    if (!I_NetDecodePacket(packet->data, (size_t)len, &vorncom->data, &why))
    {
        D_NetDrop(why, node);
        return;
    }
    vorncom->remotenode = (int16_t)node;
    vorncom->datalength = (int16_t)len;
}

void I_NetCmd()
{
    if (vorncom->command == CMD_SEND)
        netsend();
    else if (vorncom->command == CMD_GET)
        netget();
    else
        I_Error("Bad net cmd: %i\n", vorncom->command);
}

void I_QuitNetwork()
{
    // Registered right after SDLNet_Init, so it may run before the packet or the socket exists;
    // hence the null tests.
    if (packet)
        SDLNet_FreePacket(packet);
    packet = nullptr;
    if (udpsocket)
        SDLNet_UDP_Close(udpsocket);
    udpsocket = nullptr;
    SDLNet_Quit();
}

void I_InitNetwork()
{
    vorncom = (vorncom_t *)Z_Calloc(1, sizeof *vorncom, PU_STATIC, nullptr);

    int i = M_CheckParm("-dup");
    if (i && i < myargc - 1)
    {
        int d = myargv[i + 1][0] - '0';
        vorncom->ticdup = (int16_t)(d < 1 ? 1 : d > 9 ? 9 : d);
    }
    else
        vorncom->ticdup = 1;
    vorncom->extratics = M_CheckParm("-extratic") ? 1 : 0;

    i = M_CheckParm("-port");
    if (i && i < myargc - 1)
    {
        int port = ParsePort(myargv[i + 1]);
        if (port < 0)
            I_Error("Bad port number %s (1 to 65535)", myargv[i + 1]);
        // Set before the peers are parsed, because it is their default port as well as the one
        // opened here.
        VORNPORT = port;
        printf("using alternative port %i\n", VORNPORT);
    }

    i = M_CheckParm("-net");
    if (!i || i >= myargc - 1)
    {
        netgame = false;
        vorncom->id = VORNCOM_ID;
        vorncom->numnodes = vorncom->numplayers = 1;
        vorncom->deathmatch = 0;
        vorncom->consoleplayer = 0;
        return;
    }

    netsend = PacketSend;
    netget = PacketGet;
    netgame = true;

    const char *playerarg = myargv[i + 1];
    // Players count from 1 on the command line and from 0 inside. The range check has to wait
    // until the peers have been counted.
    int player = playerarg[0] - '1';
    vorncom->numnodes = 1;

    if (SDLNet_Init() < 0)
        I_Error("Unable to start the network: %s", SDLNet_GetError());
    I_AtExit(I_QuitNetwork, "I_QuitNetwork");

    // Peers run up to the next option: -net 2 pc1 pc2 makes them nodes 1 and 2, numnodes 3 and
    // consoleplayer 1.
    for (i += 2; i < myargc && myargv[i][0] != '-'; i++)
    {
        if (vorncom->numnodes >= MAXPLAYERS)
            I_Error("Too many network nodes: at most %i other machines can play", MAXPLAYERS - 1);
        char host[256];
        int port;
        if (!I_NetParsePeer(myargv[i], host, sizeof host, &port, VORNPORT) ||
            SDLNet_ResolveHost(&sendaddress[vorncom->numnodes], host, (Uint16)port) < 0)
            I_Error("Unable to resolve %s", myargv[i]);
        vorncom->numnodes++;
    }

    vorncom->id = VORNCOM_ID;
    vorncom->numplayers = vorncom->numnodes;
    if (player < 0 || player >= vorncom->numplayers)
        I_Error("Bad player number %s for -net: a game of %i machines has players 1 to %i", playerarg,
                vorncom->numplayers, vorncom->numplayers);
    vorncom->consoleplayer = (int16_t)player;

    udpsocket = SDLNet_UDP_Open((Uint16)VORNPORT);
    if (!udpsocket)
        I_Error("Unable to open UDP port %i: %s", VORNPORT, SDLNet_GetError());
    packet = SDLNet_AllocPacket(PACKET_BUFFER_SIZE);
    if (!packet)
        I_Error("Unable to allocate a network packet: %s", SDLNet_GetError());
}
