/*
 * Derives from the engine's tables how many frames each sprite has and what each of them shows. A
 * first pass over the states sizes the frame lists. Then the state sequences of each thing type
 * are followed, and the first sequence to reach a frame decides its role and place, so the order
 * of types and of sequences matters. Frames that no sequence reached are filled in at the end.
 */
#include "sg_frames.h"

#include "info.h"
#include "p_mobj.h"

#include <algorithm>

namespace samplegame
{

// Frames past 25 run on into the characters after 'Z': 26 gives '['.
char frame_letter(int frame)
{
    return char('A' + frame);
}

namespace
{

struct Assigned
{
    bool set = false;
    FrameInfo info;
};

} // namespace

std::vector<SpriteFrames> sprite_frames()
{
    std::vector<SpriteFrames> out(NUMSPRITES);
    for (int s = 0; s < NUMSPRITES; s++)
    {
        out[s].name = sprnames[s];
        out[s].sprite = s;
    }
    // Highest frame per sprite, over every state (the engine requires each
    // frame from A up to it).
    for (int i = 1; i < NUMSTATES; i++)
    {
        const state_t &st = states[i];
        int f = int(st.frame & FF_FRAMEMASK);
        if (st.sprite < 0 || st.sprite >= NUMSPRITES)
            continue;
        auto &fr = out[st.sprite].frames;
        // Growing to f + 1 also creates the frames skipped on the way: a sprite with just frame 3
        // named gets four entries.
        if (int(fr.size()) <= f)
            fr.resize(f + 1);
    }

    std::vector<std::vector<Assigned>> roles(NUMSPRITES);
    for (int s = 0; s < NUMSPRITES; s++)
        roles[s].resize(out[s].frames.size());

    // Monsters and the player first so that the walking frames they share
    // with their corpses keep their roles.
    std::vector<int> order;
    for (int t = 0; t < NUMMOBJTYPES; t++)
        if (t == MT_PLAYER || (mobjinfo[t].flags & MF_COUNTKILL) || t == MT_SKULL)
            order.push_back(t);
    for (int t = 0; t < NUMMOBJTYPES; t++)
        if (std::find(order.begin(), order.end(), t) == order.end())
            order.push_back(t);

    for (int t : order)
    {
        const mobjinfo_t &mi = mobjinfo[t];
        bool is_monster = t == MT_PLAYER || (mi.flags & MF_COUNTKILL) || t == MT_SKULL;
        // Shared by all sequences of one type, so a sequence stops where it meets states already
        // followed. An attack that returns to walking thus adds just its own frames, and a looping
        // sequence ends. Walking is listed before idle, so a frame used by both counts as walking.
        std::vector<bool> seen(NUMSTATES, false);
        const struct
        {
            int start;
            Role role;
        } chains[] = {
            {mi.seestate, Role::walk},     {mi.missilestate, Role::attack}, {mi.meleestate, Role::attack},
            {mi.painstate, Role::pain},    {mi.spawnstate, Role::idle},     {mi.deathstate, Role::death},
            {mi.xdeathstate, Role::xdeath}, {mi.raisestate, Role::death},
        };
        for (const auto &ch : chains)
        {
            if (ch.start <= 0 || ch.start >= NUMSTATES)
                continue;
            // The distinct frames of the sequence, in order of appearance.
            std::vector<std::pair<int, int>> frames; // sprite, frame
            std::vector<bool> bright;
            for (int st = ch.start; st > 0 && st < NUMSTATES && !seen[st]; st = states[st].nextstate)
            {
                seen[st] = true;
                int spr = states[st].sprite;
                int f = int(states[st].frame & FF_FRAMEMASK);
                auto key = std::make_pair(spr, f);
                auto it = std::find(frames.begin(), frames.end(), key);
                if (it == frames.end())
                {
                    // A repeated frame keeps its first place: states showing A, B, A, C give A 0,
                    // B 1, C 2 and a count of 3.
                    frames.push_back(key);
                    bright.push_back((states[st].frame & FF_FULLBRIGHT) != 0);
                }
                // Negative tics hold a state for ever, so whatever follows is not part of the
                // sequence.
                if (states[st].tics < 0)
                    break;
            }
            for (size_t k = 0; k < frames.size(); k++)
            {
                int spr = frames[k].first, f = frames[k].second;
                if (spr < 0 || spr >= NUMSPRITES)
                    continue;
                SpriteFrames &sf = out[spr];
                // Recorded before the role is checked, so the sprite lists each type that shows it
                // even where another type has claimed the frame.
                if (std::find(sf.types.begin(), sf.types.end(), t) == sf.types.end())
                    sf.types.push_back(t);
                if (is_monster)
                    sf.monster = true;
                if (mi.flags & MF_MISSILE)
                    sf.missile = true;
                // The first pass covered each state from 1 up, so f lies inside the list.
                Assigned &a = roles[spr][f];
                if (a.set)
                    continue;
                a.set = true;
                a.info.role = ch.role;
                a.info.index = int(k);
                a.info.count = int(frames.size());
                a.info.bright = bright[k];
            }
        }
    }
    for (int s = 0; s < NUMSPRITES; s++)
        for (size_t f = 0; f < out[s].frames.size(); f++)
        {
            if (roles[s][f].set)
                out[s].frames[f] = roles[s][f].info;
            else
            {
                // Frames only other states name: their own sequence by letter.
                FrameInfo fi;
                fi.role = Role::other;
                fi.index = int(f);
                fi.count = int(out[s].frames.size());
                // One full-bright state is enough to mark the frame bright.
                for (int i = 1; i < NUMSTATES; i++)
                    if (states[i].sprite == s && int(states[i].frame & FF_FRAMEMASK) == int(f) &&
                        (states[i].frame & FF_FULLBRIGHT))
                        fi.bright = true;
                out[s].frames[f] = fi;
            }
        }
    return out;
}

} // namespace samplegame
