/*
 * Keeps the machines of a net game in step by trading player commands and running a game tic once
 * the commands for it have come from every node still in the game. D_CheckNetGame comes first: it
 * points netbuffer at the driver's packet and settles the start options. Then TryRunTics drives
 * each frame: NetUpdate builds local commands, sends them and calls GetPackets, which files
 * arriving ones in netcmds. This machine's own commands take the same path, through a one-packet
 * loopback as node 0. Sending and receiving share netbuffer, so whatever it held is gone after the
 * next receive.
 */
#include "d_net.h"

#include "d_event.h"
#include "d_main.h"
#include "d_player.h"
#include "g_game.h"
#include "i_net.h"
#include "i_system.h"
#include "i_video.h"
#include "m_menu.h"
#include "vornstat.h"

#include <SDL.h>

#include <climits>
#include <cstdio>
#include <cstring>

vorndata_t *netbuffer;

// The next tic to build a local command for. Like nettics and resendto it counts commands, each of
// which lasts ticdup game tics, so gametic is divided by ticdup before it is compared with them.
int maketic;
int ticdup = 1;
ticcmd_t netcmds[MAXPLAYERS][BACKUPTICS];
ticcmd_t localcmds[BACKUPTICS];
int16_t consistancy[MAXPLAYERS][BACKUPTICS];

// The next tic expected from each node; the commands before it have been taken in.
int nettics[MAXNETNODES];
bool nodeingame[MAXNETNODES];
// Set when a packet from the node starts past nettics; NetUpdate then asks for the gap until a
// packet that closes it arrives.
bool remoteresend[MAXNETNODES];
// The tic at which the next packet to the node begins.
int resendto[MAXNETNODES];
int resendcount[MAXNETNODES];
int nodeforplayer[MAXPLAYERS];
char exitmsg[80];

int netdropped[NUMNETDROPS];
// Indexed by netdrop_t, so the order here must follow that enum.
const char *const netdropnames[NUMNETDROPS] = {
    "unknown sender", "short packet",  "too many commands", "bad packet length", "bad checksum",
    "bad player",     "node left",     "resend outside window", "short setup packet",
};

// Called through pointers so that they can be replaced; D_ResetNet puts these defaults back.
void (*net_starttic)() = I_StartTic;
void (*net_buildticcmd)(ticcmd_t *cmd) = G_BuildTiccmd;
void (*net_ticker)() = G_Ticker;

namespace
{
constexpr int RESENDCOUNT = 10;
constexpr int PL_DRONE = 0x80; // reserved bit of vorndata_t::player
constexpr int KEY_ESCAPE = 27;  // fixed, not configurable
constexpr int NET_VERSION = 203;
constexpr int PACKET_MEMSIZE = 8 + 8 * BACKUPTICS;

// The locally delivered packet (node 0 is this machine).
vorndata_t reboundstore;
bool reboundpacket;

// The time of the last NetUpdate, in units of ticdup tics. TryRunTics moves it back by one to have
// an extra command built.
int gametime;
// How many coming tics NetUpdate lets pass without building a command.
int skiptics;
int frameon;
bool frameskip[4];
int oldnettics;
int oldentertics;

// The player each node speaks for, learnt from its first valid packet (node
// 0 is this machine); -1 while unknown. A node may never speak for another
// node's player.
int playerfornode[MAXNETNODES];

// The remainder of a negative number is negative in C++, so tic -1 is moved up to slot BACKUPTICS
// - 1 instead of indexing before the ring.
int BufIndex(int tic)
{
    int i = tic % BACKUPTICS;
    return i < 0 ? i + BACKUPTICS : i;
}

// The packet's bytes as they lie in memory on the little-endian machines the
// protocol was made on: the checksum works on this view and the debug log
// prints it.
int PacketMemoryBytes(const vorndata_t *p, byte *out)
{
    ByteWriter w;
    w.u32le(p->checksum);
    w.u8(p->retransmitfrom);
    w.u8(p->starttic);
    w.u8(p->player);
    w.u8(p->numtics);
    // The count comes from the packet, so it is capped here to keep the reads inside cmds and the
    // output within PACKET_MEMSIZE.
    int n = p->numtics > BACKUPTICS ? BACKUPTICS : p->numtics;
    for (int i = 0; i < n; i++)
    {
        const ticcmd_t &c = p->cmds[i];
        w.s8(c.forwardmove);
        w.s8(c.sidemove);
        w.s16le(c.angleturn);
        w.s16le(c.consistancy);
        w.u8(c.chatchar);
        w.u8(c.buttons);
    }
    memcpy(out, w.data(), w.size());
    return (int)w.size();
}

// The options block travels in the memory bytes of the setup packet's
// commands (8 bytes per command, 16-bit fields little-endian in memory).
void OptionsToCommands(const byte *opts, ticcmd_t *cmds)
{
    for (int k = 0; k < BACKUPTICS; k++)
    {
        byte b[8] = {};
        for (int j = 0; j < 8; j++)
            if (8 * k + j < GAME_OPTION_SIZE)
                b[j] = opts[8 * k + j];
        ByteReader r(b, sizeof b, "options block");
        cmds[k].forwardmove = r.s8();
        cmds[k].sidemove = r.s8();
        cmds[k].angleturn = r.s16le();
        cmds[k].consistancy = r.s16le();
        cmds[k].chatchar = r.u8();
        cmds[k].buttons = r.u8();
    }
}

// The inverse of OptionsToCommands. Only whole commands are written, so GAME_OPTION_SIZE has to be
// a multiple of 8 for the copy to be filled.
void CommandsToOptions(const ticcmd_t *cmds, byte *opts)
{
    ByteWriter w;
    for (int k = 0; k < GAME_OPTION_SIZE / 8; k++)
    {
        w.s8(cmds[k].forwardmove);
        w.s8(cmds[k].sidemove);
        w.s16le(cmds[k].angleturn);
        w.s16le(cmds[k].consistancy);
        w.u8(cmds[k].chatchar);
        w.u8(cmds[k].buttons);
    }
    memcpy(opts, w.data(), GAME_OPTION_SIZE);
}

// Callers check that debugfile is open first. The output stops at datalength, the size the driver
// was given or reported.
void LogBytes()
{
    byte mem[PACKET_MEMSIZE];
    int n = PacketMemoryBytes(netbuffer, mem);
    if (n > vorncom->datalength)
        n = vorncom->datalength;
    for (int i = 0; i < n; i++)
        fprintf(debugfile, "%i ", mem[i]);
    fprintf(debugfile, "\n");
}

// Checks who an ordinary packet speaks for: the player must be in the game
// and be the sending node's. A node's player is learnt from its first such
// packet (an exit message teaches nothing); after that the node speaks for
// that player only, and no other node may.
bool CheckSender(int netnode, int netconsole, bool exit)
{
    if (netnode < 0 || netnode >= MAXNETNODES || netconsole >= vorncom->numplayers)
        return false;
    if (netnode == 0)
        return netconsole == consoleplayer;
    if (playerfornode[netnode] >= 0)
        return playerfornode[netnode] == netconsole;
    // From here on the node is still unknown, so this packet would be the one that ties it to a
    // player.
    if (exit)
        return false;
    for (int n = 0; n < MAXNETNODES; n++)
        if (playerfornode[n] == netconsole)
            return false;
    playerfornode[netnode] = netconsole;
    return true;
}

// Reads platform events for two tics, then stops the program when Escape
// was pressed.
void CheckAbort()
{
    // Events are taken straight off the queue and dropped, so nothing typed while waiting reaches
    // the game. The extra poll after the loop catches input from the very end of the wait.
    int stoptic = I_GetTime() + 2;
    while (I_GetTime() < stoptic)
        net_starttic();
    net_starttic();

    for (; eventtail != eventhead; eventtail = (eventtail + 1) & (MAXEVENTS - 1))
    {
        const event_t *ev = &events[eventtail];
        if (ev->type == ev_keydown && ev->data1 == KEY_ESCAPE)
            I_Error("Network game synchronization aborted.");
    }
}

// Player 0 sends the start options over and over; the others wait for one setup packet, take it
// and return. Nobody acknowledges it as such: an ordinary packet from a node proves that it has
// left the listening loop, and player 0 stops once every other node has sent one.
void D_ArbitrateNetStart()
{
    autostart = true;
    if (consoleplayer)
    {
        puts("listening for network start info...");
        for (;;)
        {
            CheckAbort();
            if (!HGetPacket())
                continue;
            if (!(netbuffer->checksum & PKT_SETUP))
                continue;
            if (netbuffer->numtics * 8 < GAME_OPTION_SIZE)
            {
                D_NetDrop(NETDROP_SETUP, vorncom->remotenode);
                continue;
            }
            printf("Received %d %d\n", netbuffer->retransmitfrom, netbuffer->starttic);
            // One byte holds skill in bits 0-3, respawn in bit 4, no monsters in bit 5 and
            // deathmatch from bit 6. Skill 3 with deathmatch 1 and no monsters is 3 + 64 + 32 =
            // 99, which unpacks to 99 & 15 = 3 and 99 >> 6 = 1.
            startskill = (skill_t)(netbuffer->retransmitfrom & 15);
            deathmatch = netbuffer->retransmitfrom >> 6;
            nomonsters = (netbuffer->retransmitfrom & 0x20) != 0;
            respawnparm = (netbuffer->retransmitfrom & 0x10) != 0;
            // The map takes the low six bits and the episode, less one, the top two: map 5 of
            // episode 2 travels as 5 + 64 = 69.
            startmap = netbuffer->starttic & 63;
            startepisode = (netbuffer->starttic >> 6) + 1;
            byte opts[GAME_OPTION_SIZE];
            CommandsToOptions(netbuffer->cmds, opts);
            G_ReadOptions(opts);
            return;
        }
    }

    bool gotinfo[MAXNETNODES] = {};
    puts("sending network start info...");
    for (;;)
    {
        CheckAbort();
        for (int i = 0; i < vorncom->numnodes; i++)
        {
            // The whole packet is filled in again for every send, because the HGetPacket calls
            // below receive into the same buffer.
            netbuffer->retransmitfrom = (uint8_t)((startskill & 15) | deathmatch << 6);
            if (nomonsters)
                netbuffer->retransmitfrom |= 0x20;
            if (respawnparm)
                netbuffer->retransmitfrom |= 0x10;
            netbuffer->starttic = (uint8_t)(startmap + (startepisode - 1) * 64);
            // No player number here, which is why HGetPacket exempts setup packets from
            // CheckSender.
            netbuffer->player = NET_VERSION;
            byte opts[GAME_OPTION_SIZE];
            G_WriteOptions(opts);
            OptionsToCommands(opts, netbuffer->cmds);
            netbuffer->numtics = BACKUPTICS;
            HSendPacket(i, PKT_SETUP);
        }

        // The other machines are heard from once they send ordinary packets.
        for (int i = 10; i && HGetPacket(); --i)
        {
            int node = vorncom->remotenode;
            if (!(netbuffer->checksum & PKT_SETUP) && node > 0 && node < MAXNETNODES)
                gotinfo[node] = true;
        }
        int i;
        for (i = 1; i < vorncom->numnodes; i++)
            if (!gotinfo[i])
                break;
        if (i >= vorncom->numnodes)
            break;
    }
}
} // namespace

void D_NetDrop(netdrop_t why, int node)
{
    netdropped[why]++;
    if (debugfile)
        fprintf(debugfile, "dropped packet from node %i: %s (%i)\n", node, netdropnames[why], netdropped[why]);
}

// Eight header bytes and eight per command, the layout PacketMemoryBytes writes: three commands
// make 32 bytes.
int NetbufferSize()
{
    return 8 + 8 * netbuffer->numtics;
}

// Sums the 32-bit words after the checksum field, each multiplied by its position from 1, so that
// two different words changing places normally alters the result. The mask leaves room for the
// PKT_ flags, which HSendPacket adds afterwards and the sum therefore does not cover.
uint32_t NetbufferChecksum()
{
    byte mem[PACKET_MEMSIZE];
    PacketMemoryBytes(netbuffer, mem);
    int size = NetbufferSize();
    if (size > PACKET_MEMSIZE)
        size = PACKET_MEMSIZE;
    ByteReader r(mem + 4, (size_t)(size - 4), "packet");
    uint32_t c = 0x1234567;
    int words = (size - 4) / 4;
    for (int i = 0; i < words; i++)
        c += r.u32le() * (uint32_t)(i + 1);
    return c & PKT_CHECKSUM;
}

// Packets carry just the low byte of a tic; this restores the rest by choosing the value near
// maketic, which is sure to be right within 64 tics of it. With maketic 260, low 10 gives 266 and
// low 250 gives 250; with maketic 510, low 3 gives 515. Early in a game the result can be
// negative: maketic 2 and low 250 give -6.
int ExpandTics(int low)
{
    int delta = low - (maketic & 0xff);
    if (delta >= -64 && delta <= 64)
        return (maketic & ~0xff) + low;
    if (delta > 64)
        return (maketic & ~0xff) - 256 + low;
    return (maketic & ~0xff) + 256 + low;
}

// The caller fills in the header, numtics and commands first, since size and checksum are worked
// out from them. A packet for node 0 goes into the single loopback slot and replaces one not yet
// read. During demo playback nothing leaves the machine.
void HSendPacket(int node, uint32_t flags)
{
    netbuffer->checksum = NetbufferChecksum() | flags;

    if (!node)
    {
        reboundstore = *netbuffer;
        reboundpacket = true;
        return;
    }

    if (demoplayback)
        return;
    if (!netgame)
        I_Error("Tried to transmit to another node");

    vorncom->command = CMD_SEND;
    vorncom->remotenode = (int16_t)node;
    vorncom->datalength = (int16_t)NetbufferSize();

    if (debugfile)
    {
        int realretrans = (netbuffer->checksum & PKT_RETRANSMIT) ? ExpandTics(netbuffer->retransmitfrom) : -1;
        fprintf(debugfile, "send (%i + %i, R %i) [%i] ", ExpandTics(netbuffer->starttic), netbuffer->numtics,
                realretrans, vorncom->datalength);
        LogBytes();
    }

    I_NetCmd();
}

// Hands over the loopback packet first, unchecked, then asks the driver. False means either that
// nothing was waiting or that a packet was dropped. The order of the checks matters: length, then
// checksum, then sender, so that CheckSender never learns a node's player from a damaged packet.
bool HGetPacket()
{
    if (reboundpacket)
    {
        *netbuffer = reboundstore;
        vorncom->remotenode = 0;
        reboundpacket = false;
        return true;
    }

    if (!netgame || demoplayback)
        return false;

    vorncom->command = CMD_GET;
    I_NetCmd();
    if (vorncom->remotenode == -1)
        return false;

    if (vorncom->datalength != NetbufferSize())
    {
        if (debugfile)
            fprintf(debugfile, "bad packet length %i\n", vorncom->datalength);
        D_NetDrop(NETDROP_LENGTH, vorncom->remotenode);
        return false;
    }
    if (NetbufferChecksum() != (netbuffer->checksum & PKT_CHECKSUM))
    {
        if (debugfile)
            fprintf(debugfile, "bad packet checksum\n");
        D_NetDrop(NETDROP_CHECKSUM, vorncom->remotenode);
        return false;
    }

    if (!(netbuffer->checksum & PKT_SETUP) &&
        !CheckSender(vorncom->remotenode, netbuffer->player & ~PL_DRONE, (netbuffer->checksum & PKT_EXIT) != 0))
    {
        D_NetDrop(NETDROP_PLAYER, vorncom->remotenode);
        return false;
    }

    if (debugfile)
    {
        if (netbuffer->checksum & PKT_SETUP)
            fprintf(debugfile, "setup packet\n");
        else
        {
            int realretrans = (netbuffer->checksum & PKT_RETRANSMIT) ? ExpandTics(netbuffer->retransmitfrom) : -1;
            fprintf(debugfile, "get %i = (%i + %i, R %i)[%i] ", vorncom->remotenode, ExpandTics(netbuffer->starttic),
                    netbuffer->numtics, realretrans, vorncom->datalength);
            LogBytes();
        }
    }
    return true;
}

// Tests each packet in turn, then appends its new commands to netcmds. A packet may overlap what
// is already here, but one that would leave a gap is put aside whole and a resend is requested.
void GetPackets()
{
    while (HGetPacket())
    {
        if (netbuffer->checksum & PKT_SETUP)
            continue; // a start-up packet that came late

        int netconsole = netbuffer->player & ~PL_DRONE;
        int netnode = vorncom->remotenode;

        // A resend request is honoured only for commands still kept.
        int resendfrom = -1;
        if (netbuffer->checksum & PKT_RETRANSMIT)
        {
            resendfrom = ExpandTics(netbuffer->retransmitfrom);
            int oldest = maketic - BACKUPTICS < 0 ? 0 : maketic - BACKUPTICS;
            if (resendfrom < oldest || resendfrom > maketic)
            {
                D_NetDrop(NETDROP_RESEND, netnode);
                continue;
            }
        }

        int realstart = ExpandTics(netbuffer->starttic);
        int realend = realstart + netbuffer->numtics;

        if (!nodeingame[netnode])
        {
            // Further exit messages of a node that has left are expected.
            if (!(netbuffer->checksum & PKT_EXIT))
                D_NetDrop(NETDROP_NODE, netnode);
            continue;
        }

        if (netbuffer->checksum & PKT_EXIT)
        {
            nodeingame[netnode] = false;
            playeringame[netconsole] = false;
            strcpy(exitmsg, "Player 1 left the game");
            // Character 7 is the digit: for netconsole 2 the '1' becomes '3'. The text is copied
            // afresh each time because this changes it in place.
            exitmsg[7] = (char)(exitmsg[7] + netconsole);
            players[consoleplayer].message = exitmsg;
            if (demorecording)
                G_CheckDemoStatus();
            continue;
        }

        if (netbuffer->checksum & PKT_KILL)
            I_Error("Killed by network driver");

        nodeforplayer[netconsole] = netnode;

        // Once a request is honoured, the next ten packets from that node that get this far only
        // count down, so repeats of the same request do not restart the resend.
        if (resendcount[netnode] <= 0 && resendfrom >= 0)
        {
            resendto[netnode] = resendfrom;
            if (debugfile)
                fprintf(debugfile, "retransmit from %i\n", resendto[netnode]);
            resendcount[netnode] = RESENDCOUNT;
        }
        else
            resendcount[netnode]--;

        if (realend == nettics[netnode])
            continue;
        if (realend < nettics[netnode])
        {
            if (debugfile)
                fprintf(debugfile, "out of order packet (%i + %i)\n", realstart, netbuffer->numtics);
            continue;
        }
        if (realstart > nettics[netnode])
        {
            if (debugfile)
                fprintf(debugfile, "missed tics from %i (%i - %i)\n", netnode, realstart, nettics[netnode]);
            remoteresend[netnode] = true;
            continue;
        }

        remoteresend[netnode] = false;
        // Skips the commands already held. With nettics 20, a packet of 5 starting at 18 ends at
        // 23: start is 2, cmds[2] to cmds[4] are stored as tics 20 to 22, and nettics becomes 23.
        int start = nettics[netnode] - realstart;
        const ticcmd_t *src = &netbuffer->cmds[start];
        while (nettics[netnode] < realend)
        {
            netcmds[netconsole][BufIndex(nettics[netnode])] = *src++;
            nettics[netnode]++;
        }
    }
}

// Builds a command for each unit of time passed since the last call, sends every node in the game
// what it has yet to get, then reads what has arrived. It is called often, even between tics, and
// when no time has passed it only receives.
void NetUpdate()
{
    int nowtime = I_GetTime() / ticdup;
    int newtics = nowtime - gametime;
    gametime = nowtime;

    if (newtics > 0)
    {
        // Pays off skiptics from the time that has passed: 3 new tics with 1 to skip build 2
        // commands, and 1 new tic with 1 to skip builds none.
        if (skiptics <= newtics)
        {
            newtics -= skiptics;
            skiptics = 0;
        }
        else
        {
            skiptics -= newtics;
            newtics = 0;
        }

        netbuffer->player = (uint8_t)consoleplayer;

        int gameticdiv = gametic / ticdup;
        for (int i = 0; i < newtics; i++)
        {
            net_starttic();
            D_ProcessEvents();
            // Input has already been read above, so events are still handled when the limit is
            // reached. The tics given up here are not made up later, as gametime has already moved
            // on.
            if (maketic - gameticdiv >= BACKUPTICS / 2 - 1)
                break; // at most 5 commands ahead of the game
            net_buildticcmd(&localcmds[BufIndex(maketic)]);
            maketic++;
        }

        if (singletics)
            return;

        for (int i = 0; i < vorncom->numnodes; i++)
        {
            if (!nodeingame[i])
                continue;

            // Only the commands still kept can be sent again.
            if (maketic - resendto[i] > BACKUPTICS)
            {
                if (debugfile)
                    fprintf(debugfile, "resend from %i to node %i limited to %i\n", resendto[i], i,
                            maketic - BACKUPTICS);
                resendto[i] = maketic - BACKUPTICS;
            }
            if (resendto[i] > maketic)
                resendto[i] = maketic;
            if (resendto[i] < 0)
                resendto[i] = 0;

            int realstart = resendto[i];
            netbuffer->starttic = (uint8_t)realstart;
            netbuffer->numtics = (uint8_t)(maketic - realstart);
            if (maketic - realstart > BACKUPTICS)
                I_Error("NetUpdate: netbuffer->numtics > BACKUPTICS");

            // The next packet begins extratics commands early, so one lost packet need not cost a
            // resend. With maketic 50 and extratics 1 it starts at 49; a receiver that already has
            // tic 49 skips it.
            resendto[i] = maketic - vorncom->extratics;

            for (int j = 0; j < netbuffer->numtics; j++)
                netbuffer->cmds[j] = localcmds[BufIndex(realstart + j)];

            netbuffer->player = (uint8_t)consoleplayer;
            if (remoteresend[i])
            {
                // Asks the node to send again from the first tic not yet received from it.
                netbuffer->retransmitfrom = (uint8_t)nettics[i];
                HSendPacket(i, PKT_RETRANSMIT);
            }
            else
            {
                netbuffer->retransmitfrom = 0;
                HSendPacket(i, 0);
            }
        }
    }

    GetPackets();
}

// Leaves vorncom and netbuffer null, so D_CheckNetGame has to run again before packets can be sent
// or tics run.
void D_ResetNet()
{
    vorncom = nullptr;
    netbuffer = nullptr;
    maketic = 0;
    ticdup = 1;
    memset(netcmds, 0, sizeof netcmds);
    memset(localcmds, 0, sizeof localcmds);
    memset(consistancy, 0, sizeof consistancy);
    for (int i = 0; i < MAXNETNODES; i++)
    {
        nettics[i] = 0;
        nodeingame[i] = remoteresend[i] = false;
        resendto[i] = resendcount[i] = 0;
        playerfornode[i] = -1;
    }
    for (int &n : nodeforplayer)
        n = 0;
    exitmsg[0] = 0;
    memset(netdropped, 0, sizeof netdropped);
    net_starttic = I_StartTic;
    net_buildticcmd = G_BuildTiccmd;
    net_ticker = G_Ticker;
    reboundpacket = false;
    gametime = skiptics = frameon = oldnettics = oldentertics = 0;
    memset(frameskip, 0, sizeof frameskip);
}

void D_CheckNetGame()
{
    for (int i = 0; i < MAXNETNODES; i++)
    {
        nodeingame[i] = false;
        nettics[i] = 0;
        remoteresend[i] = false;
        resendto[i] = 0;
        playerfornode[i] = -1;
    }

    I_InitNetwork();
    if (vorncom->id != VORNCOM_ID)
        I_Error("Vorncom buffer invalid!");

    // These three assignments must come before D_ArbitrateNetStart, which works on netbuffer,
    // picks sender or listener by consoleplayer, and checks senders against playerfornode.
    netbuffer = &vorncom->data;
    consoleplayer = displayplayer = vorncom->consoleplayer;
    playerfornode[0] = consoleplayer;

    if (netgame)
        D_ArbitrateNetStart();

    printf("startskill %i  deathmatch: %i  startmap: %i  startepisode: %i\n", startskill, deathmatch, startmap,
           startepisode);

    ticdup = vorncom->ticdup;

    for (int i = 0; i < vorncom->numplayers && i < MAXPLAYERS; i++)
        playeringame[i] = true;
    for (int i = 0; i < vorncom->numnodes && i < MAXNETNODES; i++)
        nodeingame[i] = true;

    printf("player %i of %i (%i nodes)\n", consoleplayer + 1, vorncom->numplayers, vorncom->numnodes);
}

void D_QuitNetGame()
{
    if (netgame && usergame && consoleplayer != -1 && !demoplayback && vorncom && netbuffer)
    {
        netbuffer->player = (uint8_t)consoleplayer;
        netbuffer->numtics = 0;
        netbuffer->retransmitfrom = 0;
        netbuffer->starttic = (uint8_t)maketic;
        // Exit messages are not acknowledged, so they go out four times with a short wait between;
        // receivers ignore the repeats.
        for (int i = 0; i < 4; i++)
        {
            for (int j = 1; j < vorncom->numnodes; j++)
                if (nodeingame[j])
                    HSendPacket(j, PKT_EXIT);
            I_WaitVBL(1);
        }
    }

    // Closed last, so that the exit messages above are logged.
    if (debugfile)
    {
        fclose(debugfile);
        debugfile = nullptr;
    }
}

// Runs the game tics that are due this frame. It decides how many from the time passed and the
// commands at hand, nudges the local clock towards the timekeeping player, waits for the slowest
// node, then runs them.
void TryRunTics()
{
    int entertic = I_GetTime() / ticdup;
    int realtics = entertic - oldentertics;
    oldentertics = entertic;

    NetUpdate();

    int lowtic = INT_MAX;
    for (int i = 0; i < vorncom->numnodes; i++)
        if (nodeingame[i] && nettics[i] < lowtic)
            lowtic = nettics[i];
    // How many commands can be run now: the slowest node sets the limit.
    int availabletics = lowtic - gametic / ticdup;

    int counts;
    // Runs one extra when commands have piled up. With realtics 2, 5 available gives 3, 3
    // available gives 2, and 1 available gives 1. The minimum of 1 makes the loop below wait when
    // nothing is available.
    if (realtics < availabletics - 1)
        counts = realtics + 1;
    else if (realtics < availabletics)
        counts = realtics;
    else
        counts = availabletics;
    if (counts < 1)
        counts = 1;

    frameon++;

    if (debugfile)
        fprintf(debugfile, "=======real: %i  avail: %i  game: %i\n", realtics, availabletics, counts);

    if (!demoplayback)
    {
        // The lowest-numbered player in the game keeps time for the others.
        int k;
        for (k = 0; k < MAXPLAYERS; k++)
            if (playeringame[k])
                break;
        if (k < MAXPLAYERS && k != consoleplayer)
        {
            int keynode = nodeforplayer[k];
            // This machine has built no more than the timekeeper, so moving gametime back makes
            // the next NetUpdate build one more command.
            if (nettics[0] <= nettics[keynode])
            {
                gametime--;
            }
            // Notes whether last frame's local count was ahead of the timekeeper's count now. Four
            // such frames in a row make NetUpdate skip a tic, so a single late packet does not
            // slow this machine down.
            frameskip[frameon & 3] = oldnettics > nettics[keynode];
            oldnettics = nettics[0];
            if (frameskip[0] && frameskip[1] && frameskip[2] && frameskip[3])
                skiptics = 1;
        }
    }

    // Wait for the commands of every player.
    while (lowtic < gametic / ticdup + counts)
    {
        NetUpdate();
        lowtic = INT_MAX;
        for (int i = 0; i < vorncom->numnodes; i++)
            if (nodeingame[i] && nettics[i] < lowtic)
                lowtic = nettics[i];

        if (lowtic < gametic / ticdup)
            I_Error("TryRunTics: lowtic < gametic");

        // Don't stay in here for ever: give the menu a chance to work.
        if (I_GetTime() / ticdup - entertic >= 20)
        {
            M_Ticker();
            return;
        }
        if (lowtic < gametic / ticdup + counts)
            SDL_Delay(1);
    }

    while (counts--)
    {
        for (int j = 0; j < ticdup; j++)
        {
            if (gametic / ticdup > lowtic)
                I_Error("gametic>lowtic");
            if (advancedemo)
                D_DoAdvanceDemo();
            M_Ticker();
            net_ticker();
            gametic++;

            // Duplicated tics repeat movement, not chat or special actions.
            if (j != ticdup - 1)
            {
                // gametic has already moved on, yet the division still finds the same command.
                // With ticdup 2, tic 6 has just run and gametic is 7; 7 / 2 is 3, as 6 / 2 was, so
                // the slot is stripped before tic 7 reads it.
                int buf = BufIndex(gametic / ticdup);
                for (int p = 0; p < MAXPLAYERS; p++)
                {
                    ticcmd_t *cmd = &netcmds[p][buf];
                    cmd->chatchar = 0;
                    if (cmd->buttons & BT_SPECIAL)
                        cmd->buttons = 0;
                }
            }
        }
        // Keeps commands and packets flowing between tics when several are run in one frame.
        NetUpdate();
    }
}
