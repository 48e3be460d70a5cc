/*
 * Turns the command line into game settings, brings the subsystems up in a fixed order, then runs
 * the frame loop for the rest of the process. Input goes through a ring buffer that D_VornLoop
 * drains before a tic is built when it steps single tics itself, with the menu offered each event
 * before the game. D_Display draws a frame from the current game state and compares it with state
 * saved from the previous frame to decide what needs redrawing or a melt. The title cycle works by
 * a flag: a page's countdown or D_StartTitle raises advancedemo, and D_DoAdvanceDemo later makes
 * the switch.
 */
#include "d_main.h"

#include "am_map.h"
#include "d_deh.h"
#include "d_iwad.h"
#include "d_net.h"
#include "d_player.h"
#include "f_finale.h"
#include "f_wipe.h"
#include "g_game.h"
#include "hu_stuff.h"
#include "i_sound.h"
#include "i_system.h"
#include "i_video.h"
#include "m_argv.h"
#include "m_menu.h"
#include "m_misc.h"
#include "p_setup.h"
#include "r_main.h"
#include "s_sound.h"
#include "st_stuff.h"
#include "txt_sdl.h"
#include "v_video.h"
#include "w_wad.h"
#include "wi_stuff.h"
#include "z_zone.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <strings.h>

char title[128];
char savegamename[16];
const char *statcopy;
bool advancedemo;
int demosequence = -1;
int pagetic;
const char *pagename = "TITLEPIC";
// The state drawn last. D_Display starts a melt when gamestate differs from it, so a first frame
// in GS_DEMOSCREEN appears without one.
gamestate_t wipegamestate = GS_DEMOSCREEN;
const char version_date[] = __DATE__;

// Ring buffer: eventhead is the next slot to write, eventtail the next to read, and equal indices
// mean it is empty. The wrap uses a mask, so MAXEVENTS must be a power of two.
event_t events[MAXEVENTS];
int eventhead, eventtail;

FILE *debugfile;

namespace
{
constexpr int VERSION_MAJOR = 2;
constexpr int VERSION_MINOR = 3;

// -1 means no earlier screen to compare with, which makes D_Display refill the background or set
// the palette again.
int oldgamestate = -1;
// Frames for which the border around a reduced view is still to be drawn.
int borderdrawcount;
bool viewactivestate;
bool menuactivestate;
bool inhelpscreensstate;

// Music played by the title cycle.
constexpr int MUS_INTRO = 29;
constexpr int MUS_COMMERCIAL_TITLE = 66;

// Set once W_InitMultipleFiles has returned, so that D_Envorn does not look up a lump when the
// program ends before that.
bool wads_open;

// Value of an option that takes one argument, or null when it is absent or
// has no value.
const char *OptionValue(const char *name)
{
    // M_CheckParm gives an argument index, 0 when absent. With myargc 3 and the option at index 2,
    // 2 < 2 fails and the result is null, not a read past the last argument.
    int p = M_CheckParm(name);
    return (p && p < myargc - 1) ? myargv[p + 1] : nullptr;
}

bool HasExtension(const char *path)
{
    // Scans backwards and stops at the first separator, so a dot in a directory name does not
    // count: "v1.2/demo" has no extension.
    for (const char *p = path + strlen(path); p > path;)
    {
        --p;
        if (*p == '/' || *p == '\\')
            return false;
        if (*p == '.')
            return true;
    }
    return false;
}
} // namespace

void D_FormatTitle(char *dest, size_t size)
{
    char banner[96];
    switch (gamemode)
    {
    case retail:
        snprintf(banner, sizeof banner, "The Complete VORN Startup v%i.%02i", VERSION_MAJOR, VERSION_MINOR);
        break;
    case shareware:
        snprintf(banner, sizeof banner, "VORN Shareware Startup v%i.%02i", VERSION_MAJOR, VERSION_MINOR);
        break;
    case registered:
        snprintf(banner, sizeof banner, "VORN Registered Startup v%i.%02i", VERSION_MAJOR, VERSION_MINOR);
        break;
    case commercial:
        switch (gamemission)
        {
        case pack_ziv:
            snprintf(banner, sizeof banner, "VORN II: The Ziv Pack v%i.%02i", VERSION_MAJOR, VERSION_MINOR);
            break;
        case pack_skav:
            snprintf(banner, sizeof banner, "VORN II: The Skavrana Pack v%i.%02i", VERSION_MAJOR, VERSION_MINOR);
            break;
        default:
            snprintf(banner, sizeof banner, "VORN II v%i.%02i", VERSION_MAJOR, VERSION_MINOR);
            break;
        }
        break;
    default:
        snprintf(banner, sizeof banner, "Public VORN - v%i.%i", VERSION_MAJOR, VERSION_MINOR);
        break;
    }
    // Centred in 80 columns, followed by spaces.
    int len = (int)strlen(banner);
    // "VORN II v2.03" has 13 characters: lead is 33 and tail 34, which adds up to 80.
    int lead = len < 80 ? (80 - len) / 2 : 0;
    int tail = 80 - lead - len;
    // printf takes a negative "*" width as left-justify with the positive width, so a long banner
    // would gain spaces without this clamp.
    if (tail < 0)
        tail = 0;
    snprintf(dest, size, "%*s%s%*s", lead, "", banner, tail, "");
}

void D_ReadRuleOptions()
{
    clnomonsters = nomonsters = M_CheckParm("-nomonsters");
    clrespawnparm = respawnparm = M_CheckParm("-respawn");
    clfastparm = fastparm = M_CheckParm("-fast");
    devparm = M_CheckParm("-devparm");
    // -altdeath wins when both options are given. The -timer and -avg messages in D_VornMain
    // depend on deathmatch being set here first.
    if (M_CheckParm("-altdeath"))
        deathmatch = 2;
    else if (M_CheckParm("-deathmatch"))
        deathmatch = 1;
}

void D_ReadTurboOption()
{
    int p = M_CheckParm("-turbo");
    if (!p)
        return;
    // Used when -turbo is the last argument. A value that is not a number reads as 0 and is raised
    // to 10 below.
    int scale = 200;
    if (p < myargc - 1)
        scale = atoi(myargv[p + 1]);
    if (scale < 10)
        scale = 10;
    if (scale > 400)
        scale = 400;
    printf("turbo scale: %i%%\n", scale);
    // Multiplies before dividing, since scale / 100 alone would turn 150 into 1; a speed of 50
    // becomes 75. The tables are changed in place, so a second call would scale them again.
    forwardmove[0] = forwardmove[0] * scale / 100;
    forwardmove[1] = forwardmove[1] * scale / 100;
    sidemove[0] = sidemove[0] * scale / 100;
    sidemove[1] = sidemove[1] * scale / 100;
}

void D_ReadSkillEpisodeOptions()
{
    startskill = sk_none;
    startepisode = 1;
    startmap = 1;
    autostart = false;
    if (const char *v = OptionValue("-skill"))
    {
        // One digit from 1 to 5; anything else would give a skill the game
        // does not have.
        if (v[0] < '1' || v[0] > '5' || v[1])
            I_Error("Bad -skill value \"%s\": the skill is a number from 1 to 5", v);
        // Skills count from 0 internally: "3" gives 2.
        startskill = (skill_t)(v[0] - '1');
        autostart = true;
    }
    if (const char *v = OptionValue("-episode"))
    {
        const int maxepisode = gamemode == commercial || gamemode == shareware ? 1 : gamemode == registered ? 3 : 4;
        // The limit is compared as a character: with maxepisode 3 it is '3', so "4" is refused.
        // Testing v[1] refuses "12", and an empty value fails the first test.
        if (v[0] < '1' || v[0] > '0' + maxepisode || v[1])
        {
            if (maxepisode == 1)
                I_Error("Bad -episode value \"%s\": this game has only episode 1", v);
            I_Error("Bad -episode value \"%s\": the episode is a number from 1 to %d", v, maxepisode);
        }
        startepisode = v[0] - '0';
        startmap = 1;
        autostart = true;
    }
}

void D_ReadWarpOption()
{
    int p = M_CheckParm("-warp");
    if (!p)
        p = M_CheckParm("-wart");
    if (!p)
        return;
    // Commercial games take one number, the map; the others take episode and map. Runs after
    // D_ReadSkillEpisodeOptions, so its numbers replace those from -episode. With too few
    // arguments nothing changes.
    if (gamemode == commercial)
    {
        if (p < myargc - 1)
        {
            startmap = atoi(myargv[p + 1]);
            autostart = true;
        }
    }
    else if (p < myargc - 2)
    {
        startepisode = atoi(myargv[p + 1]);
        startmap = atoi(myargv[p + 2]);
        autostart = true;
    }
}

// The order of the steps matters: the response file is expanded before options are read, file
// names are gathered before the WADs are opened, and defaults are loaded before they are copied.
// Ends in D_VornLoop, which does not return.
void D_VornMain()
{
    int p;

    // 1.
    setbuf(stdout, nullptr);

    // 2.
    FindResponseFile();

    // 3.
    snprintf(savegamename, sizeof savegamename, "%.8s_sav", D_VornExeName());

    // 4.
    IdentifyVersion();

    // 5.
    modifiedgame = false;
    D_ProcessDehCommandLine();

    // 6.
    D_ReadRuleOptions();

    // 7.
    D_FormatTitle(title, sizeof title);
    printf("%s\nBuilt on %s\n", title, version_date);
    if (devparm)
        puts("Development mode ON.");

    // 8.
    if (M_CheckParm("-cdrom"))
    {
        puts("CD-ROM Version: default.cfg from c:\\vorndata");
        mkdir("c:/vorndata", 0755);
    }

    // 9.
    D_ReadTurboOption();

    // 10.
    if ((p = M_CheckParm("-file")))
    {
        modifiedgame = true;
        // Takes names up to the next option or the end: "-file a.wad b.wad -fast" adds two files.
        while (++p != myargc && myargv[p][0] != '-')
            D_AddFile(myargv[p], source_pwad);
    }

    // 11.
    {
        // Only adds the demo's file to the load list, which must happen before
        // W_InitMultipleFiles. Playback is requested in step 26.
        const char *demo = OptionValue("-playdemo");
        if (!demo && (demo = OptionValue("-fastdemo")))
            fastdemo = true;
        if (!demo)
            demo = OptionValue("-timedemo");
        if (demo)
        {
            // Room for ".lmp" and the terminating zero.
            size_t n = strlen(demo) + 5;
            char *file = (char *)Z_Malloc(n, PU_STATIC, nullptr);
            snprintf(file, n, "%s%s", demo, HasExtension(demo) ? "" : ".lmp");
            D_AddFile(file, source_lmp);
            printf("Playing demo %s\n", file);
        }
    }

    // 12.
    D_ReadSkillEpisodeOptions();

    // 13.
    if (const char *v = OptionValue("-timer"))
    {
        if (deathmatch)
        {
            int time = atoi(v);
            printf("Levels will end after %d minute%s.\n", time, time > 1 ? "s" : "");
        }
    }
    if ((p = M_CheckParm("-avg")) && p < myargc - 1 && deathmatch)
        puts("Levels will end after 20 minutes.");

    // 14.
    D_ReadWarpOption();

    // 15.
    if (M_CheckParm("-nosound"))
        nomusicparm = nosfxparm = true;
    if (M_CheckParm("-nomusic"))
        nomusicparm = true;
    if (M_CheckParm("-nosfx"))
        nosfxparm = true;
    if (M_CheckParm("-nodraw"))
        nodrawers = true;
    if (M_CheckParm("-noblit"))
        noblit = true;

    // 16.
    if (const char *v = OptionValue("-dumplumps"))
        WritePredefinedLumpWad(v);

    // 17.
    puts("M_LoadDefaults: Load system defaults.");
    M_LoadDefaults();
    // These copies need the values M_LoadDefaults has just read.
    bodyquesize = default_bodyquesize;
    snd_card = default_snd_card;
    mus_card = default_mus_card;
    G_ReloadDefaults();

    // 18.
    puts("V_Init: allocate screens.");
    V_Init();

    // 19.
    puts("W_Init: Init WADfiles.");
    W_InitMultipleFiles(wadfiles, wadfilesource);
    wads_open = true;
    putchar('\n');

    // 20.
    if (numlumps > 0)
        D_ProcessDehInWad(lumpinfo[W_LumpNameHash("dehacked") % (unsigned)numlumps].index);
    pistolstart = M_CheckParm("-pistolstart") != 0;

    // 21.
    V_InitColorTranslation();
    // Printed after both the command-line patches and the "dehacked" lumps have been applied. Null
    // and empty strings are skipped.
    for (const char *s : {startup1, startup2, startup3, startup4, startup5})
        if (s && *s)
            printf("%s", s);

    // 22.
    puts("M_Init: Init miscellaneous info.");
    M_Init();

    printf("R_Init: Init VORN refresh daemon - ");
    R_Init();

    puts("\nP_Init: Init Playloop state.");
    P_Init();

    puts("I_Init: Setting up machine state.");
    I_Init();

    puts("D_CheckNetGame: Checking network game status.");
    D_CheckNetGame();

    puts("S_Init: Setting up sound.");
    S_Init(snd_SfxVolume, snd_MusicVolume);

    puts("HU_Init: Setting up heads up display.");
    HU_Init();

    puts("ST_Init: Init status bar.");
    ST_Init();

    // 23.
    zqmusnum = -1;

    // 24.
    if (const char *v = OptionValue("-statcopy"))
    {
        statcopy = v;
        puts("External statistics registered.");
    }

    // 25.
    const char *loadslot = nullptr;
    // Needs two values, slot then demo name: "-recordfrom 3 run" loads slot 3 and records to
    // "run". When it applies, -loadgame and -record are not looked at.
    if ((p = M_CheckParm("-recordfrom")) && p < myargc - 2)
    {
        G_RecordDemo(myargv[p + 2]);
        loadslot = myargv[p + 1];
    }
    else
    {
        loadslot = OptionValue("-loadgame");
        if (const char *v = OptionValue("-record"))
        {
            // Without this, -record alone would lead to the title screen in step 27 instead of a
            // new game.
            autostart = true;
            G_RecordDemo(v);
        }
    }

    // 26.
    bool demo_scheduled = false;
    // The first option present wins. Only -timedemo sets singletics, which makes D_VornLoop run
    // exactly one tic per frame.
    if (const char *v = OptionValue("-fastdemo"))
    {
        fastdemo = true;
        timingdemo = true;
        singledemo = true;
        G_DeferedPlayDemo(v);
        demo_scheduled = true;
    }
    else if (const char *v = OptionValue("-timedemo"))
    {
        singletics = true;
        timingdemo = true;
        singledemo = true;
        G_DeferedPlayDemo(v);
        demo_scheduled = true;
    }
    else if (const char *v = OptionValue("-playdemo"))
    {
        singledemo = true;
        G_DeferedPlayDemo(v);
        demo_scheduled = true;
    }

    // 27.
    if (loadslot)
    {
        char file[4200];
        // Text that is not a number gives slot 0.
        int slot = atoi(loadslot);
        G_SaveGameName(file, sizeof file, slot);
        G_LoadGame(file, slot, true);
    }
    else if (!demo_scheduled)
    {
        if (autostart || netgame)
        {
            // A queued demo skips this branch, because D_StartTitle would clear gameaction and
            // G_InitNew would start another game. Recording begins only after the new game has
            // been set up.
            G_InitNew(startskill, startepisode, startmap);
            if (demorecording)
                G_BeginRecording();
        }
        else
            D_StartTitle();
    }

    // 28.
    if (M_CheckParm("-debugfile"))
    {
        char filename[20];
        // The player number is part of the name, so players sharing a directory write to different
        // files.
        snprintf(filename, sizeof filename, "debug%i.txt", consoleplayer);
        printf("debug output to: %s\n", filename);
        debugfile = fopen(filename, "w");
    }

    // 29.
    I_InitGraphics();
    I_AtExit(D_QuitNetGame, "D_QuitNetGame");

    // 30.
    D_VornLoop();
}

void D_VornLoop()
{
    for (;;)
    {
        I_StartFrame();

        // One tic per frame, without waiting for the clock. Events come before G_BuildTiccmd so
        // that the command reflects this frame's input, and both counters advance only after
        // G_Ticker has run the tic.
        if (singletics)
        {
            I_StartTic();
            D_ProcessEvents();
            G_BuildTiccmd(&netcmds[consoleplayer][maketic % BACKUPTICS]);
            if (advancedemo)
                D_DoAdvanceDemo();
            M_Ticker();
            G_Ticker();
            gametic++;
            maketic++;
        }
        else
            TryRunTics();

        // There may be no player object to listen from, for example on the title screen.
        if (players[displayplayer].mo)
            S_UpdateSounds(players[displayplayer].mo);

        D_Display();

        I_UpdateSound();
        I_SubmitSound();
    }
}

void D_PostEvent(const event_t *ev)
{
    // The event is copied, so the caller may reuse its own.
    events[eventhead] = *ev;
    eventhead = (eventhead + 1) & (MAXEVENTS - 1);
}

void D_ProcessEvents()
{
    // A commercial game without a map01 lump takes no input; events stay in the queue.
    if (gamemode == commercial && W_CheckNumForName("map01") < 0)
        return;
    for (; eventtail != eventhead; eventtail = (eventtail + 1) & (MAXEVENTS - 1))
    {
        event_t *ev = &events[eventtail];
        // An event the menu uses never reaches the game. The continue still runs the loop's step,
        // so eventtail moves on.
        if (M_Responder(ev))
            continue;
        G_Responder(ev);
    }
}

void D_Display()
{
    if (nodrawers)
        return;

    bool redrawsbar = false;

    // Applies a pending view size before anything is drawn. Resetting oldgamestate makes the code
    // below refill the background during a level.
    if (setsizeneeded)
    {
        R_ExecuteSetViewSize();
        oldgamestate = -1;
        borderdrawcount = 3;
    }

    // The old picture must be captured before this frame draws over it. The result is kept in a
    // local because wipegamestate is updated further down, before the melt runs.
    bool wipe = gamestate != wipegamestate;
    if (wipe)
        wipe_StartScreen(0, 0, SCREENWIDTH, SCREENHEIGHT);

    if (gamestate == GS_LEVEL && gametic)
        HU_Erase();

    switch (gamestate)
    {
    case GS_LEVEL:
        if (!gametic)
            break;
        if (automapactive)
            AM_Drawer();
        // The bar is redrawn in full on a melt, when the view has just stopped being full height,
        // or when a help screen has just closed. fullscreen still holds the last frame's value
        // here, so it is updated after the call.
        if (wipe || (viewheight != SCREENHEIGHT && fullscreen) || (inhelpscreensstate && !inhelpscreens))
            redrawsbar = true;
        ST_Drawer(viewheight == SCREENHEIGHT, redrawsbar);
        fullscreen = viewheight == SCREENHEIGHT;
        break;
    case GS_INTERMISSION:
        WI_Drawer();
        break;
    case GS_FINALE:
        F_Drawer();
        break;
    case GS_DEMOSCREEN:
        D_PageDrawer();
        break;
    }

    I_UpdateNoBlit();

    if (gamestate == GS_LEVEL && gametic)
    {
        if (!automapactive)
            R_RenderPlayerView(&players[displayplayer]);
        HU_Drawer();
    }

    // Done once on entering a screen outside a level, so that the level's palette does not carry
    // over.
    if (gamestate != oldgamestate && gamestate != GS_LEVEL)
        I_SetPalette((const byte *)W_CacheLumpName("PLAYPAL", PU_CACHE));

    if (gamestate == GS_LEVEL && oldgamestate != GS_LEVEL)
    {
        // Makes the border test just below set borderdrawcount to 3 in this same frame.
        viewactivestate = false;
        R_FillBackScreen();
    }

    if (gamestate == GS_LEVEL && !automapactive && scaledviewwidth != SCREENWIDTH)
    {
        // menuactivestate covers the first frame after the menu closes, when the border still has
        // to be repaired.
        if (menuactive || menuactivestate || !viewactivestate)
            borderdrawcount = 3;
        if (borderdrawcount)
        {
            R_DrawViewBorder();
            borderdrawcount--;
        }
    }

    // Saved for the next frame, so these must stay below the comparisons above.
    menuactivestate = menuactive;
    viewactivestate = viewactive;
    inhelpscreensstate = inhelpscreens;
    oldgamestate = wipegamestate = gamestate;

    if (paused)
    {
        int lump = W_CheckNumForName("M_PAUSE");
        if (lump >= 0)
        {
            // The map is not confined to the view window, so there the sign sits near the top of
            // the screen. Horizontally, a width of 68 is centred in the view: 320 gives an offset
            // of 126.
            int y = automapactive ? 4 : viewwindowy + 4;
            V_DrawPatchNum(viewwindowx + (scaledviewwidth - 68) / 2, y, 0, lump);
        }
    }

    // Drawn late so that the menu lies over the view, the border and the pause sign.
    M_Drawer();
    NetUpdate();
    R_CheckShotAt(); // -shotat: write the composed frame and stop

    if (!wipe)
    {
        I_FinishUpdate();
        return;
    }

    wipe_EndScreen(0, 0, SCREENWIDTH, SCREENHEIGHT);

    // Starting one tic back lets the first step run at once: at time 100, wipestart is 99 and tics
    // is 1.
    int wipestart = I_GetTime() - 1;
    bool done;
    do
    {
        int nowtime, tics;
        // Waits for the clock to move, so the melt's speed follows elapsed tics and not the
        // machine. D_VornLoop does not continue until the melt is done.
        do
        {
            nowtime = I_GetTime();
            tics = nowtime - wipestart;
        } while (!tics);
        wipestart = nowtime;
        done = wipe_ScreenWipe(wipe_Melt, 0, 0, SCREENWIDTH, SCREENHEIGHT, tics);
        I_UpdateNoBlit();
        // The melt has just rewritten the screen, so the menu is drawn again on top.
        M_Drawer();
        I_FinishUpdate();
    } while (!done);
}

void D_PageTicker()
{
    // The count must go below zero: a pagetic of 170 raises the flag on the 171st call.
    if (--pagetic < 0)
        D_AdvanceDemo();
}

void D_PageDrawer()
{
    int lump = W_CheckNumForName(pagename);
    // A missing page lump is skipped and the screen keeps what it had.
    if (lump >= 0)
        V_DrawPatchNum(0, 0, 0, lump);
}

void D_AdvanceDemo()
{
    // Only raises the flag, so the state does not change in the middle of the ticker that calls
    // this.
    advancedemo = true;
}

void D_DoAdvanceDemo()
{
    players[consoleplayer].playerstate = PST_LIVE;
    advancedemo = false;
    usergame = false;
    paused = 0;
    // Cleared before the switch, so that a request made by G_DeferedPlayDemo below is not lost.
    gameaction = ga_nothing;

    // From -1 this gives 0, the title page. Retail has a seventh step for demo4 and wraps from 6
    // to 0; the others wrap from 5.
    demosequence = (demosequence + 1) % (gamemode == retail ? 7 : 6);

    switch (demosequence)
    {
    case 0:
        gamestate = GS_DEMOSCREEN;
        pagename = "TITLEPIC";
        if (gamemode == commercial)
        {
            pagetic = 385;
            S_StartMusic(MUS_COMMERCIAL_TITLE);
        }
        else
        {
            pagetic = 170;
            S_StartMusic(MUS_INTRO);
        }
        break;
    case 1:
        G_DeferedPlayDemo("demo1");
        break;
    case 2:
        gamestate = GS_DEMOSCREEN;
        pagename = "CREDIT";
        pagetic = 200;
        break;
    case 3:
        G_DeferedPlayDemo("demo2");
        break;
    case 4:
        gamestate = GS_DEMOSCREEN;
        // Commercial games show the title again with its music, retail the credits, and the rest
        // HELP2.
        if (gamemode == commercial)
        {
            pagetic = 385;
            pagename = "TITLEPIC";
            S_StartMusic(MUS_COMMERCIAL_TITLE);
        }
        else
        {
            pagetic = 200;
            pagename = gamemode == retail ? "CREDIT" : "HELP2";
        }
        break;
    case 5:
        G_DeferedPlayDemo("demo3");
        break;
    case 6:
        G_DeferedPlayDemo("demo4");
        break;
    }
}

void D_StartTitle()
{
    gameaction = ga_nothing;
    // The next advance adds one, so the cycle restarts at step 0.
    demosequence = -1;
    D_AdvanceDemo();
}

void D_Envorn()
{
    // Gives -1 when no WAD is open yet or the lump is missing; the program then ends without a
    // closing screen.
    int lump = wads_open && numlumps > 0 ? W_CheckNumForName("ENDQUAB") : -1;
    if (lump < 0)
    {
        I_EndVorn(nullptr, 0);
        return;
    }
    // PU_STATIC keeps the zone from purging the text while I_EndVorn uses it.
    const byte *endtext = (const byte *)W_CacheLumpNum(lump, PU_STATIC);
    I_EndVorn(endtext, W_LumpLength(lump));
}
