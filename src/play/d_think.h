// Thinkers: every record that changes over time in a level begins with one.
#pragma once

#include "vorntype.h"

struct thinker_t;

// A thinker's function. Every thinker function takes the thinker node and
// reads its own record through it (the node is the record's first member).
typedef void (*think_t)(thinker_t *);

struct thinker_t
{
    thinker_t *prev, *next;
    think_t function; // null: kept in the list but not run
    thinker_t *cnext, *cprev;
    uint32_t references; // counted pointers holding this thinker
};
