/*
 * Hands out heap blocks with a hidden header in front, each linked into a circular list for its
 * purge tag. Z_Malloc appends to a list and Z_Free takes a block out; resizing, zeroing and string
 * copies build on them. PU_CACHE blocks are expendable: when the heap refuses a request, they are
 * all freed and the request is tried again. An owner pointer registered with a block is cleared by
 * Z_Free, which tells its holder that the memory is gone. The lists are shared without locking.
 */
#include "z_zone.h"

#include "i_system.h"

#include <cstdlib>
#include <cstring>

namespace
{
// The header sits immediately before the user part. Fields are ordered so
// that it is exactly 32 bytes on 64-bit machines as well.
struct memblock_t
{
    memblock_t *next;
    memblock_t *prev;
    // Address of the owner's pointer, or null. Z_Free writes through it, so that pointer must live
    // at least as long as the block.
    void **user;
    // Bytes in the user part after rounding, without the header.
    uint32_t size;
    uint8_t tag;
};

constexpr size_t HEADER_SIZE = 32;
static_assert(sizeof(memblock_t) <= HEADER_SIZE, "zone header must fit in 32 bytes");
static_assert(HEADER_SIZE % alignof(std::max_align_t) == 0, "user parts must stay aligned");

// Oldest block of each list, or null when it is empty; head->prev is the newest. The PU_FREE entry
// stays null because that tag is refused.
memblock_t *blockbytag[PU_MAX];

void *(*heap_alloc)(size_t) = std::malloc;

memblock_t *header_of(const void *ptr)
{
    return (memblock_t *)((byte *)ptr - HEADER_SIZE);
}

void *user_of(memblock_t *block)
{
    return (byte *)block + HEADER_SIZE;
}

// Inserts between the newest block and the head. With A and B listed, C gets prev B and next A,
// while A remains the head.
void link_tail(memblock_t *block, int tag)
{
    memblock_t *&head = blockbytag[tag];
    if (!head)
    {
        block->next = block->prev = block;
        head = block;
    }
    else
    {
        block->prev = head->prev;
        block->next = head;
        head->prev->next = block;
        head->prev = block;
    }
    // unlink finds the list through this field, so it must match the list the block is on.
    block->tag = (uint8_t)tag;
}

void unlink(memblock_t *block)
{
    memblock_t *&head = blockbytag[block->tag];
    if (block->next == block)
        head = nullptr;
    else
    {
        if (head == block)
            head = block->next;
        block->prev->next = block->next;
        block->next->prev = block->prev;
    }
}
} // namespace

void Z_Init() {}

void Z_Reset()
{
    for (int tag = PU_STATIC; tag < PU_MAX; tag++)
    {
        memblock_t *head = blockbytag[tag];
        blockbytag[tag] = nullptr;
        if (!head)
            continue;
        memblock_t *block = head;
        do
        {
            // The link must be read before the block that holds it is freed.
            memblock_t *next = block->next;
            std::free(block);
            block = next;
        } while (block != head);
    }
}
void Z_Close() {}
void Z_CheckHeap() {}
void Z_DumpHistory() {}

void *Z_Malloc(size_t size, int tag, void **user)
{
    if (size == 0)
    {
        if (user)
            *user = nullptr;
        return nullptr;
    }
    // Round up to a multiple of 32; a request that would wrap (or not fit the
    // header's 32-bit size) can never be satisfied.
    if (size > 0xFFFFFFFFu - 31 - HEADER_SIZE)
        I_Error("Z_Malloc: Failure trying to allocate %lu bytes", (unsigned long)size);
    // A request for 33 bytes becomes 64.
    size = (size + 31) & ~(size_t)31;

    if (tag <= PU_FREE || tag >= PU_MAX)
        I_Error("Z_Malloc: bad purge tag %i", tag);

    memblock_t *block;
    while (!(block = (memblock_t *)heap_alloc(size + HEADER_SIZE)))
    {
        if (!blockbytag[PU_CACHE])
            I_Error("Z_Malloc: Failure trying to allocate %lu bytes", (unsigned long)size);
        // Any allocation can end up here, so a plain pointer to a PU_CACHE block may dangle after
        // the next Z_Malloc. The loop ends: a further failure finds the cache list empty and stops
        // with the error.
        Z_FreeTags(PU_CACHE, PU_CACHE);
    }

    link_tail(block, tag);
    block->size = (uint32_t)size;
    block->user = user;
    void *ptr = user_of(block);
    if (user)
        *user = ptr;
    return ptr;
}

void Z_Free(void *ptr)
{
    if (!ptr)
        return;
    memblock_t *block = header_of(ptr);
    if (block->user)
        *block->user = nullptr;
    unlink(block);
    std::free(block);
}

void Z_FreeTags(int lowtag, int hightag)
{
    // Clamping keeps the walk inside the table: a range of 0..7 becomes 1..6.
    if (lowtag < PU_STATIC)
        lowtag = PU_STATIC;
    if (hightag > PU_CACHE)
        hightag = PU_CACHE;
    for (int tag = lowtag; tag <= hightag; tag++)
    {
        memblock_t *head = blockbytag[tag];
        if (!head)
            continue;
        // Walk from the oldest block to the block that was newest when the
        // walk began.
        memblock_t *last = head->prev;
        memblock_t *block = head;
        for (;;)
        {
            // Both the link and the end test are taken before Z_Free destroys the block.
            memblock_t *next = block->next;
            bool done = block == last;
            Z_Free(user_of(block));
            if (done)
                break;
            block = next;
        }
    }
}

void Z_ChangeTag(void *ptr, int tag)
{
    if (!ptr)
        return;
    memblock_t *block = header_of(ptr);
    if (block->tag == tag)
        return;
    if (tag <= PU_FREE || tag >= PU_MAX)
        I_Error("Z_ChangeTag: bad purge tag %i", tag);
    unlink(block);
    // The block joins as the newest of its new list, whatever its age.
    link_tail(block, tag);
}

void *Z_Realloc(void *ptr, size_t n, int tag, void **user)
{
    void *p = Z_Malloc(n, tag, user);
    if (ptr)
    {
        memblock_t *block = header_of(ptr);
        // Copies the smaller of the new request and the old rounded size. With n zero there is no
        // new block, and the call merely frees the old one.
        if (p)
            std::memcpy(p, ptr, n <= block->size ? n : block->size);
        Z_Free(ptr);
        // If the old block had the same owner, Z_Free has just cleared the pointer that Z_Malloc
        // set, so it is set again.
        if (user)
            *user = p;
    }
    return p;
}

void *Z_Calloc(size_t count, size_t size, int tag, void **user)
{
    if (count == 0 || size == 0)
        return nullptr;
    // Dividing avoids the overflow that testing count * size directly would suffer.
    if (count > (size_t)-1 / size)
        I_Error("Z_Malloc: Failure trying to allocate %zu * %zu bytes", count, size);
    size_t n = count * size;
    return std::memset(Z_Malloc(n, tag, user), 0, n);
}

char *Z_Strdup(const char *s, int tag, void **user)
{
    // Counts the terminating zero, so even an empty string gets a block.
    size_t n = std::strlen(s) + 1;
    return (char *)std::memcpy(Z_Malloc(n, tag, user), s, n);
}

size_t Z_BlockSize(const void *ptr)
{
    // Reports the rounded size, not the number of bytes requested.
    return ptr ? header_of(ptr)->size : 0;
}

int Z_BlockTag(const void *ptr)
{
    return ptr ? (int)header_of(ptr)->tag : (int)PU_FREE;
}

void *Z_TagHead(int tag)
{
    if (tag < 0 || tag >= PU_MAX || !blockbytag[tag])
        return nullptr;
    return user_of(blockbytag[tag]);
}

void Z_SetHeapAllocator(void *(*alloc)(size_t))
{
    heap_alloc = alloc ? alloc : std::malloc;
}
