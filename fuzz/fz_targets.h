// The fuzz entry points, one per outside format. The fuzz targets call one
// each; the test suite replays the kept corpus through them.
#pragma once

#include <cstddef>
#include <cstdint>

struct fuzztarget_t
{
    const char *name; // also the corpus folder fuzz/corpus/<name>
    int (*run)(const uint8_t *data, size_t size);
};

extern const fuzztarget_t fuzztargets[];
extern const int numfuzztargets;
const fuzztarget_t *FZ_FindTarget(const char *name);

int FZ_Wad(const uint8_t *data, size_t size);
int FZ_Map(const uint8_t *data, size_t size);
int FZ_Textures(const uint8_t *data, size_t size);
int FZ_Palette(const uint8_t *data, size_t size);
int FZ_Demo(const uint8_t *data, size_t size);
int FZ_Net(const uint8_t *data, size_t size);
int FZ_Save(const uint8_t *data, size_t size);
int FZ_Animated(const uint8_t *data, size_t size);
int FZ_Patch(const uint8_t *data, size_t size);
int FZ_Mus(const uint8_t *data, size_t size);
int FZ_Sound(const uint8_t *data, size_t size);
int FZ_Config(const uint8_t *data, size_t size);
int FZ_Options(const uint8_t *data, size_t size);
int FZ_Response(const uint8_t *data, size_t size);
