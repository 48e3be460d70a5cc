// MUS to MIDI conversion.
//
// A MUS lump: "MUS" 0x1A, score length, score start, primary and secondary
// channel counts, instrument count (16-bit little-endian each), the
// instrument numbers, then the score: events of a descriptor byte (bits 0-3
// channel, 4-6 type, bit 7 "a delay follows"), their data bytes and, after
// a descriptor with bit 7, a delay in MUS ticks (7 bits a byte, most
// significant first). Each MUS channel becomes one MIDI channel with a
// track of its own; MUS channel 15 is percussion (MIDI channel 9). Track 0
// holds the key signature and the tempo.
#include "mmus2mid.h"

#include "m_bytes.h"
#include "z_zone.h"

#include <cstring>

namespace
{

constexpr int TRACKBUFFERSIZE = 1024;
constexpr int DEFAULT_DIVISION = 70;
// The largest delta a MIDI variable-length number can hold (four bytes).
constexpr uint64_t MAX_DELTA = 0x0FFFFFFF;

struct TrackInfo
{
    char velocity;   // last note volume
    int64_t deltaT;  // MUS ticks since this track's last event
    byte lastEvt;    // last status byte written (running status)
    int64_t alloced; // buffer capacity
};

TrackInfo tracks[MIDI_TRACKS];

// MUS controller 0..14 to MIDI (0 is the program change).
const byte MUS2MIDcontrol[15] = {0, 0, 1, 7, 10, 11, 91, 93, 64, 67, 120, 123, 126, 127, 121};

// Key signature C major, tempo 631578 microseconds per quarter note.
const byte tempo_track[13] = {0x00, 0xFF, 0x59, 0x02, 0x00, 0x00, 0x00, 0xFF, 0x51, 0x03, 0x09, 0xA3, 0x1A};

const byte end_of_track[4] = {0x00, 0xFF, 0x2F, 0x00};

signed char MUS2MIDchannel[16]; // MIDI channel of each MUS channel, -1 none yet
byte MIDIchan2track[16];        // track of each MIDI channel

bool TWriteByte(MIDI *mididata, int track, byte b)
{
    auto &t = mididata->track[track];
    TrackInfo &ti = tracks[track];
    if (t.len >= ti.alloced || t.len < 0)
    {
        int64_t cap = ti.alloced ? ti.alloced * 2 : TRACKBUFFERSIZE;
        if (cap > INT32_MAX)
            return false;
        byte *nb = static_cast<byte *>(Z_Malloc((size_t)cap, PU_STATIC, nullptr));
        if (!nb)
            return false;
        if (t.data)
        {
            if (t.len > 0)
                memcpy(nb, t.data, (size_t)t.len);
            Z_Free(t.data);
        }
        if (t.len < 0)
            t.len = 0;
        t.data = nb;
        ti.alloced = cap;
    }
    t.data[t.len++] = b;
    return true;
}

bool TWriteVarLen(MIDI *mididata, int track, uint64_t value)
{
    if (value > MAX_DELTA)
        value = MAX_DELTA;
    byte groups[4];
    int n = 0;
    do
    {
        groups[n++] = (byte)(value & 0x7F);
        value >>= 7;
    } while (value && n < 4);
    while (n-- > 0)
        if (!TWriteByte(mididata, track, (byte)(groups[n] | (n ? 0x80 : 0))))
            return false;
    return true;
}

// Reads a MUS delay; false when the data runs out in the middle.
bool ReadTime(ByteReader &r, uint64_t &time)
{
    time = 0;
    for (;;)
    {
        if (!r.has(1))
            return false;
        byte b = r.u8();
        time = (time << 7) | (b & 0x7F);
        if (time > MAX_DELTA)
            time = MAX_DELTA; // saturate: no score is three weeks long
        if (!(b & 0x80))
            return true;
    }
}

// One above the highest MIDI channel given to MUS channels 0..14, skipping
// the percussion channel 9.
int FirstChannelAvailable(const signed char map[])
{
    int max = -1;
    for (int i = 0; i < 15; i++)
        if (map[i] > max)
            max = map[i];
    return max == 8 ? 10 : max + 1;
}

bool MidiEvent(MIDI *mididata, byte code, byte channel, byte track, int nocomp)
{
    byte newevent = code | channel;
    if (newevent != tracks[track].lastEvt || nocomp)
    {
        if (!TWriteByte(mididata, track, newevent))
            return false;
        tracks[track].lastEvt = newevent;
    }
    return true;
}

void TWriteLength(byte **p, int length)
{
    byte *q = *p;
    q[0] = (byte)((length >> 24) & 0xFF);
    q[1] = (byte)((length >> 16) & 0xFF);
    q[2] = (byte)((length >> 8) & 0xFF);
    q[3] = (byte)(length & 0xFF);
    *p = q + 4;
}

} // namespace

void FreeTracks(MIDI *mididata)
{
    for (int i = 0; i < MIDI_TRACKS; i++)
    {
        if (mididata->track[i].data)
            Z_Free(mididata->track[i].data);
        mididata->track[i].data = nullptr;
        mididata->track[i].len = 0;
        tracks[i].alloced = 0;
    }
}

int mmus2mid(const byte *mus, size_t muslen, MIDI *mididata, int division, int nocomp)
{
    ByteReader r(mus, muslen, "MUS lump");
    mididata->truncated = false;

    uint32_t scorelen = 0, scorestart = 0, channels = 0;
    if (r.has(14))
    {
        r.skip(4); // "MUS" 0x1A
        scorelen = r.u16le();
        scorestart = r.u16le();
        channels = r.u16le();
    }
    size_t size = (size_t)scorestart + scorelen;
    if (size == 0 || scorestart >= muslen)
        return MUSDATAMT;
    if (channels > 15)
        return TOOMCHAN;
    if (size > muslen)
    {
        size = muslen; // the header promises more score than the lump holds
    }

    for (int i = 0; i < MIDI_TRACKS; i++)
    {
        if (mididata->track[i].data)
            Z_Free(mididata->track[i].data);
        mididata->track[i].data = nullptr;
        mididata->track[i].len = 0;
        tracks[i] = TrackInfo{64, 0, 0, 0};
    }
    memset(MUS2MIDchannel, -1, sizeof MUS2MIDchannel);
    memset(MIDIchan2track, 0, sizeof MIDIchan2track);

    if (!division)
        division = DEFAULT_DIVISION;
    mididata->divisions = division;

    mididata->track[0].data = static_cast<byte *>(Z_Malloc(17, PU_STATIC, nullptr));
    if (!mididata->track[0].data)
        return MEMALLOC;
    memcpy(mididata->track[0].data, tempo_track, sizeof tempo_track);
    mididata->track[0].len = sizeof tempo_track;
    tracks[0].alloced = 17;
    int trackcnt = 1;

    // Only the score is read, and never past the lump.
    ByteReader score(mus, size, "MUS score");
    score.seek(scorestart);
    bool ended = false;
    while (score.remaining() > 0)
    {
        byte desc = score.u8();
        int evtype = (desc >> 4) & 7;
        int muschannel = desc & 15;
        if (evtype == 6)
        {
            ended = true;
            break;
        }

        // The event's data, read whole before anything is written, so a
        // score cut inside an event ends at the previous one.
        byte data1 = 0, data2 = 0;
        bool whole = true;
        switch (evtype)
        {
        case 0: // release note
        case 2: // pitch bend
        case 3: // system event
            whole = score.has(1);
            if (whole)
                data1 = score.u8();
            break;
        case 1: // play note
            whole = score.has(1);
            if (whole)
            {
                data1 = score.u8();
                if (data1 & 0x80)
                {
                    whole = score.has(1);
                    if (whole)
                        data2 = score.u8();
                }
            }
            break;
        case 4: // controller change
            whole = score.has(2);
            if (whole)
            {
                data1 = score.u8();
                data2 = score.u8();
            }
            break;
        default: // 5, 7
            return BADMUSCTL;
        }
        if (!whole)
            break;
        if (evtype == 3 && (data1 < 10 || data1 > 14))
            return BADSYSEVT;
        if (evtype == 4 && data1 > 9)
            return BADCTLCHG;

        if (MUS2MIDchannel[muschannel] == -1)
        {
            MUS2MIDchannel[muschannel] = (signed char)(muschannel == 15 ? 9 : FirstChannelAvailable(MUS2MIDchannel));
            MIDIchan2track[MUS2MIDchannel[muschannel]] = (byte)trackcnt++;
        }
        byte MIDIchannel = (byte)MUS2MIDchannel[muschannel];
        byte MIDItrack = MIDIchan2track[MIDIchannel];

        if (!TWriteVarLen(mididata, MIDItrack, (uint64_t)tracks[MIDItrack].deltaT))
            return MEMALLOC;
        tracks[MIDItrack].deltaT = 0;

        bool ok = true;
        switch (evtype)
        {
        case 0:
            ok = MidiEvent(mididata, 0x90, MIDIchannel, MIDItrack, nocomp) &&
                 TWriteByte(mididata, MIDItrack, data1 & 0x7F) && TWriteByte(mididata, MIDItrack, 0);
            break;
        case 1:
            if (data1 & 0x80)
                tracks[MIDItrack].velocity = (char)(data2 & 0x7F);
            ok = MidiEvent(mididata, 0x90, MIDIchannel, MIDItrack, nocomp) &&
                 TWriteByte(mididata, MIDItrack, data1 & 0x7F) &&
                 TWriteByte(mididata, MIDItrack, (byte)tracks[MIDItrack].velocity);
            break;
        case 2:
            ok = MidiEvent(mididata, 0xE0, MIDIchannel, MIDItrack, nocomp) &&
                 TWriteByte(mididata, MIDItrack, (byte)((data1 & 1) << 6)) &&
                 TWriteByte(mididata, MIDItrack, data1 >> 1);
            break;
        case 3:
            ok = MidiEvent(mididata, 0xB0, MIDIchannel, MIDItrack, nocomp) &&
                 TWriteByte(mididata, MIDItrack, MUS2MIDcontrol[data1]) &&
                 TWriteByte(mididata, MIDItrack, data1 == 12 ? (byte)(channels + 1) : 0);
            break;
        case 4:
            if (data1 == 0)
                ok = MidiEvent(mididata, 0xC0, MIDIchannel, MIDItrack, nocomp);
            else
                ok = MidiEvent(mididata, 0xB0, MIDIchannel, MIDItrack, nocomp) &&
                     TWriteByte(mididata, MIDItrack, MUS2MIDcontrol[data1]);
            ok = ok && TWriteByte(mididata, MIDItrack, data2 & 0x7F);
            break;
        }
        if (!ok)
            return MEMALLOC;

        if (desc & 0x80)
        {
            uint64_t delay;
            if (!ReadTime(score, delay))
                break;
            for (int i = 0; i < MIDI_TRACKS; i++)
            {
                tracks[i].deltaT += (int64_t)delay;
                if (tracks[i].deltaT > (int64_t)MAX_DELTA)
                    tracks[i].deltaT = MAX_DELTA;
            }
        }
    }
    if (!ended)
        mididata->truncated = true;

    // Close every track that has data (also a score cut short, so that
    // what it had plays) and free the empty ones.
    for (int i = 0; i < MIDI_TRACKS; i++)
    {
        auto &t = mididata->track[i];
        if (t.len > 0)
        {
            for (byte b : end_of_track)
                if (!TWriteByte(mididata, i, b))
                    return MEMALLOC;
            byte *shrunk = static_cast<byte *>(Z_Malloc((size_t)t.len, PU_STATIC, nullptr));
            if (!shrunk)
                return MEMALLOC;
            memcpy(shrunk, t.data, (size_t)t.len);
            Z_Free(t.data);
            t.data = shrunk;
            tracks[i].alloced = t.len;
        }
        else if (t.data)
        {
            Z_Free(t.data);
            t.data = nullptr;
            tracks[i].alloced = 0;
        }
    }
    return 0;
}

int MIDIToMidi(MIDI *mididata, byte **mid, int *midlen)
{
    int ntrks = 0;
    size_t total = 14;
    for (int i = 0; i < MIDI_TRACKS; i++)
        if (mididata->track[i].len > 0)
        {
            ntrks++;
            total += (size_t)mididata->track[i].len + 8;
        }
    if (total > INT32_MAX)
        return MEMALLOC;
    byte *buf = static_cast<byte *>(Z_Malloc(total, PU_STATIC, nullptr));
    if (!buf)
        return MEMALLOC;

    byte *p = buf;
    memcpy(p, "MThd", 4);
    p += 4;
    TWriteLength(&p, 6);
    *p++ = 0x00; // format 1
    *p++ = 0x01;
    *p++ = 0x00;
    *p++ = (byte)ntrks;
    *p++ = (byte)((mididata->divisions >> 8) & 0x7F);
    *p++ = (byte)(mididata->divisions & 0xFF);
    for (int i = 0; i < MIDI_TRACKS; i++)
    {
        auto &t = mididata->track[i];
        if (t.len <= 0)
            continue;
        memcpy(p, "MTrk", 4);
        p += 4;
        TWriteLength(&p, t.len);
        memcpy(p, t.data, (size_t)t.len);
        p += t.len;
    }
    *mid = buf;
    *midlen = (int)(p - buf);
    return 0;
}
