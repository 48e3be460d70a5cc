// Entry points for what comes in WAD files: the directory itself, a map,
// the renderer's pictures, textures and flats, and the palette and colour
// maps.
#include "fz_common.h"
#include "fz_targets.h"

#include "d_player.h"
#include "g_game.h"
#include "i_system.h"
#include "m_misc.h"
#include "p_setup.h"
#include "p_tick.h"
#include "r_data.h"
#include "r_main.h"
#include "v_video.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include <cstring>

namespace
{
volatile unsigned sink; // keeps the reads of loaded data from being dropped

void Touch(const byte *p, size_t n)
{
    unsigned s = 0;
    for (size_t i = 0; i < n; i++)
        s += p[i];
    sink = sink + s;
}
} // namespace

// The directory: the file is read as a PWAD and every lump is loaded and
// looked up by name.
int FZ_Wad(const uint8_t *data, size_t size)
{
    return fuzz::Run([&] {
        fuzz::LoadWads({fuzz::WriteTemp("input.wad", data, size)});
        for (int i = 0; i < numlumps; i++)
        {
            char name[9] = {};
            memcpy(name, lumpinfo[i].name, 8);
            if (W_CheckNumForName(name, lumpinfo[i].li_namespace) < 0)
                I_Error("fuzz: lump %d (%s) is not found by its own name", i, name);
            const byte *lump = (const byte *)W_CacheLumpNum(i, PU_CACHE);
            if (lump)
                Touch(lump, (size_t)W_LumpLength(i));
        }
    });
}

// A map: a PWAD whose "MAP01" and its ten lumps replace the sample game's
// first map; the renderer's data is loaded from the sample game and the
// level set-up precaches what the map names (its textures, flats and
// things' sprites, as the game does), then a few seconds of play with the
// player walking, turning and firing, and one frame of the 3-D view drawn
// from where the player ends up, over the whole screen and with the status
// bar's view size.
int FZ_Map(const uint8_t *data, size_t size)
{
    return fuzz::Run([&] {
        fuzz::LoadWads({fuzz::SampleIwad(), fuzz::WriteTemp("input.wad", data, size)});
        translucency = 0;
        R_Init();
        P_Init();
        V_Init();
        precache = true;
        gamemode = commercial;
        gameskill = sk_hard;
        gamemap = gameepisode = 1;
        player_t &p = players[0];
        p.playerstate = PST_REBORN;
        P_SetupLevel(1, 1, 0, sk_hard);
        gamestate = GS_LEVEL;
        for (int tic = 0; tic < 70; tic++)
        {
            ticcmd_t &c = players[0].cmd;
            c = ticcmd_t{};
            c.forwardmove = (int8_t)(tic & 16 ? 50 : -25);
            c.sidemove = (int8_t)(tic & 32 ? 24 : 0);
            c.angleturn = (int16_t)(tic * 97);
            c.buttons = (uint8_t)((tic & 8 ? BT_ATTACK : 0) | (tic % 13 == 0 ? BT_USE : 0));
            P_Ticker();
            gametic++;
        }
        I_GetTime = [] { return 0; }; // the view polls the network: no tic is due
        if (players[0].mo)
            for (int blocks : {11, 10})
            {
                R_SetViewSize(blocks);
                R_ExecuteSetViewSize();
                R_RenderPlayerView(&players[0]);
            }
    });
}

// Pictures, textures (PNAMES, TEXTURE1/2) and flats: the renderer loads
// them from a PWAD, composes every column of every texture, pads every
// flat and draws every sprite and every picture of the textures' patches
// on the screen.
int FZ_Textures(const uint8_t *data, size_t size)
{
    return fuzz::Run([&] {
        fuzz::LoadWads({fuzz::WriteTemp("input.wad", data, size)});
        translucency = 0;
        R_InitData();
        V_Init();
        for (int t = 0; t < numtextures; t++)
        {
            const texture_t *tex = textures[t];
            for (int x = 0; x < tex->width; x++)
                Touch(R_GetColumn(t, x), (size_t)tex->height);
            for (int i = 0; i < tex->patchcount; i++)
                if (tex->patches[i].patch >= 0)
                    V_DrawPatchNum(tex->patches[i].originx, tex->patches[i].originy, 1, tex->patches[i].patch);
        }
        for (int f = 0; f < numflats; f++)
            Touch(R_FlatData(f, PU_CACHE), 64 * 64);
        for (int s = 0; s < numspritelumps; s++)
        {
            V_DrawPatchNum(160, 100, 0, firstspritelump + s);
            V_DrawPatchNum(0, 0, 0, firstspritelump + s, true);
        }
    });
}

// "PLAYPAL" and the colour maps ("COLORMAP" and those between C_START and
// C_END) from a PWAD: the renderer's colour maps and the translucency table
// made from the palette.
int FZ_Palette(const uint8_t *data, size_t size)
{
    return fuzz::Run([&] {
        fuzz::LoadWads({fuzz::WriteTemp("input.wad", data, size)});
        R_InitColormaps();
        for (int i = 0; i < numcolormaps; i++)
            Touch(colormaps[i], 34 * 256);
        R_InitTranMap(0);
        Touch(main_tranmap, 256 * 256);
    });
}
