/*
 * Packs sample data and note lists into the lump layouts given in the header. A sound is a short
 * header followed by its samples. For music, each note becomes a press and a release, the channel
 * settings are added at tick 0, and a sort puts everything in playing order before the gaps
 * between events are written as delays. The score is finished before the header because the header
 * holds its length.
 */
#include "sg_encode.h"

#include <algorithm>
#include <string>

namespace samplegame
{

wadkit::Bytes encode_sound(std::span<const uint8_t> samples, int rate)
{
    if (rate < 1 || rate > 65535)
        throw wadkit::Error("sound rate " + std::to_string(rate) + " is outside 1..65535");
    wadkit::Bytes out;
    wadkit::ByteOut w(out);
    w.le16(3);
    w.le16(rate);
    w.le32(int64_t(samples.size()));
    w.bytes(samples);
    return out;
}

namespace
{

struct Event
{
    uint32_t time;
    int order; // releases first, then controllers, then notes
    std::vector<uint8_t> bytes; // descriptor without the delay bit, then data
};

// Splits off 7 bits at a time, lowest first, then writes them in reverse. 200 becomes 0x81 0x48;
// five bytes are enough for 32 bits.
void delay(wadkit::Bytes &out, uint32_t d)
{
    uint8_t buf[5];
    int n = 0;
    buf[n++] = uint8_t(d & 0x7f);
    while (d >>= 7)
        buf[n++] = uint8_t((d & 0x7f) | 0x80);
    while (n > 0)
        out.push_back(buf[--n]);
}

} // namespace

wadkit::Bytes encode_mus(const MusSong &song)
{
    std::vector<Event> ev;
    std::array<bool, 16> used{};
    for (const MusNote &n : song.notes)
    {
        if (n.channel < 0 || n.channel > 15 || n.note < 0 || n.note > 127 || n.volume < 0 || n.volume > 127 ||
            n.length < 1)
            throw wadkit::Error("MUS note out of range");
        used[n.channel] = true;
        ev.push_back({n.start, 2, {uint8_t(0x10 | n.channel), uint8_t(n.note | 0x80), uint8_t(n.volume)}});
        ev.push_back({n.start + n.length, 0, {uint8_t(0x00 | n.channel), uint8_t(n.note)}});
    }
    int channels = 0;
    // Channel 15 is left out: it gets a volume below but no instrument. The channel count is the
    // highest used number plus one, so gaps count too.
    for (int c = 0; c < 15; c++)
        if (used[c])
        {
            channels = c + 1;
            int vol = song.volumes[c] ? song.volumes[c] : 110;
            ev.push_back({0, 1, {uint8_t(0x40 | c), 0, uint8_t(song.instruments[c] & 0x7f)}});
            ev.push_back({0, 1, {uint8_t(0x40 | c), 3, uint8_t(vol & 0x7f)}});
        }
    if (used[15])
        ev.push_back({0, 1, {uint8_t(0x40 | 15), 3, 110}});
    // Releases sort before presses on the same tick, so a repeated note ends before it starts
    // again.
    std::stable_sort(ev.begin(), ev.end(), [](const Event &a, const Event &b) {
        return a.time != b.time ? a.time < b.time : a.order < b.order;
    });
    wadkit::Bytes score;
    for (size_t i = 0; i < ev.size(); i++)
    {
        // The last event takes its own time as the next one and so gets no delay.
        uint32_t next = i + 1 < ev.size() ? ev[i + 1].time : ev[i].time;
        uint32_t d = next - ev[i].time;
        std::vector<uint8_t> b = ev[i].bytes;
        if (d > 0)
            b[0] |= 0x80;
        score.insert(score.end(), b.begin(), b.end());
        if (d > 0)
            delay(score, d);
    }
    score.push_back(0x60); // score end
    std::vector<int> instr;
    for (int c = 0; c < 15; c++)
        if (used[c])
            instr.push_back(song.instruments[c]);
    wadkit::Bytes out = {'M', 'U', 'S', 0x1a};
    wadkit::ByteOut w(out);
    if (score.size() > 65535)
        throw wadkit::Error("MUS score longer than 65535 bytes");
    w.le16(int(score.size()));
    // The header is 14 bytes plus 2 for each instrument; with two instruments the score starts at
    // 18.
    w.le16(14 + 2 * int(instr.size()));
    w.le16(channels);
    w.le16(0);
    w.le16(int(instr.size()));
    for (int i : instr)
        w.le16(i);
    out.insert(out.end(), score.begin(), score.end());
    return out;
}

} // namespace samplegame
