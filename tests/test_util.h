// Helpers shared by the tests.
#pragma once

#include "i_system.h"

#include <cstdio>

// Fatal errors are printed by the end-screen handler, which tests do not
// install; this prints the kept message to stderr at exit so that death tests
// can match it.
inline void PrintFatalAtExit()
{
    I_AtExit([] { fprintf(stderr, "fatal: %s\n", I_ErrorMessage()); }, "test");
}
