#include "sg_demos.h"

#include "d_items.h"
#include "d_iwad.h"
#include "d_net.h"
#include "d_player.h"
#include "g_check.h"
#include "g_game.h"
#include "hu_stuff.h"
#include "i_system.h"
#include "m_argv.h"
#include "m_misc.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_pspr.h"
#include "p_setup.h"
#include "p_sight.h"
#include "p_tick.h"
#include "r_main.h"
#include "st_stuff.h"
#include "tables.h"
#include "v_video.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace samplegame
{
namespace
{

// ---------------------------------------------------------------------------
// Routes: what the scripted player does, step by step.

enum class Op
{
    walk,   // go to (x, y) facing the way it goes
    run,    // the same at running speed
    strafe, // go to (x, y) facing `angle`, walking
    look,   // stand and turn to `angle`, for `tics` tics in all
    door,   // go to (x, y), face `angle`, press use (twice); when the sector
            // at (dx, dy) is not open after `tics` tics, go on at `label`
    jump,   // go on at `label`
    label,  // a place to jump to
};

struct Step
{
    Op op;
    int x = 0, y = 0;
    int angle = 0; // degrees, 0 east, 90 north
    int tics = 0;
    int dx = 0, dy = 0;
    const char *label = ""; // door, move: where to go on when it fails
};

struct Route
{
    std::vector<Step> steps;
    Route &walk(int x, int y) { return add({Op::walk, x, y}); }
    Route &run(int x, int y) { return add({Op::run, x, y}); }
    Route &strafe(int x, int y, int angle) { return add({Op::strafe, x, y, angle}); }
    Route &look(int angle, int tics) { return add({Op::look, 0, 0, angle, tics}); }
    Route &door(int x, int y, int angle, int dx, int dy, const char *otherwise)
    {
        return add({Op::door, x, y, angle, 45, dx, dy, otherwise});
    }
    Route &jump(const char *to) { return add({Op::jump, 0, 0, 0, 0, 0, 0, to}); }
    // When the last move cannot get to its point, go on at `label`.
    Route &otherwise(const char *to)
    {
        steps.back().label = to;
        return *this;
    }
    Route &label(const char *name) { return add({Op::label, 0, 0, 0, 0, 0, 0, name}); }

  private:
    Route &add(const Step &s)
    {
        steps.push_back(s);
        return *this;
    }
};

struct DemoPlan
{
    const char *lump;
    int map;
    int tics;      // length of the recording (the player stands once the
                   // route is walked)
    uint32_t seed; // the game's random seed
    Route route;
};

// ---------------------------------------------------------------------------
// Steering.

constexpr int MAXFORWARD = 50; // the engine's running speeds (no turbo)
constexpr int MAXSIDE = 40;
constexpr int WALK = 25;

angle_t Degrees(int deg)
{
    deg %= 360;
    if (deg < 0)
        deg += 360;
    return (angle_t)(((uint64_t)deg << 32) / 360);
}

fixed_t Cos(angle_t a)
{
    return finecosine[a >> ANGLE_TO_FINE_SHIFT];
}

fixed_t Sin(angle_t a)
{
    return finesine[a >> ANGLE_TO_FINE_SHIFT];
}

int ISqrt(int64_t v)
{
    if (v <= 0)
        return 0;
    int64_t r = 0, bit = (int64_t)1 << 62;
    while (bit > v)
        bit >>= 2;
    while (bit)
    {
        if (v >= r + bit)
        {
            v -= r + bit;
            r = (r >> 1) + bit;
        }
        else
            r >>= 1;
        bit >>= 2;
    }
    return (int)r;
}

// Map units between an object and a point.
int Distance(const mobj_t *mo, int x, int y)
{
    int64_t dx = (int64_t)x - (mo->x >> FIXED_SHIFT);
    int64_t dy = (int64_t)y - (mo->y >> FIXED_SHIFT);
    return ISqrt(dx * dx + dy * dy);
}

// A turn (tic command units, a multiple of 256 so that the demo stores it
// exactly) that brings `cur` nearer to `want`, easing in, at most maxturn.
int16_t TurnToward(angle_t cur, angle_t want, int maxturn)
{
    int d16 = (int32_t)(want - cur) >> 16;
    int mag = d16 < 0 ? -d16 : d16;
    if (mag < 192)
        return 0;
    int w = mag / 3;
    if (w > maxturn)
        w = maxturn;
    int q = (w + 128) / 256 * 256;
    if (q == 0)
        q = 256;
    return (int16_t)(d16 < 0 ? -q : q);
}

// The nearest solid thing in the way from the player towards (x, y) within
// reach, as the angle to bend the way by to pass it (0: nothing in the way).
int32_t AvoidAngle(const mobj_t *pmo, angle_t dir, int reach)
{
    fixed_t ux = Cos(dir), uy = Sin(dir);
    int best_along = INT_MAX;
    int32_t bend = 0;
    for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
    {
        if (th->function != P_MobjThinker)
            continue;
        const mobj_t *m = (const mobj_t *)th;
        if (m == pmo || !(m->flags & MF_SOLID))
            continue;
        int64_t rx = (m->x - pmo->x) >> FIXED_SHIFT;
        int64_t ry = (m->y - pmo->y) >> FIXED_SHIFT;
        int along = (int)((rx * ux + ry * uy) >> FIXED_SHIFT);
        int perp = (int)((ux * ry - uy * rx) >> FIXED_SHIFT); // > 0: on the left
        int clear = ((m->radius + pmo->radius) >> FIXED_SHIFT) + 12;
        int aperp = perp < 0 ? -perp : perp;
        if (along < -8 || along > reach || aperp >= clear || along >= best_along)
            continue;
        best_along = along;
        // 25 degrees when it is just in the way, up to 70 head on.
        int deg = 25 + 45 * (clear - aperp) / clear;
        bend = (int32_t)Degrees(deg);
        if (perp > 0)
            bend = -bend;
    }
    return bend;
}

// The nearest monster alive that the player can see within `reach` units
// (near enough for the monsters to fight back),
// other than `skip`.
mobj_t *NearestFoe(mobj_t *pmo, int reach, const mobj_t *skip)
{
    mobj_t *best = nullptr;
    int best_dist = reach;
    for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
    {
        if (th->function != P_MobjThinker)
            continue;
        mobj_t *m = (mobj_t *)th;
        if (m == skip || !(m->flags & MF_COUNTKILL) || !(m->flags & MF_SHOOTABLE) || m->health <= 0)
            continue;
        int d = Distance(pmo, m->x >> FIXED_SHIFT, m->y >> FIXED_SHIFT);
        if (d >= best_dist || !P_CheckSight(pmo, m))
            continue;
        best = m;
        best_dist = d;
    }
    return best;
}

// The strongest of the hitscan weapons the player can fire now.
weapontype_t BestGun(const player_t &p)
{
    if (p.weaponowned[wp_supershotgun] && p.ammo[am_shell] >= 2 && gamemode == commercial)
        return wp_supershotgun;
    if (p.weaponowned[wp_chaingun] && p.ammo[am_clip] > 0)
        return wp_chaingun;
    if (p.weaponowned[wp_shotgun] && p.ammo[am_shell] > 0)
        return wp_shotgun;
    if (p.ammo[am_clip] > 0)
        return wp_pistol;
    return p.weaponowned[wp_chainsaw] ? wp_chainsaw : wp_fist;
}

class Driver
{
  public:
    explicit Driver(const Route &r) : steps_(r.steps) {}

    void Drive(ticcmd_t *cmd)
    {
        cmd->forwardmove = 0;
        cmd->sidemove = 0;
        cmd->angleturn = 0;
        cmd->buttons = 0;

        player_t &p = players[consoleplayer];
        mobj_t *mo = p.mo;
        if (!mo)
            return;
        // How far the player got in the last tic (momentum against a wall
        // does not count).
        moved_ = P_AproxDistance(mo->x - last_x_, mo->y - last_y_);
        last_x_ = mo->x;
        last_y_ = mo->y;
        // A dead player starts again after a moment, from the first step.
        if (p.playerstate == PST_DEAD)
        {
            if (++dead_ % 50 == 0)
                cmd->buttons = BT_USE;
            return;
        }
        if (dead_)
        {
            dead_ = 0;
            Goto(0);
        }

        // Labels and jumps take no time.
        for (int guard = 0; at_ < steps_.size() && guard < 64; guard++)
        {
            const Step &s = steps_[at_];
            if (s.op == Op::label)
                Next();
            else if (s.op == Op::jump)
                Goto(Find(s.label));
            else
                break;
        }
        // A monster in sight: turn to it and shoot, keeping some distance,
        // then go on along the route.
        if (Fight(cmd, p, mo))
            return;

        if (at_ >= steps_.size())
            return;

        const Step &s = steps_[at_];
        t_++;
        switch (s.op)
        {
        case Op::walk:
        case Op::run:
        case Op::strafe:
            switch (Move(cmd, mo, s, s.op == Op::run ? MAXFORWARD : WALK, s.op == Op::strafe, StopsAfter(mo)))
            {
            case Going::there:
                Next();
                break;
            case Going::blocked:
                if (*s.label)
                    Goto(Find(s.label));
                else
                    Next();
                break;
            case Going::on:
                break;
            }
            break;
        case Op::look:
            cmd->angleturn = TurnToward(mo->angle, Degrees(s.angle), 640);
            if (t_ >= s.tics)
                Next();
            break;
        case Op::door:
            Door(cmd, mo, s);
            break;
        default:
            Next();
            break;
        }
    }

    size_t At() const { return at_; }

  private:
    // The fight: the foe, how long it has been fought, and one given up on
    // (it stayed alive for long: it is left alone for a while).
    const mobj_t *foe_ = nullptr;
    int fought_ = 0;
    const mobj_t *ignored_ = nullptr;
    int ignore_for_ = 0;

    bool Fight(ticcmd_t *cmd, player_t &p, mobj_t *mo)
    {
        if (ignore_for_ && !--ignore_for_)
            ignored_ = nullptr;
        mobj_t *foe = NearestFoe(mo, 500, ignored_);
        if (!foe)
        {
            foe_ = nullptr;
            fought_ = 0;
            return false;
        }
        if (foe != foe_)
        {
            foe_ = foe;
            fought_ = 0;
        }
        if (++fought_ > 35 * 8)
        {
            ignored_ = foe;
            ignore_for_ = 35 * 10;
            foe_ = nullptr;
            return false;
        }

        weapontype_t gun = BestGun(p);
        if (gun != p.readyweapon && p.pendingweapon == wp_nochange)
            cmd->buttons |= BT_CHANGE | (uint8_t)(gun << BT_WEAPONSHIFT);

        angle_t to = R_PointToAngle2(mo->x, mo->y, foe->x, foe->y);
        cmd->angleturn = TurnToward(mo->angle, to, 1280);
        angle_t facing = mo->angle + ((angle_t)(uint16_t)cmd->angleturn << 16);
        int32_t off = (int32_t)(to - facing);
        if (off < (int32_t)Degrees(8) && off > -(int32_t)Degrees(8))
            cmd->buttons |= BT_ATTACK;

        // Back off from a monster that comes close; strafe a little to dodge.
        int dist = Distance(mo, foe->x >> FIXED_SHIFT, foe->y >> FIXED_SHIFT);
        if (dist < 160 && gun != wp_fist && gun != wp_chainsaw)
            cmd->forwardmove = -WALK;
        else if (dist > 700)
            cmd->forwardmove = WALK;
        cmd->sidemove = (int8_t)((fought_ / 25) % 2 ? 24 : -24);
        return true;
    }

    const std::vector<Step> &steps_;
    size_t at_ = 0;
    int t_ = 0;      // tics in this step
    int phase_ = 0;  // door: 0 going, 1 facing, 2 waiting
    int since_ = 0;  // tics held up
    int unstick_ = 0, unstick_dir_ = 1, attempts_ = 0;
    int dead_ = 0;
    fixed_t last_x_ = 0, last_y_ = 0, moved_ = 0;

    void Goto(size_t i)
    {
        at_ = i;
        t_ = 0;
        phase_ = 0;
        since_ = 0;
        unstick_ = 0;
        attempts_ = 0;
    }
    void Next() { Goto(at_ + 1); }

    size_t Find(const char *label) const
    {
        for (size_t i = 0; i < steps_.size(); i++)
            if (steps_[i].op == Op::label && std::string(steps_[i].label) == label)
                return i;
        throw std::runtime_error(std::string("demo route: no label ") + label);
    }

    // Whether the player should come to a stop at the end of this step: the
    // next step is not another move, or turns off sharply.
    bool StopsAfter(const mobj_t *mo) const
    {
        for (size_t i = at_ + 1; i < steps_.size(); i++)
        {
            const Step &n = steps_[i];
            if (n.op == Op::label)
                continue;
            if (n.op != Op::walk && n.op != Op::run && n.op != Op::strafe)
                return true;
            const Step &s = steps_[at_];
            angle_t leg = R_PointToAngle2(mo->x, mo->y, s.x << FIXED_SHIFT, s.y << FIXED_SHIFT);
            angle_t next = R_PointToAngle2(s.x << FIXED_SHIFT, s.y << FIXED_SHIFT, n.x << FIXED_SHIFT, n.y << FIXED_SHIFT);
            int32_t turn = (int32_t)(next - leg);
            return turn > (int32_t)Degrees(100) || turn < -(int32_t)Degrees(100);
        }
        return true;
    }

    enum class Going
    {
        on,
        there,
        blocked, // the way stays blocked: the point is given up
    };

    // One tic of going to (s.x, s.y).
    Going Move(ticcmd_t *cmd, mobj_t *mo, const Step &s, int speed, bool strafing, bool stop)
    {
        int dist = Distance(mo, s.x, s.y);
        if (dist < (stop ? 16 : 40))
            return Going::there;

        // Held up (hardly moving for a while although it means to): step
        // back and aside, one way, then the other; in the end give the
        // point up.
        if (unstick_ || t_ < 10 || moved_ >= FIXED_ONE)
            since_ = 0;
        else if (++since_ > 12)
        {
            if (++attempts_ > 3)
                return Going::blocked;
            unstick_ = 18;
            unstick_dir_ = -unstick_dir_;
            since_ = 0;
        }
        if (unstick_)
        {
            unstick_--;
            cmd->forwardmove = -12;
            cmd->sidemove = (int8_t)(MAXSIDE * unstick_dir_);
            return Going::on;
        }

        angle_t to = R_PointToAngle2(mo->x, mo->y, s.x << FIXED_SHIFT, s.y << FIXED_SHIFT);
        angle_t face = strafing ? Degrees(s.angle) : to;
        cmd->angleturn = TurnToward(mo->angle, face, speed >= MAXFORWARD ? 1280 : 1024);
        angle_t facing = mo->angle + ((angle_t)(uint16_t)cmd->angleturn << 16);

        // Let go to stop on the point: with the floor's friction the player
        // glides about 29/3 of its speed per tic further. Slow down, too,
        // while still turning to the way.
        int pace = speed;
        if (stop)
        {
            int64_t along = ((int64_t)mo->momx * Cos(to) + (int64_t)mo->momy * Sin(to)) >> FIXED_SHIFT;
            int glide = (int)((along * 29 / 3) >> FIXED_SHIFT);
            if (glide >= dist - 8)
                pace = 0;
        }
        int32_t off = (int32_t)(to - facing);
        if (!strafing && (off > (int32_t)Degrees(60) || off < -(int32_t)Degrees(60)))
            pace /= 3;

        angle_t way = to + (angle_t)AvoidAngle(mo, to, dist < 160 ? dist : 160);
        angle_t rel = way - facing;
        int fwd = (int)(((int64_t)pace * Cos(rel)) >> FIXED_SHIFT);
        int side = (int)(-((int64_t)pace * Sin(rel)) >> FIXED_SHIFT);
        int maxside = speed * MAXSIDE / MAXFORWARD;
        cmd->forwardmove = (int8_t)(fwd > MAXFORWARD ? MAXFORWARD : fwd < -MAXFORWARD ? -MAXFORWARD : fwd);
        cmd->sidemove = (int8_t)(side > maxside ? maxside : side < -maxside ? -maxside : side);
        return Going::on;
    }

    static bool Open(int x, int y)
    {
        const sector_t *sec = R_PointInSubsector(x << FIXED_SHIFT, y << FIXED_SHIFT)->sector;
        return sec->ceilingheight - sec->floorheight >= 56 * FIXED_ONE;
    }

    static bool Shut(int x, int y)
    {
        const sector_t *sec = R_PointInSubsector(x << FIXED_SHIFT, y << FIXED_SHIFT)->sector;
        return sec->ceilingheight <= sec->floorheight;
    }

    void Door(ticcmd_t *cmd, mobj_t *mo, const Step &s)
    {
        if (phase_ == 0)
        {
            if (Move(cmd, mo, s, WALK, false, true) != Going::on)
            {
                phase_ = 1;
                t_ = 0;
            }
            return;
        }
        cmd->angleturn = TurnToward(mo->angle, Degrees(s.angle), 1024);
        if (phase_ == 1)
        {
            if (!cmd->angleturn || t_ > 35)
            {
                phase_ = 2;
                t_ = 0;
            }
            return;
        }
        if (Open(s.dx, s.dy))
        {
            Next();
            return;
        }
        // Press use, and once more a while later if the door has not
        // started to move (a second press would send a rising door back).
        if (t_ == 1 || (t_ == s.tics / 2 && Shut(s.dx, s.dy)))
            cmd->buttons |= BT_USE;
        if (t_ >= s.tics)
            Goto(Find(s.label));
    }
};

// ---------------------------------------------------------------------------
// The three demos.

// Each route first tries the doors out of the start room. While doors do
// not open, the player explores the start room; once they do, the route
// goes on through the rooms behind them.
std::vector<DemoPlan> Plans()
{
    std::vector<DemoPlan> plans;

    // MAP01 "First Light". In the hall: along the window onto the
    // courtyard, the two clips, the door to the corridor. Behind it: the
    // shotgun, the door round the zombie into the courtyard, the stimpack,
    // past the pool to the stairs, the terrace with the medikit and the
    // armour. Else: the wall that hides the closet (into the closet when it
    // opens), and rounds of the hall past the lamps and barrels.
    {
        Route r;
        r.walk(200, 300).strafe(256, 330, 90).strafe(330, 330, 100).look(60, 15);
        r.walk(300, 260).walk(300, 120);
        r.door(456, 224, 0, 520, 224, "hall");
        r.walk(592, 224).walk(560, 300).walk(548, 362).door(548, 362, 45, 592, 400, "corridor");
        r.walk(592, 420).otherwise("corridor").walk(592, 470).strafe(420, 520, 90).walk(360, 500).look(120, 20);
        r.run(560, 600).walk(700, 704).look(0, 15).walk(880, 704).walk(960, 600).walk(960, 560);
        r.look(90, 20).walk(1060, 780).strafe(1180, 940, 45).look(200, 20).run(1000, 700);
        r.walk(1240, 768).look(0, 20).walk(1100, 560).look(270, 25).walk(900, 720).run(640, 704);
        r.walk(420, 560).look(90, 30).jump("end");
        r.label("corridor").walk(592, 200).walk(540, 224).walk(420, 224);
        r.label("hall");
        r.strafe(380, 200, 200).run(140, 110).walk(90, 170);
        r.door(56, 192, 180, -8, 192, "round");
        r.walk(-112, 192).walk(-180, 128).walk(-60, 192).walk(100, 192);
        r.label("round");
        r.strafe(110, 290, 20).run(400, 290).look(90, 15).strafe(410, 110, 200).look(320, 15);
        r.run(120, 110).strafe(256, 200, 45).walk(256, 290).look(90, 20).strafe(150, 290, 60);
        r.strafe(360, 290, 120).walk(400, 190).look(0, 15).walk(300, 120).strafe(130, 150, 90).run(130, 290);
        r.walk(256, 250).look(90, 20).walk(180, 140).strafe(380, 140, 60).walk(420, 290);
        r.strafe(200, 290, 270).walk(110, 190).look(0, 20).walk(380, 200).strafe(256, 300, 90).look(60, 20);
        r.walk(150, 200).strafe(330, 120, 45).run(420, 250).strafe(256, 290, 90).look(120, 15);
        r.label("end");
        plans.push_back({"DEMO1", 1, 1200, 0x5eed0001u, r});
    }

    // MAP02 "The Pump House". In the first room: the shotgun, the door to
    // the pump hall. Behind it: across the hall and the bridge over the
    // sludge, the shells in the east hall, up the stairs to the control
    // room and its armour, and back down. Else: the vault door with the
    // yellow key behind it (into the vault when it opens), and rounds of
    // the room.
    {
        Route r;
        r.walk(200, 150).walk(300, 100);
        r.door(328, 192, 0, 392, 192, "room");
        r.walk(450, 192).strafe(520, 300, 90).look(270, 25).run(620, 192).walk(760, 192).look(300, 15);
        r.walk(900, 192).walk(1000, 0).look(90, 20).walk(940, 420).walk(1024, 600).walk(1024, 720);
        r.walk(1000, 860).walk(1024, 950).look(270, 20).strafe(940, 900, 0).walk(1024, 700);
        r.run(900, 300).walk(880, -150).look(0, 20).walk(1100, 100).strafe(760, 192, 0).look(180, 20);
        r.walk(600, 192).walk(560, -150).look(270, 20).run(620, 400).strafe(520, 560, 0).look(90, 20);
        r.walk(560, 192).look(0, 20).jump("end");
        r.label("room");
        r.strafe(280, 280, 150).walk(192, 300);
        r.door(192, 328, 90, 192, 392, "round");
        r.walk(192, 496).walk(140, 440).walk(192, 360);
        r.label("round");
        r.run(100, 290).strafe(100, 100, 330).strafe(290, 100, 90).run(290, 290).strafe(100, 290, 300);
        r.walk(192, 192).look(0, 20).run(290, 290).walk(290, 192).strafe(290, 100, 180).run(110, 110);
        r.strafe(100, 290, 0).run(290, 140).strafe(200, 100, 90).walk(100, 200).strafe(200, 290, 45);
        r.run(290, 250).walk(192, 192).look(90, 20).strafe(290, 100, 135).walk(100, 120).strafe(100, 290, 0);
        r.run(290, 290).look(200, 15).walk(192, 120).strafe(192, 290, 90).look(90, 20);
        r.strafe(100, 100, 45).run(290, 200).strafe(192, 290, 270).walk(100, 192).look(0, 15).run(290, 100);
        r.strafe(192, 250, 90).walk(100, 290).strafe(290, 290, 270).walk(192, 192).look(90, 20);
        r.label("end");
        plans.push_back({"DEMO2", 2, 1150, 0x5eed0002u, r});
    }

    // MAP03 "Crossways". In the south building: the shotgun and a clip,
    // the door to the plaza. Behind it: up the steps to the medikit on the
    // platform, the door to the armoury, its boxes of ammunition and the
    // chaingun. Else: rounds of the building.
    {
        Route r;
        r.walk(400, -300).walk(600, -300);
        r.door(512, -72, 90, 512, -8, "south");
        r.walk(512, 80).strafe(300, 200, 45).look(135, 20).run(512, 300).walk(512, 512).look(90, 30);
        r.look(0, 20).walk(760, 512).walk(990, 512).door(990, 512, 0, 1032, 512, "plaza");
        r.walk(1100, 512).walk(1200, 300).walk(1400, 300).look(90, 20).walk(1300, 700).look(180, 20);
        r.walk(1100, 600).strafe(1450, 450, 180).walk(1100, 512).look(180, 20).walk(990, 512);
        r.walk(850, 700).look(45, 20).run(300, 600).walk(200, 300).look(0, 20).walk(512, 200).look(90, 30);
        r.jump("end");
        r.label("plaza").run(700, 300).walk(300, 300).look(90, 20).run(300, 700).look(0, 20).jump("end");
        r.label("south");
        r.strafe(650, -130, 180).run(350, -420).strafe(670, -420, 90).walk(670, -120).look(200, 20);
        r.run(350, -120).walk(350, -260).strafe(512, -260, 90).run(670, -300).walk(600, -130);
        r.strafe(350, -410, 45).walk(512, -300).strafe(360, -200, 0).run(660, -160).walk(670, -420);
        r.strafe(350, -400, 90).walk(512, -200).look(90, 20).strafe(660, -350, 120).run(350, -300);
        r.walk(512, -130).look(90, 20).strafe(350, -200, 30).run(650, -400).strafe(420, -380, 90);
        r.walk(600, -200).look(45, 15);
        r.label("end");
        plans.push_back({"DEMO3", 3, 1100, 0x5eed0003u, r});
    }
    return plans;
}

// ---------------------------------------------------------------------------
// The engine.

// The engine reports its start-up on standard output; the build shows
// none of it. A fatal error of the engine is still reported (on standard
// error, from the engine's exit handlers).
class QuietStdout
{
  public:
    QuietStdout()
    {
        fflush(stdout);
        saved_ = dup(1);
        int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0)
            dup2(null, 1);
        if (null >= 0)
            close(null);
    }
    ~QuietStdout()
    {
        fflush(stdout);
        if (saved_ >= 0)
        {
            dup2(saved_, 1);
            close(saved_);
        }
    }
    QuietStdout(const QuietStdout &) = delete;
    QuietStdout &operator=(const QuietStdout &) = delete;

  private:
    int saved_;
};

void ReportEngineError()
{
    if (I_ErrorMessage()[0])
        fprintf(stderr, "makesample: recording the demos: %s\n", I_ErrorMessage());
}

void StartEngine(const std::string &iwad)
{
    static std::string loaded;
    if (!loaded.empty())
    {
        if (loaded != iwad)
            throw std::runtime_error("the demo recorder has already loaded " + loaded);
        return;
    }
    loaded = iwad;

    static char arg0[] = "makesample", arg1[] = "-iwad";
    static std::string path;
    path = iwad;
    static char *args[] = {arg0, arg1, path.data(), nullptr};
    myargc = 3;
    myargv = args;

    // The start-up of the game as far as the play needs it: no display,
    // no sound, no configuration file (the built-in defaults).
    I_AtExit(ReportEngineError, "ReportEngineError");
    Z_Init();
    IdentifyVersion();
    nomusicparm = nosfxparm = true;
    nodrawers = true;
    bodyquesize = default_bodyquesize;
    G_ReloadDefaults();
    V_Init();
    W_InitMultipleFiles(wadfiles, wadfilesource);
    if (numlumps > 0)
        D_ProcessDehInWad(lumpinfo[W_LumpNameHash("dehacked") % (unsigned)numlumps].index);
    R_Init();
    P_Init();
    I_GetTime = [] { return 0; };
    D_CheckNetGame();
    HU_Init();
    ST_Init();
}

RecordedDemo Record(const DemoPlan &plan)
{
    G_ReloadDefaults();
    rngseed = plan.seed;
    consoleplayer = displayplayer = 0;
    playeringame[0] = true;
    deathmatch = 0;
    netgame = false;
    gametic = 0;
    G_ClearInput();

    G_RecordDemo(plan.lump);
    G_InitNew(sk_medium, 1, plan.map);
    G_BeginRecording();

    RecordedDemo out;
    out.lump = plan.lump;
    Driver driver(plan.route);
    int last_leveltime = -1, last_levelstart = -1;
    // TAVLIN_DEMO_TRACE=N: print where the player is every N tics (on
    // standard error), for working on the routes.
    const char *trace_env = getenv("TAVLIN_DEMO_TRACE");
    int trace = trace_env ? atoi(trace_env) : 0;
    char line[96];
    int deaths = 0, shots = 0, lowest = INT_MAX;
    bool was_dead = false;
    for (int t = 0; t < plan.tics && gamestate == GS_LEVEL; t++)
    {
        ticcmd_t *cmd = &netcmds[consoleplayer][(gametic / ticdup) % BACKUPTICS];
        G_BuildTiccmd(cmd);
        driver.Drive(cmd);
        G_Ticker();
        gametic++;
        out.tics++;
        // The lines -checksum prints after a level tic.
        if (gamestate == GS_LEVEL && (leveltime != last_leveltime || levelstarttic != last_levelstart))
        {
            last_leveltime = leveltime;
            last_levelstart = levelstarttic;
            if (leveltime % DEMO_CHECKSUM_INTERVAL == 0)
            {
                G_ChecksumLine(line, sizeof line, nullptr);
                out.checksums.push_back(line);
            }
        }
        if (players[0].playerstate == PST_DEAD && !was_dead)
            deaths++;
        was_dead = players[0].playerstate == PST_DEAD;
        shots += lastshottic == gametic - 1;
        if (players[0].health < lowest)
            lowest = players[0].health;
        if (trace > 0 && players[0].mo && t % trace == 0)
            fprintf(stderr, "trace %s %d %d %d %d step %d\n", plan.lump, t, players[0].mo->x >> FIXED_SHIFT,
                    players[0].mo->y >> FIXED_SHIFT, (int)(((uint64_t)players[0].mo->angle * 360) >> 32),
                    (int)driver.At());
    }
    if (trace > 0)
        fprintf(stderr, "fight %s kills %d of %d shots %d deaths %d lowest health %d health %d\n", plan.lump,
                players[0].killcount, totalkills, shots, deaths, lowest, players[0].health);
    G_ChecksumLine(line, sizeof line, "end");
    out.checksums.push_back(line);

    size_t length = 0;
    const byte *buf = G_DemoBuffer(&length);
    out.data.assign(buf, buf + length);
    out.data.push_back(DEMOMARKER);
    demorecording = false;
    return out;
}

} // namespace

std::vector<RecordedDemo> record_demos(const std::string &iwad_path)
{
    QuietStdout quiet;
    StartEngine(iwad_path);
    std::vector<RecordedDemo> out;
    for (const DemoPlan &plan : Plans())
        out.push_back(Record(plan));
    return out;
}

std::string demo_checksum_text(const std::vector<RecordedDemo> &demos)
{
    std::string text;
    for (const RecordedDemo &d : demos)
    {
        text += "demo " + d.lump + " " + std::to_string(d.tics) + "\n";
        for (const std::string &l : d.checksums)
            text += l + "\n";
    }
    return text;
}

} // namespace samplegame
