// Zone memory: heap blocks with a purge tag and an owner back-pointer.
#pragma once

#include "vorntype.h"

enum
{
    PU_FREE = 0,
    PU_STATIC = 1,
    PU_SOUND = 2,
    PU_MUSIC = 3,
    PU_LEVEL = 4,
    PU_LEVSPEC = 5,
    PU_CACHE = 6,
    PU_MAX = 7
};

void Z_Init();
// Frees every block of every tag without touching the owners' pointers:
// each subsystem's own reset forgets what it held (the fuzz harnesses and
// the corpus replay start every input from an empty zone).
void Z_Reset();
void Z_Close();
void Z_CheckHeap();
void Z_DumpHistory();

void *Z_Malloc(size_t size, int tag, void **user);
void Z_Free(void *ptr);
void Z_FreeTags(int lowtag, int hightag);
void Z_ChangeTag(void *ptr, int tag);
void *Z_Realloc(void *ptr, size_t n, int tag, void **user);
void *Z_Calloc(size_t count, size_t size, int tag, void **user);
char *Z_Strdup(const char *s, int tag, void **user);

// Inspection, for the allocator's own checks and tests.
size_t Z_BlockSize(const void *ptr);
int Z_BlockTag(const void *ptr);
void *Z_TagHead(int tag);
// Replaces the heap call (null restores malloc); lets tests exhaust the heap.
void Z_SetHeapAllocator(void *(*alloc)(size_t));
