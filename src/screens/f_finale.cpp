#include "f_finale.h"

#include "d_deh.h"
#include "d_main.h"
#include "d_player.h"
#include "g_game.h"
#include "info.h"
#include "m_bytes.h"
#include "r_data.h"
#include "r_things.h"
#include "s_sound.h"
#include "sounds.h"
#include "v_video.h"
#include "vornstat.h"
#include "w_wad.h"
#include "wi_stuff.h"
#include "z_zone.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

// The finale's state (external for the tests that follow it).
int finalestage; // 0 text, 1 closing picture, 2 cast call
int finalecount; // tics since the stage began
bool midstage;   // the player sped the text up
int castnum;     // the cast member shown
int caststate;   // its current state
bool castdeath;  // it is dying

namespace
{
// Text speeds in hundredths of a tic per character (3 tics, and 0.01 when
// sped up). The finish test and the character count are computed in these
// integers, so every build gives the same tic.
constexpr int64_t TEXTSPEED = 300;
constexpr int64_t FASTTEXTSPEED = 1;
constexpr int64_t TEXTWAIT = 250;
constexpr int64_t NEWTEXTWAIT = 1000;

// The text and flat are read through their changeable pointers at each use.
const char *const *finaletext;
const char *const *finaleflat;

const char *FinaleText()
{
    return finaletext && *finaletext ? *finaletext : "";
}

// ---------------------------------------------------------------------------
// The large font: "STCFN%.3d" for 33..96, the picture of "!" for the lower
// case, "STBR%.3d" for 123..127. A code without a usable picture is drawn as
// a space.
constexpr int HU_FONTSTART = '!';
constexpr int HU_FONTSIZE = 95;

struct fontchar_t
{
    int lump;
    int width, height;
};
fontchar_t hu_font[HU_FONTSIZE];

// Looks the font up again for each text drawn (a few hash lookups), so it
// always follows the lump directory in use.
void LoadFont()
{
    for (int i = 0; i < HU_FONTSIZE; i++)
    {
        int code = HU_FONTSTART + i;
        char name[32];
        if (code >= 'a' && code <= 'z')
            snprintf(name, sizeof name, "STCFN%.3d", HU_FONTSTART);
        else if (code >= 123)
            snprintf(name, sizeof name, "STBR%.3d", code);
        else
            snprintf(name, sizeof name, "STCFN%.3d", code);
        fontchar_t &f = hu_font[i];
        f.lump = W_CheckNumForName(name);
        patchinfo_t info{};
        if (f.lump >= 0 && !V_PatchInfoNum(f.lump, &info))
            f.lump = -1;
        f.width = f.lump >= 0 ? info.width : 0;
        f.height = f.lump >= 0 ? info.height : 0;
    }
}

// The font entry of a text byte, or null (drawn as a 4-pixel space).
const fontchar_t *FontChar(unsigned char ch)
{
    int c = std::toupper(ch) - HU_FONTSTART;
    if (c < 0 || c >= HU_FONTSIZE || hu_font[c].lump < 0)
        return nullptr;
    return &hu_font[c];
}

// ---------------------------------------------------------------------------
// Pictures drawn into screen 0, clipped at its edges.

// Draws column c of a picture at screen column dx with its top row at y.
// The post list is read only inside the lump.
void DrawPictureColumn(const byte *patch, int len, int c, int dx, int y)
{
    if (!patch || dx < 0 || dx >= SCREENWIDTH || c < 0)
        return;
    ByteReader hdr(patch, (size_t)len, "picture");
    hdr.seek(8 + 4 * (size_t)c);
    int32_t ofs = hdr.s32le();
    if (!hdr.ok() || ofs < 0)
        return;
    byte *dest = screens[0];
    while (ofs < len)
    {
        int topdelta = patch[ofs];
        if (topdelta == 0xff)
            return;
        if (len - ofs < 3)
            return;
        int length = patch[ofs + 1];
        if (len - ofs - 3 < length)
            return;
        const byte *src = patch + ofs + 3;
        for (int k = 0; k < length; k++)
        {
            int row = y + topdelta + k;
            if (row >= 0 && row < SCREENHEIGHT)
                dest[row * SCREENWIDTH + dx] = src[k];
        }
        ofs += length + 4;
    }
}

// Draws a picture placed by its offsets, mirrored when flipped.
void DrawPictureLump(int x, int y, int lump, bool flipped = false)
{
    if (lump < 0 || !screens[0])
        return;
    const byte *patch = (const byte *)W_CacheLumpNum(lump, PU_CACHE);
    int len = W_LumpLength(lump);
    patchinfo_t info;
    if (!V_PatchInfo(patch, len, &info))
        return;
    x -= info.leftoffset;
    y -= info.topoffset;
    for (int col = 0; col < info.width; col++)
    {
        int dx = x + col;
        if (dx < 0 || dx >= SCREENWIDTH)
            continue;
        DrawPictureColumn(patch, len, flipped ? info.width - 1 - col : col, dx, y);
    }
}

void DrawPictureName(int x, int y, const char *name)
{
    DrawPictureLump(x, y, W_GetNumForName(name));
}

// Tiles screen 0 with a flat: every row holds five copies of row (y mod 64).
void DrawBackgroundFlat(const char *name)
{
    if (!screens[0])
        return;
    int flatnum = R_FlatNumForName(name);
    const byte *src = R_FlatData(flatnum, PU_CACHE);
    byte *dest = screens[0];
    for (int y = 0; y < SCREENHEIGHT; y++)
        for (int x = 0; x < SCREENWIDTH / 64; x++)
            memcpy(dest + y * SCREENWIDTH + x * 64, src + (y & 63) * 64, 64);
    R_ReleaseFlat(flatnum);
}

// ---------------------------------------------------------------------------
// The text stage.

// The speed of the text; the first fresh press switches to the fast mode
// for good and is consumed.
int64_t Get_TextSpeed()
{
    if (midstage)
        return FASTTEXTSPEED;
    midstage = acceleratestage != 0;
    if (midstage)
    {
        acceleratestage = 0;
        return FASTTEXTSPEED;
    }
    return TEXTSPEED;
}

// Goes on from a commercial text screen.
void F_NextLevel()
{
    if (gamemap == 30)
        F_StartCast();
    else
        gameaction = ga_worlddone;
}

void F_TextWrite()
{
    DrawBackgroundFlat(finaleflat && *finaleflat ? *finaleflat : "F_SKY1");
    LoadFont();

    // The drawer reads the speed without consuming a press: the ticker has
    // already taken any (the presses are only ever set inside the tic).
    int64_t speed = midstage ? FASTTEXTSPEED : TEXTSPEED;
    int64_t count = ((int64_t)finalecount - 10) * 100 / speed;
    if (count < 0)
        count = 0;

    int cx = 10, cy = 10;
    const char *ch = FinaleText();
    for (; count; count--)
    {
        unsigned char c = (unsigned char)*ch++;
        if (!c)
            break;
        if (c == '\n')
        {
            cx = 10;
            cy += 11;
            continue;
        }
        const fontchar_t *f = FontChar(c);
        if (!f)
        {
            cx += 4;
            continue;
        }
        if (cx + f->width > SCREENWIDTH)
            break;
        DrawPictureLump(cx, cy, f->lump);
        cx += f->width;
    }
}

// ---------------------------------------------------------------------------
// The cast call.

struct castinfo_t
{
    const char *const *name; // null ends the table
    mobjtype_t type;
};

castinfo_t castorder[] = {
    {&s_CC_ZOMBIE, MT_POSSESSED}, {&s_CC_SHOTGUN, MT_SHOTGUY}, {&s_CC_HEAVY, MT_CHAINGUY},
    {&s_CC_IMP, MT_TROOP},        {&s_CC_DEMON, MT_SERGEANT},  {&s_CC_LOST, MT_SKULL},
    {&s_CC_CACO, MT_HEAD},        {&s_CC_HELL, MT_KNIGHT},     {&s_CC_BARON, MT_BRUISER},
    {&s_CC_ARACH, MT_BABY},       {&s_CC_PAIN, MT_PAIN},       {&s_CC_REVEN, MT_UNDEAD},
    {&s_CC_MANCU, MT_FATSO},      {&s_CC_ARCH, MT_VILE},       {&s_CC_SPIDER, MT_SPIDER},
    {&s_CC_CYBER, MT_CYBORG},     {&s_CC_HERO, MT_PLAYER},     {nullptr, NUMMOBJTYPES},
};
constexpr int NUMCAST = (int)(sizeof castorder / sizeof castorder[0]) - 1;

int64_t casttics;
int castframes;
int castonmelee;
bool castattacking;

// A state number from a table a patch may have changed: out of range is
// the null state.
int CheckState(int64_t s)
{
    return s >= 0 && s < NUMSTATES ? (int)s : (int)S_NULL;
}

const mobjinfo_t &CastInfo()
{
    return mobjinfo[castorder[castnum].type];
}

void CastSound(int sfx)
{
    if (sfx > 0 && sfx < NUMSFX)
        S_StartSound(nullptr, sfx);
}

// The sound that goes with entering an attack frame.
int FrameSound(int st)
{
    switch (st)
    {
    case S_PLAY_ATK1:
        return sfx_dshtgn;
    case S_POSS_ATK2:
        return sfx_pistol;
    case S_SPOS_ATK2:
    case S_CPOS_ATK2:
    case S_CPOS_ATK3:
    case S_CPOS_ATK4:
    case S_SPID_ATK2:
    case S_SPID_ATK3:
        return sfx_shotgn;
    case S_VILE_ATK2:
        return sfx_vilatk;
    case S_SKEL_FIST2:
        return sfx_skeswg;
    case S_SKEL_FIST4:
        return sfx_skepch;
    case S_SKEL_MISS2:
        return sfx_skeatk;
    case S_FATT_ATK2:
    case S_FATT_ATK5:
    case S_FATT_ATK8:
    case S_BOSS_ATK2:
    case S_BOS2_ATK2:
    case S_HEAD_ATK2:
        return sfx_firsht;
    case S_TROO_ATK3:
        return sfx_claw;
    case S_SARG_ATK2:
        return sfx_sgtatk;
    case S_SKULL_ATK2:
    case S_PAIN_ATK3:
        return sfx_sklatk;
    case S_BSPI_ATK2:
        return sfx_plasma;
    case S_CYBER_ATK2:
    case S_CYBER_ATK4:
    case S_CYBER_ATK6:
        return sfx_rlaunc;
    default:
        return 0;
    }
}

void F_CastTicker()
{
    if (--casttics > 0)
        return;

    bool stopattack = false;
    const state_t &st = states[caststate];
    if (st.tics == -1 || CheckState(st.nextstate) == S_NULL)
    {
        // The death sequence has ended: the next member.
        castnum++;
        castdeath = false;
        if (castnum >= NUMCAST || !castorder[castnum].name)
            castnum = 0;
        CastSound(CastInfo().seesound);
        caststate = CheckState(CastInfo().seestate);
        castframes = 0;
    }
    else if (caststate == S_PLAY_ATK1)
        stopattack = true; // the hero fires once
    else
    {
        caststate = CheckState(st.nextstate);
        castframes++;
        CastSound(FrameSound(caststate));
    }

    if (!stopattack && castframes == 12)
    {
        castattacking = true;
        caststate = CheckState(castonmelee ? CastInfo().meleestate : CastInfo().missilestate);
        castonmelee ^= 1;
        if (caststate == S_NULL)
            caststate = CheckState(castonmelee ? CastInfo().meleestate : CastInfo().missilestate);
    }

    if (stopattack ||
        (castattacking && (castframes == 24 || caststate == CheckState(CastInfo().seestate))))
    {
        castattacking = false;
        castframes = 0;
        caststate = CheckState(CastInfo().seestate);
    }

    casttics = states[caststate].tics;
    if (casttics == -1)
        casttics = 15;
}

bool F_CastResponder(event_t *ev)
{
    if (ev->type != ev_keydown)
        return false;
    if (castdeath)
        return true; // already dying
    castdeath = true;
    caststate = CheckState(CastInfo().deathstate);
    casttics = states[caststate].tics;
    castframes = 0;
    castattacking = false;
    CastSound(CastInfo().deathsound);
    return true;
}

void F_CastPrint(const char *text)
{
    if (!text)
        return;
    int width = F_TextWidth(text);
    F_DrawText(160 - width / 2, 180, text);
}

void F_CastDrawer()
{
    DrawPictureName(0, 0, s_BGCASTCALL);
    F_CastPrint(*castorder[castnum].name);

    // Rotation 0 of the frame; sprites and frames that a patch may have
    // changed are checked against what the sprite set has.
    const state_t &st = states[caststate];
    if (!sprites || st.sprite < 0 || st.sprite >= numsprites)
        return;
    const spritedef_t &def = sprites[st.sprite];
    int64_t frame = st.frame & FF_FRAMEMASK;
    if (!def.spriteframes || frame >= def.numframes)
        return;
    const spriteframe_t &f = def.spriteframes[frame];
    if (f.rotate < 0 || f.lump[0] < 0 || f.lump[0] >= numspritelumps)
        return;
    DrawPictureLump(160, 170, firstspritelump + f.lump[0], f.flip[0] != 0);
}

// ---------------------------------------------------------------------------
// The closing pictures.

// Column col of a picture copied straight into screen column x; a column
// past the picture's width draws nothing.
void F_DrawPatchCol(int x, const byte *patch, int len, int col)
{
    patchinfo_t info;
    if (!V_PatchInfo(patch, len, &info) || col < 0 || col >= info.width)
        return;
    DrawPictureColumn(patch, len, col, x, 0);
}

int laststage;

void F_BunnyScroll()
{
    int lump2 = W_GetNumForName("PFUB2");
    int lump1 = W_GetNumForName("PFUB1");
    const byte *p1 = (const byte *)W_CacheLumpNum(lump2, PU_LEVEL);
    int len1 = W_LumpLength(lump2);
    const byte *p2 = (const byte *)W_CacheLumpNum(lump1, PU_LEVEL);
    int len2 = W_LumpLength(lump1);

    int scrolled = 320 - (finalecount - 230) / 2;
    if (scrolled > 320)
        scrolled = 320;
    if (scrolled < 0)
        scrolled = 0;
    for (int x = 0; x < SCREENWIDTH; x++)
    {
        if (x + scrolled < 320)
            F_DrawPatchCol(x, p1, len1, x + scrolled);
        else
            F_DrawPatchCol(x, p2, len2, x + scrolled - 320);
    }

    if (finalecount < 1130)
        return;
    if (finalecount < 1180)
    {
        DrawPictureName((SCREENWIDTH - 13 * 8) / 2, (SCREENHEIGHT - 8 * 8) / 2, "END0");
        laststage = 0;
        return;
    }
    int stage = (finalecount - 1180) / 5;
    if (stage > 6)
        stage = 6;
    if (stage > laststage)
    {
        S_StartSound(nullptr, sfx_pistol);
        laststage = stage;
    }
    char name[32];
    snprintf(name, sizeof name, "END%i", stage);
    DrawPictureName((SCREENWIDTH - 13 * 8) / 2, (SCREENHEIGHT - 8 * 8) / 2, name);
}
} // namespace

// ---------------------------------------------------------------------------

int F_TextWidth(const char *text)
{
    LoadFont();
    int width = 0;
    for (const unsigned char *p = (const unsigned char *)text; *p; p++)
    {
        const fontchar_t *f = FontChar(*p);
        width += f ? f->width : 4;
    }
    return width;
}

int F_TextHeight(const char *text)
{
    LoadFont();
    int height = 0;
    for (const unsigned char *p = (const unsigned char *)text; *p; p++)
    {
        const fontchar_t *f = FontChar(*p);
        if (f && f->height > height)
            height = f->height;
    }
    return height;
}

void F_DrawText(int x, int y, const char *text)
{
    LoadFont();
    for (const unsigned char *p = (const unsigned char *)text; *p; p++)
    {
        const fontchar_t *f = FontChar(*p);
        if (!f)
        {
            x += 4;
            continue;
        }
        DrawPictureLump(x, y, f->lump);
        x += f->width;
    }
}

void F_StartFinale()
{
    gameaction = ga_nothing;
    gamestate = GS_FINALE;
    viewactive = false;
    automapactive = false;
    acceleratestage = 0;
    midstage = false;

    // The indeterminate mode's screen, also for a map or episode that has
    // no story of its own.
    finaleflat = nullptr;
    finaletext = &s_C1TEXT;

    switch (gamemode)
    {
    case shareware:
    case registered:
    case retail:
        S_ChangeMusic(mus_victor, true);
        switch (gameepisode)
        {
        case 2:
            finaleflat = &s_BGFLATE2;
            finaletext = &s_E2TEXT;
            break;
        case 3:
            finaleflat = &s_BGFLATE3;
            finaletext = &s_E3TEXT;
            break;
        case 4:
            finaleflat = &s_BGFLATE4;
            finaletext = &s_E4TEXT;
            break;
        default:
            finaleflat = &s_BGFLATE1;
            finaletext = &s_E1TEXT;
            break;
        }
        break;
    case commercial:
    {
        S_ChangeMusic(mus_read_m, true);
        static const char *const *const ctexts[3][6] = {
            {&s_C1TEXT, &s_C2TEXT, &s_C3TEXT, &s_C4TEXT, &s_C5TEXT, &s_C6TEXT},
            {&s_Z1TEXT, &s_Z2TEXT, &s_Z3TEXT, &s_Z4TEXT, &s_Z5TEXT, &s_Z6TEXT},
            {&s_S1TEXT, &s_S2TEXT, &s_S3TEXT, &s_S4TEXT, &s_S5TEXT, &s_S6TEXT},
        };
        int set = gamemission == pack_ziv ? 1 : gamemission == pack_skav ? 2 : 0;
        int n = -1;
        switch (gamemap)
        {
        case 6:
            finaleflat = &s_BGFLAT06;
            n = 0;
            break;
        case 11:
            finaleflat = &s_BGFLAT11;
            n = 1;
            break;
        case 20:
            finaleflat = &s_BGFLAT20;
            n = 2;
            break;
        case 30:
            finaleflat = &s_BGFLAT30;
            n = 3;
            break;
        case 15:
            finaleflat = &s_BGFLAT15;
            n = 4;
            break;
        case 31:
            finaleflat = &s_BGFLAT31;
            n = 5;
            break;
        }
        if (n >= 0)
            finaletext = ctexts[set][n];
        break;
    }
    default:
        S_ChangeMusic(mus_read_m, true);
        break;
    }
    finalestage = 0;
    finalecount = 0;
}

void F_StartCast()
{
    wipegamestate = (gamestate_t)-1;
    castnum = 0;
    caststate = CheckState(CastInfo().seestate);
    casttics = states[caststate].tics;
    castdeath = false;
    finalestage = 2;
    castframes = 0;
    castonmelee = 0;
    castattacking = false;
    S_ChangeMusic(mus_evil, 1);
}

void F_Ticker()
{
    if (demo_version >= 200)
        WI_checkForAccelerate();
    else if (gamemode == commercial && finalecount > 50)
    {
        // Classic demos: any button of any player slot goes on.
        for (int i = 0; i < MAXPLAYERS; i++)
            if (players[i].cmd.buttons)
            {
                F_NextLevel();
                return;
            }
    }

    finalecount++;

    if (finalestage == 2)
        F_CastTicker();

    if (finalestage != 0)
        return;

    int64_t speed = demo_version >= 200 ? Get_TextSpeed() : TEXTSPEED;
    int64_t limit = (int64_t)strlen(FinaleText()) * speed + (midstage ? NEWTEXTWAIT : TEXTWAIT) * 100;
    bool over = (int64_t)finalecount * 100 > limit || (midstage && acceleratestage);
    if (!over)
        return;
    if (gamemode != commercial)
    {
        finalecount = 0;
        finalestage = 1;
        wipegamestate = (gamestate_t)-1;
        if (gameepisode == 3)
            S_StartMusic(mus_bunny);
    }
    else if (demo_version >= 200 && midstage)
        F_NextLevel();
}

void F_Drawer()
{
    if (finalestage == 2)
    {
        F_CastDrawer();
        return;
    }
    if (finalestage == 0)
    {
        F_TextWrite();
        return;
    }
    switch (gameepisode)
    {
    case 1:
        DrawPictureName(0, 0, gamemode == retail ? "CREDIT" : "HELP2");
        break;
    case 2:
        DrawPictureName(0, 0, "VICTORY2");
        break;
    case 3:
        F_BunnyScroll();
        break;
    case 4:
        DrawPictureName(0, 0, "ENDPIC");
        break;
    }
}

bool F_Responder(event_t *ev)
{
    if (finalestage == 2)
        return F_CastResponder(ev);
    return false;
}
