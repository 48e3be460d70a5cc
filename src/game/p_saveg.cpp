// Saved games: the archive sections and their checked reading.
//
// Writing goes field by field through the byte writer: pointer slots and
// fill bytes are zeros, a thinker's function slot is 1 when it runs and 0 in
// stasis, and map objects are referred to by their ordinal (1-based position
// among the saved objects), numbered in a side table.
//
// Reading first parses and checks the whole file into a savegame_t; only a
// file that passes every check is applied, to a level started for its map.
#include "p_saveg.h"

#include "am_map.h"
#include "info.h"
#include "m_bytes.h"
#include "p_enemy.h"
#include "p_maputl.h"
#include "p_setup.h"
#include "p_tick.h"
#include "r_data.h"
#include "r_defs.h"
#include "r_things.h"
#include "sounds.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include "g_game.h"

#include <cstring>
#include <unordered_map>
#include <unordered_set>

// Turns the running level into the bytes of a saved game and back. Each P_Archive function appends
// one section, and the P_UnArchive function of the same name reads the same fields in the same
// order, so the two must change together. P_ParseSaveGame runs the readers in file order into a
// savegame_t and returns null or the text of the first error met; P_RestoreSaveGame then copies
// that record into the global level state and new zone blocks. The file holds no sector, line or
// side counts: these come from the map through savelimits_t.
size_t savegamesize = SAVEGAMESIZE;

// Makes room for size more bytes ahead of a section, keeping 1024 bytes spare. Callers pass an
// upper bound that includes alignment fill. savegamesize is shared by all calls and only grows
// here, so a later save starts from the largest limit reached so far.
void CheckSaveGame(ByteWriter &w, size_t size)
{
    size_t offset = w.size();
    // The step is rounded down to a multiple of 1024 after adding 2047, so it is at least size +
    // 1024. For size 408 it is 2455 & ~1023 = 2048, which covers the 408 bytes and the spare 1024.
    if (offset + size + 1024 > savegamesize)
        savegamesize += (size + 2047) & ~(size_t)1023;
    // The limit can already be high enough while this writer's buffer is still small, for instance
    // with a new writer after an earlier large save, so the capacity is compared on its own.
    if (w.buffer().capacity() < savegamesize)
        w.buffer().reserve(savegamesize);
}

// Pads with zeros to the next multiple of 4, counted from the start of the writer's buffer: at
// size 5 it adds three bytes, at size 8 none. AlignReader counts from the start of the reader's
// data, so both must begin at the first byte of the file.
void P_AlignWriter(ByteWriter &w)
{
    while (w.size() & 3)
        w.u8(0);
}

namespace
{
// Skips the fill bytes that P_AlignWriter put in. It must be called at exactly the places where
// the writer aligned, or every later field is read shifted.
void AlignReader(ByteReader &r)
{
    // The outer mask turns a full 4 into 0: position 5 gives 4 - 1 = 3, position 8 gives 4 - 0 = 4
    // and then 0.
    size_t pad = (4 - (r.pos() & 3)) & 3;
    r.skip(pad);
}

// The index into states, with null stored as 0. A null state and state 0 therefore look the same
// in the file: the player reader turns 0 back into null, while the map object reader turns it into
// &states[0].
int StateNum(const state_t *st) { return st ? (int)(st - states) : 0; }

// Writes the 24 bytes that start every saved thinker. Only the third slot carries information; the
// links are made anew when the thinker is added to the list on restoring.
void ThinkerHeader(ByteWriter &w, bool active)
{
    w.u32le(0); // prev
    w.u32le(0); // next
    w.u32le(active ? 1 : 0);
    w.u32le(0); // cnext
    w.u32le(0); // cprev
    w.u32le(0); // references (rebuilt on reading)
}

// Reads a thinker header; returns whether its function slot says it runs.
bool ReadThinkerHeader(ByteReader &r)
{
    // Steps over the two list links, reads the function slot, then steps over the last three
    // slots: 8 + 4 + 12 = 24 bytes, the same as ThinkerHeader writes.
    r.skip(8);
    bool active = r.u32le() != 0;
    r.skip(12);
    return active;
}

// The index into sectors, or -1 for null. The specials reader refuses -1, so a special saved
// without a sector makes the file unreadable.
int SectorNum(const sector_t *s) { return s ? (int)(s - sectors) : -1; }
} // namespace

// ---------------------------------------------------------------------------
// Players.

void P_ArchivePlayers(ByteWriter &w)
{
    // Only players in the game get a record, and no player number is stored with it. The reader
    // finds out whose record comes next from the playeringame flags in the header, so those flags
    // must match the ones used here.
    for (int i = 0; i < MAXPLAYERS; i++)
    {
        if (!playeringame[i])
            continue;
        // The extra 4 covers the at most three fill bytes of the alignment that follows.
        CheckSaveGame(w, SAVE_PLAYER_SIZE + 4);
        P_AlignWriter(w);
        const player_t &p = players[i];
        // The player's map object is not stored here. The link is kept from the other side, in the
        // object's player slot, and P_RestoreSaveGame sets mo again when it makes that object.
        w.u32le(0); // mo
        w.s32le(p.playerstate);
        w.s8(p.cmd.forwardmove);
        w.s8(p.cmd.sidemove);
        w.s16le(p.cmd.angleturn);
        w.s16le(p.cmd.consistancy);
        w.u8(p.cmd.chatchar);
        w.u8(p.cmd.buttons);
        w.s32le(p.viewz);
        w.s32le(p.viewheight);
        w.s32le(p.deltaviewheight);
        w.s32le(p.bob);
        w.s32le(p.momx);
        w.s32le(p.momy);
        w.s32le(p.health);
        w.s32le(p.armorpoints);
        w.s32le(p.armortype);
        for (int k = 0; k < NUMPOWERS; k++)
            w.s32le(p.powers[k]);
        for (int k = 0; k < NUMCARDS; k++)
            w.u32le(p.cards[k] ? 1 : 0);
        w.u32le(p.backpack ? 1 : 0);
        for (int k = 0; k < MAXPLAYERS; k++)
            w.s32le(p.frags[k]);
        w.s32le(p.readyweapon);
        w.s32le(p.pendingweapon);
        for (int k = 0; k < NUMWEAPONS; k++)
            w.u32le(p.weaponowned[k] ? 1 : 0);
        for (int k = 0; k < NUMAMMO; k++)
            w.s32le(p.ammo[k]);
        for (int k = 0; k < NUMAMMO; k++)
            w.s32le(p.maxammo[k]);
        w.s32le(p.attackdown);
        w.s32le(p.usedown);
        w.s32le(p.cheats);
        w.s32le(p.refire);
        w.s32le(p.killcount);
        w.s32le(p.itemcount);
        w.s32le(p.secretcount);
        w.u32le(0); // message
        w.s32le(p.damagecount);
        w.s32le(p.bonuscount);
        w.u32le(0); // attacker
        w.s32le(p.extralight);
        w.s32le(p.fixedcolormap);
        w.s32le(p.colormap);
        for (int k = 0; k < NUMPSPRITES; k++)
        {
            w.s32le(StateNum(p.psprites[k].state));
            w.s32le(p.psprites[k].tics);
            w.s32le(p.psprites[k].sx);
            w.s32le(p.psprites[k].sy);
        }
        w.u32le(p.didsecret ? 1 : 0);
    }
}

// Reads the players into sg without touching the live players array. The header must have been
// read first, since sg->playeringame decides how many records there are. Enumerated values and
// state numbers wait in plain ints until their range is checked, and only then become enums or
// pointers.
const char *P_UnArchivePlayers(ByteReader &r, savegame_t *sg)
{
    for (int i = 0; i < MAXPLAYERS; i++)
    {
        if (!sg->playeringame[i])
            continue;
        AlignReader(r);
        player_t &p = sg->players[i];
        p = player_t{};
        r.skip(4);
        int ps = r.s32le();
        p.cmd.forwardmove = r.s8();
        p.cmd.sidemove = r.s8();
        p.cmd.angleturn = r.s16le();
        p.cmd.consistancy = r.s16le();
        p.cmd.chatchar = r.u8();
        p.cmd.buttons = r.u8();
        p.viewz = r.s32le();
        p.viewheight = r.s32le();
        p.deltaviewheight = r.s32le();
        p.bob = r.s32le();
        p.momx = r.s32le();
        p.momy = r.s32le();
        p.health = r.s32le();
        p.armorpoints = r.s32le();
        p.armortype = r.s32le();
        for (int k = 0; k < NUMPOWERS; k++)
            p.powers[k] = r.s32le();
        for (int k = 0; k < NUMCARDS; k++)
            p.cards[k] = r.u32le() != 0;
        p.backpack = r.u32le() != 0;
        for (int k = 0; k < MAXPLAYERS; k++)
            p.frags[k] = r.s32le();
        int ready = r.s32le();
        int pending = r.s32le();
        for (int k = 0; k < NUMWEAPONS; k++)
            p.weaponowned[k] = r.u32le() != 0;
        for (int k = 0; k < NUMAMMO; k++)
            p.ammo[k] = r.s32le();
        for (int k = 0; k < NUMAMMO; k++)
            p.maxammo[k] = r.s32le();
        p.attackdown = r.s32le();
        p.usedown = r.s32le();
        p.cheats = r.s32le();
        p.refire = r.s32le();
        p.killcount = r.s32le();
        p.itemcount = r.s32le();
        p.secretcount = r.s32le();
        r.skip(4); // message
        p.damagecount = r.s32le();
        p.bonuscount = r.s32le();
        r.skip(4); // attacker
        p.extralight = r.s32le();
        p.fixedcolormap = r.s32le();
        p.colormap = r.s32le();
        int pst[NUMPSPRITES];
        for (int k = 0; k < NUMPSPRITES; k++)
        {
            pst[k] = r.s32le();
            p.psprites[k].tics = r.s32le();
            p.psprites[k].sx = r.s32le();
            p.psprites[k].sy = r.s32le();
        }
        p.didsecret = r.u32le() != 0;
        // One test after the whole record stands for all the reads above it. It comes before the
        // range checks so that a short file is reported as such and not as a bad value.
        if (!r.ok())
            return "Bad savegame: the file ends inside a player";
        if (ps < PST_LIVE || ps > PST_REBORN)
            return "Bad savegame: a player's state is out of range";
        p.playerstate = (playerstate_t)ps;
        if (ready < 0 || ready >= NUMWEAPONS || pending < 0 || pending > wp_nochange)
            return "Bad savegame: a player's weapon is out of range";
        p.readyweapon = (weapontype_t)ready;
        p.pendingweapon = (weapontype_t)pending;
        for (int k = 0; k < NUMPSPRITES; k++)
        {
            if (pst[k] < 0 || pst[k] >= NUMSTATES)
                return "Bad savegame: a player's weapon sprite state is out of range";
            // Index 0 stands for no state, matching what StateNum writes for a null pointer, so a
            // weapon sprite that was switched off stays off.
            p.psprites[k].state = pst[k] ? &states[pst[k]] : nullptr;
        }
        if (p.fixedcolormap < 0 || p.fixedcolormap >= NUMCOLORMAPS + 2)
            return "Bad savegame: a player's colour map is out of range";
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// World.

void P_ArchiveWorld(ByteWriter &w)
{
    // Adds up the exact record sizes: 18 bytes for a sector (two 32-bit heights and five 16-bit
    // values), 6 for a line, 14 for each side, and 4 for alignment. Two sectors and one line with
    // a single side need 36 + 6 + 14 + 4 = 60 bytes.
    size_t size = (size_t)numsectors * 18 + (size_t)numlines * 6 + 4;
    for (int i = 0; i < numlines; i++)
        for (int j = 0; j < 2; j++)
            if (lines[i].sidenum[j] != -1)
                size += 14;
    CheckSaveGame(w, size);
    P_AlignWriter(w);
    for (int i = 0; i < numsectors; i++)
    {
        const sector_t &s = sectors[i];
        w.s32le(s.floorheight);
        w.s32le(s.ceilingheight);
        w.s16le(s.floorpic);
        w.s16le(s.ceilingpic);
        w.s16le(s.lightlevel);
        w.s16le(s.special);
        w.s16le(s.tag);
    }
    for (int i = 0; i < numlines; i++)
    {
        const line_t &l = lines[i];
        w.s16le(l.flags);
        w.s16le(l.special);
        w.s16le(l.tag);
        for (int j = 0; j < 2; j++)
        {
            // A missing side leaves no trace in the file. The reader knows to expect none because
            // savelimits_t says the same about this line, so both must agree on which lines have a
            // second side.
            if (l.sidenum[j] == -1)
                continue;
            // Sides are written under the line that uses them, without their number. A side shared
            // by two lines is written twice with the same values, which does no harm when both
            // copies are put back.
            const side_t &si = sides[l.sidenum[j]];
            w.s32le(si.textureoffset);
            w.s32le(si.rowoffset);
            w.s16le(si.toptexture);
            w.s16le(si.bottomtexture);
            w.s16le(si.midtexture);
        }
    }
}

// Reads the sectors, then each line with its sides. Since the counts come from lim, the section
// can only be read with the limits of the map the game was saved on. Flats and textures are
// checked against the loaded tables because they serve as indexes later.
const char *P_UnArchiveWorld(ByteReader &r, const savelimits_t &lim, savegame_t *sg)
{
    AlignReader(r);
    // Tests for all the sectors at once, so no read in the loop below can run past the end.
    if (!r.has((size_t)lim.numsectors * 18))
        return "Bad savegame: the file ends inside the sectors";
    sg->sectors.resize((size_t)lim.numsectors);
    for (auto &s : sg->sectors)
    {
        s.floorheight = r.s32le();
        s.ceilingheight = r.s32le();
        s.floorpic = r.s16le();
        s.ceilingpic = r.s16le();
        s.lightlevel = r.s16le();
        s.special = r.s16le();
        s.tag = r.s16le();
        if (s.floorpic < 0 || s.floorpic >= lim.numflats || s.ceilingpic < 0 || s.ceilingpic >= lim.numflats)
            return "Bad savegame: a sector's flat is out of range";
    }
    sg->lines.resize((size_t)lim.numlines);
    // Sectors and lines are sized to their count and overwritten, but sides are appended one by
    // one, so entries from an earlier use of sg must go first.
    sg->sides.clear();
    for (int i = 0; i < lim.numlines; i++)
    {
        savedline_t &l = sg->lines[(size_t)i];
        l.flags = r.s16le();
        l.special = r.s16le();
        l.tag = r.s16le();
        // Play relies on the loader's rule that only a line with a back
        // side is two-sided.
        if ((l.flags & ML_TWOSIDED) && lim.linesides[(size_t)i][1] == -1)
            return "Bad savegame: a line without a back side is marked two-sided";
        for (int j = 0; j < 2; j++)
        {
            // The side number comes from the map's own line data and is kept with the values, so
            // that P_RestoreSaveGame can find the side without looking at the lines again.
            int sn = lim.linesides[(size_t)i][j];
            if (sn == -1)
                continue;
            savedside_t s;
            s.sidenum = sn;
            s.textureoffset = r.s32le();
            s.rowoffset = r.s32le();
            s.toptexture = r.s16le();
            s.bottomtexture = r.s16le();
            s.midtexture = r.s16le();
            for (int t : {s.toptexture, s.bottomtexture, s.midtexture})
                if (t < 0 || t >= lim.numtextures)
                    return "Bad savegame: a side's texture is out of range";
            sg->sides.push_back(s);
        }
        if (!r.ok())
            return "Bad savegame: the file ends inside the lines";
    }
    // With no lines the loop never tests the reader, so the result is taken from it once more
    // here.
    return r.ok() ? nullptr : "Bad savegame: the file ends inside the world";
}

// ---------------------------------------------------------------------------
// Map objects.

void P_ArchiveThinkers(ByteWriter &w)
{
    // Ordinals in a side table; the objects themselves are not touched.
    std::unordered_map<const mobj_t *, uint32_t> ordinal;
    // Numbers all the objects before any is written, since an object may refer to one that stands
    // later in the list. The writing loop below uses the same test and the same order, so the n-th
    // record in the file is the object with ordinal n.
    uint32_t count = 0;
    for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
        if (th->function == P_MobjThinker)
            ordinal[(const mobj_t *)th] = ++count;
    // Gives 0 for null and also for an object that is not among those being saved, such as one
    // already taken out of play whose address is still held. The address is only looked up and
    // never followed.
    auto ord = [&](const mobj_t *m) -> uint32_t {
        if (!m)
            return 0;
        auto it = ordinal.find(m);
        return it == ordinal.end() ? 0 : it->second;
    };

    // Room for the two brain values, the object records, the closing zero byte and one sound
    // target for each sector. Each object is given 8 bytes more than its record, of which the
    // class byte and its fill use at most 4.
    CheckSaveGame(w, 8 + (size_t)count * (SAVE_MOBJ_SIZE + 8) + 1 + (size_t)numsectors * 4);
    w.s32le(brain.easy);
    w.s32le(brain.targeton);
    for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
    {
        if (th->function != P_MobjThinker)
            continue;
        const mobj_t *m = (const mobj_t *)th;
        // A 1 announces another object and a 0 ends the list, so no count is stored. The byte
        // comes before the alignment, as the reader has to see it first to know whether there is
        // anything to align for.
        w.u8(1);
        P_AlignWriter(w);
        ThinkerHeader(w, true);
        w.s32le(m->x);
        w.s32le(m->y);
        w.s32le(m->z);
        w.u32le(0); // snext
        w.u32le(0); // sprev
        w.u32le(m->angle);
        w.s32le(m->sprite);
        w.s32le(m->frame);
        w.u32le(0); // bnext
        w.u32le(0); // bprev
        w.u32le(0); // subsector
        w.s32le(m->floorz);
        w.s32le(m->ceilingz);
        w.s32le(m->radius);
        w.s32le(m->height);
        w.s32le(m->momx);
        w.s32le(m->momy);
        w.s32le(m->momz);
        w.s32le(m->validcount);
        w.s32le(m->type);
        w.u32le(0); // info
        w.s32le(m->tics);
        w.s32le(StateNum(m->state));
        w.s32le(m->flags);
        w.s32le(m->health);
        w.s16le(m->movedir);
        w.s16le(m->movecount);
        w.u32le(ord(m->target));
        w.s16le(m->reactiontime);
        w.s16le(m->threshold);
        // The player is stored as its index plus 1, leaving 0 for an object that belongs to no
        // player: the first player is 1.
        w.u32le(m->player ? (uint32_t)(m->player - players) + 1 : 0);
        w.s16le(m->lastlook);
        w.s16le(m->spawnpoint.x);
        w.s16le(m->spawnpoint.y);
        w.s16le(m->spawnpoint.angle);
        w.s16le(m->spawnpoint.type);
        w.s16le(m->spawnpoint.options);
        w.u32le(ord(m->tracer));
        w.u32le(ord(m->lastenemy));
        w.u32le(ord(m->above_thing));
        w.u32le(ord(m->below_thing));
        w.u32le(0); // touching_sectorlist
    }
    // Nothing is aligned after the closing zero, so the sound targets usually start at an odd
    // place; the reader does not align here either.
    w.u8(0);
    for (int i = 0; i < numsectors; i++)
        w.u32le(ord(sectors[i].soundtarget));
}

// Reads the objects up to the zero class byte, then the sound targets. References between objects
// stay ordinals, because the real objects do not exist until P_RestoreSaveGame makes them. Each
// player in the game must own exactly one object, which the linked flags enforce.
const char *P_UnArchiveThinkers(ByteReader &r, const savelimits_t &lim, savegame_t *sg)
{
    sg->brain_easy = r.s32le();
    sg->brain_targeton = r.s32le();
    sg->mobjs.clear();
    bool linked[MAXPLAYERS] = {};
    for (;;)
    {
        int tclass = r.u8();
        if (!r.ok())
            return "Bad savegame: the file ends inside the map objects";
        if (tclass == 0)
            break;
        if (tclass != 1)
            return "Bad savegame: unknown class of map object";
        // Comes after the class byte, in step with the writer, and before the size test, so that
        // the test counts from the first byte of the record.
        AlignReader(r);
        if (!r.has(SAVE_MOBJ_SIZE))
            return "Bad savegame: the file ends inside a map object";
        savedmobj_t s;
        mobj_t &m = s.mo;
        ReadThinkerHeader(r);
        m.x = r.s32le();
        m.y = r.s32le();
        m.z = r.s32le();
        r.skip(8);
        m.angle = r.u32le();
        int sprite = r.s32le();
        m.frame = r.s32le();
        r.skip(12);
        m.floorz = r.s32le();
        m.ceilingz = r.s32le();
        m.radius = r.s32le();
        m.height = r.s32le();
        m.momx = r.s32le();
        m.momy = r.s32le();
        m.momz = r.s32le();
        m.validcount = r.s32le();
        int type = r.s32le();
        r.skip(4);
        m.tics = r.s32le();
        int st = r.s32le();
        m.flags = r.s32le();
        m.health = r.s32le();
        m.movedir = r.s16le();
        m.movecount = r.s16le();
        // An ordinal too large for an int turns negative in the cast and is refused by the o < 0
        // test after the loop.
        s.target = (int)r.u32le();
        m.reactiontime = r.s16le();
        m.threshold = r.s16le();
        uint32_t pl = r.u32le();
        m.lastlook = r.s16le();
        m.spawnpoint.x = r.s16le();
        m.spawnpoint.y = r.s16le();
        m.spawnpoint.angle = r.s16le();
        m.spawnpoint.type = r.s16le();
        m.spawnpoint.options = r.s16le();
        s.tracer = (int)r.u32le();
        s.lastenemy = (int)r.u32le();
        s.above = (int)r.u32le();
        s.below = (int)r.u32le();
        r.skip(4);

        if (type < 0 || type >= NUMMOBJTYPES)
            return "Bad savegame: a map object's type is out of range";
        m.type = (mobjtype_t)type;
        if (st < 0 || st >= NUMSTATES)
            return "Bad savegame: a map object's state is out of range";
        m.state = &states[st];
        if (sprite < 0 || sprite >= NUMSPRITES)
            return "Bad savegame: a map object's sprite is out of range";
        m.sprite = (spritenum_t)sprite;
        // The frame must be one the renderer can draw: the state's own, or
        // one the sprite has.
        bool frame_ok = (sprite == states[st].sprite && m.frame == states[st].frame) ||
                        (m.frame >= 0 && (!sprites || sprite >= numsprites ||
                                          (m.frame & FF_FRAMEMASK) < sprites[sprite].numframes));
        // The frame the object's state itself names is accepted as it stands. Any other frame must
        // not be negative and, with its flag bits masked off, must lie below the sprite's frame
        // count; when there is no table entry for the sprite, that last comparison is left out.
        if (!frame_ok)
            return "Bad savegame: a map object's frame is out of range";
        if (m.movedir < 0 || m.movedir > 8)
            return "Bad savegame: a map object's direction is out of range";
        if (m.lastlook < 0 || m.lastlook >= MAXPLAYERS)
            return "Bad savegame: a map object's last player looked at is out of range";
        // Compared while still unsigned, so a huge number cannot slip through as a negative one.
        // MAXPLAYERS itself is allowed, because the stored number is the index plus 1.
        if (pl > MAXPLAYERS)
            return "Bad savegame: a map object's player is out of range";
        // Undoes the offset of the writer: 0 becomes -1 for no player, 1 becomes player 0.
        s.playernum = (int)pl - 1;
        if (s.playernum >= 0)
        {
            if (!sg->playeringame[s.playernum])
                return "Bad savegame: a map object belongs to a player not in the game";
            // Two objects for one player would leave players[].mo pointing at the later one while
            // both claim the player.
            if (linked[s.playernum])
                return "Bad savegame: a player has two map objects";
            linked[s.playernum] = true;
        }
        sg->mobjs.push_back(s);
    }
    // The references can be checked only now, when the number of objects is known. Ordinals start
    // at 1 and 0 means none, so with three objects the values 0 to 3 are accepted.
    size_t count = sg->mobjs.size();
    for (const savedmobj_t &s : sg->mobjs)
        for (int o : {s.target, s.tracer, s.lastenemy, s.above, s.below})
            if (o < 0 || (size_t)o > count)
                return "Bad savegame: a map object refers to an object that is not there";
    // The player record holds no object link of its own, so without this test a player could enter
    // the restored level with mo still null.
    for (int i = 0; i < MAXPLAYERS; i++)
        if (sg->playeringame[i] && !linked[i])
            return "Bad savegame: a player in the game has no map object";
    if (!r.has((size_t)lim.numsectors * 4))
        return "Bad savegame: the file ends inside the sound targets";
    sg->soundtargets.resize((size_t)lim.numsectors);
    for (int &t : sg->soundtargets)
    {
        uint32_t o = r.u32le();
        // An ordinal beyond the saved objects gives none.
        t = o > count ? 0 : (int)o;
    }
    return r.ok() ? nullptr : "Bad savegame: the file ends inside the map objects";
}

// ---------------------------------------------------------------------------
// Specials.

namespace
{
// These numbers are the class bytes in the file and also the indexes of the sizes table in
// P_UnArchiveSpecials. Putting a new class anywhere changes tc_endspecials or the numbers behind
// it, and with them the meaning of files already written.
enum
{
    tc_ceiling,
    tc_door,
    tc_floor,
    tc_plat,
    tc_flash,
    tc_strobe,
    tc_glow,
    tc_elevator,
    tc_scroll,
    tc_pusher,
    tc_flicker,
    tc_endspecials
};
} // namespace

// Walks the thinker list once and writes a class byte and a record for every kind of mover, light,
// scroller and pusher it knows by function. Thinkers that match no branch, the map objects among
// them, are passed over.
void P_ArchiveSpecials(ByteWriter &w)
{
    // Movers in stasis are kept in the thinker list without a function;
    // their active lists tell which class they are.
    std::unordered_set<const thinker_t *> ceilings, plats;
    // A mover in stasis has a null function, so the function cannot tell a ceiling from a
    // platform. The sets hold the thinkers named by the active lists, which lets the loop below
    // settle it with a lookup instead of walking a list each time.
    for (ceilinglist_t *cl = activeceilings; cl; cl = cl->next)
        ceilings.insert(&cl->ceiling->thinker);
    for (platlist_t *pl = activeplats; pl; pl = pl->next)
        plats.insert(&pl->plat->thinker);

    for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
    {
        // The largest record is the ceiling's with 80 bytes; the class byte and three fill bytes
        // bring it to 84. A bigger record needs a bigger number here.
        CheckSaveGame(w, 84);
        think_t f = th->function;
        if (f == T_MoveCeiling || (!f && ceilings.count(th)))
        {
            const ceiling_t *c = (const ceiling_t *)th;
            w.u8(tc_ceiling);
            P_AlignWriter(w);
            // Ceilings and platforms are the two classes whose function slot matters: 0 brings the
            // mover back in stasis. The other classes are recognised by a function that is set, so
            // they pass true.
            ThinkerHeader(w, f != nullptr);
            w.s32le(c->type);
            w.s32le(SectorNum(c->sector));
            w.s32le(c->bottomheight);
            w.s32le(c->topheight);
            w.s32le(c->speed);
            w.s32le(c->oldspeed);
            w.u32le(c->crush ? 1 : 0);
            w.s32le(c->newspecial);
            w.s32le(c->oldspecial);
            w.s16le(c->texture);
            // Fills the 16-bit texture up to four bytes, so the fields after it stay aligned.
            w.u16le(0);
            w.s32le(c->direction);
            w.s32le(c->tag);
            w.s32le(c->olddirection);
            w.u32le(0); // list
        }
        else if (f == T_VerticalDoor)
        {
            const vldoor_t *d = (const vldoor_t *)th;
            w.u8(tc_door);
            P_AlignWriter(w);
            ThinkerHeader(w, true);
            w.s32le(d->type);
            w.s32le(SectorNum(d->sector));
            w.s32le(d->topheight);
            w.s32le(d->speed);
            w.s32le(d->direction);
            w.s32le(d->topwait);
            w.s32le(d->topcountdown);
            // The line is stored by index, with -1 for a door that has none.
            w.s32le(d->line ? (int)(d->line - lines) : -1);
            w.s32le(d->lighttag);
        }
        else if (f == T_MoveFloor)
        {
            const floormove_t *fl = (const floormove_t *)th;
            w.u8(tc_floor);
            P_AlignWriter(w);
            ThinkerHeader(w, true);
            w.s32le(fl->type);
            w.u32le(fl->crush ? 1 : 0);
            w.s32le(SectorNum(fl->sector));
            w.s32le(fl->direction);
            w.s32le(fl->newspecial);
            w.s32le(fl->oldspecial);
            w.s16le(fl->texture);
            w.u16le(0);
            w.s32le(fl->floordestheight);
            w.s32le(fl->speed);
        }
        else if (f == T_PlatRaise || (!f && plats.count(th)))
        {
            const plat_t *p = (const plat_t *)th;
            w.u8(tc_plat);
            P_AlignWriter(w);
            ThinkerHeader(w, f != nullptr);
            w.s32le(SectorNum(p->sector));
            w.s32le(p->speed);
            w.s32le(p->low);
            w.s32le(p->high);
            w.s32le(p->wait);
            w.s32le(p->count);
            w.s32le(p->status);
            w.s32le(p->oldstatus);
            w.u32le(p->crush ? 1 : 0);
            w.s32le(p->tag);
            w.s32le(p->type);
            w.u32le(0); // list
        }
        else if (f == T_LightFlash)
        {
            const lightflash_t *l = (const lightflash_t *)th;
            w.u8(tc_flash);
            P_AlignWriter(w);
            ThinkerHeader(w, true);
            // The order of the light fields differs between the classes: the flash and the flicker
            // write maxlight before minlight, the strobe and the glow the other way round. The
            // reader follows each of them, so copying one branch to make another swaps the two
            // levels.
            w.s32le(SectorNum(l->sector));
            w.s32le(l->count);
            w.s32le(l->maxlight);
            w.s32le(l->minlight);
            w.s32le(l->maxtime);
            w.s32le(l->mintime);
        }
        else if (f == T_StrobeFlash)
        {
            const strobe_t *l = (const strobe_t *)th;
            w.u8(tc_strobe);
            P_AlignWriter(w);
            ThinkerHeader(w, true);
            w.s32le(SectorNum(l->sector));
            w.s32le(l->count);
            w.s32le(l->minlight);
            w.s32le(l->maxlight);
            w.s32le(l->darktime);
            w.s32le(l->brighttime);
        }
        else if (f == T_Glow)
        {
            const glow_t *l = (const glow_t *)th;
            w.u8(tc_glow);
            P_AlignWriter(w);
            ThinkerHeader(w, true);
            w.s32le(SectorNum(l->sector));
            w.s32le(l->minlight);
            w.s32le(l->maxlight);
            w.s32le(l->direction);
        }
        else if (f == T_MoveElevator)
        {
            const elevator_t *e = (const elevator_t *)th;
            w.u8(tc_elevator);
            P_AlignWriter(w);
            ThinkerHeader(w, true);
            w.s32le(e->type);
            w.s32le(SectorNum(e->sector));
            w.s32le(e->direction);
            w.s32le(e->floordestheight);
            w.s32le(e->ceilingdestheight);
            w.s32le(e->speed);
        }
        else if (f == T_Scroll)
        {
            const scroll_t *s = (const scroll_t *)th;
            w.u8(tc_scroll);
            // No alignment follows the class byte for scrollers and pushers. The reader leaves it
            // out for the same two classes, and adding it on one side alone would shift the rest
            // of the file.
            ThinkerHeader(w, true);
            w.s32le(s->dx);
            w.s32le(s->dy);
            w.s32le(s->affectee);
            w.s32le(s->control);
            w.s32le(s->last_height);
            w.s32le(s->vdx);
            w.s32le(s->vdy);
            w.s32le(s->accel);
            w.s32le(s->type);
        }
        else if (f == T_Pusher)
        {
            const pusher_t *p = (const pusher_t *)th;
            w.u8(tc_pusher);
            ThinkerHeader(w, true);
            w.s32le(p->type);
            // The source object is not saved; P_RestoreSaveGame looks it up again from the
            // affected sector.
            w.u32le(0); // source
            w.s32le(p->x_mag);
            w.s32le(p->y_mag);
            w.s32le(p->magnitude);
            w.s32le(p->radius);
            w.s32le(p->x);
            w.s32le(p->y);
            w.s32le(p->affectee);
        }
        else if (f == T_FireFlicker)
        {
            const fireflicker_t *l = (const fireflicker_t *)th;
            w.u8(tc_flicker);
            P_AlignWriter(w);
            ThinkerHeader(w, true);
            w.s32le(SectorNum(l->sector));
            w.s32le(l->count);
            w.s32le(l->maxlight);
            w.s32le(l->minlight);
        }
    }
    CheckSaveGame(w, 1);
    w.u8(tc_endspecials);
}

namespace
{
// Both ends are included, so callers checking an index pass the count minus 1. A count of 0 gives
// the range 0 to -1, which refuses everything.
bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }
} // namespace

// Reads records until the closing class byte. Each one is built in a local savedspecial_t and
// joins sg->specials only after all its checks, so a refused record never gets there. Sectors and
// lines stay as numbers beside the record, to become pointers in P_RestoreSaveGame.
const char *P_UnArchiveSpecials(ByteReader &r, const savelimits_t &lim, savegame_t *sg)
{
    sg->specials.clear();
    // Record sizes in bytes in the order of the class numbers, each including the 24-byte thinker
    // header. The glow, for example, is 24 + 4 * 4 = 40. A field added to a record must be counted
    // here as well.
    static const int sizes[tc_endspecials] = {80, 60, 60, 72, 48, 48, 40, 48, 60, 60, 40};
    for (;;)
    {
        int tclass = r.u8();
        if (!r.ok())
            return "Bad savegame: the file ends inside the specials";
        if (tclass == tc_endspecials)
            break;
        // Must come before the lookup in sizes, which has no entry at or beyond tc_endspecials.
        if (tclass > tc_endspecials)
            return "Bad savegame: unknown class of special";
        if (tclass != tc_scroll && tclass != tc_pusher)
            AlignReader(r);
        if (!r.has((size_t)sizes[tclass]))
            return "Bad savegame: the file ends inside a special";
        savedspecial_t s;
        s.tclass = tclass;
        s.active = ReadThinkerHeader(r);
        // Reports a bad number through err and still returns it, so the rest of the record is read
        // in order. Nothing indexes a sector with it, because the record is refused after the
        // switch.
        auto sector = [&](const char *&err) {
            int n = r.s32le();
            if (n < 0 || n >= lim.numsectors)
                err = "Bad savegame: a special's sector is out of range";
            return n;
        };
        // The cases note an error and carry on instead of returning. If several fields are bad, a
        // later assignment replaces an earlier one, so the last failed check gives the message.
        const char *err = nullptr;
        switch (tclass)
        {
        case tc_ceiling: {
            ceiling_t c{};
            int type = r.s32le();
            s.sector = sector(err);
            c.bottomheight = r.s32le();
            c.topheight = r.s32le();
            c.speed = r.s32le();
            c.oldspeed = r.s32le();
            c.crush = r.u32le() != 0;
            c.newspecial = r.s32le();
            c.oldspecial = r.s32le();
            c.texture = r.s16le();
            r.skip(2);
            c.direction = r.s32le();
            c.tag = r.s32le();
            c.olddirection = r.s32le();
            r.skip(4);
            if (!InRange(type, 0, genSilentCrusher))
                err = "Bad savegame: a ceiling's type is out of range";
            if (!InRange(c.texture, 0, lim.numflats - 1))
                err = "Bad savegame: a ceiling's flat is out of range";
            c.type = (ceiling_e)type;
            s.rec = c;
            break;
        }
        case tc_door: {
            vldoor_t d{};
            int type = r.s32le();
            s.sector = sector(err);
            d.topheight = r.s32le();
            d.speed = r.s32le();
            d.direction = r.s32le();
            d.topwait = r.s32le();
            d.topcountdown = r.s32le();
            s.line = r.s32le();
            d.lighttag = r.s32le();
            if (!InRange(type, 0, genBlazeCdO))
                err = "Bad savegame: a door's type is out of range";
            if (!InRange(s.line, -1, lim.numlines - 1))
                err = "Bad savegame: a door's line is out of range";
            d.type = (vldoor_e)type;
            // Overrides the function slot that was read. A door has no stasis here, and the same
            // goes for all classes other than ceilings and platforms.
            s.active = true;
            s.rec = d;
            break;
        }
        case tc_floor: {
            floormove_t f{};
            int type = r.s32le();
            // In a floor record the crush flag stands before the sector, unlike in the ceiling and
            // platform records.
            f.crush = r.u32le() != 0;
            s.sector = sector(err);
            f.direction = r.s32le();
            f.newspecial = r.s32le();
            f.oldspecial = r.s32le();
            f.texture = r.s16le();
            r.skip(2);
            f.floordestheight = r.s32le();
            f.speed = r.s32le();
            if (!InRange(type, 0, genBuildStair))
                err = "Bad savegame: a floor's type is out of range";
            if (!InRange(f.texture, 0, lim.numflats - 1))
                err = "Bad savegame: a floor's flat is out of range";
            f.type = (floor_e)type;
            s.active = true;
            s.rec = f;
            break;
        }
        case tc_plat: {
            plat_t p{};
            s.sector = sector(err);
            p.speed = r.s32le();
            p.low = r.s32le();
            p.high = r.s32le();
            p.wait = r.s32le();
            p.count = r.s32le();
            int status = r.s32le();
            int oldstatus = r.s32le();
            p.crush = r.u32le() != 0;
            p.tag = r.s32le();
            int type = r.s32le();
            r.skip(4);
            // The status and the status kept for leaving stasis are both checked, since either can
            // become the platform's current state.
            if (!InRange(status, 0, in_stasis) || !InRange(oldstatus, 0, in_stasis) || !InRange(type, 0, toggleUpDn))
                err = "Bad savegame: a platform's state or type is out of range";
            p.status = (plat_e)status;
            p.oldstatus = (plat_e)oldstatus;
            p.type = (plattype_e)type;
            s.rec = p;
            break;
        }
        case tc_flash: {
            lightflash_t l{};
            s.sector = sector(err);
            l.count = r.s32le();
            l.maxlight = r.s32le();
            l.minlight = r.s32le();
            l.maxtime = r.s32le();
            l.mintime = r.s32le();
            s.active = true;
            s.rec = l;
            break;
        }
        case tc_strobe: {
            strobe_t l{};
            s.sector = sector(err);
            l.count = r.s32le();
            l.minlight = r.s32le();
            l.maxlight = r.s32le();
            l.darktime = r.s32le();
            l.brighttime = r.s32le();
            s.active = true;
            s.rec = l;
            break;
        }
        case tc_glow: {
            glow_t l{};
            s.sector = sector(err);
            l.minlight = r.s32le();
            l.maxlight = r.s32le();
            l.direction = r.s32le();
            s.active = true;
            s.rec = l;
            break;
        }
        case tc_elevator: {
            elevator_t e{};
            int type = r.s32le();
            s.sector = sector(err);
            e.direction = r.s32le();
            e.floordestheight = r.s32le();
            e.ceilingdestheight = r.s32le();
            e.speed = r.s32le();
            if (!InRange(type, 0, elevateCurrent))
                err = "Bad savegame: an elevator's type is out of range";
            e.type = (elevator_e)type;
            s.active = true;
            s.rec = e;
            break;
        }
        case tc_scroll: {
            scroll_t sc{};
            sc.dx = r.s32le();
            sc.dy = r.s32le();
            sc.affectee = r.s32le();
            sc.control = r.s32le();
            sc.last_height = r.s32le();
            sc.vdx = r.s32le();
            sc.vdy = r.s32le();
            sc.accel = r.s32le();
            // The type is the last field, but it decides what affectee means: a side for sc_side,
            // a sector for the other types. The affectee is therefore checked after everything is
            // read, and only when the type itself is valid.
            int type = r.s32le();
            if (!InRange(type, sc_side, sc_carry_ceiling))
                err = "Bad savegame: a scroller's type is out of range";
            else if (!InRange(sc.affectee, 0, (type == sc_side ? lim.numsides : lim.numsectors) - 1))
                err = "Bad savegame: a scroller's affectee is out of range";
            // A control of -1 is accepted and stands for a scroller without a control sector.
            if (!InRange(sc.control, -1, lim.numsectors - 1))
                err = "Bad savegame: a scroller's control sector is out of range";
            sc.type = (scrolltype_e)type;
            s.active = true;
            s.rec = sc;
            break;
        }
        case tc_pusher: {
            pusher_t p{};
            int type = r.s32le();
            r.skip(4);
            p.x_mag = r.s32le();
            p.y_mag = r.s32le();
            p.magnitude = r.s32le();
            p.radius = r.s32le();
            p.x = r.s32le();
            p.y = r.s32le();
            p.affectee = r.s32le();
            if (!InRange(type, p_push, p_current))
                err = "Bad savegame: a pusher's type is out of range";
            if (!InRange(p.affectee, 0, lim.numsectors - 1))
                err = "Bad savegame: a pusher's affectee is out of range";
            p.type = (pushertype_e)type;
            s.active = true;
            s.rec = p;
            break;
        }
        case tc_flicker: {
            fireflicker_t l{};
            s.sector = sector(err);
            l.count = r.s32le();
            l.maxlight = r.s32le();
            l.minlight = r.s32le();
            s.active = true;
            s.rec = l;
            break;
        }
        }
        if (!r.ok())
            return "Bad savegame: the file ends inside a special";
        // Leaves before the record is stored, so the enum casts made above from unchecked numbers
        // are never used.
        if (err)
            return err;
        sg->specials.push_back(std::move(s));
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Random numbers and automap.

void P_ArchiveRNG(ByteWriter &w)
{
    // 408 bytes hold the two 4-byte indexes and up to 50 seeds of 8 bytes each.
    CheckSaveGame(w, 408);
    for (int i = 0; i < NUMPRCLASS; i++)
    {
        // Each 64-bit seed goes out as two 32-bit halves, the low one first: 0x0000000100000002 is
        // written as 2 and then 1.
        w.u32le((uint32_t)rng.seed[i]);
        w.u32le((uint32_t)(rng.seed[i] >> 32));
    }
    w.s32le(rng.rndindex);
    w.s32le(rng.prndindex);
}

const char *P_UnArchiveRNG(ByteReader &r, savegame_t *sg)
{
    for (int i = 0; i < NUMPRCLASS; i++)
    {
        // Both halves are read into 64-bit variables, because shifting a 32-bit value by 32 would
        // be undefined. They are also read in separate statements, which fixes the order in which
        // the bytes are taken.
        uint64_t lo = r.u32le();
        uint64_t hi = r.u32le();
        sg->rng.seed[i] = lo | hi << 32;
    }
    sg->rng.rndindex = r.s32le();
    sg->rng.prndindex = r.s32le();
    if (!r.ok())
        return "Bad savegame: the file ends inside the random numbers";
    return nullptr;
}

void P_ArchiveMap(ByteWriter &w)
{
    // Five 4-byte values come first, then 8 bytes for each mark.
    CheckSaveGame(w, 20 + (size_t)markpointnum * 8);
    w.s32le(automapactive ? 1 : 0);
    w.s32le(viewactive ? 1 : 0);
    w.s32le(followplayer);
    w.s32le(automap_grid);
    w.s32le(markpointnum);
    for (int i = 0; i < markpointnum; i++)
    {
        w.s32le(markpoints[i].x);
        w.s32le(markpoints[i].y);
    }
}

const char *P_UnArchiveMap(ByteReader &r, savegame_t *sg)
{
    sg->automapactive = r.s32le();
    sg->viewactive = r.s32le();
    sg->followplayer = r.s32le();
    sg->automap_grid = r.s32le();
    int32_t n = r.s32le();
    if (!r.ok())
        return "Bad savegame: the file ends inside the automap";
    // The mark count is the one array size that comes from the file itself. Comparing it with the
    // bytes left before the resize keeps a damaged count from asking for a huge block: 1000 marks
    // are believed only if 8000 bytes remain.
    if (n < 0 || !r.has((size_t)n * 8))
        return "Bad savegame: the automap's mark count is out of range";
    sg->marks.resize((size_t)n);
    for (auto &m : sg->marks)
    {
        m.first = r.s32le();
        m.second = r.s32le();
    }
    return r.ok() ? nullptr : "Bad savegame: the file ends inside the automap";
}

// ---------------------------------------------------------------------------
// Whole files.

const char *P_ReadSaveHeader(ByteReader &r, savegame_t *sg)
{
    r.field("header");
    r.bytes(sg->description, SAVESTRINGSIZE);
    // The saved text may fill all SAVESTRINGSIZE bytes without a terminator, so one is put behind
    // them; description needs room for that extra byte.
    sg->description[SAVESTRINGSIZE] = 0;
    // Zeroed as a whole because the comparison below covers all VERSIONSIZE bytes, including those
    // after the text. A file matches only if its field is filled up with zeros too.
    char vcheck[VERSIONSIZE] = {};
    snprintf(vcheck, sizeof vcheck, "QuabVer %d", SAVEVERSION);
    char version[VERSIONSIZE];
    r.bytes(version, VERSIONSIZE);
    sg->version_ok = memcmp(version, vcheck, VERSIONSIZE) == 0;
    sg->compatibility = r.u8();
    sg->skill = r.u8();
    sg->episode = r.u8();
    sg->map = r.u8();
    uint64_t lo = r.u32le();
    uint64_t hi = r.u32le();
    sg->signature = lo | hi << 32;
    sg->wadlist.clear();
    // Collects the text up to its zero byte. The reader is tested on every turn, so a file without
    // that zero ends in an error instead of an endless loop.
    for (;;)
    {
        uint8_t c = r.u8();
        if (!r.ok())
            return "Bad savegame: the file ends inside the header";
        if (!c)
            break;
        sg->wadlist.push_back((char)c);
    }
    for (int i = 0; i < MAXPLAYERS; i++)
        sg->playeringame[i] = r.u8() != 0;
    // The flags have 32 bytes reserved in the file, of which the first MAXPLAYERS are used; the
    // rest is skipped to keep the following fields in place.
    r.skip(32 - MAXPLAYERS);
    sg->musnum = r.s8();
    r.bytes(sg->options.data(), sg->options.size());
    sg->leveltime = r.s32le();
    sg->ticbyte = r.u8();
    if (!r.ok())
        return "Bad savegame: the file ends inside the header";
    // The value was read from an unsigned byte, so only the upper end needs a test.
    if (sg->skill > sk_nightmare)
        return "Bad savegame: the skill is out of range";
    if (sg->compatibility > 1)
        return "Bad savegame: the behaviour level is out of range";
    // -1 is a permitted music number besides the indexes of the music table.
    if (sg->musnum < -1 || sg->musnum >= NUMMUSIC)
        return "Bad savegame: the music number is out of range";
    bool anyone = false;
    for (bool b : sg->playeringame)
        anyone |= b;
    if (!anyone)
        return "Bad savegame: no player is in the game";
    if (sg->leveltime < 0)
        return "Bad savegame: the level time is out of range";
    return nullptr;
}

// Works out the counts a saved game of this map must fit, straight from the map's lumps, so a file
// can be checked while the current level is still untouched. Returns false when the map is missing
// or a line has no valid front side.
bool P_SaveLimitsForMap(int episode, int map, savelimits_t *lim)
{
    char name[16];
    if (gamemode == commercial)
        snprintf(name, sizeof name, "map%02d", map);
    else
        snprintf(name, sizeof name, "E%dM%d", episode, map);
    int lump = W_CheckNumForName(name);
    // The map's data lumps are addressed by their distance from the marker lump. A marker too
    // close to the end of the directory would send the reads below past the last lump.
    if (lump < 0 || lump + ML_BLOCKMAP >= numlumps)
        return false;
    lim->numsectors = W_LumpLength(lump + ML_SECTORS) / MAPSECTOR_SIZE;
    lim->numsides = W_LumpLength(lump + ML_SIDEDEFS) / MAPSIDEDEF_SIZE;
    int len = W_LumpLength(lump + ML_LINEDEFS);
    lim->numlines = len / MAPLINEDEF_SIZE;
    lim->numflats = numflats;
    lim->numtextures = numtextures;
    // Starts every line with no sides, so the table has one entry for each line whatever happens
    // below.
    lim->linesides.assign((size_t)lim->numlines, {-1, -1});
    if (len > 0)
    {
        std::vector<byte> data((size_t)len);
        W_ReadLump(lump + ML_LINEDEFS, data.data());
        ByteReader r(data.data(), data.size(), "LINEDEFS");
        for (int i = 0; i < lim->numlines; i++)
        {
            // Passes over five 16-bit values (two vertices, flags, special and tag) to reach the
            // two side numbers of the line.
            r.skip(10);
            int s0 = r.s16le();
            int s1 = r.s16le();
            if (s0 < 0 || s0 >= lim->numsides)
                return false; // the level could not be loaded either
            // A second side that is negative or beyond the side count becomes -1, no back side.
            // With 100 sides, 99 is kept while 100 and -1 both give -1. This has to agree with the
            // sidenum values of the loaded level, since P_ArchiveWorld decided by those which
            // sides to write.
            lim->linesides[(size_t)i] = {(int16_t)s0, (int16_t)(s1 >= 0 && s1 < lim->numsides ? s1 : -1)};
        }
    }
    return true;
}

// Checks a complete file and fills sg, changing nothing in the running game. The caller may pass
// the limits; with null they are worked out from the map named in the header. Returning null does
// not mean the version matched, which sg->version_ok tells.
const char *P_ParseSaveGame(const byte *data, size_t length, savegame_t *sg, const savelimits_t *limits)
{
    ByteReader r(data, length, "saved game");
    if (const char *err = P_ReadSaveHeader(r, sg))
        return err;
    // The header only proves that some player is in the game. The local player must be one of
    // them, because the others' records cannot stand in for it.
    if (consoleplayer < 0 || consoleplayer >= MAXPLAYERS || !sg->playeringame[consoleplayer])
        return "Bad savegame: this machine's player is not in the game";
    savelimits_t own;
    if (!limits)
    {
        // The numbers the level start would use unchanged.
        int episode = sg->episode, map = sg->map;
        // The episode limit depends on the game: 4 for retail, 1 for shareware, 3 otherwise. For
        // commercial data the map number has no upper limit here; a map that does not exist is
        // caught by the lump lookup that follows.
        int maxepisode = gamemode == retail ? 4 : gamemode == shareware ? 1 : 3;
        if (episode < 1 || episode > maxepisode || map < 1 || (gamemode != commercial && map > 9))
            return "Bad savegame: the episode or map is out of range";
        if (!P_SaveLimitsForMap(episode, map, &own))
            return "Bad savegame: the map it was saved on is not in the game data";
        limits = &own;
    }
    // The sections have no lengths or offsets, so each starts where the one before it ended. The
    // first error stops the chain, as nothing after it could be read from the right place.
    const char *err = nullptr;
    if (!err)
        err = P_UnArchivePlayers(r, sg);
    if (!err)
        err = P_UnArchiveWorld(r, *limits, sg);
    if (!err)
        err = P_UnArchiveThinkers(r, *limits, sg);
    if (!err)
        err = P_UnArchiveSpecials(r, *limits, sg);
    if (!err)
        err = P_UnArchiveRNG(r, sg);
    if (!err)
        err = P_UnArchiveMap(r, sg);
    if (err)
        return err;
    // The marker shows that all sections together used exactly the expected number of bytes. Bytes
    // after the marker are not looked at.
    uint8_t end = r.u8();
    if (!r.ok() || end != SAVE_END_MARKER)
        return "Bad savegame: the end marker is missing";
    return nullptr;
}

// ---------------------------------------------------------------------------
// Applying a checked file.

namespace
{
// Copies a parsed record into a zone block that belongs to the level. The thinker part is cleared,
// so the function is null until the caller sets it; the caller must also fill in the pointers and
// add the thinker to the list.
template <typename T> T *NewRecord(const T &src)
{
    T *t = (T *)Z_Malloc(sizeof(T), PU_LEVEL, nullptr);
    *t = src;
    t->thinker = thinker_t{};
    return t;
}
} // namespace

// Replaces the state of the level with that of sg. It does no checking of its own to speak of: sg
// must have passed P_ParseSaveGame, and the level of its map must already be started with the same
// players in the game. The random numbers follow all the rebuilding, so draws made during it leave
// no mark. The level time, the music number and the options in sg are not applied here.
void P_RestoreSaveGame(const savegame_t &sg)
{
    // Players.
    for (int i = 0; i < MAXPLAYERS; i++)
    {
        if (!playeringame[i])
            continue;
        players[i] = sg.players[i];
        // These pointers have no meaning across a save. The object pointer is set again further
        // down, when the object that names this player is made.
        players[i].mo = nullptr;
        players[i].message = nullptr;
        players[i].attacker = nullptr;
    }

    // World.
    for (int i = 0; i < numsectors && (size_t)i < sg.sectors.size(); i++)
    {
        sector_t &s = sectors[i];
        const savedsector_t &v = sg.sectors[(size_t)i];
        s.floorheight = v.floorheight;
        s.ceilingheight = v.ceilingheight;
        s.floorpic = v.floorpic;
        s.ceilingpic = v.ceilingpic;
        s.lightlevel = v.lightlevel;
        s.special = v.special;
        s.tag = v.tag;
        // Goes through P_SetTarget instead of a plain assignment, so the reference count of the
        // old target is kept right. This has to happen while the old objects still exist.
        P_SetTarget(&s.soundtarget, nullptr);
        // The movers these fields point to are freed below; the restored ones enter themselves
        // again.
        s.floordata = s.ceilingdata = s.lightingdata = nullptr;
    }
    for (int i = 0; i < numlines && (size_t)i < sg.lines.size(); i++)
    {
        lines[i].flags = sg.lines[(size_t)i].flags;
        lines[i].special = sg.lines[(size_t)i].special;
        lines[i].tag = sg.lines[(size_t)i].tag;
    }
    for (const savedside_t &v : sg.sides)
    {
        // A side used by two lines appears twice in the list, and the later copy simply overwrites
        // the earlier one.
        if (v.sidenum < 0 || v.sidenum >= numsides)
            continue;
        side_t &s = sides[v.sidenum];
        s.textureoffset = v.textureoffset;
        s.rowoffset = v.rowoffset;
        s.toptexture = v.toptexture;
        s.bottomtexture = v.bottomtexture;
        s.midtexture = v.midtexture;
    }

    // Thinkers: everything the level start made goes.
    brain.easy = sg.brain_easy;
    brain.targeton = sg.brain_targeton;
    // The active lists point at the ceilings and platforms, so they are emptied before the loop
    // below frees those blocks.
    P_RemoveAllActiveCeilings();
    P_RemoveAllActivePlats();
    for (thinker_t *th = thinkercap.next; th != &thinkercap;)
    {
        // Taken before the thinker is removed or freed, since its own link cannot be read
        // afterwards.
        thinker_t *next = th->next;
        if (th->function == P_MobjThinker)
            P_RemoveMobj((mobj_t *)th);
        else
            Z_Free(th);
        th = next;
    }
    // Freeing the blocks did not unlink them, so the list head is reset to an empty list before
    // anything new is added.
    P_InitThinkers();

    // Keeps the new objects in file order, which makes an ordinal usable as an index.
    std::vector<mobj_t *> made;
    made.reserve(sg.mobjs.size());
    for (const savedmobj_t &s : sg.mobjs)
    {
        mobj_t *m = (mobj_t *)Z_Malloc(sizeof *m, PU_LEVEL, nullptr);
        *m = s.mo;
        // The copy brought along links and pointers from the parsed record. They are cleared here
        // and set afresh, by the position and thinker calls below or by the second pass.
        m->thinker = thinker_t{};
        m->snext = nullptr;
        m->sprev = nullptr;
        m->bnext = nullptr;
        m->bprev = nullptr;
        m->touching_sectorlist = nullptr;
        m->target = m->tracer = m->lastenemy = m->above_thing = m->below_thing = nullptr;
        m->info = &mobjinfo[m->type];
        m->player = nullptr;
        if (s.playernum >= 0)
        {
            // Sets both directions of the link, the object's player and the player's object.
            m->player = &players[s.playernum];
            players[s.playernum].mo = m;
        }
        // Links the object into the map at its restored coordinates; the subsector and the sector
        // and block links were written as zeros and come from here.
        P_SetThingPosition(m);
        m->thinker.function = P_MobjThinker;
        P_AddThinker(&m->thinker);
        made.push_back(m);
    }
    // Turns an ordinal into an object: 0 gives null, 3 gives made[2]. The parser has already
    // refused ordinals beyond the number of objects.
    auto ref = [&](int o) { return o > 0 ? made[(size_t)o - 1] : nullptr; };
    // A second pass, because an object may refer to one that comes after it in the file.
    // P_SetTarget also builds up the reference counts, which the file does not hold.
    for (size_t i = 0; i < made.size(); i++)
    {
        const savedmobj_t &s = sg.mobjs[i];
        P_SetTarget(&made[i]->target, ref(s.target));
        P_SetTarget(&made[i]->tracer, ref(s.tracer));
        P_SetTarget(&made[i]->lastenemy, ref(s.lastenemy));
        P_SetTarget(&made[i]->above_thing, ref(s.above));
        P_SetTarget(&made[i]->below_thing, ref(s.below));
    }
    for (int i = 0; i < numsectors && (size_t)i < sg.soundtargets.size(); i++)
        P_SetTarget(&sectors[i].soundtarget, ref(sg.soundtargets[(size_t)i]));
    if (gamemode == commercial)
        P_SpawnBrainTargets();

    // Specials.
    for (const savedspecial_t &s : sg.specials)
    {
        // Stays null for a number outside the level. Scrollers and pushers keep their sector or
        // side number in the record itself and do not use it.
        sector_t *sec = s.sector >= 0 && s.sector < numsectors ? &sectors[s.sector] : nullptr;
        thinker_t *th = nullptr;
        switch (s.tclass)
        {
        case tc_ceiling: {
            ceiling_t *c = NewRecord(std::get<ceiling_t>(s.rec));
            c->sector = sec;
            c->list = nullptr;
            if (sec)
                sec->ceilingdata = c;
            // Without a function the ceiling stays in the thinker list but does not move. It still
            // joins the active ceilings, which is how P_ArchiveSpecials recognises it at the next
            // save.
            if (s.active)
                c->thinker.function = T_MoveCeiling;
            P_AddThinker(&c->thinker);
            P_AddActiveCeiling(c);
            // The thinker has already been added, so the shared P_AddThinker after the switch must
            // be skipped; adding it twice would corrupt the list. Platforms do the same.
            continue;
        }
        case tc_door: {
            vldoor_t *d = NewRecord(std::get<vldoor_t>(s.rec));
            d->sector = sec;
            d->line = s.line >= 0 && s.line < numlines ? &lines[s.line] : nullptr;
            if (sec)
                sec->ceilingdata = d;
            d->thinker.function = T_VerticalDoor;
            th = &d->thinker;
            break;
        }
        case tc_floor: {
            floormove_t *f = NewRecord(std::get<floormove_t>(s.rec));
            f->sector = sec;
            if (sec)
                sec->floordata = f;
            f->thinker.function = T_MoveFloor;
            th = &f->thinker;
            break;
        }
        case tc_plat: {
            plat_t *p = NewRecord(std::get<plat_t>(s.rec));
            p->sector = sec;
            p->list = nullptr;
            if (sec)
                sec->floordata = p;
            // As with ceilings, a platform in stasis is added without a function and is known by
            // its place in the active list.
            if (s.active)
                p->thinker.function = T_PlatRaise;
            P_AddThinker(&p->thinker);
            P_AddActivePlat(p);
            continue;
        }
        case tc_flash: {
            lightflash_t *l = NewRecord(std::get<lightflash_t>(s.rec));
            l->sector = sec;
            l->thinker.function = T_LightFlash;
            th = &l->thinker;
            break;
        }
        case tc_strobe: {
            strobe_t *l = NewRecord(std::get<strobe_t>(s.rec));
            l->sector = sec;
            l->thinker.function = T_StrobeFlash;
            th = &l->thinker;
            break;
        }
        case tc_glow: {
            glow_t *l = NewRecord(std::get<glow_t>(s.rec));
            l->sector = sec;
            l->thinker.function = T_Glow;
            th = &l->thinker;
            break;
        }
        case tc_elevator: {
            elevator_t *e = NewRecord(std::get<elevator_t>(s.rec));
            e->sector = sec;
            if (sec)
                sec->floordata = sec->ceilingdata = e;
            // An elevator moves both planes, so it takes both the floor and the ceiling slot of
            // its sector.
            e->thinker.function = T_MoveElevator;
            th = &e->thinker;
            break;
        }
        case tc_scroll: {
            scroll_t *sc = NewRecord(std::get<scroll_t>(s.rec));
            sc->thinker.function = T_Scroll;
            th = &sc->thinker;
            break;
        }
        case tc_pusher: {
            pusher_t *p = NewRecord(std::get<pusher_t>(s.rec));
            // Done with the map objects already back in place, from the sector the pusher affects.
            p->source = P_GetPushThing(p->affectee);
            p->thinker.function = T_Pusher;
            th = &p->thinker;
            break;
        }
        case tc_flicker: {
            fireflicker_t *l = NewRecord(std::get<fireflicker_t>(s.rec));
            l->sector = sec;
            l->thinker.function = T_FireFlicker;
            th = &l->thinker;
            break;
        }
        default:
            continue;
        }
        P_AddThinker(th);
    }

    // Random numbers.
    rng = sg.rng;

    // Automap.
    followplayer = sg.followplayer;
    automap_grid = sg.automap_grid;
    viewactive = sg.viewactive != 0;
    // The level start may have left marks of its own, so the saved ones are added to an empty
    // list.
    AM_clearMarks();
    for (const auto &m : sg.marks)
        AM_addMark(m.first, m.second);
    // Starts or stops the automap only when its state differs from the saved one, so it is never
    // started or stopped twice.
    if (sg.automapactive)
    {
        if (!automapactive)
            AM_Start();
    }
    else if (automapactive)
        AM_Stop();
}
