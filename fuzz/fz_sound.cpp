// Entry points for the sound layer: MUS songs and sound lumps.
#include "fz_common.h"
#include "fz_targets.h"

#include "i_sound.h"
#include "mmus2mid.h"
#include "z_zone.h"

#include <cstdlib>
#include <cstring>

// A MUS song through the MIDI converter, then written as a MIDI file.
int FZ_Mus(const uint8_t *data, size_t size)
{
    return fuzz::Run([&] {
        MIDI mididata;
        memset(&mididata, 0, sizeof mididata);
        if (mmus2mid(data, size, &mididata, 89, 0) == 0)
        {
            byte *mid = nullptr;
            int midlen = 0;
            if (MIDIToMidi(&mididata, &mid, &midlen) == 0)
                Z_Free(mid);
        }
        FreeTracks(&mididata);
    });
}

// A sound lump through the device layer's conversion, at a pitch the first
// byte picks (the rest is the lump).
int FZ_Sound(const uint8_t *data, size_t size)
{
    return fuzz::Run([&] {
        if (size < 1)
            return;
        static const int pitches[4] = {128, 64, 255, 143};
        sfxbuffer_t b = I_ConvertSfx(data + 1, size - 1, pitches[data[0] & 3]);
        volatile short s = 0;
        for (size_t i = 0; i < b.count * 2; i++)
            s = (short)(s + b.frames[i]);
        free(b.frames);
    });
}
