// Preview images for checking the art by eye: PNG files (uncompressed) of
// single pictures, labelled sheets of many pictures, and map plans.
#pragma once

#include "sg_canvas.h"

#include <string>
#include <vector>

namespace samplegame
{

struct RgbImage
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgb; // 3 bytes a pixel, row-major
    void set(int x, int y, wadkit::Rgb c);
};

// Palette image to RGB; transparent pixels get `background`.
RgbImage to_rgb(const Image &img, int scale = 1, wadkit::Rgb background = {48, 0, 48});
void write_png(const std::string &path, const RgbImage &img);

struct SheetItem
{
    std::string label;
    Image img;
};

// The items in rows (labels underneath), each scaled by `scale`.
RgbImage sheet(const std::vector<SheetItem> &items, int scale, int max_width = 1600);

} // namespace samplegame

#include "wadkit/mapdata.h"

namespace samplegame
{

// A top-down plan of a compiled map: walls white, two-sided lines grey,
// lines with specials coloured (doors yellow, keyed doors in their colour,
// exits red, lifts and teleports green), things as dots (player starts
// green, monsters red, items blue, decorations grey).
RgbImage map_plan(const wadkit::MapData &map, int max_size = 900);

} // namespace samplegame
