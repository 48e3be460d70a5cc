// The map generator: a grid of rooms joined along a random spanning tree
// (plus a few extra loops), with doors, stairs and lifts in the corridors,
// keyed doors on the way to the exit (each key placed before its door),
// secret closets, pools, outdoor rooms, monsters and items that grow with
// the map number. Everything follows from the map number, so every build
// makes the same maps.
#include "sg_canvas.h"
#include "sg_maps.h"

#include <algorithm>
#include <map>
#include <set>

namespace samplegame
{

namespace
{

// theme_for() fills the fields in this order, so moving one means changing its three lists as
// well. pool_special is 0 where the pool has no effect on the player.
struct Theme
{
    std::vector<std::string> walls, floors, ceils, corridor_walls;
    std::string outdoor_wall, outdoor_floor, pool;
    int pool_special;
};

Theme theme_for(int m)
{
    if (m <= 11)
        return {{"TECH1", "METAL1", "CEMENT1", "TECH2", "METAL3", "LITE1"},
                {"FLOOR1", "FLOOR3", "GRATEFLR", "METALFLR", "CEMFLR"},
                {"CEIL", "CEILLITE", "METALFLR"},
                {"METAL1", "CEMENT1", "PIPES1"},
                "ROCK2",
                "GRASS1",
                "NUKAGE1",
                SS_DAMAGE_5};
    if (m <= 20)
        return {{"BRICK1", "BRICK2", "STONE1", "WOOD1", "MARBLE2", "BRICK3"},
                {"FLOOR2", "WOODFLR", "CEMFLR", "DIRTFLR", "FLOOR1"},
                {"CEIL", "WOODFLR", "CEMFLR"},
                {"STONE2", "BRICK2", "WOOD2"},
                "ROCK1",
                "DIRTFLR",
                "FWATER1",
                0};
    return {{"FLESH1", "LAVAROCK", "ROCK1", "MARBLE1", "VINES1", "STONE3"},
            {"ROCKFLR", "RUSTFLR", "MARBFLR", "DIRTFLR"},
            {"ROCKFLR", "CEIL", "RUSTFLR"},
            {"ROCK2", "STONE3", "METAL2"},
            "ROCK1",
            "ROCKFLR",
            "LAVA1",
            SS_DAMAGE_10};
}

const char *pick(Rng &r, const std::vector<std::string> &v)
{
    return v[size_t(r.below(int(v.size())))].c_str();
}

// make_rooms() sets the box, make_tree() the floor, depth and parent, and run() the ceiling,
// outdoor and room, which is the Level's room number and stays -1 until then. used is indexed by
// Side in the order west, north, east, south, so opposite sides are two apart.
struct Cell
{
    int room = -1;
    Box box;
    int floor = 0, ceiling = 128;
    bool outdoor = false;
    bool used[4] = {}; // sides with a connection
    int depth = 0;     // tree distance from the start
    int parent = -1;
    std::vector<Box> keepout; // areas inside the room kept free of things
};

// Rooms are at most 576 wide and shifted by up to 32, so each keeps at least (896 - 576) / 2 - 32
// = 128 units to its cell's border, and neighbours are at least 256 apart. Corridors, stairs and
// closets count on that gap.
constexpr int CELL = 896;

struct Connection
{
    // On tree connections a is the parent and b the child, which is how choose_keys() finds the
    // edge to lock. Extra loops have no such order.
    int a, b; // cell indexes (a before b on the way from the start)
    Key key = Key::none;
    bool tree = true;
};

class Generator
{
  public:
    Generator(int number) : m_(number), rng_(uint64_t(number) * 7919 + 17), L_("MAP", "STONE1"), th_(theme_for(number))
    {
    }
    Level run();

  private:
    int idx(int x, int y) const { return y * cols_ + x; }
    void make_rooms();
    void make_tree();
    void choose_keys();
    void connect(const Connection &c);
    void decorate_room(int ci);
    void place_monsters(int ci);
    void place_items(int ci);
    void add_secret(int ci, bool exit_switch);
    bool free_spot(int ci, int radius, int *x, int *y);
    int free_side(int ci);
    int first_free_side(int ci);
    wadkit::EdgeProps &mark_middle(int ci, int side, int length);
    void place_exit();

    int m_;
    // One stream feeds all random choices of a map, so adding, removing or moving a single draw
    // changes what is generated after it.
    Rng rng_;
    Level L_;
    Theme th_;
    int cols_ = 3, rows_ = 3;
    std::vector<Cell> cells_;
    std::vector<Connection> conns_;
    int start_ = 0, exit_ = 0;
    std::map<int, Key> key_in_cell_;
    std::vector<std::pair<int, int>> taken_; // thing positions
    bool icy_done_ = false, conveyor_done_ = false, crusher_done_ = false;
};

void Generator::make_rooms()
{
    // Each test that holds adds one: map 15 gets 3 + 1 + 1 = 5 columns and 3 rows, map 21 gets 5
    // by 5.
    cols_ = 3 + (m_ % 3 == 0) + (m_ > 12);
    rows_ = 3 + (m_ % 4 == 1) + (m_ > 20);
    if (m_ == 30)
        cols_ = rows_ = 3;
    cells_.assign(size_t(cols_ * rows_), {});
    for (int y = 0; y < rows_; y++)
        for (int x = 0; x < cols_; x++)
        {
            Cell &c = cells_[idx(x, y)];
            int w = 384 + 64 * rng_.below(4), h = 384 + 64 * rng_.below(4);
            if (m_ == 30 && x == 1 && y == 2)
                w = h = 576; // the last fight
            int ox = (CELL - w) / 2 + 32 * rng_.range(-1, 1), oy = (CELL - h) / 2 + 32 * rng_.range(-1, 1);
            c.box = {x * CELL + ox, y * CELL + oy, x * CELL + ox + w, y * CELL + oy + h};
        }
}

void Generator::make_tree()
{
    // Randomised growth from the start cell (a corner), every cell joined.
    start_ = idx(0, rng_.below(rows_));
    std::vector<bool> in(cells_.size(), false);
    in[start_] = true;
    std::vector<int> frontier = {start_};
    int joined = 1;
    const int dx[4] = {-1, 0, 1, 0}, dy[4] = {0, 1, 0, -1}; // west, north, east, south
    while (joined < int(cells_.size()))
    {
        // A random joined cell takes in a random unjoined neighbour. Cells with no such neighbour
        // leave the frontier, which cannot run empty early because the grid is all one piece.
        int f = frontier[size_t(rng_.below(int(frontier.size())))];
        int fx = f % cols_, fy = f / cols_;
        std::vector<int> opts;
        for (int d = 0; d < 4; d++)
        {
            int nx = fx + dx[d], ny = fy + dy[d];
            if (nx >= 0 && ny >= 0 && nx < cols_ && ny < rows_ && !in[idx(nx, ny)])
                opts.push_back(idx(nx, ny));
        }
        if (opts.empty())
        {
            frontier.erase(std::find(frontier.begin(), frontier.end(), f));
            continue;
        }
        int n = opts[size_t(rng_.below(int(opts.size())))];
        in[n] = true;
        joined++;
        frontier.push_back(n);
        // The start alone keeps parent -1, which ends the walks up the tree in choose_keys().
        cells_[n].parent = f;
        cells_[n].depth = cells_[f].depth + 1;
        conns_.push_back({f, n});
    }
    // The exit is the deepest cell.
    exit_ = start_;
    for (size_t i = 0; i < cells_.size(); i++)
        if (cells_[i].depth > cells_[exit_].depth)
            exit_ = int(i);
    // Heights along the tree.
    for (const Connection &c : conns_)
    {
        static const int steps[] = {0, 0, 0, 16, -16, 32, -32, 64, -64, 128, -128};
        // conns_ is in joining order here, so the parent's floor is settled before the child's.
        // The steps and the limits are multiples of 16, so any two floors differ by a multiple of
        // 16, as the stairs in connect() need.
        int s = steps[rng_.below(11)];
        cells_[c.b].floor = std::clamp(cells_[c.a].floor + s, -256, 256);
    }
    // A few extra loops between neighbours (not into the exit room or across
    // the tree's locked part: they join cells of equal depth +-1).
    for (int y = 0; y < rows_; y++)
        for (int x = 0; x + 1 < cols_; x++)
        {
            // Pairs are tried from west to east, not from south to north. The chance is drawn last
            // and just for pairs that pass the other tests, so changing a test shifts all later
            // draws.
            int a = idx(x, y), b = idx(x + 1, y);
            bool linked = std::any_of(conns_.begin(), conns_.end(), [&](const Connection &c) {
                return (c.a == a && c.b == b) || (c.a == b && c.b == a);
            });
            if (!linked && a != exit_ && b != exit_ && std::abs(cells_[a].depth - cells_[b].depth) <= 1 &&
                rng_.chance(0.25))
                conns_.push_back({a, b, Key::none, false});
        }
}

void Generator::choose_keys()
{
    // Locks on the tree path to the exit: the last one blue, earlier ones
    // yellow and red on later maps. Each key goes into a cell reachable
    // without passing that lock (not below it in the tree).
    std::vector<int> path;
    // Follows the parents from the exit back to the start. Once reversed, path[0] is the start and
    // the last entry the exit.
    for (int c = exit_; c >= 0; c = cells_[c].parent)
        path.push_back(c);
    std::reverse(path.begin(), path.end());
    int locks = m_ >= 16 ? 3 : m_ >= 6 ? 2 : 1;
    if (int(path.size()) < 2)
        return;
    locks = std::min(locks, int(path.size()) - 1);
    static const Key order[3] = {Key::blue, Key::yellow, Key::red};
    std::vector<int> lock_at; // index into path: lock on the edge path[i-1] -> path[i]
    // The first lock goes on the edge into the exit, the others at even steps back towards the
    // start. A path of 9 cells with 2 locks has a step of 8 / 3 = 2 and gets them at 8 and 6.
    for (int k = 0; k < locks; k++)
        lock_at.push_back(int(path.size()) - 1 - k * std::max(1, (int(path.size()) - 1) / (locks + 1)));
    std::sort(lock_at.begin(), lock_at.end());
    lock_at.erase(std::unique(lock_at.begin(), lock_at.end()), lock_at.end());
    // Cells below a lock (its subtree) are out of reach until it opens.
    auto below = [&](int cell, int top) {
        // A cell counts as below itself, so the locked room is part of its own subtree.
        for (int c = cell; c >= 0; c = cells_[c].parent)
            if (c == top)
                return true;
        return false;
    };
    for (size_t k = 0; k < lock_at.size(); k++)
    {
        int locked = path[lock_at[k]];
        // Counted from the end, so the exit's lock is blue however many there are; three locks
        // read red, yellow, blue from the start.
        Key key = order[lock_at.size() - 1 - k];
        for (Connection &c : conns_)
            if (c.tree && c.b == locked)
                c.key = key;
        // Candidates: reachable before this lock, after the previous one.
        std::vector<int> cand;
        // The key must lie past the previous lock and before this one, so the doors open in path
        // order. The start and cells that already hold a key are passed over; if nothing remains,
        // the cell behind the previous lock, or the start, takes the key.
        int prev = k > 0 ? path[lock_at[k - 1]] : -1;
        for (size_t i = 0; i < cells_.size(); i++)
        {
            if (below(int(i), locked))
                continue;
            if (prev >= 0 && !below(int(i), prev))
                continue;
            bool later = false;
            for (size_t j = k + 1; j < lock_at.size(); j++)
                later = later || below(int(i), path[lock_at[j]]);
            if (later || key_in_cell_.count(int(i)) || int(i) == start_)
                continue;
            cand.push_back(int(i));
        }
        if (cand.empty())
            cand.push_back(prev >= 0 ? prev : start_);
        // Prefer far-away cells.
        std::sort(cand.begin(), cand.end(), [&](int a, int b) { return cells_[a].depth > cells_[b].depth; });
        // Draws between the two deepest candidates, or takes the sole one.
        int chosen = cand[size_t(rng_.below(std::min(2, int(cand.size()))))];
        key_in_cell_[chosen] = key;
    }
    // Extra loops must not bypass locks: drop those that join a locked
    // subtree to the outside.
    std::vector<Connection> kept;
    for (const Connection &c : conns_)
    {
        bool ok = true;
        if (!c.tree)
            for (int li : lock_at)
            {
                // A loop with both ends inside the subtree, or both outside, leads past no lock
                // and stays. With one end on each side it would open a way round the door.
                int top = path[li];
                if (below(c.a, top) != below(c.b, top))
                    ok = false;
            }
        if (ok)
            kept.push_back(c);
    }
    conns_ = kept;
}

// Works in coordinates along and across the passage, so the same steps serve both directions. Both
// rooms must already be in the Level, since doors and stairs are attached by room number.
void Generator::connect(const Connection &c)
{
    Cell &A = cells_[c.a], &B = cells_[c.b];
    int ax = c.a % cols_, ay = c.a / cols_, bx = c.b % cols_, by = c.b / cols_;
    bool horizontal = ay == by;
    // Orient: p is west/south, q is east/north.
    bool flip = horizontal ? bx < ax : by < ay;
    Cell &P = flip ? B : A, &Q = flip ? A : B;
    int width = 64 + 32 * rng_.below(3);
    int lo, hi, start, end;
    if (horizontal)
    {
        // Facing walls overlap by at least 320 units, 256 after the margins of 32, so the widest
        // corridor of 128 fits and the clamp below has a valid range. The same holds in the other
        // direction.
        lo = std::max(P.box.y0, Q.box.y0) + 32, hi = std::min(P.box.y1, Q.box.y1) - 32;
        start = P.box.x1, end = Q.box.x0;
        P.used[EAST] = Q.used[WEST] = true;
    }
    else
    {
        lo = std::max(P.box.x0, Q.box.x0) + 32, hi = std::min(P.box.x1, Q.box.x1) - 32;
        start = P.box.y1, end = Q.box.y0;
        P.used[NORTH] = Q.used[SOUTH] = true;
    }
    int mid = (lo + hi) / 2 / 16 * 16 + 16 * rng_.range(-2, 2);
    mid = std::clamp(mid, lo + width / 2, hi - width / 2);
    int c0 = mid - width / 2, c1 = mid + width / 2;
    auto box = [&](int s0, int s1) {
        return horizontal ? Box{s0, c0, s1, c1} : Box{c0, s0, c1, s1};
    };
    int pf = P.floor, qf = Q.floor;
    int dh = std::abs(qf - pf);
    std::string wall = pick(rng_, th_.corridor_walls);
    int light = 112 + 16 * rng_.below(4);
    int special = rng_.chance(0.2) ? SS_FLICKER : 0;
    auto seg = [&](int s0, int s1, int floor) {
        // The ceiling also clears the higher floor by 72, so that a player can pass from one level
        // to the other: between floors 0 and 128 the lower part is 200 high instead of 128.
        int ceil = std::max(floor + 128, std::max(pf, qf) + 72);
        return L_.room(box(s0, s1), sector(floor, ceil, "FLOOR2", "CEIL", light, wall, special));
    };
    // From P to Q: door, corridor, (stairs | lift), corridor, door. A lock
    // sits next to the locked cell, B.
    bool doorP = rng_.chance(0.6), doorQ = rng_.chance(0.7);
    Key keyP = Key::none, keyQ = Key::none;
    if (c.key != Key::none)
    {
        // After a flip P is the locked cell B, so the lock moves to P's end. It forces a door
        // there whatever was drawn above.
        if (flip)
            keyP = c.key, doorP = true;
        else
            keyQ = c.key, doorQ = true;
    }
    int s = start;
    int segP_start = doorP ? s + 16 : s;
    int e = end;
    int segQ_end = doorQ ? e - 16 : e;
    int len = segQ_end - segP_start;
    // A difference up to 24 is walked directly, up to 96 gets stairs with 32 units of length for
    // each 16 of height, and more gets a lift 64 long. The smallest gap of 256 less two doors
    // leaves 224, enough for the longest stairs of 192.
    int rise = dh <= 24 ? 0 : dh <= 96 ? (dh / 16) * 32 : 64;
    int m0 = segP_start + (len - rise) / 2 / 8 * 8, m1 = m0 + rise;
    int sp = seg(segP_start, rise ? m0 : segQ_end, pf);
    int sq = sp;
    if (rise)
    {
        // A difference of 64 takes a run of 128 with 64 / 16 - 1 = 3 steps; the fourth rise of 16
        // leads onto the upper floor. For a lift the lower end is passed first.
        sq = seg(m1, segQ_end, qf);
        if (dh <= 96)
            L_.stairs(sp, sq, box(m0, m1), dh / 16 - 1);
        else if (qf > pf)
            L_.lift(sp, sq, box(m0, m1));
        else
            L_.lift(sq, sp, box(m0, m1));
    }
    if (doorP)
        L_.door(P.room, sp, box(s, segP_start), keyP);
    if (doorQ)
        L_.door(sq, Q.room, box(segQ_end, e), keyQ);
}

// Tries up to 40 random places at least radius + 16 from the walls and off the keepout areas. A
// place found is entered in taken_ at once, so the caller should use it; on failure x and y are
// left as they were.
bool Generator::free_spot(int ci, int radius, int *x, int *y)
{
    const Cell &c = cells_[ci];
    for (int tries = 0; tries < 40; tries++)
    {
        int px = c.box.x0 + radius + 16 + rng_.below(std::max(1, c.box.w() - 2 * radius - 32));
        int py = c.box.y0 + radius + 16 + rng_.below(std::max(1, c.box.h() - 2 * radius - 32));
        bool ok = true;
        for (const Box &k : c.keepout)
            if (px + radius > k.x0 - 8 && px - radius < k.x1 + 8 && py + radius > k.y0 - 8 && py - radius < k.y1 + 8)
                ok = false;
        // taken_ holds no sizes, so the distance comes from the new thing's radius: with 20 it
        // stays 44 units from other centres on at least one axis.
        for (auto [tx, ty] : taken_)
            if (std::abs(tx - px) < radius + 24 && std::abs(ty - py) < radius + 24)
                ok = false;
        if (ok)
        {
            taken_.push_back({px, py});
            *x = px;
            *y = py;
            return true;
        }
    }
    return false;
}

// Does not mark the side it picks; the caller has to set used. With all four taken it returns -1
// and makes no draw.
int Generator::free_side(int ci)
{
    const Cell &c = cells_[ci];
    std::vector<int> sides;
    for (int s = 0; s < 4; s++)
        if (!c.used[s])
            sides.push_back(s);
    if (sides.empty())
        return -1;
    return sides[size_t(rng_.below(int(sides.size())))];
}

// The first side without a connection or closet, taken for a wall feature
// (no random draw, so the rest of the map stays as it was).
int Generator::first_free_side(int ci)
{
    Cell &c = cells_[ci];
    for (int s = 0; s < 4; s++)
        if (!c.used[s])
        {
            c.used[s] = true;
            return s;
        }
    return -1;
}

// A piece of the given length in the middle of one side of a cell's room.
wadkit::EdgeProps &Generator::mark_middle(int ci, int side, int length)
{
    const Cell &c = cells_[ci];
    int mid = (side == WEST || side == EAST) ? c.box.cy() : c.box.cx();
    return L_.mark(c.room, Side(side), mid - length / 2, mid + length / 2);
}

void Generator::decorate_room(int ci)
{
    Cell &c = cells_[ci];
    // A feature in the middle: a pillar, a pool or a raised platform.
    int kind = rng_.below(5);
    // Kind 4 has no pillar, pool or platform. The draw above comes first, so the random stream
    // moves on by the same amount in small rooms.
    if (ci == start_ || c.box.w() < 448 || c.box.h() < 448)
        kind = 4;
    Box mid{c.box.cx() - 64, c.box.cy() - 64, c.box.cx() + 64, c.box.cy() + 64};
    const bool big = ci != start_ && ci != exit_ && c.box.w() >= 448 && c.box.h() >= 448;
    // Some maps have an icy room: a friction line on a free wall.
    if (m_ % 5 == 3 && m_ != 30 && big && !icy_done_ && L_.props(c.room).tag == 0)
        if (int side = first_free_side(ci); side >= 0)
        {
            // The line acts on the room through the tag, so rooms that already carry one are
            // passed over. SS_FRICTION is or-ed in to keep the room's light effect.
            int tag = L_.new_tag();
            wadkit::EdgeProps &e = mark_middle(ci, side, 160);
            e.special = LS_FRICTION;
            e.tag = tag;
            L_.props(c.room).tag = tag;
            L_.props(c.room).special |= SS_FRICTION;
            icy_done_ = true;
        }
    switch (kind)
    {
    case 0:
        L_.pillar(mid);
        c.keepout.push_back(mid);
        break;
    case 1:
    {
        // On some maps a switch on a free wall starts a crusher over the pool.
        const bool crusher = m_ % 7 == 5 && m_ != 30 && !crusher_done_;
        // The tag has to exist before the pool, whose sector is created with it.
        const int tag = crusher ? L_.new_tag() : 0;
        L_.room(mid, sector(c.floor - 16, c.ceiling, th_.pool, L_.props(c.room).ceilflat, L_.props(c.room).light,
                            pick(rng_, th_.corridor_walls), th_.pool_special, tag));
        c.keepout.push_back(mid);
        if (crusher)
            if (int side = first_free_side(ci); side >= 0)
            {
                wadkit::EdgeProps &e = mark_middle(ci, side, 64);
                e.special = GEN_CRUSHER_SWITCH;
                e.tag = tag;
                e.middle = std::string("SW1METAL");
                // Set once a switch is in place, so a room with no free wall leaves the crusher to
                // a later pool.
                crusher_done_ = true;
            }
        break;
    }
    case 2:
        // 24 units is the highest step a player can climb. No keepout is added, so things may
        // stand on the platform.
        L_.room(mid, sector(c.floor + 24, c.ceiling, "STEPFLR", L_.props(c.room).ceilflat,
                            std::min(255, L_.props(c.room).light + 32), "STEP1", SS_GLOW));
        break;
    case 3:
        for (int sx = -1; sx <= 1; sx += 2)
            for (int sy = -1; sy <= 1; sy += 2)
            {
                // In the smallest room that gets these, 448 wide, the pillars end 152 from the
                // middle and leave 72 units to the wall.
                Box b{c.box.cx() + sx * 128 - 24, c.box.cy() + sy * 128 - 24, c.box.cx() + sx * 128 + 24,
                      c.box.cy() + sy * 128 + 24};
                L_.pillar(b);
                c.keepout.push_back(b);
            }
        break;
    default:
        // Some maps have a conveyor strip across an empty room, driven by a
        // line on a free wall.
        if (m_ % 5 == 4 && big && !conveyor_done_)
            if (int side = first_free_side(ci); side >= 0)
            {
                // The strip is level with the floor around it; its keepout stops free_spot() from
                // putting things on the belt.
                Box strip{c.box.cx() - 160, c.box.cy() - 32, c.box.cx() + 160, c.box.cy() + 32};
                int tag = L_.new_tag();
                L_.room(strip, sector(c.floor, c.ceiling, "FLOOR2", L_.props(c.room).ceilflat, L_.props(c.room).light,
                                      th_.corridor_walls.front(), 0, tag));
                wadkit::EdgeProps &e = mark_middle(ci, side, 128);
                e.special = LS_SCROLL_AND_CARRY;
                e.tag = tag;
                c.keepout.push_back(strip);
                conveyor_done_ = true;
            }
        break;
    }
    // Lights and furniture in the corners.
    static const int lamps_a[] = {ed::TECHLAMP, ed::TECHLAMP2, ed::LAMP, ed::TECHCOLUMN, ed::BARREL};
    static const int lamps_b[] = {ed::TORCH_BLUE, ed::SHORT_BLUE, ed::CANDELABRA, ed::COLUMN_TALL_GREEN, ed::BARREL};
    static const int lamps_c[] = {ed::TORCH_RED, ed::SHORT_RED, ed::BURNING_BARREL, ed::COLUMN_SHORT_RED, ed::STUMP};
    const int *lamps = m_ <= 11 ? lamps_a : m_ <= 20 ? lamps_b : lamps_c;
    int type = c.outdoor ? (m_ <= 20 ? ed::TREE : ed::DEADTREE) : lamps[rng_.below(5)];
    for (int sx = 0; sx < 2; sx++)
        for (int sy = 0; sy < 2; sy++)
        {
            int x = sx ? c.box.x1 - 40 : c.box.x0 + 40, y = sy ? c.box.y1 - 40 : c.box.y0 + 40;
            if (rng_.chance(0.7))
            {
                L_.thing(type, x, y);
                // The corners are not chosen by free_spot(), so they are entered here to keep
                // later things away.
                taken_.push_back({x, y});
            }
        }
}

void Generator::place_monsters(int ci)
{
    // from is the first map with this kind, radius the room asked of free_spot() and weight its
    // number of entries in the pool.
    struct Kind
    {
        int ed, from, radius;
        int weight;
    };
    static const Kind kinds[] = {
        {ed::ZOMBIE, 1, 20, 10},   {ed::SERGEANT, 1, 20, 8},  {ed::IMP, 1, 20, 10},      {ed::DEMON, 2, 30, 6},
        {ed::CHAINGUY, 3, 20, 5},  {ed::SPECTRE, 4, 30, 4},   {ed::SKULL, 4, 16, 4},     {ed::CACO, 5, 31, 5},
        {ed::KNIGHT, 7, 24, 4},    {ed::REVENANT, 9, 20, 4},  {ed::ARACHNO, 9, 64, 2},   {ed::MANCUBUS, 11, 48, 3},
        {ed::PAIN, 12, 31, 2},     {ed::BARON, 14, 24, 3},    {ed::VILE, 16, 20, 1},     {ed::SS, 20, 20, 2},
    };
    if (ci == start_)
        return;
    // Map 1 tries 2 to 4 in a room, map 20 tries 7 to 9, and from map 28 on it is 9.
    int count = std::min(9, 2 + m_ / 4 + rng_.below(3));
    // Repeating the entries weights the draw: on map 1 the pool holds 10 + 8 + 10 = 28, so a
    // zombie has 10 chances in 28.
    std::vector<const Kind *> pool;
    for (const Kind &k : kinds)
        if (m_ >= k.from)
            for (int w = 0; w < k.weight; w++)
                pool.push_back(&k);
    for (int i = 0; i < count; i++)
    {
        const Kind *k = pool[size_t(rng_.below(int(pool.size())))];
        int x, y;
        if (!free_spot(ci, k->radius, &x, &y))
            continue;
        // 12 in 20 get ALL_SKILLS, 5 in 20 NOT_EASY and 3 in 20 HARD.
        int r = rng_.below(20);
        int flags = r < 12 ? ALL_SKILLS : r < 17 ? NOT_EASY : HARD;
        L_.thing(k->ed, x, y, 45 * rng_.below(8), flags);
    }
    // The boss of the last map and a big one on map 20.
    if ((m_ == 30 || m_ == 20 || m_ == 32) && ci == exit_)
    {
        int x, y;
        if (free_spot(ci, m_ == 20 ? 128 : 40, &x, &y))
            L_.thing(m_ == 20 ? ed::SPIDER : ed::CYBER, x, y, 270, ALL_SKILLS);
    }
}

void Generator::place_items(int ci)
{
    // An entry listed twice here or in ammo is drawn twice as often as its neighbours.
    static const int health[] = {ed::STIM, ed::STIM, ed::MEDIKIT, ed::BONUS, ed::ARMBONUS};
    std::vector<int> ammo = {ed::CLIP, ed::SHELLS, ed::SHELLS, ed::AMMOBOX};
    if (m_ >= 6)
        ammo.push_back(ed::ROCKET);
    if (m_ >= 9)
        ammo.push_back(ed::CELL);
    int n = 1 + rng_.below(3);
    for (int i = 0; i < n; i++)
    {
        int x, y;
        if (!free_spot(ci, 16, &x, &y))
            continue;
        int t = rng_.chance(0.5) ? health[rng_.below(5)] : ammo[size_t(rng_.below(int(ammo.size())))];
        L_.thing(t, x, y);
    }
}

void Generator::add_secret(int ci, bool exit_switch)
{
    Cell &c = cells_[ci];
    int side = free_side(ci);
    if (side < 0)
        return;
    c.used[side] = true;
    // The neighbour's facing side stays free of closets too.
    {
        // A closet with its door reaches 176 units into a gap that may be just 256, so one built
        // from the other side could run into it. The facing side is two further on: west 0 faces
        // east 2.
        const int dx[4] = {-1, 0, 1, 0}, dy[4] = {0, 1, 0, -1};
        int nx = ci % cols_ + dx[side], ny = ci / cols_ + dy[side];
        if (nx >= 0 && ny >= 0 && nx < cols_ && ny < rows_)
            cells_[idx(nx, ny)].used[(side + 2) % 4] = true;
    }
    // The door comes out 128 wide and 16 deep, the closet behind it 192 wide and 160 deep.
    int depth = 160, half = 64;
    Box door, room;
    int cx = c.box.cx(), cy = c.box.cy();
    switch (side)
    {
    case WEST:
        door = {c.box.x0 - 16, cy - half, c.box.x0, cy + half};
        room = {c.box.x0 - 16 - depth, cy - half - 32, c.box.x0 - 16, cy + half + 32};
        break;
    case EAST:
        door = {c.box.x1, cy - half, c.box.x1 + 16, cy + half};
        room = {c.box.x1 + 16, cy - half - 32, c.box.x1 + 16 + depth, cy + half + 32};
        break;
    case NORTH:
        door = {cx - half, c.box.y1, cx + half, c.box.y1 + 16};
        room = {cx - half - 32, c.box.y1 + 16, cx + half + 32, c.box.y1 + 16 + depth};
        break;
    default:
        door = {cx - half, c.box.y0 - 16, cx + half, c.box.y0};
        room = {cx - half - 32, c.box.y0 - 16 - depth, cx + half + 32, c.box.y0 - 16};
        break;
    }
    const auto &p = L_.props(c.room);
    // The closet continues the room's floor height and wall texture, or STONE1 where the room
    // names none.
    int r = L_.room(room, sector(c.floor, c.floor + 128, "FLOOR1", "CEILLITE", 192, p.wall.empty() ? "STONE1" : p.wall,
                                 SS_SECRET));
    L_.secret_door(c.room, r, door);
    int x = room.cx(), y = room.cy();
    if (exit_switch)
    {
        // The secret exit switch on the closet's far wall.
        Side far = Side(side);
        // The closet lies outward from the room, so its far wall is on the same side as the one it
        // was built on. The switch, 64 wide, is centred there.
        int a = (far == WEST || far == EAST) ? room.cy() - 32 : room.cx() - 32;
        L_.exit_switch(r, far, a, a + 64, true);
    }
    static const int treats[] = {ed::SOUL, ed::BLUEARMOR, ed::MEGA, ed::BACKPACK, ed::INVUL, ed::BERSERK,
                                 ed::INVIS, ed::MAP, ed::VISOR, ed::SUIT};
    L_.thing(treats[rng_.below(10)], x, y);
    if (m_ >= 15 && rng_.chance(0.5))
        L_.thing(ed::BFG, x + 32, y);
}

void Generator::place_exit()
{
    Cell &c = cells_[exit_];
    int side = free_side(exit_);
    if (side < 0)
        side = WEST;
    // Closets and wall features are placed later and look at used, so this keeps them off the
    // switch.
    c.used[side] = true;
    int a = (side == WEST || side == EAST) ? c.box.cy() - 32 : c.box.cx() - 32;
    L_.exit_switch(c.room, Side(side), a, a + 64);
    int x = c.box.cx(), y = c.box.cy();
    // Stands 24 units out from the switch wall and 56 to one side of the middle, past the switch's
    // half-width of 32.
    L_.thing(ed::TECHCOLUMN, (side == WEST) ? c.box.x0 + 24 : (side == EAST ? c.box.x1 - 24 : x - 56),
             (side == SOUTH) ? c.box.y0 + 24 : (side == NORTH ? c.box.y1 - 24 : y - 56));
}

// The order matters: floors come from the tree, passages need the room numbers, and the exit takes
// its wall before closets and features use up the free sides. Decoration precedes monsters, items
// and weapons so that free_spot() knows the keepout areas. Meant for one call per Generator, as
// conns_ and taken_ are not cleared.
Level Generator::run()
{
    make_rooms();
    make_tree();
    choose_keys();
    // Rooms.
    for (size_t i = 0; i < cells_.size(); i++)
    {
        Cell &c = cells_[i];
        c.outdoor = rng_.chance(0.2) && int(i) != start_;
        int ceil = c.floor + (c.outdoor ? 256 : 128 + 32 * rng_.below(4));
        c.ceiling = ceil;
        // Zero fills five of the nine entries, so a little over half of the indoor rooms have
        // steady light.
        static const int specials[] = {0, 0, 0, 0, 0, SS_BLINK, SS_GLOW, SS_FLICKER, SS_STROBE_SLOW};
        int light = c.outdoor ? 208 : 128 + 16 * rng_.below(6);
        int sp = c.outdoor ? 0 : specials[rng_.below(9)];
        std::string wall = c.outdoor ? th_.outdoor_wall : pick(rng_, th_.walls);
        std::string ff = c.outdoor ? th_.outdoor_floor : pick(rng_, th_.floors);
        std::string cf = c.outdoor ? "F_SKY1" : pick(rng_, th_.ceils);
        c.room = L_.room(c.box, sector(c.floor, ceil, ff, cf, light, wall, sp));
    }
    // Some maps use the bit-field doors and lifts.
    L_.generalized = m_ % 4 == 2 && m_ != 30;
    for (const Connection &c : conns_)
        connect(c);
    place_exit();
    // Two closets on odd maps and one on even maps, plus the one with the secret exit on maps 15
    // and 31.
    int secrets = 1 + (m_ % 2);
    bool secret_exit = m_ == 15 || m_ == 31;
    std::vector<int> order;
    for (size_t i = 0; i < cells_.size(); i++)
        if (int(i) != exit_)
            order.push_back(int(i));
    for (int k = 0; k < secrets + (secret_exit ? 1 : 0) && !order.empty(); k++)
    {
        // Drawn even when the start cell is used instead. The same cell can come up twice and then
        // gets a second closet if a side is still free.
        int at = order[size_t(rng_.below(int(order.size())))];
        // The secret exit is reachable without keys: put it in the start cell.
        add_secret(k == 0 && secret_exit ? start_ : at, k == 0 && secret_exit);
    }
    for (size_t i = 0; i < cells_.size(); i++)
        decorate_room(int(i));
    // The player in the start room, facing its middle.
    Cell &s = cells_[start_];
    int px = s.box.x0 + 64, py = s.box.cy();
    taken_.push_back({px, py});
    L_.thing(ed::PLAYER1, px, py, 0);
    L_.thing(ed::PLAYER2, px, py + 48, 0);
    L_.thing(ed::PLAYER3, px, py - 48, 0);
    L_.thing(ed::PLAYER4, px + 48, py, 0);
    // At most one deathmatch start for each of the first eight cells; a cell with no spot goes
    // without.
    for (size_t i = 0; i < cells_.size() && i < 8; i++)
    {
        int x, y;
        if (free_spot(int(i), 16, &x, &y))
            L_.thing(ed::DMSTART, x, y, 0);
    }
    // Weapons on the way, keys, monsters and items.
    std::vector<int> weapons = {ed::SHOTGUN};
    if (m_ >= 3)
        weapons.push_back(ed::CHAINGUN);
    if (m_ >= 4)
        weapons.push_back(ed::SSG);
    if (m_ >= 5)
        weapons.push_back(ed::CHAINSAW);
    if (m_ >= 6)
        weapons.push_back(ed::LAUNCHER);
    if (m_ >= 9)
        weapons.push_back(ed::PLASMA);
    {
        int x, y;
        if (free_spot(start_, 16, &x, &y))
            L_.thing(ed::SHOTGUN, x, y);
        // Begins at 1 because entry 0, the shotgun, has just been offered to the start room; the
        // others go to random rooms.
        for (size_t w = 1; w < weapons.size(); w++)
        {
            int ci = int(rng_.below(int(cells_.size())));
            if (free_spot(ci, 16, &x, &y))
                L_.thing(weapons[w], x, y);
        }
    }
    for (auto [ci, key] : key_in_cell_)
    {
        int x, y;
        static const int cards[4] = {0, ed::BLUEKEY, ed::YELLOWKEY, ed::REDKEY};
        static const int skulls[4] = {0, ed::BLUESKULL, ed::YELLOWSKULL, ed::REDSKULL};
        int t = m_ > 20 ? skulls[int(key)] : cards[int(key)];
        // A key has to be placed even if no spot is found, or its door could not be opened, so it
        // falls back to the room's south-west corner. Keys also go in before monsters and items
        // can crowd the room.
        if (!free_spot(ci, 16, &x, &y))
            x = cells_[ci].box.x0 + 32, y = cells_[ci].box.y0 + 32;
        L_.thing(t, x, y);
    }
    for (size_t i = 0; i < cells_.size(); i++)
    {
        // These come last and skip what finds no spot, so a crowded room simply gets fewer.
        place_monsters(int(i));
        place_items(int(i));
    }
    return L_;
}

} // namespace

Level generated_map(int number)
{
    Generator g(number);
    return g.run();
}

} // namespace samplegame
