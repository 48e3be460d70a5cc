/*
 * Draws the 2D pictures of the game: HUD font, status bar, faces, menu, intermission and full
 * screens. The helpers return palette-index images made of shapes, ramp shades and the game font,
 * and add_screens calls them and hands the results to Assets with a lump name, x and y offsets and
 * a group name. An offset moves the picture left and up from the point where it is drawn, so the
 * offsets here have to suit the engine's drawing positions. Fixed random seeds keep the pictures
 * the same from run to run.
 */
#include "sg_screens.h"

#include "sg_body.h"
#include "sg_font.h"
#include "sg_model.h"
#include "sg_sprites.h"
#include "sg_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace samplegame
{

// Indexed by map number from 0. add_screens reads entries 0 to 31, so the list must keep at least
// 32 titles.
const std::vector<std::string> &map_titles()
{
    static const std::vector<std::string> t = {
        "FIRST LIGHT",      "THE PUMP HOUSE",   "CROSSWAYS",       "COLD STORAGE",    "SIGNAL TOWER",
        "THE GRAIN SILOS",  "DEEP VAULTS",      "COPPER HALLS",    "SLAG PITS",       "THE OBSERVATORY",
        "SALT MARSH",       "IRON GARDENS",     "THE FOUNDRY",     "SHATTERED DOCKS", "GREY CITADEL",
        "UNDERPASS",        "EMBER FIELDS",     "THE SPILLWAY",    "HOLLOW MOUNTAIN", "RED QUARRY",
        "ASH CATHEDRAL",    "THE SPIRES",       "MOLTEN COURT",    "GLASS CAVERNS",   "BONE ORCHARD",
        "THE LOOM",         "WARDEN'S KEEP",    "RIFT APPROACH",   "THE BREACH",      "HEART OF THE RIFT",
        "LOST ARCHIVE",     "THE LAST ROOM",
    };
    return t;
}

namespace
{

TextStyle title_style()
{
    return {.scale = 2, .ramp = R_RED, .top = 0.0, .bottom = 0.75, .shadow = 1, .outline = true};
}

Image hud_char(char c)
{
    return text_image(std::string(1, c), {.scale = 1, .ramp = R_RED, .top = 0.0, .bottom = 0.6, .shadow = 1});
}

// Digits of a fixed cell width, centred in it.
Image digit_cell(char d, int cell_w, const TextStyle &st)
{
    // Digits differ in width; giving them equal cells keeps a number's columns in place while its
    // value changes.
    Image g = text_image(std::string(1, d), st);
    Image out = blank(cell_w, g.height);
    blit(out, g, (cell_w - g.width) / 2, 0);
    return out;
}

// 3 x 5 digits for the small number fields of the status bar.
const char *const tiny_digits[10][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"}, {"###", "..#", "###", "#..", "###"},
    {"###", "..#", ".##", "..#", "###"}, {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."}, {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"},
};

// The extra column and row beyond 3 x 5 hold a shadow one pixel right and down. d must be 0 to 9.
// Each row is 0.06 darker than the one above, so a digit ends 0.24 darker than it starts.
Image tiny_digit(int d, Ramp r, double t)
{
    Image img = blank(4, 6);
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 3; x++)
            if (tiny_digits[d][y][x] == '#')
            {
                put(img, x, y, shade(r, t + 0.06 * y));
                // A negative result means the pixel is still transparent, so the shadow doesn't
                // cover ink that is already there.
                if (get(img, x + 1, y + 1) < 0)
                    put(img, x + 1, y + 1, C_BLACK);
            }
    // The shadow may have been overdrawn by ink; ink wins.
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 3; x++)
            if (tiny_digits[d][y][x] == '#')
                put(img, x, y, shade(r, t + 0.06 * y));
    return img;
}

// ---------------------------------------------------------------------------
// Faces (31 x 28): the marine's helmeted head.

enum class Look
{
    ahead,
    left,
    right,
    turn_left,
    turn_right,
    ouch,
    grin,
    rampage,
    god,
    dead
};

// pain runs from 0, unhurt, to 4. Features move sideways by turn, the helmet by half as much,
// which makes the head seem to rotate rather than slide.
Image face(int pain, Look look)
{
    Image img = blank(31, 28);
    double cx = 15.5;
    int turn = look == Look::turn_left ? -3 : look == Look::turn_right ? 3 : 0;
    Ramp skin = look == Look::dead ? R_GREY : R_TAN;
    // Skin darkens with pain, from 0.25 at level 0 to 0.45 at level 4.
    double skin_t = look == Look::dead ? 0.45 : 0.25 + 0.05 * pain;
    // Helmet, face, chin.
    ellipse(img, cx + turn * 0.5, 9, 13, 9.5, shade(R_GREEN, 0.45));
    ellipse(img, cx + turn * 0.5 - 2, 6, 8, 4, shade(R_GREEN, 0.2));
    ellipse(img, cx + turn, 16, 10, 11, shade(skin, skin_t));
    // The lighter patch is pulled back 2 pixels against the turn; multiplying by (turn != 0)
    // removes that shift when the head faces forward.
    ellipse(img, cx + turn + (turn > 0 ? -2 : 2) * (turn != 0), 17, 8, 9, shade(skin, skin_t - 0.08));
    rect(img, int(cx) - 12 + turn / 2, 9, 25, 3, shade(R_GREEN, 0.55));
    hline(img, int(cx) - 12 + turn / 2, int(cx) + 12 + turn / 2, 9, shade(R_GREEN, 0.3));
    // Eyes.
    int ey = 14;
    // dx moves the pupils alone, so the left and right looks glance sideways with the head still.
    int dx = look == Look::left || look == Look::turn_left ? -1 : look == Look::right || look == Look::turn_right ? 1 : 0;
    for (int s = -1; s <= 1; s += 2)
    {
        // With no turn the eyes sit at columns 11 and 19, and their whites cover 9 to 13 and 17 to
        // 21.
        int ex = int(cx) + turn + s * 4;
        if (look == Look::dead)
        {
            line(img, ex - 2, ey - 2, ex + 2, ey + 2, shade(R_GREY, 0.9));
            line(img, ex - 2, ey + 2, ex + 2, ey - 2, shade(R_GREY, 0.9));
            continue;
        }
        bool wide = look == Look::ouch;
        rect(img, ex - 2, ey - (wide ? 2 : 1), 5, wide ? 4 : 3, C_WHITE);
        uint8_t pupil = look == Look::god ? shade(R_GOLD, 0.0) : shade(R_BLUE, 0.6);
        // Has to come after the white and before the pupil, because it paints over the whole eye.
        if (look == Look::god)
            rect(img, ex - 2, ey - 1, 5, 3, shade(R_YELLOW, 0.1));
        put(img, ex + dx, ey, pupil);
        // A wide eye gets a pupil two pixels tall; otherwise this repeats the pixel just set.
        put(img, ex + dx, ey - (wide ? 1 : 0), pupil);
        // Brows.
        int by = ey - 3;
        if (look == Look::grin || look == Look::rampage)
            line(img, ex - 2, by - (s > 0 ? 1 : -1) - (s > 0 ? 0 : 2), ex + 2, by + (s > 0 ? 1 : -1) - (s > 0 ? 0 : 2),
                 shade(R_BROWN, 0.8));
        else if (look == Look::ouch)
            hline(img, ex - 2, ex + 2, by - 1, shade(R_BROWN, 0.8));
        else
            hline(img, ex - 2, ex + 2, by, shade(R_BROWN, 0.75));
    }
    // Nose.
    vline(img, int(cx) + turn, 16, 18, shade(skin, skin_t + 0.2));
    // Mouth.
    int mx = int(cx) + turn, my = 22;
    switch (look)
    {
    case Look::ouch:
        ellipse(img, mx + 0.5, my, 2.5, 2.5, shade(R_RED, 0.8));
        break;
    case Look::grin:
        hline(img, mx - 4, mx + 4, my - 1, shade(R_GREY, 0.95));
        hline(img, mx - 3, mx + 3, my, C_WHITE);
        put(img, mx - 4, my - 2, shade(R_GREY, 0.95));
        put(img, mx + 4, my - 2, shade(R_GREY, 0.95));
        break;
    case Look::rampage:
        rect(img, mx - 3, my - 1, 7, 3, C_WHITE);
        hline(img, mx - 3, mx + 3, my, shade(R_GREY, 0.6));
        frame(img, mx - 4, my - 2, 9, 5, shade(R_RED, 0.8));
        break;
    case Look::dead:
        hline(img, mx - 3, mx + 3, my, shade(R_GREY, 0.95));
        rect(img, mx, my + 1, 2, 2, shade(R_RED, 0.4));
        break;
    default:
        hline(img, mx - 3, mx + 3, my, shade(skin, skin_t + 0.45));
        // From level 3 one corner of the mouth droops.
        if (pain >= 3)
            put(img, mx - 3, my + 1, shade(skin, skin_t + 0.45));
    }
    // Wounds by pain level.
    Rng rng(uint64_t(pain) * 7 + 3);
    int wounds = pain == 0 ? 0 : pain * 2;
    for (int i = 0; i < wounds; i++)
    {
        int x = int(cx) + turn + rng.range(-8, 8), y = rng.range(12, 25);
        put(img, x, y, shade(R_RED, 0.3 + 0.1 * (i % 3)));
        if (pain >= 3)
            put(img, x, y + 1, shade(R_RED, 0.55));
    }
    // A zigzag streak of blood that lengthens with pain: rows 10 to 19 at level 2 and 10 to 25 at
    // level 4.
    if (pain >= 2)
        for (int y = 10; y < 14 + pain * 3; y++)
            put(img, int(cx) + turn - 9 + (y % 2), y, shade(R_RED, 0.45));
    if (look == Look::dead)
        for (int y = 18; y < 27; y++)
            put(img, int(cx) + 7, y, shade(R_RED, 0.4));
    return img;
}

// ---------------------------------------------------------------------------
// Full-screen pictures.

Image vertical_gradient(int w, int h, Ramp r, double t0, double t1)
{
    // h must be at least 2, since the last row, h - 1, is the divisor.
    Image img(w, h, 0);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
        {
            double t = t0 + (t1 - t0) * double(y) / (h - 1);
            // A little ordered dither against banding.
            static const int b[2][2] = {{0, 2}, {3, 1}};
            // The four offsets are -0.018, -0.006, 0.006 and 0.018. They average zero, so the
            // gradient keeps its brightness, and they span about one step (1/31) of a 32-shade
            // ramp, enough to mix neighbouring shades.
            t += (b[y & 1][x & 1] - 1.5) * 0.012;
            img.at(x, y) = shade(r, t);
        }
    return img;
}

void centred_text(Image &img, int y, const std::string &s, const TextStyle &st)
{
    // The width is measured with the same style that draws; another scale or spacing would put the
    // text off centre.
    draw_text(img, (img.width - text_width(s, st)) / 2, y, s, st);
}

// A logo: big letters with a thick dark edge.
Image logo(const std::string &text, int scale, Ramp r)
{
    TextStyle st{.scale = scale, .ramp = r, .top = 0.0, .bottom = 0.8, .shadow = 0, .spacing = 1};
    Image t = text_image(text, st);
    // The 6 extra pixels leave room for the stamped edge, which reaches 5 columns and 6 rows past
    // a letter pixel's own coordinates.
    Image out = blank(t.width + 6, t.height + 6);
    for (int y = 0; y < t.height; y++)
        for (int x = 0; x < t.width; x++)
            if (t.opaque(x, y))
                for (int dy = 0; dy <= 5; dy++)
                    for (int dx = 0; dx <= 4; dx++)
                        put(out, x + dx + 1, y + dy + 1, dy > 3 ? shade(R_GREY, 1.0) : shade(R_RED, 0.9));
    // Letters go on last, at (2, 2), so the edge shows 1 pixel at the left and top, 3 at the right
    // and 4 below. The stamps run downward and overwrite each other, so near-black survives mainly
    // along the lower rims and looks like thickness.
    blit(out, t, 2, 2);
    return out;
}

Image title_picture(const Image &sky)
{
    Image img(320, 200, 0);
    // Sky stretched over the upper part, ground below.
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
        {
            // The sky repeats sideways when it is narrower than the screen, but it must be at
            // least 128 rows high.
            if (y < 128)
                img.at(x, y) = sky.at(x % sky.width, y);
            else
                img.at(x, y) = shade(R_BROWN, std::min(1.0, 0.7 + (y - 128) * 0.004 + 0.1 * fbm(x / 9.0, y / 5.0, 5, 3)));
        }
    // A few of the game's creatures on the ridge, and the player.
    const struct
    {
        const char *name;
        int frame;
        Role role;
        double yaw, scale;
        // The point where the sprite's origin lands: blit takes a top left corner, so the loop
        // subtracts the rendered offsets. The cast is drawn in list order, which puts the player
        // in front, and the logo goes over them all.
        int x, y;
    } cast[] = {{"BOSS", 0, Role::walk, -150, 1.5, 52, 178},  {"HEAD", 0, Role::walk, -160, 1.5, 262, 150},
                {"TROO", 4, Role::attack, 160, 1.6, 100, 190}, {"SARG", 0, Role::walk, 150, 1.6, 226, 194},
                {"PLAY", 4, Role::attack, -10, 2.0, 160, 206}};
    for (const auto &c : cast)
    {
        FrameInfo fi;
        fi.role = c.role;
        fi.index = 0;
        fi.count = 3;
        Rendered r = design_picture(c.name, c.frame, fi, c.yaw, c.scale);
        blit(img, r.img, c.x - r.leftoffset, c.y - r.topoffset);
    }
    Image lg = logo("TAVLIN", 6, R_ORANGE);
    blit(img, lg, (320 - lg.width) / 2, 14);
    TextStyle sub{.scale = 1, .ramp = R_YELLOW, .top = 0.0, .bottom = 0.5, .shadow = 1};
    centred_text(img, 72, "A SAMPLE GAME MADE BY CODE", sub);
    return img;
}

Image credit_picture()
{
    Image img = vertical_gradient(320, 200, R_NAVY, 0.55, 1.0);
    Image lg = logo("TAVLIN", 4, R_ORANGE);
    blit(img, lg, (320 - lg.width) / 2, 12);
    TextStyle head{.scale = 1, .ramp = R_YELLOW, .top = 0.0, .bottom = 0.4, .shadow = 1};
    TextStyle body{.scale = 1, .ramp = R_GREY, .top = 0.0, .bottom = 0.25, .shadow = 1};
    const char *lines[] = {"THE SAMPLE GAME", "", "EVERY MAP, PICTURE, SOUND AND SONG", "OF THIS GAME IS MADE BY A PROGRAM",
                           "THAT SHIPS WITH THE ENGINE:", "TOOLS/SAMPLEGAME (MAKESAMPLE)", "",
                           "IT IS FREE TO PLAY, SHARE AND CHANGE", "", "THANK YOU FOR PLAYING!"};
    int y = 62;
    for (const char *l : lines)
    {
        centred_text(img, y, l, y == 62 ? head : body);
        y += 12;
    }
    return img;
}

Image help_picture()
{
    Image img = vertical_gradient(320, 200, R_GREY, 0.6, 0.95);
    TextStyle head = title_style();
    centred_text(img, 10, "HOW TO PLAY", head);
    TextStyle body{.scale = 1, .ramp = R_GREY, .top = 0.0, .bottom = 0.25, .shadow = 1};
    const char *lines[] = {"ARROWS OR MOUSE   MOVE AND TURN", "CTRL OR LEFT BUTTON   FIRE",
                           "SPACE   OPEN DOORS, USE SWITCHES", "SHIFT   RUN     ALT   STRAFE",
                           "1 TO 7   CHOOSE A WEAPON", "TAB   MAP", "",
                           "FIND THE EXIT SWITCH OF EVERY MAP.", "COLOURED DOORS NEED THE KEY",
                           "OF THEIR COLOUR.", "STRIPED PLATFORMS ARE LIFTS."};
    int y = 40;
    for (const char *l : lines)
    {
        centred_text(img, y, l, body);
        y += 13;
    }
    return img;
}

Image inter_background()
{
    Image img(320, 200, 0);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
        {
            double n = fbm(x / 40.0, y / 40.0, 1234, 4);
            double t = 0.72 + 0.22 * n;
            // R_NAVY has 8 shades, so 0.05 is about a third of a step. The lines show only where
            // the added amount tips the rounding to the next shade, which breaks them up.
            if ((x % 64) == 0 || (y % 64) == 0)
                t += 0.05;
            img.at(x, y) = shade(R_NAVY, std::min(1.0, t - 0.2)) ;
        }
    // A faint grid of panels.
    for (int y = 0; y < 200; y += 40)
        for (int x = 0; x < 320; x++)
            img.at(x, y) = shade(R_BLUE, 0.85);
    return img;
}

Image boss_background()
{
    Image img(320, 200, 0);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
        {
            double n = fbm(x / 30.0, y / 30.0, 4321, 4);
            double t = 0.55 + 0.4 * double(y) / 200 + 0.15 * (n - 0.5);
            img.at(x, y) = shade(R_RED, std::min(1.0, t));
        }
    // Jagged rock silhouettes at the bottom.
    for (int x = 0; x < 320; x++)
    {
        // One noise value per column gives the ridge height, and neighbouring columns are close in
        // the noise, so the outline is continuous.
        int top = 150 + int(30 * fbm(x / 20.0, 0, 99, 3));
        for (int y = top; y < 200; y++)
            img.at(x, y) = shade(R_GREY, 0.93 + 0.07 * (y - top) / 50.0);
    }
    return img;
}

// ---------------------------------------------------------------------------

Image menu_text(const std::string &s)
{
    return text_image(s, title_style());
}

// Both frames use the same polygons and differ only in colour, so the cursor glows without moving
// when the two alternate.
Image cursor(int frame)
{
    Image img = blank(20, 19);
    std::vector<Pt> p = {{2, 2}, {18, 9.5}, {2, 17}, {6, 9.5}};
    polygon(img, p, shade(R_RED, frame ? 0.5 : 0.2));
    std::vector<Pt> q = {{5, 5}, {14, 9.5}, {5, 14}, {8, 9.5}};
    polygon(img, q, frame ? shade(R_ORANGE, 0.3) : shade(R_YELLOW, 0.1));
    outline(img, 0, C_BLACK);
    return img;
}

// The rails lie on rows 2 and 10 across the full width of the three bar pieces, so any number of
// middle pieces can be joined without a visible seam. The knob has a shape of its own and returns
// early.
Image thermo_piece(int kind)
{
    // 0 left end, 1 middle, 2 right end, 3 knob.
    Image img = blank(8, 13);
    if (kind == 3)
    {
        bevel(img, 1, 0, 6, 13, R_RED, 0.2, 1, true);
        return img;
    }
    rect(img, 0, 3, 8, 7, shade(R_GREY, 0.85));
    hline(img, 0, 7, 2, shade(R_GREY, 0.3));
    hline(img, 0, 7, 10, shade(R_GREY, 0.3));
    if (kind == 0)
        vline(img, 0, 2, 10, shade(R_GREY, 0.3));
    if (kind == 2)
        vline(img, 7, 2, 10, shade(R_GREY, 0.3));
    if (kind == 1)
        vline(img, 4, 5, 7, shade(R_GREY, 0.6));
    return img;
}

Image slot_piece(int kind)
{
    // 0 left, 1 centre, 2 right; 8 x 14.
    Image img = blank(8, 14);
    rect(img, 0, 1, 8, 12, shade(R_NAVY, 0.8));
    hline(img, 0, 7, 0, shade(R_GREY, 0.4));
    hline(img, 0, 7, 13, shade(R_GREY, 0.7));
    // Only the end pieces get a side edge, so repeated centre pieces merge into one long box.
    if (kind == 0)
        vline(img, 0, 0, 13, shade(R_GREY, 0.4));
    if (kind == 2)
        vline(img, 7, 0, 13, shade(R_GREY, 0.7));
    return img;
}

Image key_icon(int k)
{
    // 0..2 cards blue, yellow, red; 3..5 skulls in the same colours.
    static const Ramp colours[3] = {R_BLUE, R_YELLOW, R_RED};
    // The remainder gives cards and skulls the same colour order: 1 and 4 are both yellow.
    Ramp r = colours[k % 3];
    if (k < 3)
    {
        Image img = blank(5, 6);
        rect(img, 0, 0, 5, 6, shade(r, 0.35));
        hline(img, 0, 4, 0, shade(r, 0.0));
        vline(img, 4, 1, 5, shade(r, 0.75));
        hline(img, 1, 3, 2, C_WHITE);
        return img;
    }
    Image img = blank(6, 6);
    static const char *sk[6] = {".####.", "######", "#..#.#", "######", ".####.", ".#.#.."};
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 6; x++)
            if (sk[y][x] == '#')
                put(img, x, y, shade(r, 0.1 + 0.08 * y));
            else if (y == 2 && x < 5)
                put(img, x, y, C_BLACK);
    return img;
}

Image arms_panel()
{
    // 40 x 32, in the built-in bar's grey style: a recessed well and a label.
    Image img(40, 32, shade(R_GREY, 14 / 31.0));
    hline(img, 0, 39, 0, shade(R_GREY, 5 / 31.0));
    hline(img, 0, 39, 31, shade(R_GREY, 26 / 31.0));
    rect(img, 2, 2, 36, 28, shade(R_GREY, 23 / 31.0));
    // Dark lines at the top and left with light ones at the bottom and right make the well look
    // sunk, the reverse of a raised button.
    hline(img, 2, 37, 2, shade(R_GREY, 29 / 31.0));
    vline(img, 2, 2, 29, shade(R_GREY, 29 / 31.0));
    hline(img, 3, 37, 29, shade(R_GREY, 9 / 31.0));
    vline(img, 37, 3, 29, shade(R_GREY, 9 / 31.0));
    TextStyle st{.scale = 1, .ramp = R_GREY, .top = 0.1, .bottom = 0.1, .shadow = 0};
    // Tiny label under the digit grid.
    Image t = text_image("ARMS", st);
    blit(img, t, (40 - t.width) / 2, 23);
    return img;
}

Image badge(Ramp r, int n, int size)
{
    Image img = blank(size, size);
    bevel(img, 0, 0, size, size, r, 0.35, 2, true);
    // The larger badges, 24 pixels, take the font at double size; the 12-pixel ones have room for
    // single size only.
    TextStyle st{.scale = size >= 20 ? 2 : 1, .ramp = R_GREY, .top = 0.0, .bottom = 0.2, .shadow = 1};
    std::string s = std::to_string(n);
    draw_text(img, (size - text_width(s, st)) / 2, (size - text_height(st)) / 2 + 1, s, st);
    return img;
}

Image pointer_arrow(bool alt)
{
    Image img = blank(15, 17);
    // The tip is at (7.5, 16). The lumps are registered with offsets 7 and 16, so the arrow's
    // point falls on the spot where it is drawn; moving the tip means changing those offsets too.
    std::vector<Pt> p = {{7.5, 16}, {0, 6}, {4.5, 6}, {4.5, 0}, {10.5, 0}, {10.5, 6}, {15, 6}};
    polygon(img, p, alt ? shade(R_YELLOW, 0.1) : shade(R_RED, 0.1));
    outline(img, 0, C_BLACK);
    return img;
}

Image splat_mark()
{
    Image img = blank(16, 14);
    Rng rng(9);
    disc(img, 8, 7, 5, shade(R_RED, 0.3));
    for (int i = 0; i < 7; i++)
    {
        // Seven drops at random angles, 4 to 7 pixels from the centre, overlap the edge of the
        // main disc. The factor 0.8 flattens the ring to suit a picture that is wider than it is
        // high.
        double a = rng.unit() * 6.28, d = 4 + rng.unit() * 3;
        disc(img, 8 + std::cos(a) * d, 7 + std::sin(a) * d * 0.8, 1.5 + rng.unit(), shade(R_RED, 0.4));
    }
    return img;
}

// The setup screens' reset button, up and pressed: a bevelled key with an
// "R" of the game's font.
Image reset_button(bool pressed)
{
    Image img = blank(17, 15);
    // Pressing turns the bevel over, darkens the face and shifts the letter by one pixel right and
    // down, while the size stays the same so the two pictures can replace each other.
    bevel(img, 0, 0, 17, 15, R_GREY, pressed ? 0.55 : 0.4, 1, !pressed);
    TextStyle st{.scale = 1, .ramp = pressed ? R_ORANGE : R_RED, .top = 0.0, .bottom = 0.4, .shadow = 0};
    draw_text(img, (17 - text_width("R", st)) / 2 + (pressed ? 1 : 0), 4 + (pressed ? 1 : 0), "R", st);
    return img;
}

// The palette chooser: cell (x, y) shows colour y * 16 + x in the 7x7
// square at (5 + 8x, 5 + 8y), between black grid lines, so the chooser's
// 9x9 cursor frame drawn at (4 + 8x, 4 + 8y) surrounds it.
Image colour_grid()
{
    // A border of 4 on both sides, 16 cells of 8 and one closing grid line make 137.
    const int size = 4 + 16 * 8 + 1 + 4;
    Image img = blank(size, size);
    bevel(img, 0, 0, size, size, R_GREY, 0.5, 2, true);
    // The black square is the grid itself: cells are 7 wide but 8 apart, so one column and one row
    // of it show between them.
    rect(img, 4, 4, 16 * 8 + 1, 16 * 8 + 1, C_BLACK);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            rect(img, 5 + 8 * x, 5 + 8 * y, 7, 7, uint8_t(y * 16 + x));
    return img;
}

// "No colour" (palette colour 0): a red cross on black, 7x7.
Image no_colour()
{
    Image img = blank(7, 7);
    rect(img, 0, 0, 7, 7, C_BLACK);
    line(img, 0, 0, 6, 6, shade(R_RED, 0.2));
    line(img, 6, 0, 0, 6, shade(R_RED, 0.2));
    return img;
}

std::string two(int n)
{
    char b[8];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

} // namespace

void add_screens(Assets &a)
{
    // HUD font: every printable from '!' to '_'.
    for (int c = 33; c <= 95; c++)
    {
        char name[16];
        // Glyph lumps are numbered by character code in three digits, so '!' is STCFN033. No
        // picture is made for the space, code 32.
        std::snprintf(name, sizeof name, "STCFN%03d", c);
        a.picture(name, hud_char(char(c)), 0, 0, "hudfont");
    }

    // Status bar numbers.
    TextStyle big{.scale = 2, .ramp = R_RED, .top = 0.0, .bottom = 0.55, .shadow = 1};
    for (int d = 0; d < 10; d++)
    {
        a.picture("STTNUM" + std::to_string(d), digit_cell(char('0' + d), 14, big), 0, 0, "statusbar");
        a.picture("STYSNUM" + std::to_string(d), tiny_digit(d, R_YELLOW, 0.0), 0, 0, "statusbar");
    }
    a.picture("STTPRCNT", text_image("%", big), 0, 0, "statusbar");
    // Grey, darker versions of the yellow digits above, made for 2 to 7 only.
    for (int d = 2; d <= 7; d++)
        a.picture("STGNUM" + std::to_string(d), tiny_digit(d, R_GREY, 0.45), 0, 0, "statusbar");
    a.picture("STARMS", arms_panel(), 0, 0, "statusbar");
    for (int k = 0; k < 6; k++)
        a.picture("STKEYS" + std::to_string(k), key_icon(k), 0, 0, "statusbar");
    // The order matches the player translations, and the shades fall inside the ranges those map
    // onto: 0.6 gives index 99 in grey (96..111), 67 in tan (64..79) and 35 in brick (32..47).
    static const Ramp player_ramps[4] = {R_GREEN, R_GREY, R_TAN, R_BRICK};
    for (int p = 0; p < 4; p++)
    {
        Image bg(35, 30, shade(player_ramps[p], p == 0 ? 0.55 : 0.6));
        frame(bg, 0, 0, 35, 30, shade(player_ramps[p], 0.85));
        a.picture("STFB" + std::to_string(p), bg, 0, -1, "statusbar");
        a.picture("STPB" + std::to_string(p), badge(player_ramps[p], p + 1, 24), 0, 0, "intermission");
        // This name counts players from 1 while the two above count from 0, so the first player
        // has STPB0 and WIBP1, both showing the number 1.
        a.picture("WIBP" + std::to_string(p + 1), badge(player_ramps[p], p + 1, 12), 0, 0, "intermission");
    }
    // Faces: per pain level three idle looks, turned right, turned left,
    // ouch, evil grin and rampage; then god mode and dead.
    for (int k = 0; k < 5; k++)
    {
        const Look idle[3] = {Look::ahead, Look::left, Look::right};
        // The name holds the pain level and then the look: STFST21 is level 2 glancing left.
        // Negative offsets push the picture right and down, and 2 pixels centre a 31-wide face on
        // a 35-wide background.
        for (int i = 0; i < 3; i++)
            a.picture("STFST" + std::to_string(k) + std::to_string(i), face(k, idle[i]), -2, -1, "faces");
        a.picture("STFTR" + std::to_string(k) + "0", face(k, Look::turn_right), -2, -1, "faces");
        a.picture("STFTL" + std::to_string(k) + "0", face(k, Look::turn_left), -2, -1, "faces");
        a.picture("STFOUCH" + std::to_string(k), face(k, Look::ouch), -2, -1, "faces");
        a.picture("STFEVL" + std::to_string(k), face(k, Look::grin), -2, -1, "faces");
        a.picture("STFKILL" + std::to_string(k), face(k, Look::rampage), -2, -1, "faces");
    }
    // Drawn at pain 0, so neither picture gets the random wounds; the dead face has its own streak
    // of blood.
    a.picture("STFGOD0", face(0, Look::god), -2, -1, "faces");
    a.picture("STFDEAD0", face(0, Look::dead), -2, -1, "faces");

    // Automap mark digits.
    TextStyle mark{.scale = 1, .ramp = R_GREY, .top = 0.0, .bottom = 0.2, .shadow = 0};
    for (int d = 0; d < 10; d++)
        a.picture("AMMNUM" + std::to_string(d), text_image(std::to_string(d), mark), 0, 0, "automap");

    // Menus.
    const std::pair<const char *, const char *> items[] = {
        {"M_NGAME", "NEW GAME"},           {"M_OPTION", "OPTIONS"},         {"M_LOADG", "LOAD GAME"},
        {"M_SAVEG", "SAVE GAME"},          {"M_RDTHIS", "READ THIS!"},      {"M_QUITG", "QUIT GAME"},
        {"M_NEWG", "NEW GAME"},            {"M_SKILL", "CHOOSE A SKILL:"},  {"M_JKILL", "TAKE IT EASY"},
        {"M_ROUGH", "HOLD THE LINE"},      {"M_HURT", "HIT ME HARD"},       {"M_ULTRA", "NO RETREAT"},
        {"M_EPISOD", "WHICH PART?"},       {"M_EPI1", "PART ONE"},          {"M_EPI2", "PART TWO"},
        {"M_EPI3", "PART THREE"},          {"M_EPI4", "PART FOUR"},         {"M_OPTTTL", "OPTIONS"},
        {"M_ENDGAM", "END GAME"},          {"M_MESSG", "MESSAGES:"},        {"M_MSGON", "ON"},
        {"M_MSGOFF", "OFF"},               {"M_MSENS", "MOUSE SENSITIVITY"}, {"M_SCRNSZ", "SCREEN SIZE"},
        {"M_SVOL", "SOUND VOLUME"},        {"M_SFXVOL", "SOUND EFFECTS"},   {"M_MUSVOL", "MUSIC"},
        {"M_PAUSE", "PAUSED"},             {"M_LGTTL", "LOAD GAME"},        {"M_SGTTL", "SAVE GAME"},
        {"M_DETAIL", "DETAIL:"},           {"M_GDHIGH", "HIGH"},            {"M_GDLOW", "LOW"},
        {"M_NMARE", "NO MERCY"},           {"M_HORSEN", "HORIZONTAL"},      {"M_VERSEN", "VERTICAL"},
        {"M_SETUP", "SETUP"},              {"M_KEYBND", "KEY BINDINGS"},    {"M_WEAP", "WEAPONS"},
        {"M_STAT", "STATUS BAR / HUD"},    {"M_AUTO", "AUTOMAP"},           {"M_ENEM", "ENEMIES"},
        {"M_MESS", "MESSAGES"},            {"M_CHAT", "CHAT STRINGS"},
    };
    for (const auto &[name, text] : items)
        a.picture(name, menu_text(text), 0, 0, "menu");
    Image vorn = logo("TAVLIN", 4, R_ORANGE);
    // The offset makes a logo of any width sit where one 128 wide would. Drawn at x 94, its middle
    // stays at 94 + 64 = 158.
    a.picture("M_VORN", vorn, (vorn.width - 128) / 2, 0, "menu");
    a.picture("M_SKULL1", cursor(0), 0, 0, "menu");
    a.picture("M_SKULL2", cursor(1), 0, 0, "menu");
    a.picture("M_THERML", thermo_piece(0), 0, 0, "menu");
    a.picture("M_THERMM", thermo_piece(1), 0, 0, "menu");
    a.picture("M_THERMR", thermo_piece(2), 0, 0, "menu");
    a.picture("M_THERMO", thermo_piece(3), 0, 0, "menu");
    // The y offset of 10 raises the three slot pieces above the drawing point; they must share it
    // or the box would break at the joints.
    a.picture("M_LSLEFT", slot_piece(0), 0, 10, "menu");
    a.picture("M_LSCNTR", slot_piece(1), 0, 10, "menu");
    a.picture("M_LSRGHT", slot_piece(2), 0, 10, "menu");
    a.picture("M_BUTT1", reset_button(false), 0, 0, "menu");
    a.picture("M_BUTT2", reset_button(true), 0, 0, "menu");
    a.picture("M_COLORS", colour_grid(), 0, 0, "menu");
    a.picture("M_PALNO", no_colour(), 0, 0, "menu");

    // Intermission.
    TextStyle head{.scale = 2, .ramp = R_RED, .top = 0.0, .bottom = 0.6, .shadow = 1};
    const std::pair<const char *, const char *> words[] = {
        {"WIF", "FINISHED"}, {"WIENTER", "NOW ENTERING"}, {"WIOSTK", "KILLS"},   {"WIOSTI", "ITEMS"},
        {"WIOSTS", "SCRT"},  {"WISCRT2", "SECRET"},       {"WIFRGS", "FRAGS"},   {"WITIME", "TIME"},
        {"WIPAR", "PAR"},    {"WISUCKS", "TOO LONG"},     {"WIMSTT", "TOTAL"},
    };
    for (const auto &[name, text] : words)
        a.picture(name, text_image(text, head), 0, 0, "intermission");
    {
        // The deathmatch table's small headings fit beside its player
        // badges: victims above the first column (drawn at 5, 50), killers
        // reading downward left of the rows (at 10, 100, inside the screen).
        TextStyle small{.scale = 1, .ramp = R_RED, .top = 0.0, .bottom = 0.6, .shadow = 1};
        a.picture("WIVCTMS", text_image("VICTIMS", small), 0, 0, "intermission");
        // Seven letters 10 rows apart need 70 rows, plus 2 spare; drawn from y 100 the picture
        // ends at row 171 of 200.
        Image k = blank(8, 7 * 10 + 2);
        std::string s = "KILLERS";
        for (size_t i = 0; i < s.size(); i++)
            draw_text(k, 1, int(i) * 10, std::string(1, s[i]), small);
        a.picture("WIKILRS", k, 0, 0, "intermission");
    }
    for (int d = 0; d < 10; d++)
        a.picture("WINUM" + std::to_string(d), digit_cell(char('0' + d), 14, head), 0, 0, "intermission");
    a.picture("WIPCNT", text_image("%", head), 0, 0, "intermission");
    a.picture("WICOLON", text_image(":", head), 0, 0, "intermission");
    a.picture("WIURH0", pointer_arrow(false), 7, 16, "intermission");
    a.picture("WIURH1", pointer_arrow(true), 7, 16, "intermission");
    // Offsets 8 and 7 are the centre of the main disc, so the mark is centred on its drawing
    // point.
    a.picture("WISPLAT", splat_mark(), 8, 7, "intermission");
    TextStyle level{.scale = 2, .ramp = R_GOLD, .top = 0.0, .bottom = 0.6, .shadow = 1};
    const auto &titles = map_titles();
    for (int m = 0; m < 32; m++)
        a.picture("CWILV" + two(m), text_image(titles[m], level), 0, 0, "levelnames");

    // Full screens.
    Image title = title_picture(sky_picture(0));
    a.picture("TITLEPIC", title, 0, 0, "screens");
    if (a.previews())
    {
        // The main menu over the title, laid out as the menu draws it in
        // the commercial game (items from y 72, 16 apart, cursor 32 left).
        Image mock = title;
        // blit takes plain positions, so the offset registered for M_VORN is subtracted by hand
        // here; if one changes, the other must follow for the preview to stay true.
        blit(mock, vorn, 94 - (vorn.width - 128) / 2, 2);
        const char *const order[] = {"NEW GAME", "LOAD GAME", "SAVE GAME", "OPTIONS", "QUIT GAME"};
        for (int i = 0; i < 5; i++)
            blit(mock, menu_text(order[i]), 97, 72 + 16 * i);
        blit(mock, cursor(0), 97 - 32, 72 - 5);
        a.preview("screens", "main menu", mock);
    }
    a.picture("CREDIT", credit_picture(), 0, 0, "screens");
    a.picture("HELP2", help_picture(), 0, 0, "screens");
    a.picture("INTERPIC", inter_background(), 0, 0, "screens");
    a.picture("BOSSBACK", boss_background(), 0, 0, "screens");
}

} // namespace samplegame
