/*
 * Two ways to fill a MapDesc live here, and neither checks geometry such as crossing loops or
 * loops with too few points. MapBuilder appends sectors, loops, lines and things to the
 * description it owns, and hands back indexes, or references through which the caller sets
 * attributes. parse_map_text reads text a line at a time, cuts each line into tokens, and tracks
 * whether it is at top level or inside a sector or void block. Both raise MapError on bad input;
 * the parser puts its current line number in it, while the builder passes 0. The name tables in
 * the middle serve the parser and the public *_by_name functions.
 */
#include "wadkit/mapdesc.h"

#include <cctype>
#include <charconv>

namespace wadkit
{

MapBuilder::MapBuilder(std::string name) { desc_.name = std::move(name); }

// Returns an index rather than a reference because the sectors sit in a vector: the index still
// holds after more sectors are added, while a reference from props() may dangle once the vector
// grows.
int MapBuilder::sector(const SectorProps &props)
{
    SectorDesc s;
    s.props = props;
    desc_.sectors.push_back(std::move(s));
    return int(desc_.sectors.size()) - 1;
}

SectorProps &MapBuilder::props(int sector)
{
    // loop(), edge() and edge_at() call props() just for this range check, so a bad sector number
    // ends in a MapError there too.
    if (sector < 0 || sector >= int(desc_.sectors.size()))
        throw MapError(0, "no sector " + std::to_string(sector));
    return desc_.sectors[sector].props;
}

// A linear search; names need not be unique, and the first sector with a matching name wins.
int MapBuilder::sector_index(std::string_view name) const
{
    for (size_t i = 0; i < desc_.sectors.size(); i++)
        if (desc_.sectors[i].props.name == name)
            return int(i);
    return -1;
}

// Edge attributes start at their defaults and source_line stays 0, the mark of a loop built in
// code.
static LoopDesc make_loop(const std::vector<Point> &points)
{
    LoopDesc l;
    for (const Point &p : points)
    {
        VertexDesc v;
        v.p = p;
        l.verts.push_back(v);
    }
    return l;
}

LoopRef MapBuilder::loop(int sector, const std::vector<Point> &points)
{
    // Called for its range check alone; the result is dropped. Without it the next line could
    // index past the end of the vector.
    props(sector);
    desc_.sectors[sector].loops.push_back(make_loop(points));
    return {sector, int(desc_.sectors[sector].loops.size()) - 1};
}

LoopRef MapBuilder::rect(int sector, int x0, int y0, int x1, int y1)
{
    // The edge numbers match the compass sides only when x0 < x1 and y0 < y1. With x0 and x1
    // swapped, edge 0 lies on the east side instead.
    return loop(sector, {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
}

LoopRef MapBuilder::void_loop(const std::vector<Point> &points)
{
    desc_.voids.push_back(make_loop(points));
    // Sector -1 is what tells edge() to look in the void list instead of in a sector.
    return {-1, int(desc_.voids.size()) - 1};
}

// The returned reference points into nested vectors, so set the attributes before adding further
// loops or sectors.
EdgeProps &MapBuilder::edge(LoopRef ref, int i)
{
    std::vector<LoopDesc> *loops = nullptr;
    if (ref.sector == -1)
        loops = &desc_.voids;
    else
    {
        props(ref.sector);
        loops = &desc_.sectors[ref.sector].loops;
    }
    if (ref.loop < 0 || ref.loop >= int(loops->size()))
        throw MapError(0, "no loop " + std::to_string(ref.loop));
    LoopDesc &l = (*loops)[ref.loop];
    if (i < 0 || i >= int(l.verts.size()))
        throw MapError(0, "no edge " + std::to_string(i) + " in loop " + std::to_string(ref.loop));
    // An edge is stored with its start vertex, so a loop has as many edges as vertices and the
    // last one closes it. In a four-point loop, edge 3 runs from vertex 3 back to vertex 0.
    return l.verts[i].edge;
}

// Compares whole edges as they were given. Two points that cover only part of a longer edge do not
// match, and if several edges fit, the first in loop order is returned.
EdgeProps &MapBuilder::edge_at(int sector, Point a, Point b)
{
    props(sector);
    for (LoopDesc &l : desc_.sectors[sector].loops)
    {
        size_t n = l.verts.size();
        for (size_t i = 0; i < n; i++)
        {
            // The modulo supplies the closing edge: with n = 4 and i = 3 the second endpoint is
            // vertex 0.
            Point p = l.verts[i].p, q = l.verts[(i + 1) % n].p;
            if ((p == a && q == b) || (p == b && q == a))
                return l.verts[i].edge;
        }
    }
    throw MapError(0, "sector " + std::to_string(sector) + " has no edge (" + std::to_string(a.x) +
                          "," + std::to_string(a.y) + ")-(" + std::to_string(b.x) + "," +
                          std::to_string(b.y) + ")");
}

// The reference is to the newest element of a vector, so finish with it before adding another free
// line.
EdgeProps &MapBuilder::line(Point a, Point b)
{
    FreeLineDesc l;
    l.a = a;
    l.b = b;
    desc_.lines.push_back(l);
    return desc_.lines.back().edge;
}

int MapBuilder::thing(int type, int x, int y, int angle, int flags)
{
    ThingDesc t;
    t.type = type;
    t.x = x;
    t.y = y;
    t.angle = angle;
    t.flags = flags;
    desc_.things.push_back(t);
    return int(desc_.things.size()) - 1;
}

// ---------------------------------------------------------------------------
// Names

namespace
{

struct NamedValue
{
    const char *name;
    int value;
};

// The values are the same bits as LineFlag in mapdata.h; keep the two in step.
const NamedValue line_flag_names[] = {
    {"impassable", 1}, {"blockmonsters", 2}, {"twosided", 4}, {"dontpegtop", 8},
    {"dontpegbottom", 16}, {"secret", 32}, {"soundblock", 64}, {"dontdraw", 128},
    {"mapped", 256}, {"passuse", 512},
};

// The same bits as ThingFlag in mapdata.h.
const NamedValue thing_flag_names[] = {
    {"easy", 1}, {"normal", 2}, {"hard", 4}, {"ambush", 8},
    {"notsingle", 16}, {"notdm", 32}, {"notcoop", 64},
};

const NamedValue thing_type_names[] = {
    {"player1", 1}, {"player2", 2}, {"player3", 3}, {"player4", 4},
    {"deathmatch", 11}, {"teleport", 14},
};

// The array reference lets N be deduced, so a table can grow without a separate count. -1 can mean
// "not found" because the tables hold only positive values.
template <size_t N> int lookup(const NamedValue (&table)[N], std::string_view name)
{
    for (const NamedValue &nv : table)
        if (name == nv.name)
            return nv.value;
    return -1;
}

} // namespace

int line_flag_by_name(std::string_view name) { return lookup(line_flag_names, name); }
int thing_flag_by_name(std::string_view name) { return lookup(thing_flag_names, name); }
int thing_type_by_name(std::string_view name) { return lookup(thing_type_names, name); }

// ---------------------------------------------------------------------------
// Text parser

namespace
{

// Holds just the current line number, so that errors raised deep inside a value can name their
// line. The helpers are const; parse_map_text alone advances the number.
struct Parser
{
    int line = 0;

    [[noreturn]] void fail(const std::string &msg) const { throw MapError(line, msg); }

    // Accepts a whole decimal int and nothing else: "12x" fails because parsing stops before the
    // end, and a value too big for int fails through the error code. Narrower limits, such as 16
    // bits, are not checked here.
    int number(std::string_view s, const char *what) const
    {
        int v = 0;
        const char *b = s.data(), *e = s.data() + s.size();
        // std::from_chars takes a minus sign but not a plus, so a leading plus is skipped by hand.
        if (!s.empty() && *b == '+')
            b++;
        auto r = std::from_chars(b, e, v);
        if (s.empty() || r.ec != std::errc() || r.ptr != e)
            fail(std::string("expected a number for ") + what + ", got '" + std::string(s) + "'");
        return v;
    }

    // A leading digit or sign selects the numeric form, otherwise the text is split at '|' and
    // each name looked up through by_name. "easy|hard" gives 1 | 4 = 5, the same as writing 5.
    int flags(std::string_view s, int (*by_name)(std::string_view), const char *what) const
    {
        if (!s.empty() && (std::isdigit((unsigned char)s[0]) || s[0] == '-' || s[0] == '+'))
            return number(s, what);
        int v = 0;
        size_t start = 0;
        // With <= rather than <, an empty value or a trailing '|' still yields one empty part,
        // which matches no name and is reported. For "easy|", start becomes 5, equal to the size,
        // and the loop runs once more.
        while (start <= s.size())
        {
            size_t bar = s.find('|', start);
            if (bar == std::string_view::npos)
                bar = s.size();
            std::string_view part = s.substr(start, bar - start);
            int f = by_name(part);
            if (f < 0)
                fail(std::string("unknown ") + what + " '" + std::string(part) + "'");
            v |= f;
            start = bar + 1;
        }
        return v;
    }

    // Also used for flats and the map name, so all of these end up in upper case and within the
    // eight characters of a lump name.
    std::string texture(std::string_view s, const char *what) const
    {
        if (s.empty() || s.size() > 8)
            fail(std::string(what) + " name '" + std::string(s) + "' must be 1 to 8 characters");
        std::string out;
        for (char c : s)
            out.push_back(char(std::toupper((unsigned char)c)));
        return out;
    }

    // Splits at the first '=', so a value may itself contain one: "a=b=c" gives key "a" and value
    // "b=c". Both results are views into the token's text. The return value separates a bare word
    // from a key with an empty value.
    static bool split_key(std::string_view tok, std::string_view &key, std::string_view &val)
    {
        size_t eq = tok.find('=');
        if (eq == std::string_view::npos)
        {
            key = tok;
            val = {};
            return false;
        }
        key = tok.substr(0, eq);
        val = tok.substr(eq + 1);
        return true;
    }

    void edge_key(std::string_view tok, EdgeProps &e) const
    {
        std::string_view key, val;
        bool has = split_key(tok, key, val);
        // Only the bare word counts; "front=1" falls through to the chain below and is rejected as
        // an unknown key.
        if (key == "front" && !has)
        {
            e.front = true;
            return;
        }
        if (!has)
            fail("expected key=value, got '" + std::string(tok) + "'");
        // A key given twice simply overwrites the earlier value, and keys left out keep the
        // defaults of EdgeProps.
        if (key == "upper")
            e.upper = texture(val, "texture");
        else if (key == "mid" || key == "middle")
            e.middle = texture(val, "texture");
        else if (key == "lower")
            e.lower = texture(val, "texture");
        else if (key == "xoff")
            e.xoffset = number(val, "xoff");
        else if (key == "yoff")
            e.yoffset = number(val, "yoff");
        else if (key == "flags")
            e.flags = flags(val, line_flag_by_name, "line flag");
        else if (key == "special")
            e.special = number(val, "special");
        else if (key == "tag")
            e.tag = number(val, "tag");
        else
            fail("unknown edge key '" + std::string(key) + "'");
    }

    void sector_key(std::string_view tok, SectorProps &p) const
    {
        std::string_view key, val;
        if (!split_key(tok, key, val))
            fail("expected key=value, got '" + std::string(tok) + "'");
        if (key == "floor")
            p.floor = number(val, "floor");
        else if (key == "ceiling" || key == "ceil")
            p.ceiling = number(val, "ceiling");
        else if (key == "floorflat")
            p.floorflat = texture(val, "flat");
        else if (key == "ceilflat" || key == "ceilingflat")
            p.ceilflat = texture(val, "flat");
        else if (key == "light")
            p.light = number(val, "light");
        else if (key == "special")
            p.special = number(val, "special");
        else if (key == "tag")
            p.tag = number(val, "tag");
        else if (key == "wall")
            p.wall = texture(val, "texture");
        else
            fail("unknown sector key '" + std::string(key) + "'");
    }
};

// The tokens are views into the caller's text, which must outlive them. None is empty, so callers
// may read a token's first character. A '#' ends the line even in the middle of a word: "v 0 0#x"
// gives "v", "0", "0".
std::vector<std::string_view> tokens(std::string_view s)
{
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size())
    {
        // The cast matters: std::isspace is undefined for negative char values, which bytes above
        // 127 can be. A carriage return counts as space, so CRLF text works too.
        while (i < s.size() && std::isspace((unsigned char)s[i]))
            i++;
        if (i >= s.size() || s[i] == '#')
            break;
        size_t j = i;
        while (j < s.size() && !std::isspace((unsigned char)s[j]) && s[j] != '#')
            j++;
        out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

} // namespace

MapDesc parse_map_text(std::string_view text)
{
    MapDesc d;
    Parser P;
    enum
    {
        top,
        in_sector,
        in_void
    } state = top;
    int block_line = 0;
    // Points at the loop list of the open block, and is null at top level. The vertex, loop and
    // end branches thus work alike for sectors and voids.
    std::vector<LoopDesc> *loops = nullptr;
    std::vector<LoopDesc> void_loops;
    size_t pos = 0;
    // The <= lets empty text and a last line without a newline go through the loop as well.
    while (pos <= text.size())
    {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos)
            nl = text.size();
        std::string_view raw = text.substr(pos, nl - pos);
        pos = nl + 1;
        // Counted before blank lines are skipped, so reported numbers match the text and start at
        // 1.
        P.line++;
        auto tok = tokens(raw);
        if (tok.empty())
        {
            if (nl == text.size())
                break;
            continue;
        }
        std::string_view kw = tok[0];
        if (state != top)
        {
            if (kw == "v")
            {
                if (tok.size() < 3)
                    P.fail("'v' needs X and Y");
                VertexDesc v;
                v.p = {P.number(tok[1], "X"), P.number(tok[2], "Y")};
                v.source_line = P.line;
                for (size_t i = 3; i < tok.size(); i++)
                {
                    if (state == in_void)
                        P.fail("void loops take no edge keys");
                    P.edge_key(tok[i], v.edge);
                }
                // The first loop opens with the first vertex, so no 'loop' statement is needed
                // before it. It takes the line that opened the block as its source line.
                if (loops->empty())
                {
                    loops->push_back({});
                    loops->back().source_line = block_line;
                }
                loops->back().verts.push_back(v);
            }
            else if (kw == "loop")
            {
                if (tok.size() != 1)
                    P.fail("'loop' takes no arguments");
                if (state == in_void)
                    P.fail("a void block holds one loop; start another 'void' instead");
                // Together with the same test at 'end', this keeps loops without vertices out of
                // the description.
                if (loops->empty() || loops->back().verts.empty())
                    P.fail("'loop' before any vertex of the current loop");
                loops->push_back({});
                loops->back().source_line = P.line;
            }
            else if (kw == "end")
            {
                if (tok.size() != 1)
                    P.fail("'end' takes no arguments");
                if (loops->empty() || loops->back().verts.empty())
                    P.fail(state == in_void ? "void block without vertices"
                                            : "sector block ends without vertices");
                // A void block has exactly one loop by now, since 'loop' is refused there and an
                // empty block was rejected above. Sector loops need no such copy, as they were
                // written straight into d.
                if (state == in_void)
                    d.voids.push_back(void_loops.front());
                state = top;
                loops = nullptr;
            }
            else
                P.fail("unknown statement '" + std::string(kw) + "' inside a " +
                       (state == in_void ? "void" : "sector") + " block opened at line " +
                       std::to_string(block_line) + " (missing 'end'?)");
        }
        else if (kw == "map")
        {
            if (tok.size() != 2 || tok[1].size() > 8)
                P.fail("'map' needs one lump name of at most 8 characters");
            d.name = P.texture(tok[1], "map");
        }
        else if (kw == "default_wall")
        {
            if (tok.size() != 2)
                P.fail("'default_wall' needs one texture name");
            d.default_wall = P.texture(tok[1], "texture");
        }
        else if (kw == "reject")
        {
            if (tok.size() != 2 || (tok[1] != "sight" && tok[1] != "all"))
                P.fail("'reject' needs 'sight' or 'all'");
            d.reject = tok[1] == "sight" ? RejectMode::sight : RejectMode::all_visible;
        }
        else if (kw == "sector")
        {
            SectorDesc s;
            s.source_line = P.line;
            size_t i = 1;
            // A first token without '=' is the name. A second bare word goes to sector_key, which
            // rejects it.
            if (i < tok.size() && tok[i].find('=') == std::string_view::npos)
                s.props.name = std::string(tok[i++]);
            for (; i < tok.size(); i++)
                P.sector_key(tok[i], s.props);
            d.sectors.push_back(std::move(s));
            // This pointer stays valid because no other sector can be added until 'end' returns to
            // top level.
            loops = &d.sectors.back().loops;
            state = in_sector;
            block_line = P.line;
        }
        else if (kw == "void")
        {
            if (tok.size() != 1)
                P.fail("'void' takes no arguments");
            // The previous void's loop is still here, as 'end' only copies it; without the clear,
            // new vertices would be appended to that loop.
            void_loops.clear();
            loops = &void_loops;
            state = in_void;
            block_line = P.line;
        }
        else if (kw == "line")
        {
            if (tok.size() < 5)
                P.fail("'line' needs X1 Y1 X2 Y2");
            FreeLineDesc l;
            l.a = {P.number(tok[1], "X1"), P.number(tok[2], "Y1")};
            l.b = {P.number(tok[3], "X2"), P.number(tok[4], "Y2")};
            l.source_line = P.line;
            for (size_t i = 5; i < tok.size(); i++)
                P.edge_key(tok[i], l.edge);
            d.lines.push_back(l);
        }
        else if (kw == "thing")
        {
            if (tok.size() < 4)
                P.fail("'thing' needs TYPE X Y");
            ThingDesc t;
            t.source_line = P.line;
            // A leading letter means a named type; anything else must parse as a number.
            if (std::isalpha((unsigned char)tok[1][0]))
            {
                t.type = thing_type_by_name(tok[1]);
                if (t.type < 0)
                    P.fail("unknown thing type '" + std::string(tok[1]) + "'");
            }
            else
                t.type = P.number(tok[1], "thing type");
            t.x = P.number(tok[2], "X");
            t.y = P.number(tok[3], "Y");
            for (size_t i = 4; i < tok.size(); i++)
            {
                std::string_view key, val;
                if (!Parser::split_key(tok[i], key, val))
                    P.fail("expected key=value, got '" + std::string(tok[i]) + "'");
                if (key == "angle")
                    t.angle = P.number(val, "angle");
                else if (key == "flags")
                    t.flags = P.flags(val, thing_flag_by_name, "thing flag");
                else
                    P.fail("unknown thing key '" + std::string(key) + "'");
            }
            d.things.push_back(t);
        }
        else
            P.fail("unknown statement '" + std::string(kw) + "'");

        if (nl == text.size())
            break;
    }
    // Reports the line where the block was opened, as the end of the text says little about which
    // 'end' is absent.
    if (state != top)
        throw MapError(block_line, std::string(state == in_void ? "void" : "sector") +
                                       " block is never closed (missing 'end')");
    return d;
}

} // namespace wadkit
