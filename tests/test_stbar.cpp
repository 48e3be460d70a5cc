// The status bar on the sample game's pictures: numbers in their colour
// bands, keys, arms or frags, the face and its priorities, the palette
// effects; images of rows 168-199 compared with tests/golden/ (run with
// TAVLIN_UPDATE_GOLDEN=1 to store them, and look at them).
#include "test_hud_util.h"

#include "d_items.h"
#include "i_video.h"

#include <climits>

using namespace hudtest;

namespace
{
struct StatusBar : ::testing::Test
{
    player_t *p = &players[0];
    void SetUp() override
    {
        StartEngine();
        StartLevel();
    }
    void Tick(int n = 1)
    {
        for (int i = 0; i < n; i++)
        {
            ST_Ticker();
            gametic++;
        }
    }
    void Draw()
    {
        Tick();
        Compose();
    }
};

constexpr int ST_Y_ROW = 168;

// A copy of the rectangle at x0, y0 of w x h (a tile of a composite image).
std::vector<byte> Tile(int x0, int w, int y0 = ST_Y_ROW, int h = 32)
{
    std::vector<byte> t;
    for (int y = y0; y < y0 + h; y++)
        t.insert(t.end(), screens[0] + y * SCREENWIDTH + x0, screens[0] + y * SCREENWIDTH + x0 + w);
    return t;
}

// Places tiles of w x h left to right, top to bottom, into screen 0 (for
// storing a composite image through ExpectGoldenRows).
void PlaceTiles(const std::vector<std::vector<byte>> &tiles, int w, int h)
{
    memset(screens[0], 0, SCREENWIDTH * SCREENHEIGHT);
    int perrow = SCREENWIDTH / w;
    for (size_t i = 0; i < tiles.size(); i++)
    {
        int tx = (int)(i % perrow) * w, ty = (int)(i / perrow) * h;
        for (int y = 0; y < h; y++)
            memcpy(screens[0] + (ty + y) * SCREENWIDTH + tx, tiles[i].data() + y * w, w);
    }
}
} // namespace

TEST_F(StatusBar, HealthAndArmourInEachColourBand)
{
    struct Band
    {
        const char *name;
        int health, armour;
    } bands[] = {
        {"stbar_band_red", 24, 1},
        {"stbar_band_gold", 25, 49},
        {"stbar_band_green", 100, 100},
        {"stbar_band_blue", 150, 200},
    };
    for (const Band &b : bands)
    {
        SCOPED_TRACE(b.name);
        p->health = b.health;
        if (p->mo)
            p->mo->health = b.health;
        p->armorpoints = b.armour;
        p->armortype = 1;
        Draw();
        ExpectGoldenRows(b.name, 168, 32);
    }
}

TEST_F(StatusBar, EveryKeyCombinationInBothKeyStyles)
{
    // Key boxes at x 239, rows 171..199: a 12-pixel strip per combination.
    std::vector<std::vector<byte>> tiles;
    for (int style = 0; style < 2; style++)
    {
        sts_traditional_keys = style;
        for (int keys = 0; keys < 64; keys++)
        {
            for (int k = 0; k < NUMCARDS; k++)
                p->cards[k] = (keys >> k) & 1;
            Draw();
            tiles.push_back(Tile(236, 14, 168, 32));
        }
    }
    PlaceTiles(tiles, 14, 32);
    ExpectGoldenRows("stbar_keys", 0, 32 * 6);

    // Both blue keys: the combined picture, or with the traditional style
    // the skull alone.
    sts_traditional_keys = 0;
    for (int k = 0; k < NUMCARDS; k++)
        p->cards[k] = false;
    p->cards[it_bluecard] = p->cards[it_blueskull] = true;
    Draw();
    std::vector<byte> both = Tile(236, 14);
    p->cards[it_bluecard] = false;
    Draw();
    std::vector<byte> skull = Tile(236, 14);
    EXPECT_NE(both, skull);
    sts_traditional_keys = 1;
    p->cards[it_bluecard] = true;
    Draw();
    EXPECT_EQ(Tile(236, 14), skull);
}

TEST_F(StatusBar, ArmsPanelOrFragsInDeathmatch)
{
    p->weaponowned[wp_shotgun] = true;
    p->weaponowned[wp_missile] = true;
    p->weaponowned[wp_bfg] = true;
    Draw();
    ExpectGoldenRows("stbar_arms", 168, 32);

    deathmatch = 1;
    p->frags[1] = 9;
    p->frags[0] = 2; // suicides count against
    ST_Start();
    Draw();
    ExpectGoldenRows("stbar_frags", 168, 32);
}

TEST_F(StatusBar, FaceExpressions)
{
    mobj_t *mo = p->mo;
    ASSERT_NE(mo, nullptr);
    mobj_t *enemy = P_SpawnMobj(mo->x, mo->y + 64 * FIXED_ONE, mo->z, MT_POSSESSED);
    std::vector<std::vector<byte>> tiles;
    auto grab = [&] {
        Compose();
        tiles.push_back(Tile(140, 32, 168, 32));
    };

    Tick(20);
    grab(); // idle, healthy

    // Hurt by a monster straight ahead (the player faces north): rampage
    // look; then from the left and right: turned faces.
    p->health = 60;
    p->damagecount = 10;
    p->attacker = enemy;
    Tick();
    grab();
    ST_Start();
    enemy->x = mo->x - 64 * FIXED_ONE, enemy->y = mo->y;
    Tick();
    grab();
    ST_Start();
    enemy->x = mo->x + 64 * FIXED_ONE, enemy->y = mo->y;
    Tick();
    grab();

    // Ouch: health went up by more than 20 during a damage flash.
    ST_Start();
    p->attacker = nullptr;
    p->health = 30;
    Tick();
    p->health = 55;
    Tick();
    grab();

    // Evil grin: a new weapon during a pickup flash; ammunition alone does not.
    ST_Start();
    p->damagecount = 0;
    p->health = 100;
    Tick(40);
    p->bonuscount = 6;
    p->ammo[am_shell] += 4;
    Tick();
    Compose();
    std::vector<byte> noweapon = Tile(140, 32);
    p->weaponowned[wp_supershotgun] = true;
    Tick();
    grab();
    EXPECT_NE(tiles.back(), noweapon);

    // God mode, then dead.
    ST_Start();
    p->bonuscount = 0;
    p->cheats |= CF_GODMODE;
    Tick();
    grab();
    p->cheats = 0;
    p->health = 0;
    Tick();
    grab();

    PlaceTiles(tiles, 32, 32);
    ExpectGoldenRows("stbar_faces", 0, 32);
}

TEST_F(StatusBar, PainLevelIsBoundedForAnyHealth)
{
    struct Case
    {
        int health, offset;
    } cases[] = {{INT_MIN, 32}, {-1000, 32}, {-1, 32}, {0, 32}, {19, 32}, {20, 24}, {39, 24}, {40, 16},
                 {59, 16},      {60, 8},     {79, 8},  {80, 0}, {100, 0}, {250, 0}, {INT_MAX, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(ST_calcPainOffset(c.health), c.offset) << c.health;

    // A negative health from a saved game draws the most hurt face, not a
    // picture beyond the table (a damage flash picks one face of the level).
    p->health = -500;
    p->damagecount = 5;
    Tick();
    Compose();
    std::vector<byte> low = Tile(140, 32);
    p->health = 1;
    ST_Start();
    Tick();
    Compose();
    EXPECT_EQ(Tile(140, 32), low);
}

TEST_F(StatusBar, PaletteForDamagePickupBerserkAndSuit)
{
    struct Case
    {
        int damage, bonus, berserk, suit, palette;
    } cases[] = {
        {0, 0, 0, 0, 0},    {1, 0, 0, 0, 2},     {8, 0, 0, 0, 2},    {9, 0, 0, 0, 3},    {56, 0, 0, 0, 8},
        {57, 0, 0, 0, 8},   {500, 0, 0, 0, 8},   {0, 1, 0, 0, 10},   {0, 24, 0, 0, 12},  {0, 99, 0, 0, 12},
        {0, 0, 1, 0, 3},    {0, 0, 704, 0, 2},   {0, 0, 767, 0, 2},  {0, 0, 768, 0, 0},  {0, 0, 5000, 0, 0},
        {0, 0, 768, 0, 0},  {0, 3, 5000, 0, 10}, {0, 0, 0, 129, 13}, {0, 0, 0, 128, 0},  {0, 0, 0, 8, 13},
        {0, 0, 0, 7, 0},    {0, 0, 0, 24, 13},   {0, 0, 0, 16, 0},   {3, 9, 0, 999, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ST_PaletteFor(c.damage, c.bonus, c.berserk, c.suit), c.palette)
            << c.damage << " " << c.bonus << " " << c.berserk << " " << c.suit;
}

TEST_F(StatusBar, ReadyAmmoBlankWithoutAmmoAndNegativeNumbersClamped)
{
    p->readyweapon = wp_fist;
    Draw();
    std::vector<byte> fist = Tile(0, 48, 171, 16);
    // The bare bar there (no digits drawn).
    memcpy(screens[0] + ST_Y_ROW * SCREENWIDTH, screens[4], SCREENWIDTH * 32);
    EXPECT_EQ(Tile(0, 48, 171, 16), fist);

    // -150 in the three-digit ready-ammo number is drawn as -99.
    p->readyweapon = wp_pistol;
    p->ammo[am_clip] = -99;
    Draw();
    std::vector<byte> m99 = Tile(0, 48, 171, 16);
    p->ammo[am_clip] = -150;
    Draw();
    EXPECT_EQ(Tile(0, 48, 171, 16), m99);
    p->ammo[am_clip] = -9;
    Draw();
    EXPECT_NE(Tile(0, 48, 171, 16), m99);
}
