// The command line.
#pragma once

extern int myargc;
extern char **myargv;

// Index (1..myargc-1) of the first argument equal to check ignoring case,
// else 0.
int M_CheckParm(const char *check);
