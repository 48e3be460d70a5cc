// The random number generator: both generators, class separation and the
// separate stream of pr_misc.
#include <gtest/gtest.h>

#include <vector>

#include "m_random.h"
#include "vornstat.h"

namespace
{
// Zeroing both tic counters makes the level clock read 0, so with insurance on nothing is added to
// a draw until a test moves gametic. M_ClearRandom comes last so that the streams restart under
// the settings made above it.
void Start(int version, int insurance, uint64_t seed = 1993)
{
    demo_version = version;
    demo_insurance = insurance;
    rngseed = seed;
    gametic = levelstarttic = 0;
    M_ClearRandom();
}

std::vector<int> Draw(pr_class_t c, int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; i++)
        v.push_back(P_Random(c));
    return v;
}

// Play classes drawn in a fixed mixed order.
const pr_class_t kPlayMix[] = {pr_damage, pr_lights, pr_spawnthing, pr_newchase,
                               pr_painchance, pr_trywalk, pr_damage, pr_bfg};
} // namespace

TEST(Random, ClassicTableWalkIgnoresSeedsButAdvancesThem)
{
    for (int insurance : {0, 1})
        for (uint64_t seed : {1993ull, 42ull, 0xdeadbeefcafeull})
        {
            Start(100, insurance, seed);
            // Without insurance every play class advances the one pr_all_in_one seed; with it,
            // pr_damage has its own.
            const uint64_t before = rng.seed[insurance ? pr_damage : pr_all_in_one];
            EXPECT_EQ(Draw(pr_damage, 5), (std::vector<int>{8, 109, 220, 222, 241}));
            EXPECT_NE(rng.seed[insurance ? pr_damage : pr_all_in_one], before);
            EXPECT_EQ(rng.rndindex, 5);
            // The walk continues through every class and wraps after 256 draws.
            for (int i = 5; i < 255; i++)
                P_Random(kPlayMix[i % 8]);
            // Five draws plus the 250 of the loop make 255. The 256th wraps to entry 0 and the
            // next gives entry 1, which is 8 again, because the index moves before the table is
            // read.
            EXPECT_EQ(P_Random(pr_lights), rndtable[0]);
            EXPECT_EQ(P_Random(pr_lights), 8);
        }
}

TEST(Random, NewGeneratorWithoutInsuranceSharesOneStream)
{
    Start(203, 0);
    std::vector<int> mixed;
    for (int i = 0; i < 8; i++)
        mixed.push_back(P_Random(kPlayMix[i]));
    EXPECT_EQ(mixed, (std::vector<int>{36, 10, 193, 98, 219, 53, 91, 132}));

    Start(203, 0, 42);
    EXPECT_EQ(Draw(pr_crush, 4), (std::vector<int>{135, 234, 41, 204}));

    // The level clock does not enter without insurance.
    Start(203, 0);
    gametic = 500;
    levelstarttic = 3;
    // Still 36, the first value of the mixed run above, although the level clock now stands at
    // 497.
    EXPECT_EQ(P_Random(pr_damage), 36);
}

TEST(Random, NewGeneratorWithInsuranceKeepsClassesApart)
{
    Start(203, 1);
    EXPECT_EQ(Draw(pr_damage, 4), (std::vector<int>{91, 26, 209, 228}));

    Start(203, 1);
    std::vector<int> damage, lights;
    for (int i = 0; i < 4; i++)
    {
        lights.push_back(P_Random(pr_lights));
        P_Random(pr_shotgun);
        damage.push_back(P_Random(pr_damage));
    }
    // The same four values as pr_damage drawn alone: the draws of the other two classes in between
    // leave its seed untouched.
    EXPECT_EQ(damage, (std::vector<int>{91, 26, 209, 228}));
    EXPECT_EQ(lights, (std::vector<int>{29, 99, 56, 133}));
}

TEST(Random, InsuranceAddsSevenPerTicOfTheLevel)
{
    Start(203, 1);
    gametic = 110;
    levelstarttic = 100;
    // Ten tics into the level add 7 * 10 = 70, giving 161.
    EXPECT_EQ(P_Random(pr_damage), (91 + 70) & 255);
    gametic = 150;
    // Fifty tics add 350, so 376 wraps to 120. The base is still 26, the second value of the
    // undisturbed stream, so the clock alters the result and not the seed.
    EXPECT_EQ(P_Random(pr_damage), (26 + 350) & 255);
}

TEST(Random, MiscNeverDisturbsThePlayStream)
{
    struct Mode
    {
        int version, insurance;
    };
    for (Mode m : {Mode{100, 0}, Mode{100, 1}, Mode{203, 0}, Mode{203, 1}})
    {
        SCOPED_TRACE(testing::Message() << "version " << m.version << " insurance " << m.insurance);
        Start(m.version, m.insurance);
        std::vector<int> plain;
        for (int i = 0; i < 40; i++)
            plain.push_back(P_Random(kPlayMix[i % 8]));

        Start(m.version, m.insurance);
        std::vector<int> withmisc, misc;
        for (int i = 0; i < 40; i++)
        {
            // Drawing pr_misc on both sides of each play draw would shift the play values if the
            // two shared any state.
            misc.push_back(P_Random(pr_misc));
            withmisc.push_back(P_Random(kPlayMix[i % 8]));
            misc.push_back(P_Random(pr_misc));
        }
        EXPECT_EQ(withmisc, plain);
        EXPECT_EQ(rng.rndindex, 40);
        // Two pr_misc draws per round over 40 rounds, counted apart from the 40 play draws.
        EXPECT_EQ(rng.prndindex, 80);
        if (m.version < 200)
            EXPECT_EQ(std::vector<int>(misc.begin(), misc.begin() + 3), (std::vector<int>{8, 109, 220}));
        else
            EXPECT_EQ(std::vector<int>(misc.begin(), misc.begin() + 4),
                      (std::vector<int>{219, 223, 101, 18}));
    }
}

TEST(Random, ClearRandomRestartsEveryStream)
{
    Start(203, 1);
    std::vector<int> first = Draw(pr_damage, 6);
    Draw(pr_misc, 3);
    Draw(pr_lights, 9);
    M_ClearRandom();
    // The indices are checked before the next Draw, which would move rndindex again.
    EXPECT_EQ(rng.rndindex, 0);
    EXPECT_EQ(rng.prndindex, 0);
    EXPECT_EQ(Draw(pr_damage, 6), first);
}
