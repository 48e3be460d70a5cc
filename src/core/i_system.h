// System services: the tic clock, fatal errors, the quit sequence and the
// ordered exit handlers.
#pragma once

#include "vorntype.h"

struct ticcmd_t;

// Current tic count through the active clock (the error clock until I_Init).
extern int (*I_GetTime)();

extern int realtic_clock_rate; // percent, "realtic_clock_rate" (defined in m_misc.cpp)
extern int i_SDLJoystickNum;   // "joystick_num" (defined in m_misc.cpp)
extern bool joystickpresent;
extern bool has_exited;

void I_Init();
void I_Shutdown();
void I_WaitVBL(int count);
ticcmd_t *I_BaseTiccmd();
void I_InitKeyboard();

// Fatal error: the first message is kept and printed during the quit
// sequence; the process exits with status -1. Raised while the exit handlers
// run, it abandons the handler that raised it and the remaining ones go on.
[[noreturn]] void I_Error(const char *error, ...) PRINTF_ATTR(1, 2);
void I_Quit();

// The first fatal message ("" when none).
const char *I_ErrorMessage();

// What I_Error throws while errors unwind (the fuzz harnesses and the
// corpus replay): one process then tries input after input.
struct I_ErrorUnwind
{
};
// On: I_Error keeps its message and throws I_ErrorUnwind instead of
// quitting.
void I_SetErrorUnwinds(bool on);
// Returns the system layer to its start-up state (no fatal message, not
// quitting, the error clock).
void I_ResetSystem();

// Exit handlers run in reverse order of registration when the process exits.
void I_AtExit(void (*func)(), const char *name);

// True when the program must never wait for the user (no display, or the
// -unattended option): the end screen is then skipped.
bool I_Unattended();

// Clock internals, exposed for tests.
unsigned I_RealTicsFromMs(unsigned ms);
int64_t I_ClockScale(int rate);
int I_ScaledTics(unsigned realtics, int64_t scale);
