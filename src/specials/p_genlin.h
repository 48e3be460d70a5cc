// Generalized (bit-encoded) line types.
#pragma once

struct line_t;
struct player_t;

// Floor (0x6000 and above).
constexpr unsigned FloorCrush = 0x1000;
// A field is read as (value & mask) >> shift. The shift is the position of the mask's lowest set
// bit, so a mask and the shift of the same name have to change together. FloorTarget 0x0380 with
// shift 7 gives 0 to 7; FloorChange 0x0c00 with shift 10 gives 0 to 3.
constexpr unsigned FloorChange = 0x0c00;
constexpr unsigned FloorTarget = 0x0380;
constexpr unsigned FloorDirection = 0x0040;
constexpr unsigned FloorModel = 0x0020;
constexpr unsigned FloorSpeed = 0x0018;
constexpr int FloorCrushShift = 12;
constexpr int FloorChangeShift = 10;
constexpr int FloorTargetShift = 7;
constexpr int FloorDirectionShift = 6;
constexpr int FloorModelShift = 5;
constexpr int FloorSpeedShift = 3;

// Ceiling (0x4000).
constexpr unsigned CeilingCrush = 0x1000;
// Same bit layout as the floor fields. Neither 0x6000 nor 0x4000 shares a bit with these masks, so
// a field can be taken from the whole number without subtracting the base.
constexpr unsigned CeilingChange = 0x0c00;
constexpr unsigned CeilingTarget = 0x0380;
constexpr unsigned CeilingDirection = 0x0040;
constexpr unsigned CeilingModel = 0x0020;
constexpr unsigned CeilingSpeed = 0x0018;
constexpr int CeilingCrushShift = 12;
constexpr int CeilingChangeShift = 10;
constexpr int CeilingTargetShift = 7;
constexpr int CeilingDirectionShift = 6;
constexpr int CeilingModelShift = 5;
constexpr int CeilingSpeedShift = 3;

// Lift (0x3400).
constexpr unsigned LiftTarget = 0x0300;
// Lift fields end at bit 9 because 0x3400 itself has bit 10 set; a wider field would pick up part
// of the base.
constexpr unsigned LiftDelay = 0x00c0;
constexpr unsigned LiftMonster = 0x0020;
constexpr unsigned LiftSpeed = 0x0018;
constexpr int LiftTargetShift = 8;
constexpr int LiftDelayShift = 6;
constexpr int LiftMonsterShift = 5;
constexpr int LiftSpeedShift = 3;

// Stairs (0x3000).
constexpr unsigned StairIgnore = 0x0200;
constexpr unsigned StairDirection = 0x0100;
constexpr unsigned StairStep = 0x00c0;
constexpr unsigned StairMonster = 0x0020;
constexpr unsigned StairSpeed = 0x0018;
constexpr int StairIgnoreShift = 9;
constexpr int StairDirectionShift = 8;
constexpr int StairStepShift = 6;
constexpr int StairMonsterShift = 5;
constexpr int StairSpeedShift = 3;

// Crusher (0x2F80).
constexpr unsigned CrusherSilent = 0x0040;
// 0x2F80 has bit 7 set, which leaves bits 0 to 6 for crusher fields.
constexpr unsigned CrusherMonster = 0x0020;
constexpr unsigned CrusherSpeed = 0x0018;
constexpr int CrusherSilentShift = 6;
constexpr int CrusherMonsterShift = 5;
constexpr int CrusherSpeedShift = 3;

// Door (0x3C00).
constexpr unsigned DoorDelay = 0x0300;
// Example: 0x3D48 is 0x3C00 plus 0x0148, which gives delay 1, monster 0, kind 2 and speed 1.
constexpr unsigned DoorMonster = 0x0080;
constexpr unsigned DoorKind = 0x0060;
constexpr unsigned DoorSpeed = 0x0018;
constexpr int DoorDelayShift = 8;
constexpr int DoorMonsterShift = 7;
constexpr int DoorKindShift = 5;
constexpr int DoorSpeedShift = 3;

// Locked door (0x3800).
constexpr unsigned LockedNKeys = 0x0200;
// The key takes three bits, 0 to 7. The kind below it has one bit, where an ordinary door has two.
constexpr unsigned LockedKey = 0x01c0;
constexpr unsigned LockedKind = 0x0020;
constexpr unsigned LockedSpeed = 0x0018;
constexpr int LockedNKeysShift = 9;
constexpr int LockedKeyShift = 6;
constexpr int LockedKindShift = 5;
constexpr int LockedSpeedShift = 3;

bool EV_DoGenFloor(line_t *line);
bool EV_DoGenCeiling(line_t *line);
bool EV_DoGenLift(line_t *line);
bool EV_DoGenStairs(line_t *line);
bool EV_DoGenCrusher(line_t *line);
bool EV_DoGenDoor(line_t *line);
bool EV_DoGenLockedDoor(line_t *line);
bool P_CanUnlockGenDoor(line_t *line, player_t *player);
