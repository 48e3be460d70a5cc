#include "v_video.h"

#include "vorndef.h"
#include "z_zone.h"

#include <cstring>

byte *screens[5];

// stub: screen allocation (four full screens and the 320x32 status bar).
void V_Init()
{
    for (int i = 0; i < 4; i++)
        screens[i] = (byte *)Z_Calloc(SCREENWIDTH * SCREENHEIGHT, 1, PU_STATIC, nullptr);
    screens[4] = (byte *)Z_Calloc(SCREENWIDTH * 32, 1, PU_STATIC, nullptr);
}
// stub: the text colour translations.
void V_InitColorTranslation() {}
// stub: picture drawing.
void V_DrawPatch(int, int, int, const byte *, int) {}
