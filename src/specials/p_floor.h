// Moving floors: the shared plane mover, floors, stairs, donuts, elevators
// and the instant texture and type change.
#pragma once

#include "d_think.h"
#include "m_fixed.h"

struct line_t;
struct sector_t;

constexpr fixed_t FLOORSPEED = FIXED_ONE;
constexpr fixed_t ELEVATORSPEED = 4 * FIXED_ONE;

// Result of one plane step.
enum result_e
{
    ok,
    crushed,
    pastdest
};

enum floor_e
{
    lowerFloor,           // to the highest neighbouring floor
    lowerFloorToLowest,   // to the lowest neighbouring floor
    turboLower,           // to the highest neighbouring floor, fast
    raiseFloor,           // to the lowest neighbouring ceiling
    raiseFloorToNearest,  // to the next higher neighbouring floor
    lowerFloorToNearest,  // to the next lower neighbouring floor
    lowerFloor24,
    lowerFloor32Turbo,
    raiseToTexture,       // by the shortest lower texture
    lowerAndChange,       // to the lowest floor, then change flat and type
    raiseFloor24,
    raiseFloor32Turbo,
    raiseFloor24AndChange,
    raiseFloorCrush,
    raiseFloorTurbo,
    donutRaise,
    raiseFloor512,
    genFloor,
    genFloorChg,
    genFloorChg0,
    genFloorChgT,
    buildStair,
    genBuildStair
};

enum stair_e
{
    build8,
    turbo16
};

enum elevator_e
{
    elevateUp,
    elevateDown,
    elevateCurrent
};

enum change_e
{
    trigChangeOnly,
    numChangeOnly
};

struct floormove_t
{
    thinker_t thinker; // T_MoveFloor
    floor_e type;
    bool crush;
    sector_t *sector;
    int direction; // 1 up, -1 down
    int newspecial;
    int oldspecial;
    int16_t texture;
    fixed_t floordestheight;
    fixed_t speed;
};

struct elevator_t
{
    thinker_t thinker; // T_MoveElevator
    elevator_e type;
    sector_t *sector;
    int direction;
    fixed_t floordestheight;
    fixed_t ceilingdestheight;
    fixed_t speed;
};

result_e T_MovePlane(sector_t *sector, fixed_t speed, fixed_t dest, bool crush, int floorOrCeiling,
                     int direction);

void T_MoveFloor(thinker_t *th);
void T_MoveElevator(thinker_t *th);

bool EV_DoFloor(line_t *line, floor_e floortype);
bool EV_BuildStairs(line_t *line, stair_e type);
bool EV_DoDonut(line_t *line);
bool EV_DoElevator(line_t *line, elevator_e elevtype);
bool EV_DoChange(line_t *line, change_e changetype);
