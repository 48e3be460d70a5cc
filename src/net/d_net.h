// The tic exchange between the nodes of a game (one node when not networked):
// every machine builds its own player's tic commands, sends them to all other
// machines, and runs a tic only when it holds every player's command for it.
#pragma once

#include "d_ticcmd.h"
#include "vorndef.h"

constexpr int MAXNETNODES = 8;
constexpr int32_t VORNCOM_ID = 0x12345678;

enum
{
    CMD_SEND = 1,
    CMD_GET = 2
};

// Flags in the top four bits of vorndata_t::checksum.
constexpr uint32_t PKT_EXIT = 0x80000000u;
constexpr uint32_t PKT_RETRANSMIT = 0x40000000u;
constexpr uint32_t PKT_SETUP = 0x20000000u;
constexpr uint32_t PKT_KILL = 0x10000000u;
constexpr uint32_t PKT_CHECKSUM = 0x0FFFFFFFu;

// One network packet (in memory; the wire form is written field by field by
// the transport, i_net).
struct vorndata_t
{
    uint32_t checksum;      // flags (top 4 bits) and checksum (low 28 bits)
    uint8_t retransmitfrom; // low byte of the first tic wanted again (PKT_RETRANSMIT)
    uint8_t starttic;       // low byte of the tic of cmds[0]
    uint8_t player;         // sending player (bit 7 reserved)
    uint8_t numtics;        // commands that follow
    ticcmd_t cmds[BACKUPTICS];
};

// The communication block shared with the transport.
struct vorncom_t
{
    int32_t id; // VORNCOM_ID
    int16_t intnum;
    int16_t command;    // CMD_SEND / CMD_GET
    int16_t remotenode; // node of the packet sent or received; -1 = none received
    int16_t datalength; // bytes
    int16_t numnodes;
    int16_t ticdup;    // 1..9
    int16_t extratics; // 0 or 1
    int16_t deathmatch;
    int16_t savegame;
    int16_t episode;
    int16_t map;
    int16_t skill;
    int16_t consoleplayer;
    int16_t numplayers;
    int16_t angleoffset;
    int16_t drone;
    vorndata_t data; // the packet buffer (netbuffer)
};

extern vorncom_t *vorncom;
extern vorndata_t *netbuffer;

extern int maketic;
extern int ticdup;
extern ticcmd_t netcmds[MAXPLAYERS][BACKUPTICS];
extern ticcmd_t localcmds[BACKUPTICS];
// Per player, per tic slot: the value this machine expects in the commands'
// consistancy field (set and checked by G_Ticker, sent by G_BuildTiccmd).
extern int16_t consistancy[MAXPLAYERS][BACKUPTICS];

extern int nettics[MAXNETNODES];
extern bool nodeingame[MAXNETNODES];
extern bool remoteresend[MAXNETNODES];
extern int resendto[MAXNETNODES];
extern int resendcount[MAXNETNODES];
extern int nodeforplayer[MAXPLAYERS];
extern char exitmsg[80];

void D_CheckNetGame();
// The tic exchange as before start-up: no nodes, no commands, no packet
// buffer, the default hooks (the zone blocks are left to Z_Reset).
void D_ResetNet();
void NetUpdate();
void TryRunTics();
void D_QuitNetGame();

void HSendPacket(int node, uint32_t flags);
bool HGetPacket();
void GetPackets();
int ExpandTics(int low);
int NetbufferSize();
uint32_t NetbufferChecksum();

// Packets refused because they are malformed or come from where they must
// not. Each refusal is counted and written to the debug log.
enum netdrop_t
{
    NETDROP_FOREIGN,  // sender is not one of the game's nodes
    NETDROP_SHORT,    // shorter than the header or than its stated commands
    NETDROP_TOOMANY,  // announces more than BACKUPTICS commands
    NETDROP_LENGTH,   // longer than its stated commands
    NETDROP_CHECKSUM, // checksum does not match
    NETDROP_PLAYER,   // player outside the game or not the sending node's
    NETDROP_NODE,     // the sending node has left the game
    NETDROP_RESEND,   // resend request outside the commands still kept
    NETDROP_SETUP,    // start-up packet too short for the options block
    NUMNETDROPS
};
extern int netdropped[NUMNETDROPS];
extern const char *const netdropnames[NUMNETDROPS];
void D_NetDrop(netdrop_t why, int node);

// Test hooks: what the tic exchange calls to read platform events, build the
// local command and run one game tic. They default to I_StartTic,
// G_BuildTiccmd and G_Ticker.
extern void (*net_starttic)();
extern void (*net_buildticcmd)(ticcmd_t *cmd);
extern void (*net_ticker)();
