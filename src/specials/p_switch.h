// Switches and buttons, and the use dispatcher.
#pragma once

#include "vorntype.h"

struct line_t;
struct mobj_t;

constexpr int MAXBUTTONS = 16;
constexpr int BUTTONTIME = 35; // tics before a repeatable switch flips back

enum bwhere_e
{
    top,
    middle,
    bottom
};

struct button_t
{
    line_t *line;
    bwhere_e where;
    int btexture;
    int btimer; // 0: the record is free
    const mobj_t *soundorg;
};

extern button_t buttonlist[MAXBUTTONS];
extern int *switchlist; // texture pairs, ended by -1
extern int numswitches;

void P_InitSwitchList();
// Forgets the switch list (the zone block is left to Z_Reset).
void P_ResetSwitchList();
bool P_UseSpecialLine(mobj_t *thing, line_t *line, int side);
void P_ChangeSwitchTexture(line_t *line, int useAgain);
void P_StartButton(line_t *line, bwhere_e w, int texture, int time);
// Puts a button's texture back, clicks and frees the record.
void P_FinishButton(button_t *b);
