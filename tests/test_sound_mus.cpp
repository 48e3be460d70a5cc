// MUS scores to MIDI files: the converter's output is read back by a MIDI
// file reader written here from the file format (chunks, variable-length
// deltas, running status, meta and system-exclusive events), on hand-made
// scores and on every song of the sample game; cut and random inputs must
// give a clean refusal or a valid file.
#include "mmus2mid.h"
#include "z_zone.h"

#include "wadkit/wad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<byte>;

// ---------------------------------------------------------------------------
// A MIDI file reader

struct MidiEvent
{
    // Running sum of the deltas from the start of the track, so events in different tracks can be
    // compared directly.
    uint64_t time;  // absolute ticks
    byte status;    // 0x80..0xEF, 0xFF meta, 0xF0/0xF7 sysex
    byte data[2];   // channel message data, or data[0] = meta type
};

struct MidiTrack
{
    std::vector<MidiEvent> events;
    uint64_t ticks = 0; // time of the end-of-track event
    // Once set, the reader accepts no further event in the track; a track that never sets it is
    // refused.
    bool ends_with_eot = false;
};

struct MidiFile
{
    // On an error, the other fields hold only what was read before the fault, so tests check this
    // one first.
    std::string error; // empty when the file is well formed
    int format = -1, ntrks = 0, division = 0;
    std::vector<MidiTrack> tracks;
};

// A bounded reader over part of a buffer. Reading at the end sets bad and yields 0 instead of
// touching memory, so a caller can read several fields and test bad once afterwards. It keeps a
// reference, so the buffer must outlive it.
struct Cursor
{
    const Bytes &b;
    size_t p = 0, end;
    bool bad = false;
    int u8()
    {
        if (p >= end)
        {
            bad = true;
            return 0;
        }
        return b[p++];
    }
    // Big-endian, as MIDI stores its numbers: the bytes 00 00 00 06 give 6.
    uint32_t be(int n)
    {
        uint32_t v = 0;
        for (int i = 0; i < n; i++)
            v = v << 8 | (uint32_t)u8();
        return v;
    }
    // At most four bytes, as the format allows.
    uint32_t varlen()
    {
        // Seven bits per byte, high group first, with bit 7 meaning that another byte follows:
        // 0x81 0x48 gives 1 * 128 + 72 = 200. At the end of the data u8 returns 0, which stops the
        // loop with bad already set.
        uint32_t v = 0;
        for (int i = 0; i < 4; i++)
        {
            int c = u8();
            v = v << 7 | (uint32_t)(c & 0x7F);
            if (!(c & 0x80))
                return v;
        }
        // The fourth byte still asked for another one.
        bad = true;
        return v;
    }
};

// Only for channel messages, 0x80 to 0xEF. Program change and channel pressure carry one data
// byte, the others two.
int DataBytes(byte status)
{
    switch (status & 0xF0)
    {
    case 0xC0:
    case 0xD0:
        return 1;
    default:
        return 2;
    }
}

// Stops at the first fault. The returns use the comma operator: the message is stored in f.error,
// then f itself is returned.
MidiFile ReadMidi(const Bytes &b)
{
    MidiFile f;
    Cursor c{b, 0, b.size()};
    // 14 bytes are the id, the length field and the three 16-bit values, so once this passes none
    // of the header reads below can run out.
    if (b.size() < 14 || memcmp(b.data(), "MThd", 4))
        return f.error = "no MThd", f;
    c.p = 4;
    if (c.be(4) != 6)
        return f.error = "header length", f;
    f.format = (int)c.be(2);
    f.ntrks = (int)c.be(2);
    f.division = (int)c.be(2);
    for (int t = 0; t < f.ntrks; t++)
    {
        // The size test comes first, so that memcmp and the length read stay inside the file.
        if (c.p + 8 > b.size() || memcmp(b.data() + c.p, "MTrk", 4))
            return f.error = "track " + std::to_string(t) + ": no MTrk", f;
        c.p += 4;
        uint32_t len = c.be(4);
        if (c.p + len > b.size())
            return f.error = "track " + std::to_string(t) + ": chunk past the file", f;
        // Each track gets a cursor that ends with its own chunk, so an event that runs over the
        // end sets bad instead of taking bytes from the next track. The outer cursor moves on at
        // once, whatever the events turn out to be.
        Cursor tc{b, c.p, c.p + len};
        c.p += len;
        MidiTrack tr;
        uint64_t now = 0;
        byte running = 0;
        while (tc.p < tc.end && !tc.bad)
        {
            // Tested at the top of the loop, so it fires only if bytes remain after the
            // end-of-track event.
            if (tr.ends_with_eot)
                return f.error = "track " + std::to_string(t) + ": events after end of track", f;
            now += tc.varlen();
            MidiEvent e{now, 0, {0, 0}};
            int s = tc.u8();
            if (s >= 0x80)
            {
                e.status = (byte)s;
                if (s < 0xF0)
                    running = (byte)s;
                else
                    running = 0; // meta and sysex cancel running status
            }
            else
            {
                // A byte below 0x80 here is the first data byte of an event that reuses the
                // previous channel status.
                if (!running)
                    return f.error = "track " + std::to_string(t) + ": data byte without status", f;
                e.status = running;
                // Put the byte back, so that the data loop below reads it as data[0].
                tc.p--;
            }
            if (e.status == 0xFF)
            {
                // Meta events hold a type, a length and that many bytes. Only the type is kept and
                // the contents are skipped.
                e.data[0] = (byte)tc.u8();
                uint32_t n = tc.varlen();
                if (tc.p + n > tc.end)
                    return f.error = "meta event past the track", f;
                tc.p += n;
                if (e.data[0] == 0x2F)
                {
                    if (n != 0)
                        return f.error = "end of track with data", f;
                    tr.ends_with_eot = true;
                    tr.ticks = now;
                }
            }
            else if (e.status == 0xF0 || e.status == 0xF7)
            {
                uint32_t n = tc.varlen();
                if (tc.p + n > tc.end)
                    return f.error = "sysex past the track", f;
                tc.p += n;
            }
            else if (e.status > 0xF0)
                return f.error = "system real-time byte in a file", f;
            else
                for (int i = 0; i < DataBytes(e.status); i++)
                {
                    int d = tc.u8();
                    // Data bytes have seven bits; a set bit 7 means that a status byte stands
                    // where data was due.
                    if (d & 0x80)
                        return f.error = "track " + std::to_string(t) + ": data byte with bit 7", f;
                    e.data[i] = (byte)d;
                }
            tr.events.push_back(e);
        }
        // The loop also ends on bad, after storing an event padded with zeros; returning here
        // keeps that track out of the result.
        if (tc.bad)
            return f.error = "track " + std::to_string(t) + ": event cut by the chunk end", f;
        if (!tr.ends_with_eot)
            return f.error = "track " + std::to_string(t) + ": no end of track", f;
        f.tracks.push_back(std::move(tr));
    }
    // The chunk lengths must add up to the file size exactly.
    if (c.p != b.size())
        return f.error = "bytes after the last track", f;
    return f;
}

// ---------------------------------------------------------------------------
// Conversion helpers

struct Converted
{
    // Stays -1 until the converter has run; 0 means success and that file is filled.
    int rc = -1;
    bool truncated = false;
    Bytes file;
};

// Runs both steps, score to tracks and tracks to file bytes, and copies out what the tests need,
// so that no caller has to free anything.
Converted Convert(const Bytes &mus, int nocomp = 0, int division = 89)
{
    Converted out;
    // Zeroed, so that truncated and the track data have defined values even when the converter
    // refuses the input early.
    MIDI m{};
    out.rc = mmus2mid(mus.data(), mus.size(), &m, division, nocomp);
    out.truncated = m.truncated;
    if (out.rc == 0)
    {
        byte *mid = nullptr;
        int len = 0;
        // EXPECT, because the ASSERT macros of GoogleTest return without a value and cannot be
        // used in a function that returns one.
        EXPECT_EQ(MIDIToMidi(&m, &mid, &len), 0);
        out.file.assign(mid, mid + len);
        Z_Free(mid);
    }
    // Runs after a refusal too, so the error cases also exercise the cleanup of a partly filled
    // structure.
    FreeTracks(&m);
    return out;
}

// A MUS lump around a score.
Bytes Mus(const Bytes &score, int channels = 1, int instruments = 0)
{
    // Header layout: id at 0, score length at 4, score start at 6, channel count at 8, a zero word
    // at 10, instrument count at 12, then one word per instrument. Mus({0x60}) gives length 1,
    // start 14 and a lump of 15 bytes.
    Bytes b = {'M', 'U', 'S', 0x1A};
    // Low byte first, unlike MIDI: 1000 (0x03E8) is stored as E8 03.
    auto u16 = [&](int v) {
        b.push_back((byte)(v & 0xFF));
        b.push_back((byte)(v >> 8));
    };
    int start = 14 + 2 * instruments;
    u16((int)score.size());
    u16(start);
    u16(channels);
    u16(0);
    u16(instruments);
    for (int i = 0; i < instruments; i++)
        u16(0);
    b.insert(b.end(), score.begin(), score.end());
    return b;
}

// The bytes of a track's chunk (without the "MTrk" header), track index in
// file order.
Bytes TrackBytes(const Bytes &file, int index)
{
    // Walks from chunk to chunk with no bounds checks, so call it only on a file that ReadMidi has
    // accepted and with an index below ntrks. The first chunk follows the 14-byte file header.
    size_t p = 14;
    for (int t = 0;; t++)
    {
        uint32_t len = (uint32_t)file[p + 4] << 24 | (uint32_t)file[p + 5] << 16 | (uint32_t)file[p + 6] << 8 | file[p + 7];
        if (t == index)
            return Bytes(file.begin() + (long)p + 8, file.begin() + (long)(p + 8 + len));
        p += 8 + len;
    }
}

// Delta 0, then the end-of-track meta event with length 0.
const Bytes kEot = {0x00, 0xFF, 0x2F, 0x00};

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes r;
    for (const Bytes &p : parts)
        r.insert(r.end(), p.begin(), p.end());
    return r;
}

// ---------------------------------------------------------------------------
// What a MUS score holds, read independently of the converter.

struct MusSummary
{
    bool ended = false;
    // Time of the last event before the score end; a delay that follows that event is not
    // included.
    uint64_t last_event_time = 0;
    std::set<int> channels;
    std::map<int, int> notes; // MUS channel -> play/release events
};

// Meant for complete songs: the caller first checks that the lump has its 14 header bytes and the
// id.
MusSummary ReadMus(const Bytes &mus)
{
    MusSummary s;
    size_t start = mus[6] | mus[7] << 8;
    // The score ends at the length given in the header or at the end of the lump, whichever comes
    // first.
    size_t end = std::min(mus.size(), start + (mus[4] | mus[5] << 8));
    uint64_t now = 0;
    size_t p = start;
    while (p < end)
    {
        byte d = mus[p++];
        // Bit 7 says that a delay follows, bits 4 to 6 are the type and the low four bits the
        // channel: 0x90 is type 1 on channel 0 with a delay.
        int type = (d >> 4) & 7, ch = d & 15;
        // Leaves before the channel is recorded, so the score end alone does not make a channel
        // count as used.
        if (type == 6)
        {
            s.ended = true;
            break;
        }
        // A controller change has two data bytes. A played note has a second one, the volume, only
        // if bit 7 of the first is set: 0xBC is note 60 with a volume after it.
        int n = type == 4 ? 2 : 1;
        if (type == 1 && p < end && (mus[p] & 0x80))
            n = 2;
        p += (size_t)n;
        s.last_event_time = now;
        s.channels.insert(ch);
        // Releases count with plays, because the converter writes both as note-on events.
        if (type <= 1)
            s.notes[ch]++;
        if (d & 0x80)
        {
            uint64_t t = 0;
            byte b;
            // Same seven-bit groups as in MIDI, with at least one byte present. The delay is added
            // after the event's time has been stored, so it moves only later events.
            do
            {
                b = mus[p++];
                t = t << 7 | (b & 0x7F);
            } while (b & 0x80);
            now += t;
        }
    }
    return s;
}

const std::string game_path = std::string(TAVLIN_BINARY_DIR) + "/data/tavlin.wad";

std::vector<std::pair<std::string, Bytes>> SampleSongs()
{
    // The game file is loaded on the first call only. Callers receive copies and may change them
    // freely.
    static std::vector<std::pair<std::string, Bytes>> songs;
    if (songs.empty())
    {
        wadkit::Wad w = wadkit::Wad::load(game_path);
        for (const auto &l : w.lumps)
            if (l.name.size() > 2 && l.name.compare(0, 2, "D_") == 0)
                songs.emplace_back(l.name, Bytes(l.data.begin(), l.data.end()));
    }
    return songs;
}

// ---------------------------------------------------------------------------

TEST(MusToMidi, SmallScoresGiveTheseExactTracks)
{
    struct Case
    {
        const char *what;
        Bytes score;
        int nocomp;
        std::vector<Bytes> tracks; // after the tempo track
    };
    // Events are written as type << 4 | channel, plus 0x80 when a delay follows; 0x60 is the score
    // end. For the pitch bend, the MUS centre 128 becomes the 14-bit centre 8192, sent low seven
    // bits first as 0x00 0x40.
    const Case cases[] = {
        // play note 60 (volume 100) on MUS channel 15, score end
        {"percussion goes to MIDI channel 9", {0x1F, 0xBC, 100, 0x60}, 0, {Cat({{0x00, 0x99, 60, 100}, kEot})}},
        {"release is a note-on of velocity 0", {0x00, 60, 0x60}, 0, {Cat({{0x00, 0x90, 60, 0}, kEot})}},
        // two notes: the second reuses the status byte and the last volume
        {"running status", {0x10, 0xBC, 90, 0x10, 62, 0x60}, 0, {Cat({{0x00, 0x90, 60, 90, 0x00, 62, 90}, kEot})}},
        {"no running status with nocomp", {0x10, 0xBC, 90, 0x10, 62, 0x60}, 1,
         {Cat({{0x00, 0x90, 60, 90, 0x00, 0x90, 62, 90}, kEot})}},
        // channel 0 note, delay 200 (0x81 0x48), channel 1 note, then channel 0 release
        {"a delay reaches every track",
         {0x90, 0xBC, 64, 0x81, 0x48, 0x11, 0xBE, 64, 0x00, 60, 0x60},
         0,
         {Cat({{0x00, 0x90, 60, 64, 0x81, 0x48, 60, 0}, kEot}), Cat({{0x81, 0x48, 0x91, 62, 64}, kEot})}},
        {"pitch bend centre", {0x20, 128, 0x60}, 0, {Cat({{0x00, 0xE0, 0x00, 0x40}, kEot})}},
        {"instrument change is a program change", {0x40, 0, 30, 0x60}, 0, {Cat({{0x00, 0xC0, 30}, kEot})}},
        {"volume controller", {0x40, 3, 127, 0x60}, 0, {Cat({{0x00, 0xB0, 7, 127}, kEot})}},
        {"mono gets the channel count + 1", {0x30, 12, 0x60}, 0, {Cat({{0x00, 0xB0, 126, 2}, kEot})}},
        {"all notes off", {0x30, 11, 0x60}, 0, {Cat({{0x00, 0xB0, 123, 0}, kEot})}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        Converted r = Convert(Mus(c.score), c.nocomp);
        // Fatal, since after a refusal there are no file bytes to compare.
        ASSERT_EQ(r.rc, 0);
        EXPECT_FALSE(r.truncated);
        MidiFile f = ReadMidi(r.file);
        ASSERT_EQ(f.error, "");
        ASSERT_EQ(f.ntrks, (int)c.tracks.size() + 1);
        // The tempo track: a key signature of no sharps or flats, major, then the tempo 0x09A31A,
        // which is 631578 microseconds per quarter note. At 89 ticks per quarter note that is
        // about 141 ticks per second.
        EXPECT_EQ(TrackBytes(r.file, 0), Bytes({0x00, 0xFF, 0x59, 0x02, 0x00, 0x00, 0x00, 0xFF, 0x51, 0x03, 0x09, 0xA3,
                                                0x1A, 0x00, 0xFF, 0x2F, 0x00}));
        for (size_t t = 0; t < c.tracks.size(); t++)
            EXPECT_EQ(TrackBytes(r.file, (int)t + 1), c.tracks[t]) << "track " << t + 1;
    }
}

TEST(MusToMidi, TenChannelsSkipThePercussionChannel)
{
    Bytes score;
    // One note per channel without a volume byte, as 60 has bit 7 clear.
    for (int ch = 0; ch < 10; ch++)
        score.insert(score.end(), {(byte)(0x10 | ch), 60});
    score.push_back(0x60);
    Converted r = Convert(Mus(score, 10));
    ASSERT_EQ(r.rc, 0);
    MidiFile f = ReadMidi(r.file);
    ASSERT_EQ(f.error, "");
    ASSERT_EQ(f.ntrks, 11);
    // MIDI channel 9 is kept for percussion, so MUS channel 9 moves up to 10 and its status byte
    // becomes 0x9A.
    const int expected[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10};
    for (int ch = 0; ch < 10; ch++)
    {
        // Track 0 is the tempo track, hence the + 1.
        ASSERT_FALSE(f.tracks[ch + 1].events.empty());
        EXPECT_EQ(f.tracks[ch + 1].events[0].status, 0x90 | expected[ch]) << "MUS channel " << ch;
    }
}

TEST(MusToMidi, BadScoresGiveTheirErrorCodes)
{
    struct Case
    {
        const char *what;
        Bytes lump;
        int rc;
    };
    // A bare 14-byte header with score length 0 and score start 0.
    Bytes empty = {'M', 'U', 'S', 0x1A, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    const Case cases[] = {
        {"no score at all", empty, MUSDATAMT},
        {"shorter than the header", Bytes{'M', 'U', 'S', 0x1A, 4, 0}, MUSDATAMT},
        {"score start past the lump", [] {
             Bytes b = Mus({0x60});
             // Low byte of the score start: 200 in a lump of 15 bytes.
             b[6] = 200;
             return b;
         }(),
         MUSDATAMT},
        {"16 channels", Mus({0x60}, 16), TOOMCHAN},
        {"event type 5", Mus({0x50, 0, 0x60}), BADMUSCTL},
        {"event type 7", Mus({0x70, 0x60}), BADMUSCTL},
        {"system event 9", Mus({0x30, 9, 0x60}), BADSYSEVT},
        {"system event 15", Mus({0x30, 15, 0x60}), BADSYSEVT},
        {"controller 10", Mus({0x40, 10, 0, 0x60}), BADCTLCHG},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Convert(c.lump).rc, c.rc);
    }
}

TEST(MusToMidi, ACutScoreIsClosedAtItsLastWholeEvent)
{
    // note, delay 10, note, delay 20, release... then the lump ends inside
    // an event and without a score end.
    Bytes score = {0x90, 0xBC, 100, 10, 0x90, 62, 20, 0x00};
    Bytes lump = Mus(score);
    Converted r = Convert(lump);
    ASSERT_EQ(r.rc, 0);
    EXPECT_TRUE(r.truncated);
    MidiFile f = ReadMidi(r.file);
    ASSERT_EQ(f.error, "");
    ASSERT_EQ(f.ntrks, 2);
    // Note 62 comes 10 ticks after note 60 and reuses its status and volume. The last event lacks
    // its note byte and is dropped along with the 20 ticks before it, so the end of track follows
    // note 62 with delta 0.
    EXPECT_EQ(TrackBytes(r.file, 1), Cat({{0x00, 0x90, 60, 100, 10, 62, 100}, kEot}));

    // A header that promises more score than the lump holds.
    Bytes lying = Mus({0x10, 60, 0x60});
    // Low byte of the score length: it now claims 255 bytes where 3 exist.
    lying[4] = 0xFF;
    Converted l = Convert(lying);
    ASSERT_EQ(l.rc, 0);
    EXPECT_FALSE(l.truncated); // the score end is there
    EXPECT_EQ(ReadMidi(l.file).error, "");
}

TEST(MusToMidi, EverySampleSongIsAValidMidiFileOfTheScoresLength)
{
    auto songs = SampleSongs();
    ASSERT_GE(songs.size(), 60u);
    int with_drums = 0;
    for (const auto &[name, mus] : songs)
    {
        SCOPED_TRACE(name);
        ASSERT_GE(mus.size(), 14u);
        ASSERT_EQ(memcmp(mus.data(), "MUS\x1a", 4), 0);
        MusSummary s = ReadMus(mus);
        ASSERT_TRUE(s.ended);
        Converted r = Convert(mus);
        ASSERT_EQ(r.rc, 0);
        EXPECT_FALSE(r.truncated);
        MidiFile f = ReadMidi(r.file);
        ASSERT_EQ(f.error, "");
        EXPECT_EQ(f.format, 1);
        EXPECT_EQ(f.division, 89);
        // One track for each MUS channel that has an event, plus the tempo track.
        EXPECT_EQ(f.ntrks, (int)s.channels.size() + 1);

        uint64_t longest = 0;
        std::map<int, int> notes_on_channel;
        for (const MidiTrack &t : f.tracks)
        {
            longest = std::max(longest, t.ticks);
            std::set<int> chans;
            for (const MidiEvent &e : t.events)
                if (e.status < 0xF0)
                {
                    chans.insert(e.status & 15);
                    // Releases are included, being note-ons of velocity 0, which matches how
                    // ReadMus counts.
                    if ((e.status & 0xF0) == 0x90)
                        notes_on_channel[e.status & 15]++;
                }
            EXPECT_LE(chans.size(), 1u) << "one MIDI channel per track";
        }
        // Holds because the delay between the last event and the score end is not written to the
        // tracks.
        EXPECT_EQ(longest, s.last_event_time) << "duration in ticks";
        with_drums += s.notes.count(15) ? 1 : 0;
        if (s.notes.count(15))
            EXPECT_EQ(notes_on_channel[9], s.notes[15]) << "percussion on channel 9";
        else
            EXPECT_EQ(notes_on_channel.count(9), 0u);
        // Melodic notes are compared as a total, so this check does not depend on which MIDI
        // channel each MUS channel was given.
        int melodic = 0;
        for (auto [ch, n] : s.notes)
            if (ch != 15)
                melodic += n;
        int midi_melodic = 0;
        for (auto [ch, n] : notes_on_channel)
            if (ch != 9)
                midi_melodic += n;
        EXPECT_EQ(midi_melodic, melodic);
    }
    // Without at least one song with drums, the percussion comparison above would never have run.
    EXPECT_GT(with_drums, 0) << "the sample songs have drums";
}

// The result of any input: a refusal, or a file that reads back cleanly.
void ExpectCleanResult(const Bytes &lump)
{
    // An ASSERT failure only leaves this function, so callers that loop must test HasFatalFailure
    // themselves. A refusal must return a code in the range from TOOMCHAN to BADCTLCHG.
    Converted r = Convert(lump);
    if (r.rc == 0)
    {
        MidiFile f = ReadMidi(r.file);
        ASSERT_EQ(f.error, "") << "input of " << lump.size() << " bytes";
        EXPECT_EQ(f.format, 1);
    }
    else
        EXPECT_TRUE(r.rc >= TOOMCHAN && r.rc <= BADCTLCHG) << r.rc;
}

TEST(MusToMidi, EveryPrefixOfARealSongIsCleanlyHandled)
{
    auto songs = SampleSongs();
    ASSERT_FALSE(songs.empty());
    // The shortest song keeps this affordable: each prefix is converted from its start, so the
    // work grows with the square of the length.
    auto shortest = std::min_element(songs.begin(), songs.end(),
                                     [](const auto &a, const auto &b) { return a.second.size() < b.second.size(); });
    const Bytes &song = shortest->second;
    // Covers the empty lump at 0 and the whole song at the last step.
    for (size_t n = 0; n <= song.size(); n++)
    {
        // Copied into a buffer of exactly n bytes, so that the sanitizer
        // sees any read past the given length.
        Bytes prefix(song.begin(), song.begin() + (long)n);
        prefix.shrink_to_fit();
        ExpectCleanResult(prefix);
        if (HasFatalFailure())
            return;
    }
}

TEST(MusToMidi, RandomAndDamagedInputsAreCleanlyHandled)
{
    // A fixed seed, and plain remainders instead of library distributions, so the sequence of
    // inputs is the same on each run.
    std::mt19937 rng(1234);
    auto songs = SampleSongs();
    ASSERT_FALSE(songs.empty());
    for (int i = 0; i < 1500; i++)
    {
        Bytes b;
        switch (i % 3)
        {
        case 0: // random bytes
            // 0 to 299 bytes, so empty lumps and ones shorter than the header can occur.
            b.resize(rng() % 300);
            for (byte &x : b)
                x = (byte)rng();
            break;
        case 1: // a valid header over a random score
        {
            Bytes score(rng() % 200);
            for (byte &x : score)
                x = (byte)rng();
            // Channel counts from 0 to 15, below the 16 that is refused outright, so the random
            // events themselves are reached.
            b = Mus(score, (int)(rng() % 16));
            if (rng() % 2)
                b[4] = (byte)rng(); // the score length may lie
            break;
        }
        default: // a real song with a few bytes changed
            b = songs[rng() % songs.size()].second;
            // b is a copy, so the damage does not build up from round to round. The same position
            // may be hit twice, so up to four bytes change.
            for (int k = 0; k < 4; k++)
                b[rng() % b.size()] = (byte)rng();
            break;
        }
        b.shrink_to_fit();
        ExpectCleanResult(b);
        if (HasFatalFailure())
            return;
    }
}

} // namespace
