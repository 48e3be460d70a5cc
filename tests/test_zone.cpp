// The zone allocator.

#include <gtest/gtest.h>

#include "i_system.h"
#include "test_util.h"
#include "z_zone.h"

#include <cstdint>
#include <cstdlib>

namespace
{

TEST(Zone, ZeroSizeGivesNullAndClearsOwner)
{
    // A non-null marker that is only compared, not dereferenced, so clearing the owner and leaving
    // it alone can be told apart.
    void *p = reinterpret_cast<void *>(1);
    EXPECT_EQ(Z_Malloc(0, PU_STATIC, &p), nullptr);
    EXPECT_EQ(p, nullptr);
    void *q = reinterpret_cast<void *>(1);
    EXPECT_EQ(Z_Calloc(0, 10, PU_STATIC, &q), nullptr);
    EXPECT_EQ(q, reinterpret_cast<void *>(1)); // Z_Calloc leaves the owner alone
}

TEST(Zone, SizesRoundToThirtyTwoAndAlign)
{
    // Pairs of requested and actual size, rounded up to a multiple of 32: 33 needs two units, and
    // 1000 needs 32 of them, 1024.
    const std::pair<size_t, size_t> cases[] = {{1, 32}, {32, 32}, {33, 64}, {1000, 1024}};
    for (auto [ask, got] : cases)
    {
        void *p = Z_Malloc(ask, PU_STATIC, nullptr);
        EXPECT_EQ(Z_BlockSize(p), got) << ask;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        Z_Free(p);
    }
}

TEST(Zone, OwnerSetAndClearedOnFree)
{
    void *owner = nullptr;
    // The zone keeps the address of the owner variable and writes null through it on free, so the
    // variable must outlive the block.
    void *p = Z_Malloc(10, PU_LEVEL, &owner);
    EXPECT_EQ(owner, p);
    Z_Free(p);
    EXPECT_EQ(owner, nullptr);
    Z_Free(nullptr); // ignored
}

TEST(Zone, TagListsHeadAndOrder)
{
    void *a = Z_Malloc(8, PU_LEVSPEC, nullptr);
    void *b = Z_Malloc(8, PU_LEVSPEC, nullptr);
    void *c = Z_Malloc(8, PU_LEVSPEC, nullptr);
    EXPECT_EQ(Z_TagHead(PU_LEVSPEC), a); // the head is the oldest
    Z_Free(a);
    EXPECT_EQ(Z_TagHead(PU_LEVSPEC), b); // freeing the head moves it on
    // Changing the tag moves the block to another list, so the old list's head passes to c.
    Z_ChangeTag(b, PU_LEVEL);
    EXPECT_EQ(Z_TagHead(PU_LEVSPEC), c);
    EXPECT_EQ(Z_BlockTag(b), PU_LEVEL);
    Z_Free(c);
    EXPECT_EQ(Z_TagHead(PU_LEVSPEC), nullptr); // the only block gone: empty
    Z_Free(b);
}

TEST(Zone, FreeTagsClampsRangeAndClearsOwners)
{
    void *o1 = nullptr, *o2 = nullptr, *o3 = nullptr;
    Z_Malloc(8, PU_STATIC, &o1);
    Z_Malloc(8, PU_LEVEL, &o2);
    Z_Malloc(8, PU_CACHE, &o3);
    // Both ends of the range are included; the static and cache blocks lie outside it and keep
    // their owners.
    Z_FreeTags(PU_LEVEL, PU_LEVSPEC);
    EXPECT_NE(o1, nullptr);
    EXPECT_EQ(o2, nullptr);
    EXPECT_NE(o3, nullptr);
    Z_FreeTags(0, 99); // behaves as PU_STATIC..PU_CACHE
    EXPECT_EQ(o1, nullptr);
    EXPECT_EQ(o3, nullptr);
    for (int tag = PU_STATIC; tag <= PU_CACHE; tag++)
        EXPECT_EQ(Z_TagHead(tag), nullptr);
}

// How many of the next calls to failing_alloc return null before it hands over to malloc.
int failures_left;
void *failing_alloc(size_t n)
{
    if (failures_left > 0)
    {
        failures_left--;
        return nullptr;
    }
    return std::malloc(n);
}

TEST(Zone, HeapFailurePurgesCacheThenRetries)
{
    void *cached = nullptr;
    void *p = Z_Malloc(100, PU_STATIC, &cached);
    // Allocated as static with an owner first, then made purgeable.
    Z_ChangeTag(p, PU_CACHE);
    void *kept = nullptr;
    Z_Malloc(100, PU_STATIC, &kept);

    Z_SetHeapAllocator(failing_alloc);
    // One failure only: the first attempt gets null, the cache is purged, and the second attempt
    // succeeds.
    failures_left = 1;
    void *q = Z_Malloc(64, PU_LEVEL, nullptr);
    // Put back at once, so that later tests do not allocate through the failing function.
    Z_SetHeapAllocator(nullptr);

    EXPECT_NE(q, nullptr);
    EXPECT_EQ(cached, nullptr); // purged, owner cleared
    EXPECT_NE(kept, nullptr);   // other tags untouched
}

TEST(ZoneDeath, HeapExhaustedWithNothingToPurge)
{
    // The allocator is replaced only in the child process. A request for 33 bytes is reported as
    // 64, its rounded size.
    EXPECT_EXIT(
        {
            PrintFatalAtExit();
            Z_SetHeapAllocator(failing_alloc);
            failures_left = 1000;
            Z_Malloc(33, PU_STATIC, nullptr);
        },
        ::testing::ExitedWithCode(255), "Z_Malloc: Failure trying to allocate 64 bytes");
}

TEST(ZoneDeath, SizeThatWouldWrapIsRefused)
{
    EXPECT_EXIT(
        {
            PrintFatalAtExit();
            Z_Malloc(SIZE_MAX - 5, PU_STATIC, nullptr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(255), "Z_Malloc: Failure trying to allocate");
}

TEST(Zone, ReallocCopiesAndReownsAndStrdup)
{
    void *owner = nullptr;
    char *p = (char *)Z_Malloc(40, PU_STATIC, &owner);
    for (int i = 0; i < 40; i++)
        p[i] = (char)i;
    // The owner must follow the block to its new address, with the 40 old bytes intact.
    char *q = (char *)Z_Realloc(p, 100, PU_STATIC, &owner);
    EXPECT_EQ(owner, q);
    for (int i = 0; i < 40; i++)
        EXPECT_EQ(q[i], (char)i);
    // Size 0 acts as a free: null comes back and the owner is cleared, so q must not be used
    // afterwards.
    char *r = (char *)Z_Realloc(q, 0, PU_STATIC, &owner);
    EXPECT_EQ(r, nullptr);
    EXPECT_EQ(owner, nullptr);

    char *s = Z_Strdup("lump", PU_STATIC, nullptr);
    EXPECT_STREQ(s, "lump");
    Z_Free(s);
}

} // namespace
