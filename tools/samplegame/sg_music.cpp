/*
 * Generates one MUS song lump for each music table entry from 1 up. For an entry, style_for turns
 * the name and a seed into tempo, key and instruments, compose lays out notes bar by bar from that
 * Style, and the encoded song goes to Assets. The generators are seeded from the entry's index, so
 * an unchanged table gives the same songs again. Adding, dropping or reordering a random draw
 * changes what the later draws yield, and with them the songs.
 */
#include "sg_music.h"

#include "sg_canvas.h"
#include "wadkit/mus.h"
#include "sounds.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace samplegame
{

namespace
{

enum Mood
{
    drive,   // fast, heavy (action maps)
    creep,   // slow, dark (tension maps)
    calm,    // intermission, text screens
    fanfare, // title
};

struct Style
{
    Mood mood;
    int t16;   // MUS ticks per sixteenth note
    int root;  // MIDI note of the key's root (bass octave)
    int mode;  // index into the modes
    // Program numbers counted from 0, one for each of the four pitched channels.
    int lead, bass, pad, chords;
    int bars;  // per section
};

// Style::mode picks the row. style_for draws rows 0 to 2 at random; row 3 comes only from its
// overrides by name.
const int modes[4][7] = {
    {0, 2, 3, 5, 7, 8, 10}, // minor
    {0, 2, 3, 5, 7, 9, 10}, // dorian
    {0, 1, 3, 5, 7, 8, 10}, // phrygian
    {0, 2, 4, 5, 7, 9, 11}, // major
};

// Scale degree d (any integer) of the style's mode, as semitones from root.
int degree(const Style &s, int d)
{
    // Rounds the octave down for negative d, where plain division would round toward zero and
    // leave k negative. For d = -1 in minor, oct = -((1 + 6) / 7) = -1 and k = 6, giving -12 + 10
    // = -2, the scale tone just below the root.
    int oct = d >= 0 ? d / 7 : -((-d + 6) / 7);
    int k = d - oct * 7;
    return oct * 12 + modes[s.mode][k];
}

// GM drum notes.
constexpr int KICK = 36, SNARE = 38, HAT = 42, OPENHAT = 46, CRASH = 49, TOM = 45, RIDE = 51;

// MUS keeps channel 15 for percussion, where the note number selects the drum, so compose sets no
// instrument for it.
constexpr int CH_LEAD = 0, CH_BASS = 1, CH_PAD = 2, CH_CHORD = 3, CH_DRUMS = 15;

// Notes are appended part by part within a bar, so song.notes is not in order of start time.
wadkit::MusSong compose(const Style &st, uint32_t seed)
{
    wadkit::MusSong song;
    song.instruments[CH_LEAD] = st.lead;
    song.instruments[CH_BASS] = st.bass;
    song.instruments[CH_PAD] = st.pad;
    song.instruments[CH_CHORD] = st.chords;
    Rng rng(seed);
    // Pads and chords sit under the lead and bass.
    auto add = [&](int ch, int note, int vol, uint32_t start, uint32_t len) {
        // A note outside MIDI's range is dropped rather than moved by an octave.
        if (note < 0 || note > 127)
            return;
        if (ch == CH_PAD)
            vol = vol * 3 / 4;
        else if (ch == CH_CHORD)
            vol = vol * 5 / 6;
        // The lower bound of 1 matters after the scaling above, as MIDI reads a velocity of 0 as a
        // note-off.
        song.notes.push_back({ch, note, std::clamp(vol, 1, 127), start, std::max<uint32_t>(1, len)});
    };

    // Chord progressions (scale degrees of the chord roots), one per section.
    static const int progressions[6][4] = {{0, 5, 6, 0}, {0, 3, 4, 0}, {0, 6, 5, 4},
                                           {0, 2, 3, 4}, {0, 5, 3, 4}, {0, 0, 5, 6}};
    // Slot 0 serves the A sections and slot 1 the B section; both draws may land on the same row.
    const int *prog[2] = {progressions[rng.below(6)], progressions[rng.below(6)]};

    // The motif: 8 sixteenth-steps long pattern of degrees and rests.
    std::vector<int> motif;
    int d = rng.range(0, 4);
    for (int i = 0; i < 16; i++)
    {
        // A rest uses up one draw and leaves d alone, so the walk resumes from the last sounded
        // degree. The marker -100 can't be mistaken for a degree, as those are clamped to -2..9.
        if (rng.chance(st.mood == creep ? 0.5 : 0.3))
            motif.push_back(-100); // rest
        else
        {
            d += rng.range(-2, 2);
            d = std::clamp(d, -2, 9);
            motif.push_back(d);
        }
    }

    // With t16 = 12 a bar is 192 ticks, so the 32 bars of A A B A last 6144.
    const int bar = st.t16 * 16;
    // Form: A A B A (fanfare: A B once).
    std::vector<int> form = st.mood == fanfare ? std::vector<int>{0, 1} : std::vector<int>{0, 0, 1, 0};
    uint32_t t0 = 0;
    for (size_t sec = 0; sec < form.size(); sec++)
    {
        int which = form[sec];
        for (int b = 0; b < st.bars; b++)
        {
            uint32_t bt = t0 + uint32_t(b * bar);
            // Eight bars run through the progression twice, a fanfare's four bars once. Triads
            // take scale degrees chord, chord + 2 and chord + 4: chord 5 in minor gives 8, 12 and
            // 15 semitones, which over root 33 is F, A, C.
            int chord = prog[which][b % 4];
            int croot = st.root + degree(st, chord);
            bool last_bar = b == st.bars - 1;
            // Pad: the chord held for the bar.
            if (st.mood != drive || which == 1)
                for (int k = 0; k < 3; k++)
                    add(CH_PAD, st.root + 24 + degree(st, chord + 2 * k), st.mood == calm ? 70 : 60, bt, bar - 2);
            // Bass.
            for (int step = 0; step < 16; step++)
            {
                uint32_t t = bt + step * st.t16;
                switch (st.mood)
                {
                // Eighth notes, with steps 6 and 14 an octave up. The length stops 2 ticks short
                // of the next note, so a repeated pitch is released before it is struck again.
                case drive:
                    if (step % 2 == 0)
                        add(CH_BASS, croot + (step % 8 == 6 ? 12 : 0), 110, t, st.t16 * 2 - 2);
                    break;
                // The second note starts at step 10 and lasts 6 steps, ending exactly with the
                // bar; steps 6 to 9 stay silent.
                case creep:
                    if (step == 0 || step == 10)
                        add(CH_BASS, croot, 100, t, st.t16 * 6);
                    break;
                case calm:
                    if (step % 8 == 0)
                        add(CH_BASS, croot, 90, t, st.t16 * 8 - 2);
                    break;
                case fanfare:
                    if (step % 4 == 0)
                        add(CH_BASS, croot, 110, t, st.t16 * 4 - 2);
                    break;
                }
            }
            // Chords stabs for driving songs.
            if (st.mood == drive || st.mood == fanfare)
                for (int step : {0, 3, 6, 10})
                    for (int k = 0; k < 3; k++)
                        add(CH_CHORD, st.root + 12 + degree(st, chord + 2 * k), 85, bt + step * st.t16, st.t16 * 2);
            // Drums.
            for (int step = 0; step < 16; step++)
            {
                uint32_t t = bt + step * st.t16;
                switch (st.mood)
                {
                case drive:
                    if (step % 8 == 0 || step == 10)
                        add(CH_DRUMS, KICK, 120, t, 4);
                    if (step % 8 == 4)
                        add(CH_DRUMS, SNARE, 115, t, 4);
                    if (step % 2 == 0)
                        add(CH_DRUMS, step % 4 == 2 ? OPENHAT : HAT, 80, t, 4);
                    // The toms are added on top of the normal beat as a fill that leads into the
                    // next section.
                    if (last_bar && step >= 12)
                        add(CH_DRUMS, TOM, 110, t, 4);
                    break;
                case creep:
                    if (step == 0)
                        add(CH_DRUMS, KICK, 100, t, 4);
                    if (step == 8)
                        add(CH_DRUMS, SNARE, 80, t, 4);
                    if (step % 4 == 2)
                        add(CH_DRUMS, RIDE, 60, t, 4);
                    break;
                case calm:
                    if (step % 8 == 0 && b % 2 == 0)
                        add(CH_DRUMS, RIDE, 50, t, 4);
                    break;
                case fanfare:
                    if (step % 4 == 0)
                        add(CH_DRUMS, step == 0 ? CRASH : KICK, 110, t, 4);
                    if (step % 4 == 2)
                        add(CH_DRUMS, SNARE, 90, t, 4);
                    break;
                }
            }
            if (b == 0)
                add(CH_DRUMS, CRASH, 100, bt, 4);
            // Lead: the motif over two bars, moved to the chord; in the B
            // section it is varied.
            if (st.mood != calm || b % 2 == 0)
                for (int step = 0; step < 16; step++)
                {
                    // Odd bars start reading at entry 8 and wrap round, so they play the motif's
                    // halves in swapped order.
                    int m = motif[(step + (b % 2) * 8) % 16];
                    if (m == -100)
                        continue;
                    // Raising the last sixteenth of each beat by two degrees, not two semitones,
                    // keeps the variation inside the mode.
                    if (which == 1 && step % 4 == 3)
                        m += 2;
                    int note = st.root + 24 + degree(st, chord + m);
                    int len = st.t16 * (st.mood == creep ? 3 : st.mood == calm ? 4 : 2) - 2;
                    add(CH_LEAD, note, st.mood == creep ? 85 : 100, bt + step * st.t16, len);
                }
        }
        // After the last section t0 is the end of the form, where the closing chord starts.
        t0 += uint32_t(st.bars * bar);
    }
    // A final chord so a song that does not loop ends cleanly.
    int croot = st.root;
    for (int k = 0; k < 3; k++)
        add(CH_PAD, croot + 24 + degree(st, 2 * k), 80, t0, 140);
    add(CH_BASS, croot, 100, t0, 140);
    return song;
}

// All random choices are made before the name is looked at, so a named song keeps its drawn root,
// and the fanfares their drawn bass too.
Style style_for(const std::string &name, uint32_t seed)
{
    // compose gets a different seed for the same entry (38 here against 990 for entry 1), so the
    // notes don't replay the draws that chose the style.
    Rng rng(seed * 31 + 7);
    Style st;
    static const int t16s[] = {12, 13, 14, 15, 16};
    // General MIDI programs.
    static const int leads[] = {29, 30, 81, 18, 62, 80};
    static const int basses[] = {33, 34, 38, 39};
    static const int pads[] = {48, 89, 91, 49, 95};
    st.lead = leads[rng.below(6)];
    st.bass = basses[rng.below(4)];
    st.pad = pads[rng.below(5)];
    st.chords = rng.chance(0.5) ? 30 : 29;
    st.root = 33 + rng.below(8); // A1 .. E2
    st.mode = rng.below(3);
    st.bars = 8;
    bool slow = rng.chance(0.35);
    st.mood = slow ? creep : drive;
    // Either branch takes one draw. Slow songs get 18 to 21 ticks a step, always longer than the
    // 12 to 16 of the others.
    st.t16 = slow ? 18 + rng.below(4) : t16s[rng.below(5)];
    if (name == "vn2ttl" || name == "intro" || name == "introa")
    {
        st.mood = fanfare;
        st.mode = 3;
        st.t16 = 14;
        st.bars = 4;
        // Counted from 0, 61 is General MIDI's brass section, which lists counting from 1 show as
        // 62.
        st.lead = 61; // brass
        st.chords = 61;
        st.pad = 48;
    }
    else if (name == "vn2int" || name == "inter" || name == "read_m" || name == "victor" || name == "bunny")
    {
        st.mood = calm;
        st.t16 = 20;
        st.mode = name == "victor" || name == "bunny" ? 3 : 1;
        st.lead = 4;  // electric piano
        st.pad = 89;
        st.bass = 32;
    }
    return st;
}

} // namespace

void add_music(Assets &a)
{
    // Entry 0 of the table gets no song.
    for (int i = 1; i < NUMMUSIC; i++)
    {
        std::string name = S_music[i].name;
        Style st = style_for(name, uint32_t(i));
        wadkit::MusSong song = compose(st, uint32_t(i) * 977 + 13);
        std::string up = "D_";
        for (char c : name)
            up += char(std::toupper((unsigned char)c));
        // The lump name is the table name in capitals behind "D_": "intro" becomes D_INTRO.
        a.lump(up, wadkit::encode_mus(song));
    }
}

} // namespace samplegame
