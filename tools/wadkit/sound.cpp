/*
 * Turns 8-bit or 16-bit PCM into sound lumps and back, and generates tones and noise that fade
 * with time. encode_sound_s16 converts its samples and hands them to encode_sound, so both share
 * its rate and length checks. The two synthesisers differ only in the wave function they pass to
 * synth.
 */
#include "wadkit/sound.h"

#include <algorithm>
#include <cmath>

namespace wadkit
{

Bytes encode_sound(std::span<const uint8_t> samples, int rate)
{
    if (rate < 1 || rate > 65535)
        throw Error("sound rate " + std::to_string(rate) + " is outside 1..65535");
    if (samples.size() > 0xffffffffu - 8)
        throw Error("sound too long");
    Bytes out;
    ByteOut w(out);
    w.le16(3);
    w.le16(rate);
    w.le32(int64_t(samples.size()));
    w.bytes(samples);
    return out;
}

Bytes encode_sound_s16(std::span<const int16_t> samples, int rate)
{
    std::vector<uint8_t> s8;
    s8.reserve(samples.size());
    for (int16_t v : samples)
    {
        // Rounding can land one past the top: 32767 gives 128 + 128 = 256, which the clamp brings
        // to 255, while -32768 gives exactly 0.
        int u = int(std::lround(v / 256.0)) + 128;
        s8.push_back(uint8_t(std::clamp(u, 0, 255)));
    }
    return encode_sound(s8, rate);
}

SoundData decode_sound(std::span<const uint8_t> lump)
{
    ByteIn r(lump, "sound lump");
    int fmt = r.u16();
    if (fmt != 3)
        throw Error("sound lump: format " + std::to_string(fmt) + ", not 3");
    SoundData d;
    d.rate = r.u16();
    uint32_t n = r.u32();
    if (n > r.remaining())
        throw Error("sound lump: " + std::to_string(n) + " samples but only " +
                    std::to_string(r.remaining()) + " bytes");
    auto s = r.bytes(n);
    d.samples.assign(s.begin(), s.end());
    return d;
}

namespace
{

std::vector<uint8_t> synth(double seconds, int rate, double volume, double decay, auto wave)
{
    size_t n = size_t(std::max(0.0, seconds) * rate);
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; i++)
    {
        double t = double(i) / rate;
        double a = volume * std::exp(-decay * t) * wave(i, t);
        // A wave of -1..1 at volume 1 maps to 1..255 around 128; anything louder is clamped
        // instead of wrapping.
        out[i] = uint8_t(std::clamp(int(std::lround(128 + 127 * a)), 0, 255));
    }
    return out;
}

} // namespace

std::vector<uint8_t> synth_tone(double freq, double seconds, int rate, double volume, double decay)
{
    return synth(seconds, rate, volume, decay,
                 [&](size_t, double t) { return std::sin(2 * 3.14159265358979323846 * freq * t); });
}

std::vector<uint8_t> synth_noise(double seconds, uint32_t seed, int rate, double volume, double decay)
{
    // Xorshift never leaves state 0, so seed 0 is replaced and gives the same noise as seed 1.
    uint32_t s = seed ? seed : 1;
    return synth(seconds, rate, volume, decay, [&](size_t, double) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s & 0xffff) / 32767.5 - 1.0;
    });
}

} // namespace wadkit
