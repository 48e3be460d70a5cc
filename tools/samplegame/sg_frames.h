// Which sprite frames the engine's state table needs, and what each frame
// shows, worked out from the thing table: the states a thing type reaches
// from its walking, attacking, pain, idle, death and gib entries give each
// frame letter its role and its place in the sequence.
#pragma once

#include <string>
#include <vector>

namespace samplegame
{

enum class Role
{
    walk,   // see state sequence (monsters, player)
    attack, // missile or melee sequence
    pain,
    idle,   // spawn sequence (also items and decorations, and missiles in flight)
    death,
    xdeath, // gibbing
    other   // named by a state no thing type's entries reach (or by none)
};

struct FrameInfo
{
    Role role = Role::other;
    int index = 0;  // place among the distinct frames of its sequence
    int count = 1;  // distinct frames in the sequence
    bool bright = false;
    double phase() const { return count > 0 ? double(index) / count : 0; }
    // 0 for the first frame, 1 for the last.
    double progress() const { return count > 1 ? double(index) / (count - 1) : 1; }
};

struct SpriteFrames
{
    std::string name; // four letters
    int sprite = 0;   // spritenum_t
    std::vector<FrameInfo> frames; // frame 0 .. highest frame any state names
    std::vector<int> types;        // thing types whose states show it
    bool missile = false;          // shown by a missile type
    bool monster = false;          // shown by a monster or the player
};

// Every sprite of the engine's name list, in order.
std::vector<SpriteFrames> sprite_frames();

char frame_letter(int frame);

} // namespace samplegame
