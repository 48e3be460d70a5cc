/*
 * Searches the arguments after argv[0], ignoring case and skipping null entries.
 */
#include "m_argv.h"

#include <strings.h>

int myargc;
char **myargv;

int M_CheckParm(const char *check)
{
    for (int i = 1; i < myargc; i++)
        if (myargv[i] && !strcasecmp(check, myargv[i]))
            return i;
    return 0;
}
