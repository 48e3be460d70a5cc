// The benchmark archive's maps: MAP01, a wide and busy view for the
// renderer (a sky plaza of hundreds of blocks at different heights, full of
// decorations, seen from a balcony), and MAP02, a stress test for the play
// simulation (an arena holding more than five thousand monsters, watched
// from a booth through a window).
#include "sg_canvas.h"
#include "sg_maps.h"

namespace samplegame
{

Level bench_view_map()
{
    Level L("MAP01", "STONE1");
    const int N = 18, block = 160, street = 64, pitch = block + street;
    const int size = N * pitch + street;
    int plaza = L.room({0, 0, size, size}, sector(0, 480, "CEMFLR", "F_SKY1", 192, "ROCK2"));
    Rng rng(4242);
    static const char *flats[] = {"FLOOR1", "FLOOR2", "GRASS1", "MARBFLR", "WOODFLR", "RUSTFLR", "NUKAGE1", "LAVA1"};
    static const char *walls[] = {"BRICK1", "STONE2", "METAL2", "TECH1", "MARBLE1", "WOOD1", "CEMENT1", "BRICK3"};
    for (int y = 0; y < N; y++)
        for (int x = 0; x < N; x++)
        {
            Box b{street + x * pitch, street + y * pitch, street + x * pitch + block, street + y * pitch + block};
            int kind = rng.below(10);
            int floor = kind < 3 ? -16 * rng.range(1, 3) : kind < 7 ? 16 * rng.range(1, 8) : 160 + 32 * rng.below(6);
            int light = 128 + 16 * rng.below(7);
            static const int specials[] = {0, 0, 0, SS_GLOW, SS_BLINK, SS_FLICKER};
            L.room(b, sector(floor, 480, flats[rng.below(8)], "F_SKY1", light, walls[rng.below(8)],
                             specials[rng.below(6)]));
            // Decorations in the streets around.
            static const int decor[] = {ed::TREE,      ed::TORCH_RED, ed::TORCH_BLUE, ed::TECHLAMP,  ed::BARREL,
                                        ed::CANDELABRA, ed::LAMP,     ed::DEADTREE,   ed::SHORT_GREEN, ed::TECHCOLUMN};
            L.thing(decor[rng.below(10)], b.x0 - street / 2, b.y0 - street / 2);
            if (rng.chance(0.5))
                L.thing(decor[rng.below(10)], b.x1 + street / 2 - street, b.cy());
        }
    // The balcony high above the plaza's south edge, with the exit switch;
    // the view runs across the whole plaza.
    const int mid = size / 2;
    int balcony = L.room({mid - 256, -320, mid + 256, 0}, sector(352, 480, "METALFLR", "F_SKY1", 208, "METAL1"));
    (void)plaza;
    L.thing(ed::PLAYER1, mid, -160, 90);
    L.exit_switch(balcony, SOUTH, mid - 32, mid + 32);
    // Monsters standing still across the plaza (deaf, so they wait).
    for (int i = 0; i < 120; i++)
    {
        static const int kinds[] = {ed::IMP, ed::ZOMBIE, ed::DEMON, ed::CACO, ed::BARON, ed::SERGEANT};
        int x = street / 2 + rng.below(N) * pitch, y = street + block / 2 + rng.below(N) * pitch;
        L.thing(kinds[rng.below(6)], x, y, 45 * rng.below(8), ALL_SKILLS | 8);
    }
    return L;
}

Level stress_map()
{
    Level L("MAP02", "METAL1");
    const int cols = 80, rows = 66, spacing = 64;
    const int w = cols * spacing + 128, h = rows * spacing + 128;
    int arena = L.room({0, 0, w, h}, sector(0, 256, "CEMFLR", "F_SKY1", 176, "ROCK2"));
    // The booth south of the arena, behind a window.
    int booth = L.room({w / 2 - 256, -384, w / 2 + 256, -64}, sector(0, 128, "FLOOR1", "CEILLITE", 192, "TECH1"));
    L.window(booth, arena, {w / 2 - 192, -64, w / 2 + 192, 0}, 32, 120, false);
    L.thing(ed::PLAYER1, w / 2, -224, 90);
    L.exit_switch(booth, SOUTH, w / 2 - 32, w / 2 + 32);
    Rng rng(777);
    static const int kinds[] = {ed::ZOMBIE, ed::ZOMBIE, ed::IMP, ed::IMP, ed::SERGEANT, ed::DEMON, ed::CHAINGUY,
                                ed::CACO, ed::KNIGHT, ed::SPECTRE};
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < cols; x++)
        {
            int t = kinds[rng.below(10)];
            L.thing(t, 96 + x * spacing, 96 + y * spacing, 45 * rng.below(8), ALL_SKILLS);
        }
    return L;
}

} // namespace samplegame
