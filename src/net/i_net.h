// The UDP transport of the tic exchange: options, peer addresses, and the
// wire form of a packet (16- and 32-bit fields big-endian).
#pragma once

#include "d_net.h"
#include "m_bytes.h"

extern int VORNPORT; // UDP port to listen on and default port of the peers

// Send / receive one packet as the communication block says.
extern void (*netsend)();
extern void (*netget)();

void I_InitNetwork();
void I_NetCmd();
void PacketSend();
void PacketGet();
void I_QuitNetwork();

// The wire form: 8 header bytes, then 8 bytes per command.
void I_NetEncodePacket(const vorndata_t *pkt, ByteWriter &out);
// Decodes a datagram into *pkt. A datagram shorter than its header or than
// the commands it announces, or announcing more than BACKUPTICS commands, is
// refused (false, *why says why) and *pkt is left as it was.
bool I_NetDecodePacket(const byte *data, size_t length, vorndata_t *pkt, netdrop_t *why);

// Parses a -net peer, "host" or "host:port" (port 1..65535); the port is
// default_port when none is given. False when the port part is not a number
// in range.
bool I_NetParsePeer(const char *arg, char *host, size_t hostsize, int *port, int default_port);
