/*
 * Ties each entry point to the name that selects it: FZ_FindTarget scans the table for an exact
 * match and returns a pointer into it, which stays valid throughout, or null for an unknown name.
 */
#include "fz_targets.h"

#include <cstring>

const fuzztarget_t fuzztargets[] = {
    {"wad", FZ_Wad},           {"map", FZ_Map},         {"textures", FZ_Textures}, {"palette", FZ_Palette},
    {"demo", FZ_Demo},         {"net", FZ_Net},         {"save", FZ_Save},         {"animated", FZ_Animated},
    {"patch", FZ_Patch},       {"mus", FZ_Mus},         {"sound", FZ_Sound},       {"config", FZ_Config},
    {"options", FZ_Options},   {"response", FZ_Response},
};
const int numfuzztargets = (int)(sizeof fuzztargets / sizeof *fuzztargets);

const fuzztarget_t *FZ_FindTarget(const char *name)
{
    for (const fuzztarget_t &t : fuzztargets)
        if (!strcmp(t.name, name))
            return &t;
    return nullptr;
}
