// Intermission screens.
#pragma once

struct wbstartstruct_t;

void WI_Start(wbstartstruct_t *wbstartstruct);
void WI_Ticker();
void WI_Drawer();
