/*
 * Turns a list of notes into the bytes of a MUS lump. Each note is checked and becomes a play and
 * a release event; the events are sorted by time and the instrument and volume setup goes in front
 * of them. MUS stores the delay after an event, not a time stamp, so the events are first built
 * with absolute times and then joined, each one looking ahead to the next. The header is assembled
 * after the score because it holds the score's length.
 */
#include "wadkit/mus.h"

#include <algorithm>

namespace wadkit
{

namespace
{

// Collects 7-bit groups, lowest first, then writes them in reverse. 200 gives the groups 0x48 and
// 1, so the bytes are 0x81 0x48. The do loop makes v = 0 a single 0 byte, and five groups are
// enough for 32 bits.
void varlen(Bytes &out, uint32_t v)
{
    uint8_t buf[5];
    int n = 0;
    do
    {
        buf[n++] = uint8_t(v & 0x7f);
        v >>= 7;
    } while (v);
    for (int i = n - 1; i >= 0; i--)
        out.push_back(uint8_t(buf[i] | (i ? 0x80 : 0)));
}

struct Ev
{
    uint32_t time;
    int kind; // 0 release, 1 play
    int channel, note, volume;
    size_t index;
};

} // namespace

Bytes encode_mus(const MusSong &song)
{
    bool used[16] = {};
    std::vector<Ev> ev;
    for (size_t i = 0; i < song.notes.size(); i++)
    {
        const MusNote &n = song.notes[i];
        // The limits on start and length keep their sum at or below 0x1ffffffe, so the release
        // time cannot wrap around.
        if (n.channel < 0 || n.channel > 15 || n.note < 0 || n.note > 127 || n.volume < 0 ||
            n.volume > 127 || n.length < 1 || n.start > 0x0fffffffu || n.length > 0x0fffffffu)
            throw Error("MUS note " + std::to_string(i) + " is out of range");
        used[n.channel] = true;
        ev.push_back({n.start, 1, n.channel, n.note, n.volume, i});
        ev.push_back({n.start + n.length, 0, n.channel, n.note, 0, i});
    }
    std::stable_sort(ev.begin(), ev.end(), [](const Ev &a, const Ev &b) {
        if (a.time != b.time)
            return a.time < b.time;
        return a.kind < b.kind; // releases first
    });
    std::vector<int> instruments;
    int channels = 0;
    for (int c = 0; c < 15; c++)
        if (used[c])
        {
            int p = song.instruments[c];
            if (p < 0 || p > 127)
                throw Error("MUS channel " + std::to_string(c) + ": instrument out of range");
            // The count reaches up to the highest channel used: notes on channels 0 and 3 alone
            // give 4.
            channels = c + 1;
            if (std::find(instruments.begin(), instruments.end(), p) == instruments.end())
                instruments.push_back(p);
        }
    if (used[15])
        for (const MusNote &n : song.notes)
            if (n.channel == 15 && std::find(instruments.begin(), instruments.end(), 100 + n.note) == instruments.end())
                instruments.push_back(100 + n.note);
    std::sort(instruments.begin(), instruments.end());

    // Score.
    Bytes score;
    struct Raw
    {
        uint32_t time;
        Bytes bytes; // descriptor without bit 7, then data
    };
    std::vector<Raw> raw;
    for (int c = 0; c < 15; c++)
        if (used[c])
        {
            raw.push_back({0, {uint8_t(0x40 | c), 0, uint8_t(song.instruments[c])}});
            raw.push_back({0, {uint8_t(0x40 | c), 3, 127}});
        }
    for (const Ev &e : ev)
        if (e.kind == 1)
            raw.push_back({e.time, {uint8_t(0x10 | e.channel), uint8_t(0x80 | e.note), uint8_t(e.volume)}});
        else
            raw.push_back({e.time, {uint8_t(e.channel), uint8_t(e.note)}});
    for (size_t i = 0; i < raw.size(); i++)
    {
        uint32_t next = i + 1 < raw.size() ? raw[i + 1].time : raw[i].time;
        Bytes b = raw[i].bytes;
        // Events on the same tick follow each other with no delay byte. The last event is compared
        // with its own time, so the score end comes right after it.
        if (next > raw[i].time)
            b[0] |= 0x80;
        score.insert(score.end(), b.begin(), b.end());
        if (next > raw[i].time)
            varlen(score, next - raw[i].time);
    }
    score.push_back(0x60);
    if (score.size() > 65535)
        throw Error("MUS score longer than 65535 bytes");
    Bytes out;
    ByteOut w(out);
    int start = 14 + 2 * int(instruments.size());
    w.u8('M');
    w.u8('U');
    w.u8('S');
    w.u8(0x1a);
    w.le16(int(score.size()));
    w.le16(start);
    w.le16(channels);
    w.le16(0);
    w.le16(int(instruments.size()));
    for (int p : instruments)
        w.le16(p);
    w.bytes(score);
    return out;
}

} // namespace wadkit
