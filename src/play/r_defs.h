// Map records: the in-memory form of a level, shared by the play simulation,
// the map specials, the renderer and the automap. Built by p_setup from the
// map lumps (vorndata.h); every array is allocated with tag PU_LEVEL.
#pragma once

#include "d_think.h"
#include "m_bbox.h"
#include "m_fixed.h"
#include "tables.h"
#include "vorndata.h"

struct mobj_t;
struct line_t;
struct msecnode_t;

// A map vertex.
struct vertex_t
{
    fixed_t x, y;
};

// A thinker-sized record laid out like the head of mobj_t (thinker, then x,
// y, z), so that the sound code can take either as an origin.
struct degenmobj_t
{
    thinker_t thinker;
    fixed_t x, y, z;
};

struct sector_t
{
    fixed_t floorheight;
    fixed_t ceilingheight;
    int16_t floorpic;   // flat numbers
    int16_t ceilingpic;
    int16_t lightlevel; // 0..255
    int16_t special;    // generalized bit fields included
    int16_t oldspecial; // the special as loaded
    int16_t tag;

    int32_t nexttag, firsttag; // tag lookup chains, -1 ends a chain

    int32_t soundtraversed; // noise propagation mark, 0..2
    mobj_t *soundtarget;    // counted pointer: set through P_SetTarget

    int32_t blockbox[4]; // blockmap box touched, in block numbers (BOXTOP..)

    degenmobj_t soundorg; // origin of sounds made by the sector

    int32_t validcount; // visit mark

    mobj_t *thinglist; // objects whose centre lies in the sector

    int32_t friction, movefactor;

    void *floordata;    // active floor thinker
    void *ceilingdata;  // active ceiling thinker
    void *lightingdata; // active lighting thinker

    int32_t stairlock; // stair-building marks
    int32_t prevsec;
    int32_t nextsec;

    fixed_t floor_xoffs, floor_yoffs; // flat scroll offsets
    fixed_t ceiling_xoffs, ceiling_yoffs;

    int32_t heightsec;       // sector giving fake floor and ceiling, -1 none
    int32_t floorlightsec;   // sector whose light the floor uses, -1 none
    int32_t ceilinglightsec; // sector whose light the ceiling uses, -1 none

    int32_t bottommap, midmap, topmap; // colour maps around the fake planes, 0 none

    msecnode_t *touching_thinglist; // objects overlapping the sector

    int32_t linecount;
    line_t **lines; // the lines bounding the sector
};

struct side_t
{
    fixed_t textureoffset;
    fixed_t rowoffset;
    int16_t toptexture; // texture numbers, 0 none
    int16_t bottomtexture;
    int16_t midtexture;
    sector_t *sector;
    // The special of the line that owns this side as its right side (written
    // while loading); for a translucent line, its translucency table.
    int32_t special;
};

enum slopetype_t
{
    ST_HORIZONTAL,
    ST_VERTICAL,
    ST_POSITIVE,
    ST_NEGATIVE
};

struct line_t
{
    vertex_t *v1, *v2;
    fixed_t dx, dy; // v2 - v1
    int16_t flags;  // ML_ bits
    int16_t special;
    int16_t tag;
    int16_t sidenum[2]; // right, left; -1 none
    fixed_t bbox[4];    // BOXTOP, BOXBOTTOM, BOXLEFT, BOXRIGHT
    slopetype_t slopetype;
    sector_t *frontsector; // null when the side is missing
    sector_t *backsector;
    int32_t validcount;
    void *specialdata; // active special thinker
    int32_t tranlump;  // -1 opaque, 0 default table, n > 0 table in lump n - 1
    int32_t firsttag, nexttag;
};

// One sector an object overlaps; threaded both ways: through the object
// (m_tprev/m_tnext, headed by mobj_t.touching_sectorlist) and through the
// sector (m_sprev/m_snext, headed by sector_t.touching_thinglist).
struct msecnode_t
{
    sector_t *m_sector;
    mobj_t *m_thing;
    msecnode_t *m_tprev;
    msecnode_t *m_tnext;
    msecnode_t *m_sprev;
    msecnode_t *m_snext;
    bool visited;
};

// A piece of a line bounding a subsector.
struct seg_t
{
    vertex_t *v1, *v2;
    fixed_t offset; // distance along the line to the seg's start
    angle_t angle;
    side_t *sidedef;
    line_t *linedef;
    sector_t *frontsector;
    sector_t *backsector; // null for a one-sided seg
};

// A convex piece of a sector: a run of segs.
struct subsector_t
{
    sector_t *sector;
    int16_t numlines;
    int16_t firstline;
};

// A BSP node: a partition line and two children.
struct node_t
{
    fixed_t x, y, dx, dy; // the partition line
    fixed_t bbox[2][4];   // right then left child boxes (BOXTOP..)
    uint16_t children[2]; // right, left; NF_SUBSECTOR marks a subsector
};
