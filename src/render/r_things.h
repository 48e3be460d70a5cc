// Sprite definitions, vissprites and masked drawing.
#pragma once

void R_InitSprites(const char *const *namelist);
