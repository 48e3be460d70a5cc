// The defaults table and configuration file, whole-file helpers and the
// screenshot writer. The variables bound to configuration keys are defined
// here.
#pragma once

#include "vorntype.h"

// Configuration-backed variables (more are added with the full table).
extern int config_help;
extern int default_bodyquesize;
extern int default_snd_card;
extern int default_mus_card;
extern int autorun;
extern int key_autorun;
extern int screenblocks;          // view size, 3..11
extern int general_translucency; // key "translucency"
extern int tran_filter_pct;      // foreground weight of translucency, 0..100

void M_LoadDefaults();
void M_SaveDefaults();
int M_ParseOption(const char *line, bool wad);
void M_LoadOptions();
bool M_WriteFile(const char *name, const void *source, int length);
int M_ReadFile(const char *name, byte **buffer);
void M_ScreenShot();
