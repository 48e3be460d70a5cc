/*
 * Supplies the tic clock, the fatal-error path and the exit sequence. I_GetTime is a function
 * pointer that raises an error until I_Init selects the real-time, scaled or fast-demo clock.
 * I_AtExit stacks handlers, and RunExitHandlers, hooked into std::atexit by the first
 * registration, pops them. I_Error keeps the first message and then throws or exits, depending on
 * error_unwinds, has_exited and running_exit_handlers.
 */
#include "i_system.h"

#include "d_main.h"
#include "d_ticcmd.h"
#include "g_game.h"
#include "i_sound.h"
#include "m_argv.h"
#include "m_misc.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

bool joystickpresent;
bool has_exited;

namespace
{
char errmsg[2048];
unsigned basetime;
int64_t I_GetTime_Scale = 1 << 24;
int fastdemo_tic;
ticcmd_t emptycmd;
SDL_Joystick *sdlJoystick;
SDL_Keymod oldmod;

// Thrown by I_Error when the program is already quitting: it unwinds the exit
// handler that raised it without starting a second exit.
struct ExitAbandoned
{
};

struct ExitHandler
{
    void (*func)();
    const char *name;
};
ExitHandler exit_handlers[32];
int num_exit_handlers;
bool exit_registered;
bool running_exit_handlers;
bool error_unwinds;

void RunExitHandlers()
{
    // The program is quitting, however the exit began.
    has_exited = true;
    running_exit_handlers = true;
    while (num_exit_handlers > 0)
    {
        // Taken off the stack before the call, so a handler that fails is not run a second time
        // and one that registers another handler has it run next.
        ExitHandler h = exit_handlers[--num_exit_handlers];
        try
        {
            h.func();
        }
        catch (const ExitAbandoned &)
        {
        }
    }
}

int I_GetTime_Error()
{
    I_Error("Error: GetTime() used before initialization");
}

int I_GetTime_RealTime()
{
    // The unsigned difference stays right when the millisecond counter wraps past zero.
    return (int)I_RealTicsFromMs(SDL_GetTicks() - basetime);
}

int I_GetTime_Scaled()
{
    return I_ScaledTics(I_RealTicsFromMs(SDL_GetTicks() - basetime), I_GetTime_Scale);
}

int I_GetTime_FastDemo()
{
    // Advances one tic per call whatever the real time, so a demo runs as fast as the clock is
    // asked.
    return fastdemo_tic++;
}
} // namespace

int (*I_GetTime)() = I_GetTime_Error;

unsigned I_RealTicsFromMs(unsigned ms)
{
    // 35 tics a second, rounded down: 100 ms gives 3 and 1000 ms gives 35.
    return ms * 35u / 1000u;
}

int64_t I_ClockScale(int rate)
{
    // Percent as a factor with 24 fraction bits: 50 gives 8388608, half of 1 << 24. The widening
    // comes first because 1000 << 24 does not fit in 32 bits.
    return ((int64_t)rate << 24) / 100;
}

int I_ScaledTics(unsigned realtics, int64_t scale)
{
    return (int)(((int64_t)realtics * scale) >> 24);
}

void I_AtExit(void (*func)(), const char *name)
{
    if (!exit_registered)
    {
        std::atexit(RunExitHandlers);
        exit_registered = true;
    }
    // A registration that finds all the slots taken is ignored.
    if (num_exit_handlers < (int)(sizeof exit_handlers / sizeof *exit_handlers))
        exit_handlers[num_exit_handlers++] = {func, name};
}

void I_Init()
{
    int rate = realtic_clock_rate;
    int p = M_CheckParm("-speed");
    if (p && p < myargc - 1)
    {
        int n = atoi(myargv[p + 1]);
        // Text that is not a number reads as 0 and so, like a value out of range, leaves the
        // configured rate in force.
        if (n >= 10 && n <= 1000)
            rate = n;
    }

    basetime = SDL_GetTicks();

    if (fastdemo)
        I_GetTime = I_GetTime_FastDemo;
    else if (rate == 100)
        I_GetTime = I_GetTime_RealTime;
    else
    {
        I_GetTime_Scale = I_ClockScale(rate);
        I_GetTime = I_GetTime_Scaled;
    }

    joystickpresent = false;
    if (i_SDLJoystickNum != -1 && i_SDLJoystickNum >= 0 && i_SDLJoystickNum < SDL_NumJoysticks())
    {
        sdlJoystick = SDL_JoystickOpen(i_SDLJoystickNum);
        if (sdlJoystick && SDL_JoystickNumAxes(sdlJoystick) > 1 && SDL_JoystickNumButtons(sdlJoystick) > 3)
            joystickpresent = true;
    }

    // Registered before sound starts, so a fatal error there that exits still shuts SDL down.
    I_AtExit(I_Shutdown, "I_Shutdown");

    if (!(nomusicparm && nosfxparm))
        I_InitSound();
}

void I_Shutdown()
{
    SDL_SetModState(oldmod);
    if (joystickpresent && sdlJoystick && i_SDLJoystickNum >= 0 && SDL_JoystickGetAttached(sdlJoystick))
        SDL_JoystickClose(sdlJoystick);
    sdlJoystick = nullptr;
    joystickpresent = false;
    SDL_Quit();
}

void I_WaitVBL(int count)
{
    // Each count is 1/70 second; multiplying before dividing keeps the fraction, so 7 counts give
    // 100 ms and not 98.
    SDL_Delay((Uint32)(count * 500 / 35));
}

ticcmd_t *I_BaseTiccmd()
{
    return &emptycmd;
}

void I_InitKeyboard()
{
    oldmod = SDL_GetModState();
    if (autorun)
    {
        switch (key_autorun)
        {
        case 197:
            SDL_SetModState(KMOD_NUM);
            return;
        case 186:
            SDL_SetModState(KMOD_CAPS);
            return;
        case 198:
            SDL_SetModState((SDL_Keymod)0x4000);
            return;
        default:
            break;
        }
    }
    SDL_SetModState(KMOD_NONE);
}

void I_Error(const char *error, ...)
{
    // Later errors, such as one raised by an exit handler, must not hide the message that explains
    // the exit.
    if (!errmsg[0])
    {
        va_list ap;
        va_start(ap, error);
        vsnprintf(errmsg, sizeof errmsg, error, ap);
        va_end(ap);
    }
    if (error_unwinds)
        throw I_ErrorUnwind{};
    if (!has_exited)
    {
        has_exited = true;
        std::exit(-1);
    }
    // Already quitting: abandon whatever raised the error; the remaining exit
    // handlers still run.
    if (running_exit_handlers)
        throw ExitAbandoned{};
    // Quitting but not inside a handler (a fatal error in I_Quit's callers
    // before the exit began): start the exit now, once.
    std::exit(-1);
}

const char *I_ErrorMessage()
{
    return errmsg;
}

void I_SetErrorUnwinds(bool on)
{
    error_unwinds = on;
}

void I_ResetSystem()
{
    errmsg[0] = 0;
    has_exited = false;
    I_GetTime = I_GetTime_Error;
    fastdemo_tic = 0;
}

// Demo status is checked only on a quit without an error; the settings are saved either way.
void I_Quit()
{
    has_exited = true;
    if (errmsg[0])
    {
        fputs(errmsg, stdout);
        fputc('\n', stdout);
    }
    else
        G_CheckDemoStatus();
    M_SaveDefaults();
}

bool I_Unattended()
{
    if (M_CheckParm("-unattended"))
        return true;
    // SDL returns null here while video is not running, so the environment variable is looked at
    // as well.
    const char *drv = SDL_GetCurrentVideoDriver();
    if (drv && !strcmp(drv, "dummy"))
        return true;
    const char *env = getenv("SDL_VIDEODRIVER");
    return env && !strcmp(env, "dummy");
}
