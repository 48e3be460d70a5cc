// The thinker list: order, deferred deletion during a pass, suspended
// thinkers, classes, counted pointers and the world tick's pause rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d_player.h"
#include "p_mobj.h"
#include "p_tick.h"
#include "vornstat.h"
#include "z_zone.h"

namespace
{
// Test double for a thinker: the list code sees only the embedded thinker_t, while the remaining
// fields script what the first run does and record how often it ran.
struct TestThinker
{
    // Must stay the first member, because TestThink and MainList cast a thinker_t pointer straight
    // to TestThinker.
    thinker_t thinker;
    char name;
    TestThinker *victim; // removed by this thinker's first run
    bool addnew;         // adds a thinker named 'N' on its first run
    int runs;
};

std::string runlog;

// Logs the name before acting, so a thinker that removes itself still shows up in runlog for that
// pass. The post-increment limits the scripted actions to the first run; later runs only log and
// count.
void TestThink(thinker_t *th)
{
    TestThinker *t = (TestThinker *)th;
    runlog += t->name;
    if (t->runs++ == 0)
    {
        if (t->victim)
            P_RemoveThinker(&t->victim->thinker);
        if (t->addnew)
        {
            // Zeroed memory leaves victim null and addnew false, so the new thinker neither
            // removes nor adds anything when it runs.
            TestThinker *n = (TestThinker *)Z_Calloc(1, sizeof(TestThinker), PU_LEVEL, nullptr);
            n->name = 'N';
            n->thinker.function = TestThink;
            P_AddThinker(&n->thinker);
        }
    }
}

// The names of the test thinkers in the main list, in order.
std::string MainList()
{
    std::string s;
    // The list is a ring with thinkercap as its sentinel, so an empty list yields an empty string.
    // A thinker whose function is neither TestThink nor null becomes '?', since its block may not
    // be a TestThinker.
    for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
        s += th->function == TestThink || th->function == nullptr ? ((TestThinker *)th)->name : '?';
    return s;
}

// Returns the class whose ring holds the target, or -1 when none does. The scan goes on after a
// match so that a thinker linked into two class rings fails the test.
int ClassOf(const thinker_t *target)
{
    int found = -1;
    for (int c = 0; c < NUMTHCLASS; c++)
        for (thinker_t *th = thinkerclasscap[c].cnext; th != &thinkerclasscap[c]; th = th->cnext)
            if (th == target)
            {
                EXPECT_EQ(found, -1) << "thinker on two class lists";
                found = c;
            }
    return found;
}

int ClassCount(int c)
{
    int n = 0;
    for (thinker_t *th = thinkerclasscap[c].cnext; th != &thinkerclasscap[c]; th = th->cnext)
        n++;
    return n;
}

// A test thinker with its zone user pointer, which the zone clears when it
// frees the block (kept outside the block, so it can be read after a free).
struct Tracked
{
    TestThinker *t;
    void *slot;
};

// Gives each test a fresh zone and empty thinker lists.
class Thinkers : public testing::Test
{
protected:
    void SetUp() override
    {
        Z_Init();
        // TearDown frees level blocks that may still be linked, so the lists are reset before a
        // test adds anything.
        P_InitThinkers();
        runlog.clear();
    }
    // Runs before the members (which hold the zone user pointers) go.
    void TearDown() override { Z_FreeTags(PU_LEVEL, PU_LEVEL); }

    // Adds a thinker whose release can be observed through the returned slot. The pointer stays
    // valid for the whole test because store is a fixed array; one test can add at most 16.
    Tracked *AddTracked(char name)
    {
        Tracked &tr = store[nstore++];
        // The zone keeps the address of slot, so slot must outlive the block. After a free, test
        // slot and leave t alone, as t still holds the old address.
        tr.t = (TestThinker *)Z_Malloc(sizeof(TestThinker), PU_LEVEL, &tr.slot);
        *tr.t = TestThinker{};
        tr.t->name = name;
        tr.t->thinker.function = TestThink;
        P_AddThinker(&tr.t->thinker);
        return &tr;
    }

    Tracked store[16] = {};
    int nstore = 0;
    void *slots[8] = {};
};
} // namespace

// B adds N in the middle of the pass; N goes behind C and is still reached, giving "ABCN". The
// second pass adds nothing, since B has already had its first run.
TEST_F(Thinkers, RunInListOrderAndNewOnesRunInTheSamePass)
{
    AddTracked('A');
    AddTracked('B')->t->addnew = true;
    AddTracked('C');
    P_RunThinkers();
    EXPECT_EQ(runlog, "ABCN");
    P_RunThinkers();
    EXPECT_EQ(runlog, "ABCNABCN");
    EXPECT_EQ(ClassCount(th_misc), 4);
}

// A marks C before the pass gets there, so C is freed without running. D must still run, which
// shows that the walk survives freeing the current block.
TEST_F(Thinkers, RemovedByAnEarlierThinkerIsFreedWhenReachedNotRun)
{
    Tracked *a = AddTracked('A');
    AddTracked('B');
    Tracked *c = AddTracked('C');
    AddTracked('D');
    a->t->victim = c->t;

    P_RunThinkers();
    EXPECT_EQ(runlog, "ABD");
    EXPECT_EQ(c->slot, nullptr) << "freed in the same pass";
    EXPECT_EQ(MainList(), "ABD");
    EXPECT_EQ(ClassCount(th_delete), 0);
    EXPECT_EQ(ClassCount(th_misc), 3);

    P_RunThinkers();
    EXPECT_EQ(runlog, "ABDABD");
}

// When C removes A, the pass is already beyond A, and B is marked during its own call. Both
// therefore stay allocated on the th_delete list until the second pass meets them.
TEST_F(Thinkers, RemovedBehindOrItselfIsFreedOnTheNextPass)
{
    Tracked *a = AddTracked('A');
    Tracked *b = AddTracked('B');
    Tracked *c = AddTracked('C');
    c->t->victim = a->t; // behind C
    b->t->victim = b->t; // itself

    P_RunThinkers();
    EXPECT_EQ(runlog, "ABC");
    EXPECT_NE(a->slot, nullptr);
    EXPECT_NE(b->slot, nullptr);
    EXPECT_EQ(ClassOf(&a->t->thinker), th_delete);
    EXPECT_EQ(ClassOf(&b->t->thinker), th_delete);

    P_RunThinkers();
    // C runs again but does not touch its victim pointer, which matters because A was freed
    // earlier in this pass.
    EXPECT_EQ(runlog, "ABCC");
    EXPECT_EQ(a->slot, nullptr);
    EXPECT_EQ(b->slot, nullptr);
    EXPECT_EQ(MainList(), "C");
    EXPECT_EQ(ClassCount(th_delete), 0);
}

// A null function is different from removal: the thinker stays linked and keeps its class, but its
// run count remains 0.
TEST_F(Thinkers, NullFunctionIsKeptAndSkipped)
{
    AddTracked('A');
    Tracked *b = AddTracked('B');
    AddTracked('C');
    b->t->thinker.function = nullptr;
    for (int i = 0; i < 3; i++)
        P_RunThinkers();
    EXPECT_EQ(runlog, "ACACAC");
    EXPECT_EQ(b->t->runs, 0);
    EXPECT_EQ(MainList(), "ABC");
    EXPECT_EQ(ClassOf(&b->t->thinker), th_misc);
}

// The enemies class needs P_MobjThinker, health above zero, and either MF_COUNTKILL or type
// MT_SKULL. The last row meets all but the first condition and so lands in th_misc.
TEST_F(Thinkers, ClassIsDecidedOnAddAndRemove)
{
    struct Case
    {
        bool mobjthinker;
        int health;
        int32_t flags;
        mobjtype_t type;
        int expected;
    };
    const Case cases[] = {
        {true, 20, MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL, MT_POSSESSED, th_enemies},
        {true, 100, MF_SOLID | MF_SHOOTABLE, MT_SKULL, th_enemies},
        {true, 0, MF_COUNTKILL, MT_POSSESSED, th_misc},
        {true, -5, MF_COUNTKILL, MT_TROOP, th_misc},
        {true, 1000, MF_SPECIAL, MT_MISC2, th_misc},
        {true, 100, MF_SOLID | MF_SHOOTABLE, MT_PLAYER, th_misc},
        {false, 20, MF_COUNTKILL, MT_POSSESSED, th_misc},
    };
    std::vector<mobj_t *> mobjs;
    for (const Case &c : cases)
    {
        mobj_t *mo = (mobj_t *)Z_Calloc(1, sizeof(mobj_t), PU_LEVEL, nullptr);
        mo->thinker.function = c.mobjthinker ? P_MobjThinker : [](thinker_t *) {};
        mo->health = c.health;
        mo->flags = c.flags;
        mo->type = c.type;
        P_AddThinker(&mo->thinker);
        mobjs.push_back(mo);
    }
    for (size_t i = 0; i < mobjs.size(); i++)
        EXPECT_EQ(ClassOf(&mobjs[i]->thinker), cases[i].expected) << "case " << i;

    // Dying does not move a monster off the enemies list; removal does.
    mobjs[0]->health = -10;
    P_RunThinkers();
    EXPECT_EQ(ClassOf(&mobjs[0]->thinker), th_enemies);
    P_RemoveThinker(&mobjs[0]->thinker);
    EXPECT_EQ(ClassOf(&mobjs[0]->thinker), th_delete);
    // The MT_SKULL object is the one left.
    EXPECT_EQ(ClassCount(th_enemies), 1);
}

// P_SetTarget counts the pointers held to an object, and a removed object is freed by a pass only
// once that count is zero.
TEST_F(Thinkers, CountedPointerKeepsARemovedObjectUntilTheLastReferenceGoes)
{
    auto newmobj = [](void **slot) {
        mobj_t *mo = (mobj_t *)Z_Malloc(sizeof(mobj_t), PU_LEVEL, slot);
        *mo = mobj_t{};
        mo->thinker.function = P_MobjThinker;
        mo->health = 10;
        P_AddThinker(&mo->thinker);
        return mo;
    };
    // References to the slots, not copies, so they read null as soon as the zone frees the block.
    void *&xslot = slots[0], *&wslot = slots[3];
    mobj_t *x = newmobj(&slots[0]);
    mobj_t *y = newmobj(&slots[1]);
    mobj_t *z = newmobj(&slots[2]);
    mobj_t *w = newmobj(&slots[3]);

    P_SetTarget(&y->target, x);
    P_SetTarget(&z->tracer, x);
    P_SetTarget(&z->lastenemy, w);
    P_SetTarget(&z->lastenemy, x); // replacing releases w
    // Held by y->target, z->tracer and z->lastenemy.
    EXPECT_EQ(x->thinker.references, 3u);
    EXPECT_EQ(w->thinker.references, 0u);
    P_SetTarget(&z->lastenemy, x); // storing the same object again changes nothing
    EXPECT_EQ(x->thinker.references, 3u);

    P_RemoveThinker(&x->thinker);
    for (int i = 0; i < 3; i++)
        P_RunThinkers();
    EXPECT_NE(xslot, nullptr);
    EXPECT_EQ(y->target->health, 10) << "the held object is still readable";
    EXPECT_EQ(ClassOf(&x->thinker), th_delete);

    // Dropping two of the three references leaves one, which is enough to keep x through another
    // pass.
    P_SetTarget(&y->target, nullptr);
    P_SetTarget(&z->lastenemy, nullptr);
    P_RunThinkers();
    EXPECT_NE(xslot, nullptr);
    EXPECT_EQ(x->thinker.references, 1u);

    P_SetTarget(&z->tracer, nullptr);
    P_RunThinkers();
    EXPECT_EQ(xslot, nullptr);
    EXPECT_EQ(ClassCount(th_delete), 0);
    // Losing its last reference does not free w, because it was never removed.
    EXPECT_NE(wslot, nullptr);
}

// A nonzero paused value stops the world in every case here, even with a demo playing or viewz at
// 1. A menu stops it only outside demos and net games, and only once viewz differs from 1.
TEST_F(Thinkers, TickerPauseRules)
{
    struct Case
    {
        int paused;
        bool menu, demo, net;
        // The value 1 is the raw fixed-point number, not one whole unit.
        fixed_t viewz;
        bool runs;
    };
    const Case cases[] = {
        {0, false, false, false, 41 * FIXED_ONE, true},
        {1, false, false, false, 41 * FIXED_ONE, false},
        {2, false, true, false, 1, false},
        {0, true, false, false, 41 * FIXED_ONE, false},
        {0, true, false, false, 1, true}, // a level's first tic under a menu
        {0, true, true, false, 41 * FIXED_ONE, true},
        {0, true, false, true, 41 * FIXED_ONE, true},
    };
    Tracked *a = AddTracked('A');
    consoleplayer = 0;
    for (size_t i = 0; i < std::size(cases); i++)
    {
        const Case &c = cases[i];
        paused = c.paused;
        menuactive = c.menu;
        demoplayback = c.demo;
        netgame = c.net;
        players[0].viewz = c.viewz;
        leveltime = 7;
        // The thinker is shared by all cases and its count accumulates, so each case compares
        // against the count just before its tick.
        int runs = a->t->runs;
        P_Ticker();
        EXPECT_EQ(leveltime, c.runs ? 8 : 7) << "case " << i;
        EXPECT_EQ(a->t->runs, runs + (c.runs ? 1 : 0)) << "case " << i;
    }
}
