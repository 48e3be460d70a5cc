/*
 * Runs the game's state machine: starting and leaving levels, turning input into tic commands, and
 * handling demos and saved games. Level changes, loads and demo starts are requested by setting
 * gameaction; G_Ticker carries them out at the start of a tic, then gives each player a command
 * and ticks the current screen. G_Responder gathers the key and button state that G_BuildTiccmd
 * turns into a command, and the demo code stores or replaces those same commands. Demos and saved
 * games share the options block, whose writer and reader must keep the same byte order. New games,
 * demos and loads reach G_DoLoadLevel through G_InitNew.
 */
#include "g_game.h"

#include "am_map.h"
#include "d_iwad.h"
#include "d_items.h"
#include "d_main.h"
#include "d_net.h"
#include "d_deh.h"
#include "d_player.h"
#include "f_finale.h"
#include "g_check.h"
#include "hu_stuff.h"
#include "i_system.h"
#include "info.h"
#include "m_argv.h"
#include "m_bytes.h"
#include "m_menu.h"
#include "m_misc.h"
#include "m_random.h"
#include "m_shot.h"
#include "p_inter.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_pspr.h"
#include "p_saveg.h"
#include "p_setup.h"
#include "p_tick.h"
#include "r_data.h"
#include "r_defs.h"
#include "r_main.h"
#include "r_sky.h"
#include "s_sound.h"
#include "sounds.h"
#include "st_stuff.h"
#include "tables.h"
#include "v_video.h"
#include "vornstat.h"
#include "w_wad.h"
#include "wi_stuff.h"
#include "z_zone.h"

#include <SDL.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Level start and exit.

int bodyquesize = 32;
// Counts on without wrapping. The slot is this value modulo bodyquesize, and a value of at least
// bodyquesize means the slot is already taken.
int bodyqueslot;
bool precache = true;
wbstartstruct_t wminfo;

skill_t d_skill;
int d_episode, d_map;

// In seconds. Row 0 and column 0 are padding, so episode and map index the table directly: episode
// 1 map 1 is pars[1][1], 30.
int pars[4][10] = {
    {0},
    {0, 30, 75, 120, 90, 165, 180, 180, 30, 165},
    {0, 90, 90, 90, 120, 90, 360, 240, 30, 170},
    {0, 90, 45, 90, 150, 90, 90, 165, 30, 135},
};

// In seconds and zero-based, unlike pars: map 1 is at index 0.
int cpars[32] = {
    30,  90,  120, 120, 90,  150, 120, 120, 270, 90,  //  1-10
    210, 150, 150, 150, 210, 150, 420, 150, 210, 150, // 11-20
    240, 150, 180, 150, 150, 300, 330, 420, 300, 180, // 21-30
    120, 30,                                          // 31-32
};

namespace
{
mobj_t **bodyque;
int bodyquecapacity;

bool fast_active; // G_SetFastParms' remembered state

// 0x32 is 50, the running speed in forwardmove, so ordinary running does not exceed it.
constexpr int TURBOTHRESHOLD = 0x32;

// Real-time tics for the timing line (the engine clock may be scaled or the
// fast-demo counter).
unsigned RealTimeTics()
{
    return I_RealTicsFromMs(SDL_GetTicks());
}
} // namespace

void vorn_printf(const char *format, ...)
{
    // Static, so the text outlives the call for a message that refers to it. The next call
    // overwrites it, and text beyond 1023 characters is cut off.
    static char msg[1024];
    va_list ap;
    va_start(ap, format);
    vsnprintf(msg, sizeof msg, format, ap);
    va_end(ap);
    players[consoleplayer].message = msg;
}

void G_MapName(char *dest, size_t size, int episode, int map)
{
    if (gamemode == commercial)
        snprintf(dest, size, "MAP%02d", map);
    else
        snprintf(dest, size, "E%dM%d", episode, map);
}

// Gives seconds, or 0 where there is no par. Commercial map 1 reads cpars[0], 30, while episode 4
// map 1 reads cpars[1], 90.
int G_ParTime(GameMode_t mode, int episode, int map)
{
    if (mode == commercial)
        return map >= 1 && map <= 32 ? cpars[map - 1] : 0;
    if (episode >= 1 && episode <= 3 && map >= 1 && map <= 9)
        return pars[episode][map];
    // The classic tables put the commercial row right after the last
    // episode row, so episode 4 read cpars[map].
    if (episode == 4 && map >= 0 && map < 32)
        return cpars[map];
    return 0;
}

// Takes a map number counted from 1 and returns one counted from 0. Leaving map 1 normally returns
// 1, which G_DoWorldDone turns into map 2.
int G_NextMap(GameMode_t mode, int episode, int map, bool secret, int prevnext)
{
    if (mode == commercial)
    {
        if (secret)
        {
            // The secret exits lead from map 15 to 31 (returned as 30) and from map 31 to 32
            // (returned as 31). On other maps the previous value of next is kept.
            if (map == 15)
                return 30;
            if (map == 31)
                return 31;
            return prevnext;
        }
        // Both secret maps lead back to map 16, returned as 15.
        if (map == 31 || map == 32)
            return 15;
        return map;
    }
    if (secret)
        return 8;
    // The secret map returns to the place it was reached from: in episode 1 the result 3 means map
    // 4. An episode not listed falls through to the plain return.
    if (map == 9)
    {
        switch (episode)
        {
        case 1:
            return 3;
        case 2:
            return 5;
        case 3:
            return 6;
        case 4:
            return 2;
        }
    }
    return map;
}

// Meant for commercial maps, as G_WorldDone tests the mode first. Maps 15 and 31 have a text on
// their secret exit but not on the normal one.
bool G_FinaleAfter(int map, bool secret)
{
    switch (map)
    {
    case 15:
    case 31:
        return secret;
    case 6:
    case 11:
    case 20:
    case 30:
        return true;
    default:
        return false;
    }
}

void G_SetFastParms(bool fast_pending)
{
    // The state times are halved and doubled in place, so applying the same setting twice would
    // shift them twice.
    if (fast_active == fast_pending)
        return;
    fast_active = fast_pending;
    if (fast_pending)
    {
        // From version 200 on a 1-tic state keeps its length, since the shift would make it 0;
        // older versions shift it regardless. A 2-tic state becomes 1 either way.
        for (int i = S_SARG_RUN1; i <= S_SARG_PAIN2; i++)
            if (states[i].tics != 1 || demo_version < 200)
                states[i].tics >>= 1;
        mobjinfo[MT_BRUISERSHOT].speed = 20 * FIXED_ONE;
        mobjinfo[MT_HEADSHOT].speed = 20 * FIXED_ONE;
        mobjinfo[MT_TROOPSHOT].speed = 20 * FIXED_ONE;
    }
    else
    {
        for (int i = S_SARG_RUN1; i <= S_SARG_PAIN2; i++)
            states[i].tics <<= 1;
        mobjinfo[MT_BRUISERSHOT].speed = 15 * FIXED_ONE;
        mobjinfo[MT_HEADSHOT].speed = 10 * FIXED_ONE;
        mobjinfo[MT_TROOPSHOT].speed = 10 * FIXED_ONE;
    }
}

// Stores the request until G_Ticker reaches it, so the level is not replaced while something is
// still using it.
void G_DeferedInitNew(skill_t skill, int episode, int map)
{
    d_skill = skill;
    d_episode = episode;
    d_map = map;
    gameaction = ga_newgame;
}

void G_DoNewGame()
{
    // Must come before G_InitNew, which reads the fast, respawn and demo_version settings restored
    // here.
    G_ReloadDefaults();
    netgame = false;
    deathmatch = 0;
    basetic = gametic;
    G_InitNew(d_skill, d_episode, d_map);
    gameaction = ga_nothing;
}

void G_InitNew(skill_t skill, int episode, int map)
{
    // Undoes a pause before the new level starts, so that the sound does not stay paused.
    if (paused)
    {
        paused = 0;
        S_ResumeSound();
    }

    if (skill > sk_nightmare)
        skill = sk_nightmare;
    if (episode < 1)
        episode = 1;
    // The highest episode is 4 for retail, 1 for shareware and 3 otherwise. Out-of-range requests
    // are clamped, not refused.
    if (gamemode == retail)
    {
        if (episode > 4)
            episode = 4;
    }
    else if (gamemode == shareware)
    {
        if (episode > 1)
            episode = 1;
    }
    else if (episode > 3)
        episode = 3;
    if (map < 1)
        map = 1;
    if (map > 9 && gamemode != commercial)
        map = 9;

    // The top skill turns on fast and respawning monsters whatever the parameters say. This relies
    // on demo_version being set already, because G_SetFastParms reads it.
    G_SetFastParms(fastparm || skill == sk_nightmare);
    M_ClearRandom();
    respawnmonsters = skill == sk_nightmare || respawnparm;

    for (int i = 0; i < MAXPLAYERS; i++)
        players[i].playerstate = PST_REBORN;

    usergame = true;
    paused = 0;
    demoplayback = false;
    automapactive = false;
    viewactive = true;
    gameepisode = episode;
    gamemap = map;
    gameskill = skill;
    AM_clearMarks();

    // A demo of another version keeps the settings G_DoPlayDemo has put in place. For the current
    // version the demo and load code read their own options again afterwards.
    if (demo_version == DEMOVERSION)
        M_LoadOptions();

    G_DoLoadLevel();
}

void G_DoLoadLevel()
{
    skyflatnum = R_FlatNumForName("F_SKY1");
    const char *sky;
    // Maps 1 to 11 use SKY1, 12 to 20 use SKY2 and the rest SKY3.
    if (gamemode == commercial)
        sky = gamemap < 12 ? "SKY1" : gamemap < 21 ? "SKY2" : "SKY3";
    else
    {
        static const char *const episkies[4] = {"SKY1", "SKY2", "SKY3", "SKY4"};
        // An episode outside 1 to 4 gets the first sky, so the table is not read out of bounds.
        sky = episkies[gameepisode >= 1 && gameepisode <= 4 ? gameepisode - 1 : 0];
    }
    skytexture = R_TextureNumForName(sky);

    levelstarttic = gametic;
    // These demo versions restart the tic base at each level, not just at the start of the game.
    if (demo_version >= 200 && demo_version <= 202)
        basetic = gametic;

    // -1 matches none of the game states, so wipegamestate differs from gamestate even when one
    // level follows another.
    if (wipegamestate == GS_LEVEL)
        wipegamestate = (gamestate_t)-1;
    gamestate = GS_LEVEL;

    for (int i = 0; i < MAXPLAYERS; i++)
    {
        // Players who were dead at the end of a level start the next one reborn. Frags are counted
        // per level.
        if (playeringame[i] && players[i].playerstate == PST_DEAD)
            players[i].playerstate = PST_REBORN;
        memset(players[i].frags, 0, sizeof players[i].frags);
    }

    if (pistolstart)
    {
        // A recording that has no buffer yet is called off first; otherwise a later
        // G_CheckDemoStatus would write the end marker through a null pointer.
        if (demorecording || demoplayback || netgame)
        {
            if (!G_DemoBuffer(nullptr))
                demorecording = false;
            I_Error("The -pistolstart option is not supported for demos and\n network play.");
        }
        // Resets the player to the starting weapons, health and ammunition before the level is set
        // up.
        G_PlayerReborn(0);
    }

    headsecnode = nullptr;
    P_SetupLevel(gameepisode, gamemap, 0, gameskill);
    displayplayer = consoleplayer;
    gameaction = ga_nothing;

    // Keys held when the old level ended do not carry over, and a pause or save still waiting to
    // be sent is dropped.
    G_ClearInput();
    paused = 0;

    ST_Start();
    HU_Start();

    // The clock starts after the first level is set up, so its loading time is not measured. The
    // flag keeps later levels from restarting it.
    if (timingdemo && !timingdemo_started)
    {
        timingdemo_started = true;
        starttime = RealTimeTics();
    }
}

void G_ExitLevel()
{
    secretexit = false;
    gameaction = ga_completed;
}

void G_SecretExitLevel()
{
    // Commercial data without the extra levels has nowhere to go, so there a secret exit acts as a
    // normal one.
    secretexit = !(gamemode == commercial && !hastroxlevels);
    gameaction = ga_completed;
}

void G_PlayerFinishLevel(int player)
{
    player_t *p = &players[player];
    // Powers and keys last for one level. Weapons, ammunition, health and armour are left alone
    // and carry over.
    memset(p->powers, 0, sizeof p->powers);
    memset(p->cards, 0, sizeof p->cards);
    if (p->mo)
        p->mo->flags &= ~MF_SHADOW;
    p->extralight = 0;
    p->fixedcolormap = 0;
    p->damagecount = 0;
    p->bonuscount = 0;
}

namespace
{
// The intermission record of the level being left (next map aside).
void FillLevelStats(wbstartstruct_t *w)
{
    w->didsecret = players[consoleplayer].didsecret;
    // Episode and map are stored counting from 0: episode 2 map 3 becomes 1 and 2.
    w->epsd = gameepisode - 1;
    w->last = gamemap - 1;
    w->maxkills = totalkills;
    w->maxitems = totalitems;
    w->maxsecret = totalsecret;
    w->maxfrags = 0;
    // Converted from seconds to tics, the unit of stime below.
    w->partime = TICRATE * G_ParTime(gamemode, gameepisode, gamemap);
    w->pnum = consoleplayer;
    for (int i = 0; i < MAXPLAYERS; i++)
    {
        wbplayerstruct_t &p = w->plyr[i];
        p.in = playeringame[i];
        p.skills = players[i].killcount;
        p.sitems = players[i].itemcount;
        p.ssecret = players[i].secretcount;
        p.stime = leveltime;
        memcpy(p.frags, players[i].frags, sizeof p.frags);
    }
}
} // namespace

void G_DoCompleted()
{
    // Cleared first because the end of an episode sets a new action further down.
    gameaction = ga_nothing;

    for (int i = 0; i < MAXPLAYERS; i++)
        if (playeringame[i])
            G_PlayerFinishLevel(i);

    if (automapactive)
        AM_Stop();

    if (gamemode != commercial)
    {
        if (gamemap == 8)
        {
            // The episode ends without an intermission; the statistics
            // receiver still hears of the level.
            if (statcopy)
            {
                // Filled in a copy, so wminfo itself keeps its values when no intermission
                // follows.
                wbstartstruct_t last = wminfo;
                FillLevelStats(&last);
                G_WriteStatCopy(statcopy, &last, true);
            }
            gameaction = ga_victory;
            return;
        }
        // Leaving the secret map marks it as visited for everyone, before FillLevelStats copies
        // the flag.
        if (gamemap == 9)
            for (int i = 0; i < MAXPLAYERS; i++)
                players[i].didsecret = true;
    }

    FillLevelStats(&wminfo);
    // The old value of next goes in as the fallback for a secret exit from a map that has none.
    wminfo.next = G_NextMap(gamemode, gameepisode, gamemap, secretexit, wminfo.next);

    gamestate = GS_INTERMISSION;
    viewactive = false;
    automapactive = false;

    if (statcopy)
        G_WriteStatCopy(statcopy, &wminfo, false);

    WI_Start(&wminfo);
}

void G_WriteStatCopy(const char *dest, const wbstartstruct_t *w, bool episode_ends)
{
    char level[16], next[16];
    // The record counts from 0 and names count from 1, hence the additions.
    G_MapName(level, sizeof level, w->epsd + 1, w->last + 1);
    if (episode_ends)
        snprintf(next, sizeof next, "none");
    else
        G_MapName(next, sizeof next, w->epsd + 1, w->next + 1);

    std::string text;
    char line[256];
    snprintf(line, sizeof line, "level %s next %s secret %d time %d par %d kills %d items %d secrets %d\n", level,
             next, w->didsecret ? 1 : 0, w->plyr[w->pnum].stime, w->partime, w->maxkills, w->maxitems, w->maxsecret);
    text += line;
    for (int i = 0; i < MAXPLAYERS; i++)
    {
        const wbplayerstruct_t &p = w->plyr[i];
        if (!p.in)
            continue;
        snprintf(line, sizeof line, "player %d kills %d items %d secrets %d frags %d %d %d %d\n", i + 1, p.skills,
                 p.sitems, p.ssecret, p.frags[0], p.frags[1], p.frags[2], p.frags[3]);
        text += line;
    }
    text += "end\n";

    if (!strcmp(dest, "-"))
    {
        fputs(text.c_str(), stdout);
        fflush(stdout);
        return;
    }
    // Appends, so the reports of successive levels collect in one file.
    FILE *f = fopen(dest, "a");
    bool ok = f && fputs(text.c_str(), f) >= 0;
    // Buffered text may reach the disk only at the close, so a failure there counts as a failed
    // write.
    if (f && fclose(f) != 0)
        ok = false;
    if (!ok)
        fprintf(stderr, "Statistics not written to %s: %s\n", dest, strerror(errno));
}

namespace
{

// A fixed-point value in map units with four decimals.
std::string MapUnits(fixed_t v)
{
    // Widened to 64 bits because negating the smallest 32-bit value would overflow. A value of
    // -1.5 * FIXED_ONE splits into 1 and 5000 and prints as -1.5000; further decimals are cut, not
    // rounded.
    int64_t a = v < 0 ? -(int64_t)v : v;
    char buf[32];
    snprintf(buf, sizeof buf, "%s%lld.%04lld", v < 0 ? "-" : "", (long long)(a >> FIXED_SHIFT),
             (long long)(((a & (FIXED_ONE - 1)) * 10000) >> FIXED_SHIFT));
    return buf;
}

} // namespace

void G_WriteDemoEndStats(const char *dest)
{
    char level[16];
    G_MapName(level, sizeof level, gameepisode, gamemap);

    std::string text;
    char line[320];
    snprintf(line, sizeof line, "demo-end level %s time %d\n", level, leveltime);
    text += line;
    for (int i = 0; i < MAXPLAYERS; i++)
    {
        if (!playeringame[i])
            continue;
        const player_t &p = players[i];
        // Weapons are listed by number counting from 1, each with a leading space to suit the
        // format below.
        std::string weapons;
        for (int w = 0; w < NUMWEAPONS; w++)
            if (p.weaponowned[w])
                weapons += " " + std::to_string(w + 1);
        snprintf(line, sizeof line,
                 "player %d health %d armor %d armortype %d ammo %d %d %d %d weapons%s kills %d items %d secrets %d",
                 i + 1, p.health, p.armorpoints, p.armortype, p.ammo[am_clip], p.ammo[am_shell], p.ammo[am_cell],
                 p.ammo[am_misl], weapons.empty() ? " none" : weapons.c_str(), p.killcount, p.itemcount,
                 p.secretcount);
        text += line;
        if (p.mo)
            text += " x " + MapUnits(p.mo->x) + " y " + MapUnits(p.mo->y) + " z " + MapUnits(p.mo->z);
        text += "\n";
    }
    text += "end\n";

    if (!strcmp(dest, "-"))
    {
        fputs(text.c_str(), stdout);
        fflush(stdout);
        return;
    }
    FILE *f = fopen(dest, "a");
    bool ok = f && fputs(text.c_str(), f) >= 0;
    if (f && fclose(f) != 0)
        ok = false;
    if (!ok)
        fprintf(stderr, "Statistics not written to %s: %s\n", dest, strerror(errno));
}

void G_WorldDone()
{
    gameaction = ga_worlddone;
    if (secretexit)
        players[consoleplayer].didsecret = true;
    if (gamemode == commercial && G_FinaleAfter(gamemap, secretexit))
        F_StartFinale();
}

void G_DoWorldDone()
{
    // Forgets a music number that a loaded game may have left, so that it does not apply to the
    // next level.
    zqmusnum = -1;
    gamestate = GS_LEVEL;
    // next counts from 0 and gamemap from 1.
    gamemap = wminfo.next + 1;
    G_DoLoadLevel();
    gameaction = ga_nothing;
    viewactive = true;
    AM_clearMarks();
}

void G_PlayerReborn(int player)
{
    player_t *p = &players[player];
    // The frags, the three counters and the cheats are saved around the wipe of the whole player.
    // Anything else that should survive a rebirth has to be saved here too.
    int32_t frags[MAXPLAYERS];
    memcpy(frags, p->frags, sizeof frags);
    int32_t killcount = p->killcount;
    int32_t itemcount = p->itemcount;
    int32_t secretcount = p->secretcount;
    int32_t cheats = p->cheats;

    *p = player_t{};

    memcpy(p->frags, frags, sizeof p->frags);
    p->killcount = killcount;
    p->itemcount = itemcount;
    p->secretcount = secretcount;
    p->cheats = cheats;

    p->usedown = p->attackdown = true; // a held button does not act at once
    p->playerstate = PST_LIVE;
    p->health = initial_health;
    p->readyweapon = p->pendingweapon = wp_pistol;
    p->weaponowned[wp_fist] = true;
    p->weaponowned[wp_pistol] = true;
    p->ammo[am_clip] = initial_bullets;
    for (int i = 0; i < NUMAMMO; i++)
        p->maxammo[i] = maxammo[i];
}

// Tells whether the player can appear at the spot. For a player who already has a body, success
// has side effects: the body is queued or removed and a teleport fog is spawned, so the caller
// should then spawn there.
bool G_CheckSpot(int playernum, mapthing_t *mthing)
{
    fixed_t x = mthing->x * FIXED_ONE;
    fixed_t y = mthing->y * FIXED_ONE;
    mobj_t *body = players[playernum].mo;

    if (!body)
    {
        // The level's first spawn: only a lower-numbered player standing
        // exactly on the spot refuses it.
        for (int i = 0; i < playernum; i++)
            if (players[i].mo && players[i].mo->x == x && players[i].mo->y == y)
                return false;
        return true;
    }

    // The old body serves as the probe. It is made solid for the test so that it collides as a
    // live player would, and is non-solid again afterwards whatever the result.
    body->flags |= MF_SOLID;
    bool fits = P_CheckPosition(body, x, y);
    body->flags &= ~MF_SOLID;
    if (!fits)
        return false;

    // A positive size keeps that many bodies, zero removes the body at once, and a negative size
    // runs neither branch, so bodies stay.
    if (bodyquesize > 0)
    {
        // The array grows when bodyquesize has been raised and does not shrink; entries already
        // queued are copied over.
        if (bodyquecapacity < bodyquesize)
        {
            mobj_t **grown = (mobj_t **)Z_Malloc(sizeof *grown * (size_t)bodyquesize, PU_STATIC, nullptr);
            memset(grown, 0, sizeof *grown * (size_t)bodyquesize);
            if (bodyque)
            {
                memcpy(grown, bodyque, sizeof *grown * (size_t)bodyquecapacity);
                Z_Free(bodyque);
            }
            bodyque = grown;
            bodyquecapacity = bodyquesize;
        }
        // With 32 slots the 33rd body has bodyqueslot 32, maps to slot 0 and replaces the oldest
        // body, which is removed first.
        if (bodyqueslot >= bodyquesize)
            P_RemoveMobj(bodyque[bodyqueslot % bodyquesize]);
        bodyque[bodyqueslot % bodyquesize] = body;
        bodyqueslot++;
    }
    else if (bodyquesize == 0)
        P_RemoveMobj(body);

    // Teleport fog 20 units out along the spot's angle, rounded down to a
    // multiple of 45 degrees (unsigned arithmetic, as the classic code).
    angle_t an = (ANGLE_45 * (angle_t)(mthing->angle / 45)) >> ANGLE_TO_FINE_SHIFT;
    subsector_t *ss = R_PointInSubsector(x, y);
    mobj_t *fog = P_SpawnMobj(x + 20 * finecosine[an], y + 20 * finesine[an], ss->sector->floorheight, MT_TFOG);
    if (players[consoleplayer].viewz != 1)
        S_StartSound(fog, sfx_telept);
    return true;
}

void G_DeathMatchSpawnPlayer(int playernum)
{
    // The pointer difference is the number of starts found. Stopping on too few also keeps the
    // modulo below from dividing by zero.
    int selections = (int)(deathmatch_p - deathmatchstarts);
    if (selections < MAXPLAYERS)
        I_Error("Only %i deathmatch spots, %d required", selections, MAXPLAYERS);

    // Tries 20 random starts, which may repeat. If none is free the player goes to the ordinary
    // start without a check.
    for (int j = 0; j < 20; j++)
    {
        int i = P_Random(pr_dmspawn) % selections;
        if (G_CheckSpot(playernum, &deathmatchstarts[i]))
        {
            // The type tells P_SpawnPlayer whom to spawn, as a player number counting from 1.
            deathmatchstarts[i].type = (int16_t)(playernum + 1);
            P_SpawnPlayer(&deathmatchstarts[i]);
            return;
        }
    }
    P_SpawnPlayer(&playerstarts[playernum]);
}

void G_DoReborn(int playernum)
{
    // Alone, a rebirth restarts the whole level; in a net game the level goes on and only the
    // player is spawned again.
    if (!netgame)
    {
        gameaction = ga_loadlevel;
        return;
    }

    // The body stays behind in the level, so it must stop pointing at the player, who is about to
    // get a new one.
    if (players[playernum].mo)
        players[playernum].mo->player = nullptr;

    if (deathmatch)
    {
        G_DeathMatchSpawnPlayer(playernum);
        return;
    }

    if (G_CheckSpot(playernum, &playerstarts[playernum]))
    {
        P_SpawnPlayer(&playerstarts[playernum]);
        return;
    }
    // The player's own start is blocked, so the starts of the others are tried before the player
    // is spawned at the own one regardless.
    for (int i = 0; i < MAXPLAYERS; i++)
    {
        if (G_CheckSpot(playernum, &playerstarts[i]))
        {
            // The start belongs to another player, so its type is lent for this spawn and then put
            // back.
            int16_t oldtype = playerstarts[i].type;
            playerstarts[i].type = (int16_t)(playernum + 1);
            P_SpawnPlayer(&playerstarts[i]);
            playerstarts[i].type = oldtype;
            return;
        }
    }
    P_SpawnPlayer(&playerstarts[playernum]);
}

void G_ScreenShot()
{
    gameaction = ga_screenshot;
}

void G_Ticker()
{
    // Done before the actions because G_DoReborn may request a level reload, which the loop below
    // then performs in the same tic.
    for (int i = 0; i < MAXPLAYERS; i++)
        if (playeringame[i] && players[i].playerstate == PST_REBORN)
            G_DoReborn(i);

    // A loop, since a handler may request another action: G_DoCompleted on map 8 sets ga_victory,
    // which is handled before the tic goes on. Each case must therefore clear or change
    // gameaction, or this would not end.
    while (gameaction != ga_nothing)
    {
        switch (gameaction)
        {
        case ga_loadlevel:
            G_DoLoadLevel();
            break;
        case ga_newgame:
            G_DoNewGame();
            break;
        case ga_loadgame:
            G_DoLoadGame();
            break;
        case ga_savegame:
            G_DoSaveGame();
            break;
        case ga_playdemo:
            G_DoPlayDemo();
            break;
        case ga_completed:
            G_DoCompleted();
            break;
        case ga_victory:
            F_StartFinale();
            // The finale takes over; never run the request twice.
            if (gameaction == ga_victory)
                gameaction = ga_nothing;
            break;
        case ga_worlddone:
            G_DoWorldDone();
            break;
        case ga_screenshot:
            M_ScreenShot();
            gameaction = ga_nothing;
            break;
        default:
            gameaction = ga_nothing;
            break;
        }
    }

    if (demoplayback && sendsave)
    {
        sendsave = false;
        G_DoSaveGame();
    }

    // Bit 1 of paused comes from tic commands, bit 2 from the local pause during demos and title
    // pages. While no commands run, basetic moves along with gametic, so their difference stands
    // still.
    if ((paused & 2) || (!demoplayback && menuactive && !netgame))
        basetic++;
    else
    {
        // A command lasts for ticdup tics: with ticdup 2, tics 10 and 11 both use slot 5.
        int buf = (gametic / ticdup) % BACKUPTICS;
        for (int i = 0; i < MAXPLAYERS; i++)
        {
            if (!playeringame[i])
                continue;
            ticcmd_t *cmd = &players[i].cmd;
            *cmd = netcmds[i][buf];

            // The demo's command replaces the buffered one. Recording comes after it and rewrites
            // the command in the demo's precision, so the play below sees what a playback would.
            if (demoplayback)
                G_ReadDemoTiccmd(cmd);
            if (demorecording)
                G_WriteDemoTiccmd(cmd);

            // Tested every 32 tics for one player in turn, chosen by the bits above: tic 64 tests
            // player index 2. This spreads the messages out.
            if ((netgame || demoplayback) && cmd->forwardmove > TURBOTHRESHOLD && !(gametic & 31) &&
                ((gametic >> 5) & 3) == i)
                vorn_printf("%s is turbo!", player_names[i]);

            if (netgame && !netdemo && !(gametic % ticdup))
            {
                // The command carries a position its sender stored in an earlier round of the
                // buffer. It is compared before the slot is overwritten below, and not until the
                // buffer has been filled once.
                if (gametic > BACKUPTICS && consistancy[i][buf] != cmd->consistancy)
                    I_Error("consistency failure (%i should be %i)", cmd->consistancy, consistancy[i][buf]);
                // The low 16 bits of x are enough to show that two machines have drifted apart.
                consistancy[i][buf] = players[i].mo ? (int16_t)players[i].mo->x : 0;
            }
        }

        // A second pass, after all commands are in place. BT_SPECIAL changes the meaning of the
        // low bits, so bit 1 is a pause here and not an attack.
        for (int i = 0; i < MAXPLAYERS; i++)
        {
            if (!playeringame[i] || !(players[i].cmd.buttons & BT_SPECIAL))
                continue;
            int buttons = players[i].cmd.buttons;
            if (buttons & BTS_PAUSE)
            {
                paused ^= 1;
                if (paused & 1)
                    S_PauseSound();
                else
                    S_ResumeSound();
            }
            if (buttons & BTS_SAVEGAME)
            {
                // A save ordered by another player arrives without a description on this machine.
                if (!savedescription[0])
                    snprintf(savedescription, sizeof savedescription, "%s", "NET GAME");
                savegameslot = (buttons & BTS_SAVEMASK) >> BTS_SAVESHIFT;
                // The action loop has already run in this tic, so the save is made at the start of
                // the next one.
                gameaction = ga_savegame;
            }
        }
    }

    switch (gamestate)
    {
    case GS_LEVEL:
        // The checksum follows the play tic, so it describes the state that tic produced.
        P_Ticker();
        G_ChecksumTicker();
        ST_Ticker();
        AM_Ticker();
        HU_Ticker();
        break;
    case GS_INTERMISSION:
        if (!(paused & 2))
            WI_Ticker();
        break;
    case GS_FINALE:
        if (!(paused & 2))
            F_Ticker();
        break;
    case GS_DEMOSCREEN:
        if (!(paused & 2))
            D_PageTicker();
        break;
    }
}

// ---------------------------------------------------------------------------
// Input events to tic commands.

int forwardmove[2] = {25, 50};
// Index 0 is walking and 1 is running, here and in forwardmove.
int sidemove[2] = {24, 40};
// Walking, running, and a slow turn used while a turn key has been held for fewer than
// SLOWTURNTICS tics.
int angleturn[3] = {640, 1280, 320};

bool gamekeydown[NUMKEYS];
namespace
{
// One element more than there are buttons, because the pointers below start at the second one.
bool mousearray[4];
bool joyarray[5];

constexpr int SLOWTURNTICS = 6;

// A binding outside the table (switched off, or a configured number beyond
// the buttons there are) is never held.
bool KeyDown(int key)
{
    return key >= 0 && key < NUMKEYS && gamekeydown[key];
}
} // namespace
// Index -1 is a valid read of the spare first element, which stays false. A button bound to -1 is
// thus simply not pressed.
bool *mousebuttons = &mousearray[1];
bool *joybuttons = &joyarray[1];
int mousex, mousey, joyxmove, joyymove;
int turnheld;
int dclicktime, dclickstate, dclicks;
int dclicktime2, dclickstate2, dclicks2;
bool sendpause, sendsave;
int savegameslot;
char savedescription[32];

namespace
{
bool MouseDown(int b)
{
    return b >= -1 && b < 3 && mousebuttons[b];
}

bool JoyDown(int b)
{
    return b >= -1 && b < 4 && joybuttons[b];
}
} // namespace

void G_ClearInput()
{
    memset(gamekeydown, 0, sizeof gamekeydown);
    joyxmove = joyymove = 0;
    mousex = mousey = 0;
    memset(mousearray, 0, sizeof mousearray);
    memset(joyarray, 0, sizeof joyarray);
    sendpause = sendsave = false;
}

bool G_Responder(event_t *ev)
{
    // The spy key shows the next player's view.
    if (ev->data1 == key_spy && netgame && (demoplayback || !deathmatch) && gamestate == GS_LEVEL)
    {
        if (ev->type == ev_keyup && KeyDown(key_spy))
            gamekeydown[key_spy] = false;
        // The key flag keeps a repeated key-down event from moving on another player while the key
        // is held.
        if (ev->type == ev_keydown && key_spy >= 0 && key_spy < NUMKEYS && !gamekeydown[key_spy])
        {
            gamekeydown[key_spy] = true;
            do
            {
                // Also stops at the local player, so the search ends even when nobody else is
                // playing. The status bar and messages are then restarted for the new view.
                if (++displayplayer >= MAXPLAYERS)
                    displayplayer = 0;
            } while (!playeringame[displayplayer] && displayplayer != consoleplayer);
            ST_Start();
            HU_Start();
            if (players[displayplayer].mo)
                S_UpdateSounds(players[displayplayer].mo);
        }
        return true;
    }

    // An event taken by one of these is hidden from the ones after it and from the movement keys
    // below.
    if (gamestate == GS_LEVEL && (HU_Responder(ev) || ST_Responder(ev) || AM_Responder(ev)))
        return true;

    if (gameaction == ga_nothing && (demoplayback || gamestate == GS_DEMOSCREEN))
    {
        if (ev->type == ev_keydown && ev->data1 == key_pause)
        {
            // Toggles the local pause bit, leaving alone the bit that the demo's own commands
            // switch.
            paused ^= 2;
            if (paused & 2)
                S_PauseSound();
            else
                S_ResumeSound();
            return true;
        }
        // Keys not taken here may still be cheats; only the title pages
        // open the menu, and not while paused or on the automap.
        if (gamestate == GS_DEMOSCREEN && !(paused & 2) && !automapactive &&
            (ev->type == ev_keydown || (ev->type == ev_mouse && ev->data1) ||
             (ev->type == ev_joystick && ev->data1)))
        {
            M_StartControlPanel();
            return true;
        }
        return false;
    }

    if (gamestate == GS_FINALE && F_Responder(ev))
        return true;

    switch (ev->type)
    {
    case ev_keydown:
        if (ev->data1 == key_pause)
        {
            // The pause is not toggled here but sent in a tic command, so that all machines of a
            // net game pause in the same tic.
            sendpause = true;
            return true;
        }
        if (ev->data1 >= 0 && ev->data1 < NUMKEYS)
            gamekeydown[ev->data1] = true;
        return true;
    case ev_keyup:
        if (ev->data1 >= 0 && ev->data1 < NUMKEYS)
            gamekeydown[ev->data1] = false;
        // A release is recorded but not claimed, so it stays available to others.
        return false;
    case ev_mouse:
        mousebuttons[0] = ev->data1 & 1;
        mousebuttons[1] = ev->data1 & 2;
        mousebuttons[2] = ev->data1 & 4;
        // A movement of 10 at sensitivity 5 gives 10 * 5 * 4 / 10 = 20. The value replaces the
        // previous one and does not add to it.
        mousex = ev->data2 * mouse_sensitivity_horiz * 4 / 10;
        mousey = ev->data3 * mouse_sensitivity_vert * 4 / 10;
        return true;
    case ev_joystick:
        joybuttons[0] = ev->data1 & 1;
        joybuttons[1] = ev->data1 & 2;
        joybuttons[2] = ev->data1 & 4;
        joybuttons[3] = ev->data1 & 8;
        joyxmove = ev->data2;
        joyymove = ev->data3;
        return true;
    default:
        return false;
    }
}

void G_BuildTiccmd(ticcmd_t *cmd)
{
    *cmd = *I_BaseTiccmd();
    // Sends the position that G_Ticker stored in this slot, which the receivers compare with their
    // own.
    cmd->consistancy = consistancy[consoleplayer][maketic % BACKUPTICS];

    bool strafe = KeyDown(key_strafe) || MouseDown(mouseb_strafe) || JoyDown(joyb_strafe);
    // 0 or 1, used directly as an index into the speed tables.
    int speed = autorun || KeyDown(key_speed) || JoyDown(joyb_speed);
    int forward = 0, side = 0;

    // Counts how long a turn has been held. The first tics turn by 320 for fine aiming, then by
    // 640 or 1280.
    if (joyxmove || KeyDown(key_right) || KeyDown(key_left))
        turnheld += ticdup;
    else
        turnheld = 0;
    int tspeed = turnheld < SLOWTURNTICS ? 2 : speed;

    if (KeyDown(key_reverse))
    {
        // 0x8000 is half of the 16-bit circle. The key is marked as released below, so one press
        // turns around once.
        cmd->angleturn = (int16_t)(cmd->angleturn + 0x8000);
        gamekeydown[key_reverse] = false;
    }

    if (strafe)
    {
        if (KeyDown(key_right))
            side += sidemove[speed];
        if (KeyDown(key_left))
            side -= sidemove[speed];
        if (joyxmove > 0)
            side += sidemove[speed];
        if (joyxmove < 0)
            side -= sidemove[speed];
    }
    else
    {
        if (KeyDown(key_right))
            cmd->angleturn = (int16_t)(cmd->angleturn - angleturn[tspeed]);
        if (KeyDown(key_left))
            cmd->angleturn = (int16_t)(cmd->angleturn + angleturn[tspeed]);
        if (joyxmove > 0)
            cmd->angleturn = (int16_t)(cmd->angleturn - angleturn[tspeed]);
        if (joyxmove < 0)
            cmd->angleturn = (int16_t)(cmd->angleturn + angleturn[tspeed]);
    }

    if (KeyDown(key_up))
        forward += forwardmove[speed];
    if (KeyDown(key_down))
        forward -= forwardmove[speed];
    if (joyymove < 0)
        forward += forwardmove[speed];
    if (joyymove > 0)
        forward -= forwardmove[speed];
    if (KeyDown(key_straferight))
        side += sidemove[speed];
    if (KeyDown(key_strafeleft))
        side -= sidemove[speed];

    cmd->chatchar = (uint8_t)HU_dequeueChatChar();

    if (KeyDown(key_fire) || MouseDown(mouseb_fire) || JoyDown(joyb_fire))
        cmd->buttons |= BT_ATTACK;
    if (KeyDown(key_use) || JoyDown(joyb_use))
    {
        cmd->buttons |= BT_USE;
        dclicks = 0; // a use press cancels a forward double-click
    }

    player_t *player = &players[consoleplayer];
    int newweapon;
    // From version 200 on, a held trigger with too little ammunition also chooses another weapon,
    // without a key press.
    if (KeyDown(key_weapontoggle) || (demo_version >= 200 && player->attackdown && !P_CheckAmmo(player)))
        newweapon = P_SwitchWeapon(player);
    else
    {
        // When several weapon keys are held the lowest number wins. Keys for weapons that the game
        // mode lacks count as not pressed.
        newweapon = KeyDown(key_weapon1)                            ? wp_fist
                    : KeyDown(key_weapon2)                          ? wp_pistol
                    : KeyDown(key_weapon3)                          ? wp_shotgun
                    : KeyDown(key_weapon4)                          ? wp_chaingun
                    : KeyDown(key_weapon5)                          ? wp_missile
                    : KeyDown(key_weapon6) && gamemode != shareware ? wp_plasma
                    : KeyDown(key_weapon7) && gamemode != shareware ? wp_bfg
                    : KeyDown(key_weapon8)                          ? wp_chainsaw
                    : KeyDown(key_weapon9) && gamemode == commercial ? wp_supershotgun
                                                                     : wp_nochange;

        if (demo_version >= 200)
        {
            // The fist key picks the chainsaw instead if it is owned and not in hand, and the fist
            // is already out, there is no strength power, or the chainsaw is preferred. Pressing
            // the key again thus alternates between the two.
            if (newweapon == wp_fist && player->weaponowned[wp_chainsaw] && player->readyweapon != wp_chainsaw &&
                (player->readyweapon == wp_fist || !player->powers[pw_strength] ||
                 P_WeaponPreferred(wp_chainsaw, wp_fist)))
                newweapon = wp_chainsaw;
            // The shotgun key chooses between both shotguns in the same way, and picks the super
            // shotgun when the plain one is not owned.
            if (newweapon == wp_shotgun && gamemode == commercial && player->weaponowned[wp_supershotgun] &&
                (!player->weaponowned[wp_shotgun] || player->readyweapon == wp_shotgun ||
                 (player->readyweapon != wp_supershotgun && P_WeaponPreferred(wp_supershotgun, wp_shotgun))))
                newweapon = wp_supershotgun;
        }
    }
    if (newweapon != wp_nochange)
    {
        cmd->buttons |= BT_CHANGE;
        // Weapon number 2 becomes 2 << 3 = 0x10. The mask keeps a larger number from spilling into
        // the BT_SPECIAL bit.
        cmd->buttons |= (uint8_t)((newweapon << BT_WEAPONSHIFT) & BT_WEAPONMASK);
    }

    // A press or release is noticed once dclicktime has passed 1, and it restarts the timer unless
    // it completes the pair. When more than 20 tics pass without a change the first press is
    // forgotten.
    bool fwdbutton = MouseDown(mouseb_forward);
    if (fwdbutton)
        forward += forwardmove[speed];

    // Double-click on the forward button is a use.
    if (fwdbutton != (bool)dclickstate && dclicktime > 1)
    {
        dclickstate = fwdbutton;
        if (dclickstate)
            dclicks++;
        if (dclicks == 2)
        {
            cmd->buttons |= BT_USE;
            dclicks = 0;
        }
        else
            dclicktime = 0;
    }
    else if ((dclicktime += ticdup) > 20)
    {
        dclicks = 0;
        dclickstate = 0;
    }

    // The same on the strafe buttons.
    bool bstrafe = MouseDown(mouseb_strafe) || JoyDown(joyb_strafe);
    // Uses its own timer and counters, so a forward click and a strafe click do not add up to a
    // pair.
    if (bstrafe != (bool)dclickstate2 && dclicktime2 > 1)
    {
        dclickstate2 = bstrafe;
        if (dclickstate2)
            dclicks2++;
        if (dclicks2 == 2)
        {
            cmd->buttons |= BT_USE;
            dclicks2 = 0;
        }
        else
            dclicktime2 = 0;
    }
    else if ((dclicktime2 += ticdup) > 20)
    {
        dclicks2 = 0;
        dclickstate2 = 0;
    }

    // Added before the clamp, so mouse and keys together cannot exceed running speed.
    forward += mousey;
    if (strafe)
        side += mousex * 2;
    else
        cmd->angleturn = (int16_t)(cmd->angleturn - mousex * 8);
    // Used up here; otherwise one movement would act again in the next command.
    mousex = mousey = 0;

    // The forward limit applies sideways as well: two sources of running strafe give 80, which is
    // cut to 50.
    int maxmove = forwardmove[1];
    if (forward > maxmove)
        forward = maxmove;
    else if (forward < -maxmove)
        forward = -maxmove;
    if (side > maxmove)
        side = maxmove;
    else if (side < -maxmove)
        side = -maxmove;
    cmd->forwardmove = (int8_t)(cmd->forwardmove + forward);
    cmd->sidemove = (int8_t)(cmd->sidemove + side);

    if (sendpause)
    {
        sendpause = false;
        // Replaces the buttons set above and does not add to them, because their bits mean
        // something else beside BT_SPECIAL.
        cmd->buttons = BT_SPECIAL | BTS_PAUSE;
    }
    // During playback the request stays set for G_Ticker, which saves directly because the demo
    // supplies the commands.
    if (sendsave && !demoplayback)
    {
        sendsave = false;
        // Slot 3 gives 128 | 2 | (3 << 2) = 142, and G_Ticker recovers it as (142 & 0x1C) >> 2 =
        // 3. The mask leaves room for slots 0 to 7.
        cmd->buttons = (uint8_t)(BT_SPECIAL | BTS_SAVEGAME | ((savegameslot << BTS_SAVESHIFT) & BTS_SAVEMASK));
    }
}

// ---------------------------------------------------------------------------
// Game options.

void G_ReloadDefaults()
{
    // Brings back the user's own settings, which a demo or a loaded game may have replaced, and
    // leaves player 0 alone in the game.
    demo_version = DEMOVERSION;
    compatibility = 0;
    monsters_remember = default_monsters_remember;
    variable_friction = 1;
    allow_pushers = 1;
    weapon_recoil = default_weapon_recoil;
    player_bobbing = default_player_bobbing;
    respawnparm = clrespawnparm;
    fastparm = clfastparm;
    nomonsters = clnomonsters;
    demo_insurance = default_demo_insurance == 1;
    rngseed = (uint64_t)time(nullptr);

    // A skill given on the command line stays. The configured one counts from 1 and skill_t from
    // 0.
    int p = M_CheckParm("-skill");
    if (!(p && p < myargc - 1))
        startskill = (skill_t)(default_skill - 1);

    demoplayback = false;
    singledemo = false;
    netdemo = false;
    for (int i = 1; i < MAXPLAYERS; i++)
        playeringame[i] = false;
    consoleplayer = 0;
}

void G_WriteOptions(ByteWriter &w)
{
    // The writer may already hold a header, so the padding is measured from here and not from its
    // beginning.
    size_t start = w.size();
    w.u8((uint8_t)monsters_remember);
    w.u8((uint8_t)variable_friction);
    w.u8((uint8_t)weapon_recoil);
    w.u8((uint8_t)allow_pushers);
    // An unused byte that keeps the later ones in place; G_ReadOptions skips it.
    w.u8(0);
    w.u8((uint8_t)player_bobbing);
    w.u8((uint8_t)respawnparm);
    w.u8((uint8_t)fastparm);
    w.u8((uint8_t)nomonsters);
    w.u8((uint8_t)demo_insurance);
    w.u32be((uint32_t)rngseed);
    w.zeros(GAME_OPTION_SIZE - (w.size() - start));
}

void G_ReadOptions(ByteReader &r)
{
    r.field("options block");
    // Checked for the whole block at once, so a short block leaves the settings untouched.
    if (!r.has(GAME_OPTION_SIZE))
    {
        r.skip(GAME_OPTION_SIZE); // fails the reader
        return;
    }
    monsters_remember = r.u8();
    variable_friction = r.u8();
    weapon_recoil = r.u8();
    allow_pushers = r.u8();
    r.u8();
    player_bobbing = r.u8();
    respawnparm = r.u8();
    fastparm = r.u8();
    nomonsters = r.u8();
    demo_insurance = r.u8();
    rngseed = r.u32be();
    // Ten single bytes and the four of the seed make the 14 already read.
    r.skip(GAME_OPTION_SIZE - 14);
}

byte *G_WriteOptions(byte *p)
{
    // The caller must provide GAME_OPTION_SIZE bytes at p; the result points just past them.
    ByteWriter w;
    G_WriteOptions(w);
    memcpy(p, w.data(), GAME_OPTION_SIZE);
    return p + GAME_OPTION_SIZE;
}

const byte *G_ReadOptions(const byte *p)
{
    ByteReader r(p, GAME_OPTION_SIZE, "options block");
    G_ReadOptions(r);
    return p + GAME_OPTION_SIZE;
}

// ---------------------------------------------------------------------------
// Demos.

bool timingdemo_started;
unsigned starttime;

namespace
{
const byte demo_signature[6] = {0x1D, 'Q', 'u', 'a', 'b', 0xE6};

std::string demoname;    // file being recorded
std::string defdemoname; // demo to play (a lump, found by its base name)
char demolumpname[9];

// Recording: a zone block of maxdemosize bytes, written up to demo_p.
byte *demobuffer;
size_t maxdemosize;
size_t demo_p;

// Playback: the demo lump and the read position.
const byte *demodata;
ByteReader demoreader;
size_t demooptions; // offset of the options block (version 203)

// A record has four bytes and carries only the high byte of the turn, signed: 0xFF gives -256. The
// consistency value and the chat character keep what was in cmd.
void DecodeTic(const byte *p, ticcmd_t *cmd)
{
    cmd->forwardmove = (int8_t)p[0];
    cmd->sidemove = (int8_t)p[1];
    cmd->angleturn = (int16_t)((int8_t)p[2] * 256);
    cmd->buttons = p[3];
}
} // namespace

const byte *G_DemoBuffer(size_t *length)
{
    if (length)
        *length = demorecording ? demo_p : 0;
    return demorecording ? demobuffer : nullptr;
}

// Returns null when the header is good, otherwise the reason. It fills in h and changes no game
// state, so the caller can still refuse the demo.
const char *G_ParseDemoHeader(const byte *data, size_t length, demoheader_t *h)
{
    *h = demoheader_t{};
    ByteReader r(data, length, "demo");
    h->version = r.u8();
    if (!r.ok())
        return "the demo is empty";

    int skill;
    if (h->version >= 200)
    {
        r.skip(6); // signature, never checked
        h->compatibility = r.u8();
        skill = r.u8();
        h->episode = r.u8();
        h->map = r.u8();
        h->deathmatch = r.u8();
        h->consoleplayer = r.u8();
        h->options_at = r.pos();
        // The block is remembered by its offset and skipped; G_DoPlayDemo reads it later. Version
        // 200 wrote 256 bytes here.
        r.skip(h->version == 200 ? 256 : GAME_OPTION_SIZE);
    }
    else
    {
        // Headers before version 200 have no such field, so these demos run in compatibility mode.
        h->compatibility = 1;
        if (h->version >= 100)
        {
            skill = r.u8();
            h->episode = r.u8();
            h->map = r.u8();
            h->deathmatch = r.u8();
            h->respawnparm = r.u8();
            h->fastparm = r.u8();
            h->nomonsters = r.u8();
            h->consoleplayer = r.u8();
        }
        else
        {
            // Below 100 the first byte is not a version but the skill itself.
            skill = h->version;
            h->episode = r.u8();
            h->map = r.u8();
        }
    }
    for (int i = 0; i < MAXPLAYERS; i++)
        h->playeringame[i] = r.u8() != 0;
    // Padding after the player flags, matching the zeros at the end of G_WriteDemoHeader.
    if (h->version >= 200)
        r.skip(28);
    // One test for the reads above, relying on the reader to remember a failure.
    if (!r.ok())
        return "the header ends early";
    h->tics_at = r.pos();

    h->skill = (skill_t)(skill > sk_nightmare ? sk_nightmare : skill);
    // The range is tested before the number is used as an index below.
    if (h->consoleplayer >= MAXPLAYERS)
        return "the recording player is out of range";
    if (!h->playeringame[h->consoleplayer])
        return "the recording player is not in the game";
    return nullptr;
}

void G_WriteDemoHeader(ByteWriter &w)
{
    w.u8(DEMOVERSION);
    w.bytes(demo_signature, sizeof demo_signature);
    w.u8((uint8_t)compatibility);
    // The recording must run under the rules of the version just written.
    demo_version = DEMOVERSION;
    w.u8((uint8_t)gameskill);
    w.u8((uint8_t)gameepisode);
    w.u8((uint8_t)gamemap);
    w.u8((uint8_t)deathmatch);
    w.u8((uint8_t)consoleplayer);
    G_WriteOptions(w);
    for (int i = 0; i < MAXPLAYERS; i++)
        w.u8(playeringame[i]);
    w.zeros(28);
}

void G_RecordDemo(const char *name)
{
    demo_insurance = default_demo_insurance != 0;
    usergame = false;
    demoname = AddDefaultExtension(std::string(name), ".lmp");

    int64_t size = 0;
    // The option counts kilobytes: 512 gives 524288 bytes. The product is taken in 64 bits so that
    // it cannot overflow, and small or negative sizes are raised to the minimum.
    int p = M_CheckParm("-maxdemo");
    if (p && p < myargc - 1)
        size = (int64_t)atoi(myargv[p + 1]) * 1024;
    if (size < DEMO_MINBUFFER)
        size = DEMO_MINBUFFER;
    maxdemosize = (size_t)size;

    if (demobuffer)
        Z_Free(demobuffer);
    demobuffer = (byte *)Z_Malloc(maxdemosize, PU_STATIC, nullptr);
    demo_p = 0;
    demorecording = true;
}

void G_BeginRecording()
{
    // Needs the buffer from G_RecordDemo. The header is a snapshot of the current game, so level,
    // players and options must be settled by now.
    ByteWriter w;
    G_WriteDemoHeader(w);
    memcpy(demobuffer, w.data(), w.size());
    demo_p = w.size();
}

void G_WriteDemoTiccmd(ticcmd_t *cmd)
{
    // 0x80 starting a record would read back as the end marker.
    int8_t forward = cmd->forwardmove == -128 ? -127 : cmd->forwardmove;
    byte *p = demobuffer + demo_p;
    p[0] = (byte)forward;
    p[1] = (byte)cmd->sidemove;
    // Rounds to the nearest multiple of 256: a turn of 640 is stored as (640 + 128) >> 8 = 3 and
    // plays as 768.
    p[2] = (byte)((cmd->angleturn + 128) >> 8);
    p[3] = cmd->buttons;
    demo_p += 4;

    // Keeps at least 16 bytes free, enough for the next record and for the end marker that
    // G_CheckDemoStatus adds.
    if (demo_p + 16 > maxdemosize)
    {
        size_t grown = maxdemosize + DEMO_MINBUFFER;
        byte *b = (byte *)Z_Malloc(grown, PU_STATIC, nullptr);
        memcpy(b, demobuffer, demo_p);
        Z_Free(demobuffer);
        demobuffer = b;
        maxdemosize = grown;
    }

    // The recording player uses exactly what playback will see.
    DecodeTic(demobuffer + demo_p - 4, cmd);
}

void G_ReadDemoTiccmd(ticcmd_t *cmd)
{
    // Running out of data ends the demo just as the marker does. The first test also keeps the
    // marker lookup inside the lump.
    if (!demoreader.has(1) || demodata[demoreader.pos()] == DEMOMARKER)
    {
        if (!demoreader.has(1))
            printf("Demo %s ends without its end marker\n", demolumpname);
        G_CheckDemoStatus();
        return;
    }
    if (!demoreader.has(4))
    {
        printf("Demo %s ends inside a tic record\n", demolumpname);
        G_CheckDemoStatus();
        return;
    }
    DecodeTic(demodata + demoreader.pos(), cmd);
    demoreader.skip(4);

    if ((cmd->buttons & BT_SPECIAL) && (cmd->buttons & BTS_SAVEGAME))
    {
        // Playing a demo must not write over the user's saved games, so the request is removed
        // from the command.
        cmd->buttons &= (uint8_t)~BTS_SAVEGAME;
        players[consoleplayer].message = "Game Saved (Suppressed)";
    }
}

void G_DeferedPlayDemo(const char *name)
{
    defdemoname = name;
    gameaction = ga_playdemo;
}

void G_DoPlayDemo()
{
    // G_DoLoadGame calls this with ga_loadgame set when a demo continues from a saved game. The
    // level and its tic base are then in place and must not be started again.
    bool fromsave = gameaction == ga_loadgame;
    if (!fromsave)
        basetic = gametic;

    char base[9] = {};
    ExtractFileBase(defdemoname.c_str(), base);
    memcpy(demolumpname, base, sizeof demolumpname);
    int lump = W_GetNumForName(base);
    int length = W_LumpLength(lump);
    demodata = (const byte *)W_CacheLumpNum(lump, PU_STATIC);

    demoheader_t h;
    // A missing or empty lump is passed on with length 0, which the parser refuses.
    if (const char *why = G_ParseDemoHeader(demodata, demodata && length > 0 ? (size_t)length : 0, &h))
        I_Error("Demo %s is not playable: %s", base, why);

    demo_version = h.version;
    compatibility = h.compatibility;
    // Old headers have no options block, so the features that came later are switched off here.
    if (h.version < 200)
    {
        variable_friction = 0;
        weapon_recoil = 0;
        allow_pushers = 0;
        respawnparm = h.respawnparm;
        fastparm = h.fastparm;
        nomonsters = h.nomonsters;
    }
    deathmatch = h.deathmatch;
    consoleplayer = h.consoleplayer;

    demoreader = ByteReader(demodata, (size_t)length, demolumpname);
    demooptions = h.options_at;
    if (h.version >= 200)
    {
        // Read before the new game starts, because G_InitNew needs the fast and respawn settings.
        demoreader.seek(demooptions);
        G_ReadOptions(demoreader);
    }

    for (int i = 0; i < MAXPLAYERS; i++)
        playeringame[i] = h.playeringame[i];
    // A second player in the header marks a net game recording.
    if (playeringame[1])
        netgame = netdemo = true;

    if (!fromsave)
    {
        precache = timingdemo;
        G_InitNew(h.skill, h.episode, h.map);
        // The WAD's options loaded by the new game give way to the demo's.
        if (h.version == DEMOVERSION)
        {
            demoreader.seek(demooptions);
            G_ReadOptions(demoreader);
        }
    }
    // Reading the options moved the reader, so it is set to the first tic record for
    // G_ReadDemoTiccmd.
    demoreader.seek(h.tics_at);

    precache = true;
    // Set after G_InitNew, which turns usergame on and demoplayback off.
    usergame = false;
    demoplayback = true;
    for (int i = 0; i < MAXPLAYERS; i++)
        players[i].cheats = 0;
    gameaction = ga_nothing;
}

// 2000 gametics in 1000 realtics is rated at twice TICRATE.
void G_TimingLine(char *dest, size_t size, unsigned gametics, unsigned realtics)
{
    // A demo shorter than one real tic is rated over one tic.
    double rate = gametics * (double)TICRATE / (realtics ? realtics : 1);
    snprintf(dest, size, "Timed %u gametics in %u realtics = %-.1f frames per second", gametics, realtics, rate);
}

// Returns the globals to the title screen with player 0 alone in the game. G_ReloadDefaults comes
// last and supplies the option values.
void G_ResetGame()
{
    gameaction = ga_nothing;
    gamestate = GS_DEMOSCREEN;
    gameepisode = gamemap = 1;
    netgame = netdemo = false;
    deathmatch = 0;
    consoleplayer = displayplayer = 0;
    for (int i = 0; i < MAXPLAYERS; i++)
    {
        playeringame[i] = i == 0;
        players[i] = player_t{};
    }
    demoplayback = demorecording = false;
    singledemo = timingdemo = false;
    paused = 0;
    usergame = false;
    precache = false;
    gametic = basetic = levelstarttic = 0;
    demobuffer = nullptr;
    demo_p = maxdemosize = 0;
    demodata = nullptr;
    demoreader = ByteReader();
    defdemoname.clear();
    bodyque = nullptr;
    bodyquecapacity = 0;
    bodyqueslot = 0;
    G_ReloadDefaults();
}

// Returns true only when a demo in the running sequence has ended and the next one was requested.
// Recordings, timed demos and single demos end the program, or return false if it is already
// exiting.
bool G_CheckDemoStatus()
{
    // A demo that ends in the middle of a level leaves its outcome.
    if (statcopy && (demorecording || demoplayback) && gamestate == GS_LEVEL)
        G_WriteDemoEndStats(statcopy);

    if (demorecording)
    {
        // Cleared before anything can fail, so that a second call while quitting does not finish
        // the same recording again.
        demorecording = false;
        G_ChecksumDemoEnd();
        demobuffer[demo_p++] = DEMOMARKER;
        // Cleared so that an old error is not reported as the cause of this one.
        errno = 0;
        bool written = M_WriteFile(demoname.c_str(), demobuffer, (int)demo_p);
        int err = errno;
        Z_Free(demobuffer);
        demobuffer = nullptr;
        if (!written)
        {
            const char *why = err ? strerror(err) : "(Unknown Error)";
            // While quitting a fatal error would go unreported (the quit
            // sequence has already printed its message): say it here.
            if (has_exited)
            {
                printf("Error recording demo %s: %s\n", demoname.c_str(), why);
                fflush(stdout);
                return false;
            }
            I_Error("Error recording demo %s: %s", demoname.c_str(), why);
        }
        printf("Demo %s recorded\n", demoname.c_str());
        fflush(stdout);
        // When the program is already quitting, exit must not be entered a second time.
        if (!has_exited)
            exit(0);
        return false;
    }

    if (!demoplayback)
        return false;

    if (timingdemo)
    {
        // Taken first, so that the checksum and the printing do not count as demo time.
        unsigned realtics = RealTimeTics() - starttime;
        G_ChecksumDemoEnd();
        char line[160];
        G_TimingLine(line, sizeof line, (unsigned)gametic, realtics);
        puts(line);
        fflush(stdout);
        demoplayback = false;
        timingdemo = false;
        if (!has_exited)
            exit(0);
        return false;
    }

    G_ChecksumDemoEnd();
    if (singledemo)
    {
        demoplayback = false;
        fflush(stdout);
        if (!has_exited)
            exit(0);
        return false;
    }

    // As PU_CACHE the zone may reclaim the lump whenever it needs memory, so the pointer and the
    // reader are dropped as well.
    if (demodata)
        Z_ChangeTag((void *)demodata, PU_CACHE);
    demodata = nullptr;
    demoreader = ByteReader();
    G_ReloadDefaults();
    netgame = false;
    deathmatch = 0;
    D_AdvanceDemo();
    return true;
}

// ---------------------------------------------------------------------------
// Saved games.

void G_SaveGameName(char *name, size_t size, int slot)
{
    // The base name is cut to 12 characters before the slot number is added.
    if (M_CheckParm("-cdrom"))
        snprintf(name, size, "c:/vorndata/%.12s%d.dsg", savegamename, slot);
    else
        snprintf(name, size, "%s/%.12s%d.dsg", basesavegame, savegamename, slot);
}

namespace
{
std::string savename;
bool command_loadgame;
} // namespace

void G_SaveGame(int slot, const char *description)
{
    savegameslot = slot;
    snprintf(savedescription, sizeof savedescription, "%s", description);
    // The save travels in a tic command and returns through G_Ticker, so the machines of a net
    // game save at the same tic.
    sendsave = true;
}

// The command flag decides what follows a failure: with it the title starts, without it a message
// appears over the current game.
void G_LoadGame(const char *name, int slot, bool command)
{
    savename = name;
    savegameslot = slot;
    command_loadgame = command;
    gameaction = ga_loadgame;
}

namespace
{
bool forced_loadgame;

// The fingerprint of a map's data lumps: the sizes of the ten lumps after
// its marker, each weighted twice the one before.
uint64_t SignatureFor(int episode, int map)
{
    char name[16];
    if (gamemode == commercial)
        snprintf(name, sizeof name, "map%02d", map);
    else
        snprintf(name, sizeof name, "E%dM%d", episode, map);
    int lump = W_CheckNumForName(name);
    // 0 stands for a map that is missing or has fewer than ten lumps after its marker.
    if (lump < 0 || lump + 10 >= numlumps)
        return 0;
    uint64_t s = 0;
    // Runs backwards, so the first lump after the marker ends up with weight 1, the second with 2
    // and the tenth with 512.
    for (int i = lump + 10; i > lump; i--)
        s = 2 * s + (uint64_t)W_LumpLength(i);
    return s;
}

// The reason a file is refused, shown where the load was asked for; the
// game goes on where it was.
void LoadGameFailed(const char *why)
{
    fprintf(stderr, "G_DoLoadGame: %s: %s\n", savename.c_str(), why);
    // Such a load has no game to go back to, so a recording that was to start from it is abandoned
    // and its buffer freed.
    if (command_loadgame)
    {
        if (demorecording && G_DemoBuffer(nullptr))
        {
            demorecording = false;
            Z_Free(demobuffer);
            demobuffer = nullptr;
        }
        D_StartTitle();
        gamestate = GS_DEMOSCREEN;
    }
    else
    {
        // Static, so the text is still there after this function has returned.
        static std::string text;
        text = std::string(why) + "\n\npress a key.";
        M_StartMessage(text.c_str(), nullptr, false);
    }
}
} // namespace

uint64_t G_Signature() { return SignatureFor(gameepisode, gamemap); }

// Repeats the last load, with the name and slot that G_LoadGame stored, but skips the version and
// map checks.
void G_ForcedLoadGame()
{
    forced_loadgame = true;
    gameaction = ga_loadgame;
}

void G_LoadGameErr(const char *msg)
{
    static std::string question;
    question = msg;
    M_ForcedLoadGame(question.c_str());
    if (command_loadgame)
    {
        D_StartTitle();
        gamestate = GS_DEMOSCREEN;
    }
}

// Builds the whole file in memory. The order of fields and sections is the file format, so a
// change here needs the same change in the code that reads it.
std::vector<byte> G_SaveGameBytes()
{
    ByteWriter w;
    savegamesize = std::max(savegamesize, (size_t)SAVEGAMESIZE);
    CheckSaveGame(w, 154);
    w.name(savedescription, SAVESTRINGSIZE);
    // Zero-filled, so the bytes after the text are the same in every file.
    char version[VERSIONSIZE + 1] = {};
    snprintf(version, sizeof version, "QuabVer %d", SAVEVERSION);
    w.bytes(version, VERSIONSIZE);
    w.u8((uint8_t)compatibility);
    w.u8((uint8_t)gameskill);
    w.u8((uint8_t)gameepisode);
    w.u8((uint8_t)gamemap);
    uint64_t sig = G_Signature();
    // The fingerprint is stored low half first. G_DoLoadGame computes it again for the saved map
    // to notice other data.
    w.u32le((uint32_t)sig);
    w.u32le((uint32_t)(sig >> 32));
    // File names are separated by line breaks; the zero byte written after the loop ends the list.
    for (int i = 0; i < numwadfiles; i++)
    {
        size_t len = strlen(wadfiles[i]);
        CheckSaveGame(w, len + 1);
        w.bytes(wadfiles[i], len);
        w.u8('\n');
    }
    CheckSaveGame(w, 1 + 32 + 1 + GAME_OPTION_SIZE + 5);
    w.u8(0);
    for (int i = 0; i < MAXPLAYERS; i++)
        w.u8(playeringame[i] ? 1 : 0);
    // The player flags take 32 bytes whatever MAXPLAYERS is.
    w.zeros(32 - MAXPLAYERS);
    w.u8((uint8_t)zqmusnum);
    G_WriteOptions(w);
    w.s32le(leveltime);
    // Keeps the low 8 bits of the distance: 300 is stored as 44. Loading sets basetic that far
    // behind gametic.
    w.u8((uint8_t)((gametic - basetic) & 255));

    P_ArchivePlayers(w);
    P_ArchiveWorld(w);
    P_ArchiveThinkers(w);
    P_ArchiveSpecials(w);
    P_ArchiveRNG(w);
    P_ArchiveMap(w);
    CheckSaveGame(w, 1);
    w.u8(SAVE_END_MARKER);
    return w.buffer();
}

void G_DoSaveGame()
{
    char name[4200];
    G_SaveGameName(name, sizeof name, savegameslot);
    std::vector<byte> data = G_SaveGameBytes();
    // Cleared so that the branches below can tell a system error from a failure without a cause.
    errno = 0;
    if (M_WriteFile(name, data.data(), (int)data.size()))
    {
        players[consoleplayer].message = s_GGSAVED;
        G_ChecksumSaveLoad(false);
    }
    else if (errno)
        vorn_printf("%s", strerror(errno));
    else
        vorn_printf("%s", "Could not save game: Error unknown");
    gameaction = ga_nothing;
    // Emptied so that the next save ordered by another player gets the standard name.
    savedescription[0] = 0;
}

void G_DoLoadGame()
{
    gameaction = ga_nothing;
    // The flag is taken and cleared at once, so it applies to this load and not to a later one.
    bool forced = forced_loadgame;
    forced_loadgame = false;

    // The file is read and parsed completely before the running game is touched, so a refused file
    // leaves the game state alone.
    std::vector<byte> data;
    {
        FILE *f = fopen(savename.c_str(), "rb");
        if (!f)
        {
            char why[4400];
            snprintf(why, sizeof why, "Couldn't read file %s: %s", savename.c_str(), strerror(errno));
            LoadGameFailed(why);
            return;
        }
        byte buf[65536];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0)
            data.insert(data.end(), buf, buf + n);
        bool bad = ferror(f);
        fclose(f);
        if (bad)
        {
            LoadGameFailed("Bad savegame: the file cannot be read");
            return;
        }
    }

    auto sg = std::make_unique<savegame_t>();
    {
        ByteReader r(data.data(), data.size(), "saved game");
        if (const char *err = P_ReadSaveHeader(r, sg.get()))
        {
            LoadGameFailed(err);
            return;
        }
    }
    // A doubtful file leads to a question, not a refusal. If the user agrees, G_ForcedLoadGame
    // brings the load back here with these tests skipped.
    if (!forced && !sg->version_ok)
    {
        G_LoadGameErr("Different Savegame Version!!!\n\nAre you sure?");
        return;
    }
    // The fingerprint of the map the file was saved on, in the data now
    // loaded.
    if (!forced && sg->signature != SignatureFor(sg->episode, sg->map))
    {
        std::string msg = "Incompatible Savegame!!!\n";
        if (!sg->wadlist.empty())
        {
            msg += "Wads expected:\n\n";
            msg += sg->wadlist;
        }
        msg += "\nAre you sure?";
        G_LoadGameErr(msg.c_str());
        return;
    }
    // Not covered by the forced flag: a file that cannot be parsed is refused in any case.
    if (const char *err = P_ParseSaveGame(data.data(), data.size(), sg.get()))
    {
        LoadGameFailed(err);
        return;
    }

    // The file is sound: the level is started and overwritten from it.
    compatibility = sg->compatibility;
    demo_version = DEMOVERSION;
    // Set before G_InitNew, because starting the level looks at who is playing.
    for (int i = 0; i < MAXPLAYERS; i++)
        playeringame[i] = sg->playeringame[i];
    zqmusnum = sg->musnum;
    // Starts the saved map afresh to have something to overwrite. It may load the WAD's options,
    // so the saved ones have to be read after it, and the level time set after it.
    G_InitNew((skill_t)sg->skill, sg->episode, sg->map);
    {
        ByteReader r(sg->options.data(), sg->options.size(), "saved game options");
        G_ReadOptions(r);
    }
    leveltime = sg->leveltime;
    // Restores the distance between the two counters, as far as the saved byte holds it.
    basetic = gametic - sg->ticbyte;
    P_RestoreSaveGame(*sg);
    G_ChecksumSaveLoad(true);

    if (setsizeneeded)
        R_ExecuteSetViewSize();
    if (screens[1]) // drawn only once the video is up
        R_FillBackScreen();

    // A load from within the game ends single-demo mode. Otherwise a demo or a recording named
    // along with the load starts now, on the restored level.
    if (!command_loadgame)
        singledemo = false;
    else if (singledemo)
    {
        gameaction = ga_loadgame; // the demo starts from this level
        G_DoPlayDemo();
    }
    else if (demorecording)
        G_BeginRecording();
}
