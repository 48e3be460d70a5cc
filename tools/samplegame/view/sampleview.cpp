// sampleview: renders views of a map with the engine's renderer into PNG
// files, without a display.
//
//   sampleview [-file PWAD] IWAD MAP OUT.png [x y angle [weapon]] ...
//
// Each group after the IWAD is one picture: the map (MAP01..), the output
// file and optionally the viewpoint (map units and degrees; default: the
// player 1 start) and a weapon number (0..8) to hold. The status bar is
// drawn under the view from the data's pictures.
#include "d_player.h"
#include "i_system.h"
#include "info.h"
#include "m_argv.h"
#include "m_misc.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "r_data.h"
#include "r_main.h"
#include "r_sky.h"
#include "r_things.h"
#include "v_video.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include "sg_preview.h"
#include "wadkit/palette.h"
#include "wadkit/wad.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// One picture to render. The x, y and angle fields are read only when at is set; otherwise the
// view stays at the player start. Weapon 1 selects S_PISTOL in the ready table of main.
struct Shot
{
    std::string map, out;
    bool at = false;
    int x = 0, y = 0, angle = 0, weapon = 1;
};

// Skips the first three characters and reads the digits after them, so "MAP07" gives 7. The name
// must be at least three characters long, and one without digits there gives 0.
int MapNumber(const std::string &m)
{
    return std::atoi(m.c_str() + 3);
}

} // namespace

// Parses all the picture requests first, starts the engine once, then loads the level again for
// each picture. Returns 2 when the IWAD argument is missing and 1 when a map yields no player
// object.
int main(int argc, char **argv)
{
    std::vector<std::string> files;
    std::vector<Shot> shots;
    int i = 1;
    if (i + 1 < argc && !strcmp(argv[i], "-file"))
    {
        files.push_back(argv[i + 1]);
        i += 2;
    }
    if (i >= argc)
    {
        fprintf(stderr, "usage: sampleview [-file PWAD] IWAD MAP OUT.png [x y angle [weapon]] ...\n");
        return 2;
    }
    std::string iwad = argv[i++];
    while (i + 1 < argc)
    {
        Shot s;
        s.map = argv[i++];
        s.out = argv[i++];
        // A digit or a minus sign after the output name means a viewpoint follows. Anything else,
        // such as the M of "MAP02", is left in place as the map name of the next picture.
        if (i + 2 < argc && (isdigit((unsigned char)argv[i][0]) || argv[i][0] == '-'))
        {
            s.at = true;
            s.x = atoi(argv[i++]);
            s.y = atoi(argv[i++]);
            s.angle = atoi(argv[i++]);
            // Only a single digit counts as a weapon, so a longer argument starts the next group
            // instead.
            if (i < argc && isdigit((unsigned char)argv[i][0]) && strlen(argv[i]) == 1)
                s.weapon = atoi(argv[i++]);
        }
        shots.push_back(s);
    }

    // The engine gets an argument list of its own holding just a program name, so its option
    // lookups don't see this tool's arguments.
    static char arg0[] = "sampleview";
    static char *args[] = {arg0, nullptr};
    myargc = 1;
    myargv = args;
    Z_Init();
    // These pointers refer to the text inside iwad and files, so neither may change before
    // W_InitMultipleFiles has used them.
    std::vector<const char *> names = {iwad.c_str()};
    std::vector<int> sources = {source_iwad};
    for (const std::string &f : files)
    {
        names.push_back(f.c_str());
        sources.push_back(source_pwad);
    }
    names.push_back(nullptr);
    sources.push_back(0);
    W_InitMultipleFiles(names.data(), sources.data());
    // A clock fixed at zero keeps the pictures independent of when or how fast the tool runs.
    I_GetTime = [] { return 0; };
    gamemode = commercial;
    screenblocks = 10;
    translucency = 1;
    static std::vector<byte> frame(SCREENWIDTH * SCREENHEIGHT);
    R_Init();
    P_Init();
    // The renderer and the V_DrawPatchName calls for screen 0 draw into this buffer, one palette
    // index per pixel.
    screens[0] = frame.data();
    R_ExecuteSetViewSize();

    wadkit::Wad wad = wadkit::Wad::load(iwad);
    wadkit::Palette pal = wadkit::playpal_palette(wad.get("PLAYPAL").data, 0);
    for (const Shot &s : shots)
    {
        int map = MapNumber(s.map);
        // The player has to be in the game and marked for rebirth before P_SetupLevel, which then
        // spawns its map object at the start spot.
        playeringame[0] = true;
        players[0].playerstate = PST_REBORN;
        gameskill = sk_medium;
        gamemap = map;
        P_SetupLevel(1, map, 0, sk_medium);
        skyflatnum = R_FlatNumForName("F_SKY1");
        // Maps below 12 take SKY1, 12 to 20 take SKY2 and the rest SKY3; it is chosen per picture
        // because one run can mix maps.
        skytexture = R_TextureNumForName(map < 12 ? "SKY1" : map < 21 ? "SKY2" : "SKY3");
        player_t &p = players[0];
        if (!p.mo)
        {
            fprintf(stderr, "sampleview: %s has no player start\n", s.map.c_str());
            return 1;
        }
        static mobj_t viewmo;
        mobj_t *mo = p.mo;
        // The viewpoint is moved on a copy, so the spawned object stays linked where the level put
        // it. The copy is static because p.mo still points to it after this block.
        if (s.at)
        {
            viewmo = *mo;
            viewmo.x = s.x << FIXED_SHIFT;
            viewmo.y = s.y << FIXED_SHIFT;
            // The angle is wrapped into 0..359 and scaled so that a full circle is 2^32. For
            // example, -90 becomes 270 and then 0xC0000000. The shift needs 64 bits.
            viewmo.angle = (angle_t)(((uint64_t)(unsigned)((s.angle % 360 + 360) % 360) << 32) / 360);
            // The copy still carries the subsector of the start spot. It must be looked up again,
            // since the eye height below comes from its sector's floor.
            viewmo.subsector = R_PointInSubsector(viewmo.x, viewmo.y);
            mo = &viewmo;
            p.mo = mo;
        }
        p.viewz = mo->subsector->sector->floorheight + (41 << FIXED_SHIFT);
        // Indexed by the weapon number from the command line. The order differs from
        // samplegame::Weapon: here 3 is the chaingun and 8 the double shotgun. The remainder turns
        // a 9 into 0.
        static const int ready[] = {S_PUNCH, S_PISTOL, S_SGUN, S_CHAIN, S_MISSILE, S_PLASMA, S_BFG, S_SAW, S_DSGUN};
        p.psprites[ps_weapon].state = &states[ready[s.weapon % 9]];
        p.psprites[ps_weapon].sx = 1 << FIXED_SHIFT;
        p.psprites[ps_weapon].sy = 32 << FIXED_SHIFT;
        std::fill(frame.begin(), frame.end(), 0);
        R_RenderPlayerView(&p);
        // The status bar pictures under the view.
        V_DrawPatchName(0, 168, 0, "STBAR");
        V_DrawPatchName(104, 168, 0, "STARMS");
        V_DrawPatchName(143, 168, 0, "STFST01");
        // The bar shows fixed values, not the player's: 50 at the left, then 100 with a percent
        // sign.
        static const char *const digits[] = {"STTNUM5", "STTNUM0"};
        V_DrawPatchName(16, 171, 0, digits[0]);
        V_DrawPatchName(30, 171, 0, digits[1]);
        V_DrawPatchName(48, 171, 0, "STTNUM1");
        V_DrawPatchName(62, 171, 0, "STTNUM0");
        V_DrawPatchName(76, 171, 0, "STTNUM0");
        V_DrawPatchName(90, 171, 0, "STTPRCNT");
        V_DrawPatchName(239, 171, 0, "STKEYS0");
        V_DrawPatchName(111, 172, 0, "STYSNUM2");
        V_DrawPatchName(123, 172, 0, "STGNUM3");
        samplegame::RgbImage img;
        img.width = SCREENWIDTH;
        img.height = SCREENHEIGHT;
        img.rgb.resize(size_t(SCREENWIDTH) * SCREENHEIGHT * 3);
        // The frame is stored row by row, so the remainder of k gives the column and the quotient
        // the row.
        for (int k = 0; k < SCREENWIDTH * SCREENHEIGHT; k++)
            img.set(k % SCREENWIDTH, k / SCREENWIDTH, pal[frame[k]]);
        // Doubled for viewing.
        samplegame::RgbImage big;
        big.width = img.width * 2;
        big.height = img.height * 2;
        big.rgb.resize(size_t(big.width) * big.height * 3);
        for (int y = 0; y < big.height; y++)
            for (int x = 0; x < big.width; x++)
            {
                // Halving both coordinates makes each source pixel a 2 x 2 block: output pixel (5,
                // 3) reads source pixel (2, 1). The factor 3 steps over whole RGB triples.
                size_t k = (size_t(y / 2) * img.width + x / 2) * 3;
                big.set(x, y, {img.rgb[k], img.rgb[k + 1], img.rgb[k + 2]});
            }
        samplegame::write_png(s.out, big);
        printf("sampleview: wrote %s\n", s.out.c_str());
    }
    return 0;
}
