/*
 * Synthesizes the game's sound effects from oscillators and noise and stores each as an encoded
 * lump. Waves are vectors of doubles centred on zero. The low-level helpers create them or filter
 * and shape them, and the building blocks combine those steps into guns, blasts, motors, chimes
 * and creature voices. make_all designs the sounds under lower-case names, drawing noise seeds
 * from one running counter, so the order of its calls matters. add_sounds then walks the game's
 * own sound table, looks up each name, converts the wave to 8 bits and writes the lump.
 */
#include "sg_sounds.h"

#include "sg_canvas.h"
#include "wadkit/sound.h"
#include "sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace samplegame
{

namespace
{

// Samples per second. Every conversion from seconds to samples and every filter coefficient
// depends on it, and the encoder receives the same value, so pitch and length stay right if it
// changes.
constexpr int RATE = 11025;
constexpr double TAU = 6.28318530717958647692;

using Wave = std::vector<double>;

Wave silence(double seconds)
{
    // At least one sample is returned even for a zero length, so code that divides by the size of
    // a wave made here never divides by zero. Fractions are dropped: 0.3 s is 3307.5 samples and
    // gives 3307.
    return Wave(size_t(std::max(1.0, seconds * RATE)), 0.0);
}

// Adds b into a starting at `at` seconds, scaled.
void mix(Wave &a, const Wave &b, double at = 0, double gain = 1)
{
    // The start is cut to a whole sample, so 0.05 s (551.25) becomes 551.
    size_t off = size_t(at * RATE);
    // The target grows to hold a late or long part but never shrinks, so an empty wave is a valid
    // target. The sum is not limited here and can pass 1, which is why callers usually normalize
    // or drive afterwards.
    if (a.size() < off + b.size())
        a.resize(off + b.size(), 0.0);
    for (size_t i = 0; i < b.size(); i++)
        a[off + i] += b[i] * gain;
}

// Envelope: linear attack, then exponential decay with time constant `decay`
// (seconds), and a linear fade over the last `release` seconds.
void envelope(Wave &w, double attack, double decay, double release = 0.02)
{
    size_t n = w.size();
    for (size_t i = 0; i < n; i++)
    {
        double t = double(i) / RATE;
        // Both branches meet at 1 when t equals attack, so there is no step. A zero attack never
        // reaches the division, because t is then not below it.
        double e = t < attack ? t / attack : std::exp(-(t - attack) / decay);
        // Time left counts down to one sample, not zero. With a release of 0.02 s the last sample
        // is scaled by about 1/220, close enough to silence to avoid a click at the end.
        double left = double(n - i) / RATE;
        if (left < release)
            e *= left / release;
        w[i] *= e;
    }
}

// A tone whose frequency moves from f0 to f1 (exponentially), with shape:
// 0 sine, 1 square, 2 saw, 3 triangle.
Wave tone(double seconds, double f0, double f1, int shape, double vibrato = 0, double vib_rate = 6)
{
    Wave w = silence(seconds);
    double phase = 0;
    for (size_t i = 0; i < w.size(); i++)
    {
        double u = double(i) / w.size();
        // Equal steps in time give equal pitch ratios: halfway from 150 to 1200 Hz is about 424
        // Hz, not 675. Both frequencies must be above zero.
        double f = f0 * std::pow(f1 / f0, u);
        // Vibrato is a fraction of the current frequency, so 0.05 swings the pitch 5 percent
        // either way, vib_rate times a second.
        f *= 1 + vibrato * std::sin(TAU * vib_rate * i / RATE);
        // Phase is accumulated in cycles rather than computed as frequency times time, because the
        // frequency changes at each sample and the waveform must stay continuous.
        phase += f / RATE;
        // Keeping the phase in 0..1 is what the square, saw and triangle formulas below rely on.
        phase -= std::floor(phase);
        double v;
        switch (shape)
        {
        case 0:
            v = std::sin(TAU * phase);
            break;
        case 1:
            v = phase < 0.5 ? 1 : -1;
            break;
        case 2:
            v = 2 * phase - 1;
            break;
        default:
            // The triangle climbs from -1 at phase 0 to 1 at 0.5 and falls back to -1, so the ends
            // of the cycle join.
            v = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
        }
        w[i] = v;
    }
    return w;
}

Wave noise(double seconds, uint32_t seed)
{
    // The generator is built anew from the seed on each call, so a sound's noise does not depend
    // on how much noise earlier sounds used.
    Wave w = silence(seconds);
    Rng r(seed);
    for (double &s : w)
        s = r.unit() * 2 - 1;
    return w;
}

// One-pole low-pass with a cutoff that moves from c0 to c1 Hz.
void lowpass(Wave &w, double c0, double c1)
{
    double y = 0;
    for (size_t i = 0; i < w.size(); i++)
    {
        double u = double(i) / w.size();
        double c = c0 + (c1 - c0) * u;
        // Turns the cutoff into a smoothing factor between 0 and 1: 1200 Hz gives about 0.5, so y
        // moves half the way to the input each sample. The factor stays below 1 even for a cutoff
        // above half the sample rate, so the filter remains stable.
        double a = 1 - std::exp(-TAU * c / RATE);
        y += a * (w[i] - y);
        w[i] = y;
    }
}

void highpass(Wave &w, double c)
{
    double a = std::exp(-TAU * c / RATE);
    double x1 = 0, y1 = 0;
    for (double &s : w)
    {
        // Only changes in the input feed the output, and a constant level decays to zero.
        double y = a * (y1 + s - x1);
        // s refers to the element itself, so the input must be saved before the result overwrites
        // it.
        x1 = s;
        y1 = y;
        s = y;
    }
}

// Resonant band-pass (a biquad) at f Hz with quality q.
Wave bandpass(const Wave &in, double f, double q)
{
    // Standard biquad coefficients with unit gain at f; b1 is zero and so left out of the sum
    // below. A higher q gives a narrower band. f must lie below half of RATE, about 5512 Hz, or
    // alpha is no longer positive.
    double w0 = TAU * f / RATE, alpha = std::sin(w0) / (2 * q);
    double b0 = alpha, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * std::cos(w0), a2 = 1 - alpha;
    // The result goes to a new wave because voice filters the same source three times.
    Wave out(in.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = 0; i < in.size(); i++)
    {
        double x = in[i];
        double y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        out[i] = y;
    }
    return out;
}

void gain(Wave &w, double g)
{
    for (double &s : w)
        s *= g;
}

// Soft clipping (drive > 1 adds grit).
void drive(Wave &w, double d)
{
    // Dividing by tanh(d) keeps an input of 1 at 1 while raising quieter samples: with d = 2.5,
    // 0.5 becomes about 0.86. d must not be zero.
    for (double &s : w)
        s = std::tanh(s * d) / std::tanh(d);
}

void normalize(Wave &w, double peak = 0.9)
{
    double m = 0;
    for (double s : w)
        m = std::max(m, std::fabs(s));
    // A wave of pure zeros is left alone, which avoids a division by zero. Quiet waves are raised
    // to the peak as well as loud ones lowered.
    if (m > 0)
        gain(w, peak / m);
}

// ---------------------------------------------------------------------------
// Building blocks.

Wave bang(double seconds, double bright, double body, uint32_t seed)
{
    // A gunshot: a crack of bright noise and a low thump.
    Wave n = noise(seconds, seed);
    // The cutoff falls to 15 percent during the shot, so a bright of 6000 ends near 900 Hz and the
    // tail sounds duller than the crack.
    lowpass(n, bright, bright * 0.15);
    envelope(n, 0.002, seconds * 0.18);
    Wave t = tone(seconds * 0.6, body * 2, body * 0.6, 0);
    envelope(t, 0.002, seconds * 0.12);
    mix(n, t, 0, 0.8);
    // Crack and thump together can exceed 1, and the soft clip squeezes that sum before the peak
    // is set.
    drive(n, 2.5);
    normalize(n);
    return n;
}

Wave blast(double seconds, uint32_t seed)
{
    Wave n = noise(seconds, seed);
    lowpass(n, 1800, 120);
    envelope(n, 0.005, seconds * 0.3);
    // The next seed gives the rumble noise that differs from the crack's.
    Wave rumble = noise(seconds, seed + 1);
    lowpass(rumble, 200, 60);
    envelope(rumble, 0.02, seconds * 0.45);
    // The deep low-pass leaves the rumble much quieter than the crack, so it is mixed in at 2.5
    // times its level.
    mix(n, rumble, 0, 2.5);
    drive(n, 3);
    normalize(n);
    return n;
}

Wave click(double seconds, double f, uint32_t seed)
{
    Wave n = noise(seconds, seed);
    // One frequency sets both halves: f = 2500 keeps the noise above about 2500 Hz and adds a
    // triangle tone sliding from 1250 to 1125 Hz.
    highpass(n, f);
    envelope(n, 0.0005, seconds * 0.15);
    Wave t = tone(seconds, f * 0.5, f * 0.45, 3);
    envelope(t, 0.0005, seconds * 0.2);
    mix(n, t, 0, 0.5);
    normalize(n, 0.8);
    return n;
}

Wave whoosh(double seconds, double c0, double c1, uint32_t seed)
{
    Wave n = noise(seconds, seed);
    lowpass(n, c0, c1);
    // The second pass doubles the steepness of the filter, so the sweep is heard more clearly.
    lowpass(n, c0, c1);
    // Half a sine cycle makes the sound swell from zero, peak in the middle and fade again, so no
    // envelope is needed.
    for (size_t i = 0; i < n.size(); i++)
        n[i] *= std::sin(3.14159265 * double(i) / n.size());
    normalize(n, 0.85);
    return n;
}

Wave motor(double seconds, double f0, double f1, double grit, uint32_t seed)
{
    // A saw with a fast 30 Hz flutter of 2 percent. No envelope follows, so the motor keeps its
    // level to the very end.
    Wave w = tone(seconds, f0, f1, 2, 0.02, 30);
    Wave n = noise(seconds, seed);
    lowpass(n, 2500, 2500);
    mix(w, n, 0, grit);
    drive(w, 2);
    normalize(w, 0.8);
    return w;
}

Wave rumble(double seconds, double c, uint32_t seed)
{
    Wave n = noise(seconds, seed);
    lowpass(n, c, c);
    lowpass(n, c, c);
    // A low saw under the filtered noise gives the rumble a hint of pitch. Like motor, it is not
    // faded at either end.
    Wave t = tone(seconds, 55, 50, 2);
    lowpass(t, 300, 300);
    mix(n, t, 0, 0.3);
    normalize(n, 0.8);
    return n;
}

// A creature's voice: a buzzing source at pitch f0 -> f1 through formant
// filters, with growl (rough amplitude modulation) and breath noise.
struct Voice
{
    double f0, f1;              // pitch contour (Hz)
    double formants[3];         // formant frequencies (Hz)
    double rough;               // growl amount 0..1
    double breath;              // noise amount 0..1
};

Wave voice(const Voice &v, double seconds, uint32_t seed, double attack = 0.02)
{
    // A saw is used because it holds all the harmonics, which gives the formant filters something
    // to pick out wherever they sit.
    Wave src = tone(seconds, v.f0, v.f1, 2, 0.03, 5.5);
    Wave br = noise(seconds, seed);
    mix(src, br, 0, v.breath);
    // Growl: modulate with low noise.
    Wave g = noise(seconds, seed + 3);
    // Low-pass noise makes an irregular growl, and normalizing it to 1 makes the range of the
    // modulation below predictable.
    lowpass(g, 40, 40);
    normalize(g, 1);
    // The factor runs from 1 - rough to 1 + 0.6 * rough; a rough of 0.9 gives 0.1 to 1.54, and a
    // rough of 0 leaves the source unchanged.
    for (size_t i = 0; i < src.size(); i++)
        src[i] *= 1 - v.rough + v.rough * std::fabs(g[i]) * 1.6;
    Wave out = silence(seconds);
    const double gains[3] = {1.0, 0.6, 0.35};
    // The filters run side by side on one source and are summed, with q of 6, 8 and 10 and falling
    // gains, so the lowest formant dominates.
    for (int k = 0; k < 3; k++)
        mix(out, bandpass(src, v.formants[k], 6 + 2 * k), 0, gains[k]);
    // Loud enough next to the guns: squeeze the peaks of the formants.
    normalize(out, 1.0);
    // The peak was just set to 1, so the squeeze acts alike on every voice; a sample at 0.25 rises
    // to about 0.76.
    drive(out, 4.0);
    // The envelope comes after the drive, since squeezing would otherwise flatten the fade. The
    // last quarter of the sound is the release.
    envelope(out, attack, seconds * 0.45, seconds * 0.25);
    normalize(out, 0.9);
    return out;
}

// Takes the voice by value, so the base voice is untouched and can yield several variants. Pitch
// and formants scale separately, while rough and breath carry over.
Voice scale_voice(Voice v, double pitch, double form)
{
    v.f0 *= pitch;
    v.f1 *= pitch;
    for (double &f : v.formants)
        f *= form;
    return v;
}

// Vowel-ish formant sets.
constexpr double AH[3] = {700, 1200, 2600}, OH[3] = {450, 800, 2500}, EE[3] = {300, 2200, 3000},
                 UH[3] = {500, 1000, 2400}, AA[3] = {800, 1600, 2700};

// f must point to three values. They are copied, so the Voice keeps no pointer to the formant
// table.
Voice mk(double f0, double f1, const double *f, double rough, double breath)
{
    return {f0, f1, {f[0], f[1], f[2]}, rough, breath};
}

Wave chime(const std::vector<double> &notes, double step, double len)
{
    // Notes start one step apart and overlap while they ring. The length leaves room for the last
    // one plus one step of silence: two notes at 0.05 and 0.12 s make 0.22 s, with sound ending at
    // 0.17.
    Wave w = silence(step * notes.size() + len);
    for (size_t i = 0; i < notes.size(); i++)
    {
        Wave t = tone(len, notes[i], notes[i], 3);
        Wave o = tone(len, notes[i] * 2, notes[i] * 2, 0);
        mix(t, o, 0, 0.3);
        envelope(t, 0.003, len * 0.3);
        mix(w, t, step * i, 0.7);
    }
    normalize(w, 0.8);
    return w;
}

// Each part is paired with its start time in seconds, not placed after the one before, so parts
// may overlap or leave gaps. The result lasts until the latest end: clicks of 0.08 s at 0.05 and
// 0.1 s at 0.25 make 0.35 s. The sum is brought back to a peak of 0.9.
Wave concat(std::initializer_list<std::pair<Wave, double>> parts)
{
    Wave w;
    for (const auto &[p, at] : parts)
        mix(w, p, at);
    normalize(w, 0.9);
    return w;
}

std::vector<uint8_t> to_u8(const Wave &w)
{
    std::vector<uint8_t> out(w.size());
    // Silence maps to 128, and a peak of 0.9 to 242 or 14. The clamp keeps a sample beyond full
    // scale from wrapping round to the opposite extreme.
    for (size_t i = 0; i < w.size(); i++)
        out[i] = uint8_t(std::clamp(int(std::lround(128 + w[i] * 127)), 0, 255));
    return out;
}

// ---------------------------------------------------------------------------

std::map<std::string, Wave> make_all()
{
    std::map<std::string, Wave> s;
    uint32_t seed = 1;
    // Each call hands out a fresh seed, so adding, removing or moving one changes the noise in all
    // the sounds designed after it. Parts in a braced list are evaluated left to right, so their
    // seeds are fixed too.
    auto next = [&] { return seed++; };

    // Weapons.
    s["pistol"] = bang(0.3, 6000, 160, next());
    s["shotgn"] = concat({{bang(0.7, 5000, 90, next()), 0}, {blast(0.5, next()), 0.02}});
    s["sgcock"] = concat({{click(0.08, 2500, next()), 0.05}, {click(0.1, 1800, next()), 0.25}});
    s["dshtgn"] = concat({{bang(0.9, 4500, 70, next()), 0}, {blast(0.8, next()), 0.01}});
    s["dbopn"] = concat({{click(0.07, 3000, next()), 0}, {whoosh(0.25, 800, 2000, next()), 0.05}});
    s["dbcls"] = concat({{whoosh(0.2, 1500, 600, next()), 0}, {click(0.08, 2200, next()), 0.18}});
    s["dbload"] = concat({{click(0.06, 1500, next()), 0.0}, {click(0.06, 1700, next()), 0.12}});
    {
        Wave z = tone(0.35, 1400, 300, 1, 0.05, 40);
        lowpass(z, 4000, 1500);
        envelope(z, 0.003, 0.12);
        s["plasma"] = z;
    }
    {
        Wave b = tone(1.3, 150, 1200, 2, 0.04, 9);
        // Slightly detuned from b, by 2 Hz at the start and 10 at the end, so the two beat against
        // each other faster and faster.
        Wave b2 = tone(1.3, 152, 1210, 1, 0.0, 1);
        mix(b, b2, 0, 0.5);
        for (size_t i = 0; i < b.size(); i++)
            b[i] *= 0.2 + 0.8 * double(i) / b.size();
        // With a decay of 5 s the level falls only to about 0.78 before the release, so the swell
        // made by the loop above survives.
        envelope(b, 0.05, 5.0, 0.1);
        normalize(b);
        s["bfg"] = b;
    }
    s["sawup"] = motor(0.7, 40, 110, 0.4, next());
    s["sawidl"] = motor(0.3, 70, 70, 0.3, next());
    s["sawful"] = motor(0.3, 120, 125, 0.5, next());
    s["sawhit"] = concat({{motor(0.3, 110, 90, 0.9, next()), 0}, {bang(0.15, 3000, 200, next()), 0.0}});
    s["rlaunc"] = concat({{whoosh(0.6, 300, 3000, next()), 0}, {bang(0.2, 2000, 80, next()), 0}});
    s["rxplod"] = blast(1.1, next());
    s["firsht"] = concat({{whoosh(0.5, 500, 2500, next()), 0}, {tone(0.3, 200, 90, 2), 0}});
    s["firxpl"] = blast(0.7, next());
    s["barexp"] = blast(1.2, next());
    s["punch"] = concat({{bang(0.2, 800, 90, next()), 0}});
    s["tink"] = chime({2400}, 0.0, 0.15);
    // Movers and switches.
    s["pstart"] = concat({{click(0.1, 600, next()), 0}, {rumble(0.5, 180, next()), 0.05}});
    s["pstop"] = concat({{click(0.15, 400, next()), 0}, {rumble(0.15, 150, next()), 0}});
    s["doropn"] = concat({{rumble(0.9, 250, next()), 0}, {tone(0.9, 90, 140, 2), 0}});
    // The thud starts at 0.7 s, just as the falling tone ends, and stretches the sound to 0.95 s.
    s["dorcls"] = concat({{rumble(0.9, 250, next()), 0}, {tone(0.7, 140, 90, 2), 0}, {bang(0.25, 600, 60, next()), 0.7}});
    s["bdopn"] = concat({{whoosh(0.4, 400, 2500, next()), 0}, {tone(0.4, 120, 300, 2), 0}});
    s["bdcls"] = concat({{whoosh(0.4, 2500, 400, next()), 0}, {bang(0.2, 800, 70, next()), 0.3}});
    s["stnmov"] = rumble(0.35, 400, next());
    s["swtchn"] = click(0.15, 1500, next());
    s["swtchx"] = concat({{click(0.12, 1500, next()), 0}, {chime({660, 880, 1320}, 0.08, 0.3), 0.06}});
    // Pickups.
    s["itemup"] = chime({880, 1320}, 0.05, 0.12);
    s["wpnup"] = concat({{click(0.1, 2000, next()), 0}, {chime({523, 784, 1046}, 0.06, 0.25), 0.05}});
    s["getpow"] = chime({523, 659, 784, 1046, 1318}, 0.07, 0.35);
    s["itmbk"] = concat({{chime({1046, 784, 1046}, 0.06, 0.2), 0}, {whoosh(0.4, 3000, 6000, next()), 0}});
    {
        Wave t = tone(1.0, 200, 2000, 0, 0.08, 12);
        Wave t2 = tone(1.0, 300, 2600, 3, 0.05, 7);
        mix(t, t2, 0, 0.5);
        envelope(t, 0.05, 0.5);
        // Added after the envelope so that it keeps its own swell, peaking at 0.5 s when the tones
        // have already dropped to about 0.4.
        mix(t, whoosh(1.0, 2000, 5000, next()), 0, 0.5);
        normalize(t);
        s["telept"] = t;
    }
    {
        Wave r = tone(0.25, 1200, 1200, 1);
        lowpass(r, 3000, 3000);
        envelope(r, 0.002, 0.2);
        Wave r2 = tone(0.2, 1600, 1600, 1);
        envelope(r2, 0.002, 0.15);
        // The second beep starts before the first has ended and lengthens the sound to 0.32 s.
        mix(r, r2, 0.12, 0.8);
        normalize(r, 0.7);
        s["radio"] = r;
    }
    {
        Wave f = whoosh(0.8, 600, 3000, next());
        Wave c = noise(0.8, next());
        lowpass(c, 1200, 500);
        envelope(c, 0.05, 0.4);
        mix(f, c, 0, 0.8);
        normalize(f);
        s["flame"] = f;
        s["flamst"] = whoosh(0.4, 400, 2500, next());
    }
    s["slop"] = concat({{blast(0.4, next()), 0}, {tone(0.3, 120, 60, 0), 0.05}});
    s["hoof"] = bang(0.2, 900, 110, next());
    s["metal"] = concat({{bang(0.2, 2500, 200, next()), 0}, {chime({700}, 0, 0.2), 0}});
    {
        Wave b = chime({300, 250}, 0.1, 0.25);
        s["bospit"] = concat({{whoosh(0.5, 300, 1500, next()), 0}, {b, 0}});
        s["boscub"] = whoosh(0.7, 1500, 300, next());
    }

    // Voices.
    const Voice player = mk(130, 95, UH, 0.3, 0.1);
    // From here a creature's base voice is reused through scale_voice for its related sounds,
    // while most deaths get a voice of their own with a deeper fall in pitch.
    s["plpain"] = voice(player, 0.35, next());
    s["oof"] = voice(scale_voice(player, 0.9, 0.9), 0.18, next());
    s["noway"] = voice(scale_voice(player, 0.85, 0.85), 0.22, next());
    s["pldeth"] = voice(mk(150, 60, AH, 0.4, 0.15), 0.9, next());
    s["pdiehi"] = voice(mk(300, 120, AA, 0.5, 0.2), 1.0, next());

    const Voice zombie = mk(110, 80, OH, 0.6, 0.2);
    s["posit1"] = voice(zombie, 0.6, next());
    // Variants come from scaling: 110 Hz times 1.15 starts this one at 126.5 Hz, with formants 5
    // percent higher.
    s["posit2"] = voice(scale_voice(zombie, 1.15, 1.05), 0.55, next());
    s["posit3"] = voice(scale_voice(zombie, 0.85, 0.95), 0.7, next());
    s["posact"] = voice(scale_voice(zombie, 0.9, 1.0), 0.4, next());
    s["popain"] = voice(mk(160, 90, AH, 0.5, 0.2), 0.35, next());
    s["podth1"] = voice(mk(140, 50, AH, 0.6, 0.2), 0.8, next());
    s["podth2"] = voice(mk(160, 55, OH, 0.6, 0.2), 0.8, next());
    s["podth3"] = voice(mk(120, 45, UH, 0.7, 0.2), 0.9, next());

    const Voice imp = mk(180, 140, EE, 0.7, 0.5);
    s["bgsit1"] = voice(imp, 0.6, next());
    s["bgsit2"] = voice(scale_voice(imp, 1.2, 1.1), 0.6, next());
    s["bgact"] = voice(scale_voice(imp, 0.8, 0.9), 0.5, next());
    s["bgdth1"] = voice(mk(220, 70, EE, 0.7, 0.4), 0.9, next());
    s["bgdth2"] = voice(mk(200, 60, AA, 0.7, 0.4), 0.9, next());
    s["claw"] = concat({{whoosh(0.25, 1500, 4000, next()), 0}, {bang(0.12, 3000, 150, next()), 0.12}});

    const Voice demon = mk(70, 55, AA, 0.9, 0.3);
    s["sgtsit"] = voice(demon, 0.8, next());
    s["sgtatk"] = concat({{voice(scale_voice(demon, 1.3, 1.1), 0.3, next()), 0}, {bang(0.15, 1500, 90, next()), 0.1}});
    s["dmact"] = voice(scale_voice(demon, 1.1, 1.0), 0.45, next());
    s["dmpain"] = voice(mk(120, 70, AA, 0.8, 0.3), 0.4, next());
    s["sgtdth"] = voice(mk(90, 35, AA, 0.9, 0.3), 1.0, next());

    const Voice caco = mk(90, 75, OH, 0.5, 0.4);
    s["cacsit"] = voice(caco, 0.8, next());
    s["cacdth"] = voice(mk(110, 40, OH, 0.6, 0.4), 1.0, next());
    // The only voice whose pitch rises, from 600 to 900 Hz.
    s["sklatk"] = voice(mk(600, 900, EE, 0.4, 0.6), 0.5, next());
    s["skldth"] = blast(0.5, next());

    const Voice baron = mk(55, 45, UH, 0.9, 0.2);
    s["brssit"] = voice(baron, 1.0, next());
    s["brsdth"] = voice(mk(70, 28, UH, 0.9, 0.2), 1.4, next());
    s["kntsit"] = voice(scale_voice(baron, 1.25, 1.1), 0.9, next());
    s["kntdth"] = voice(mk(85, 32, UH, 0.9, 0.2), 1.3, next());

    // A rough of 1.0 lets the growl cut the voice right down to zero at moments. The rumble has
    // the same length but no fade, so it carries on beneath the dying voice.
    s["cybsit"] = concat({{voice(mk(40, 35, AA, 1.0, 0.2), 1.4, next()), 0}, {rumble(1.4, 120, next()), 0}});
    s["cybdth"] = concat({{voice(mk(50, 20, AA, 1.0, 0.2), 2.0, next()), 0}, {blast(1.6, next()), 0.2}});
    s["spisit"] = concat({{voice(mk(60, 50, OH, 0.8, 0.3), 1.3, next()), 0}, {motor(1.3, 60, 60, 0.2, next()), 0}});
    s["spidth"] = concat({{voice(mk(70, 25, OH, 0.9, 0.3), 1.8, next()), 0}, {blast(1.2, next()), 0.5}});
    s["bspsit"] = concat({{voice(mk(120, 100, EE, 0.6, 0.3), 0.8, next()), 0}, {motor(0.8, 90, 90, 0.2, next()), 0}});
    // The blast starts at 0.3 s and lasts 0.8, so it outlives the voice by 0.1 s.
    s["bspdth"] = concat({{voice(mk(130, 40, EE, 0.6, 0.3), 1.0, next()), 0}, {blast(0.8, next()), 0.3}});
    s["bspact"] = motor(0.5, 85, 95, 0.3, next());
    s["bspwlk"] = concat({{click(0.12, 800, next()), 0}, {tone(0.15, 300, 200, 1), 0}});
    s["vilsit"] = voice(mk(260, 200, EE, 0.5, 0.6), 0.9, next());
    s["vilact"] = voice(mk(230, 210, AH, 0.4, 0.6), 0.6, next());
    s["vipain"] = voice(mk(300, 180, EE, 0.5, 0.5), 0.4, next());
    s["vildth"] = voice(mk(280, 60, EE, 0.6, 0.5), 1.3, next());
    s["vilatk"] = concat({{whoosh(0.9, 300, 3000, next()), 0}, {blast(0.8, next()), 0.1}});
    s["mansit"] = voice(mk(65, 55, OH, 0.8, 0.2), 0.9, next());
    s["mnpain"] = voice(mk(90, 60, OH, 0.8, 0.2), 0.45, next());
    s["mandth"] = voice(mk(80, 30, OH, 0.9, 0.2), 1.3, next());
    s["manatk"] = concat({{whoosh(0.6, 400, 2000, next()), 0}, {bang(0.3, 1500, 70, next()), 0}});
    s["pesit"] = voice(mk(100, 85, AH, 0.6, 0.4), 0.8, next());
    s["pepain"] = voice(mk(140, 90, AH, 0.6, 0.4), 0.4, next());
    s["pedth"] = concat({{voice(mk(110, 40, AH, 0.7, 0.4), 0.9, next()), 0}, {blast(0.6, next()), 0.3}});
    s["skesit"] = voice(mk(240, 180, AA, 0.5, 0.5), 0.8, next());
    s["skeact"] = voice(mk(200, 190, AA, 0.4, 0.5), 0.5, next());
    s["skedth"] = voice(mk(230, 60, AA, 0.6, 0.5), 1.0, next());
    s["skepch"] = concat({{whoosh(0.25, 1000, 3000, next()), 0}, {bang(0.15, 1200, 100, next()), 0.12}});
    s["skeswg"] = whoosh(0.35, 800, 3500, next());
    s["skeatk"] = concat({{whoosh(0.5, 500, 3500, next()), 0}, {bang(0.2, 2500, 120, next()), 0}});
    s["sssit"] = voice(mk(170, 130, AH, 0.3, 0.2), 0.5, next());
    s["ssdth"] = voice(mk(180, 70, AH, 0.4, 0.2), 0.8, next());
    s["yarbpn"] = voice(mk(350, 250, EE, 0.3, 0.3), 0.4, next());
    s["yarbdt"] = voice(mk(380, 120, EE, 0.4, 0.3), 0.9, next());
    s["bossit"] = concat({{voice(mk(45, 38, AA, 1.0, 0.3), 1.6, next()), 0}, {rumble(1.6, 100, next()), 0}});
    s["bospn"] = voice(mk(70, 45, AA, 1.0, 0.3), 0.8, next());
    s["bosdth"] = concat({{voice(mk(60, 20, AA, 1.0, 0.3), 2.2, next()), 0}, {blast(2.0, next()), 0.3}});
    // Must come after the pistol is designed; before that, the lookup would create an empty wave,
    // and add_sounds would find it and skip its fallback beep.
    s["chgun"] = s["pistol"];
    return s;
}

} // namespace

// The game's table decides what is written: a design whose name is not in it produces no lump, and
// a table name without a design still gets one.
void add_sounds(Assets &a)
{
    std::map<std::string, Wave> all = make_all();
    // Entry 0 of the table is skipped.
    for (int i = 1; i < NUMSFX; i++)
    {
        std::string name = S_sfx[i].name;
        // find is used rather than indexing, which would insert an empty wave for an unknown name.
        // The match is exact, so table names must be in lower case like the keys.
        auto it = all.find(name);
        Wave w;
        if (it != all.end())
            w = it->second;
        else
        {
            // A missing design is reported but does not stop the build; a short 880 Hz beep takes
            // its place.
            std::fprintf(stderr, "makesample: no design for sound %s; making a beep\n", name.c_str());
            w = tone(0.2, 880, 880, 3);
            envelope(w, 0.01, 0.1);
        }
        std::string up = name;
        // The cast matters because toupper is undefined for negative values, which a plain char
        // can hold.
        for (char &c : up)
            c = char(std::toupper((unsigned char)c));
        std::vector<uint8_t> s8 = to_u8(w);
        a.lump("DS" + up, wadkit::encode_sound(s8, RATE));
    }
}

} // namespace samplegame
