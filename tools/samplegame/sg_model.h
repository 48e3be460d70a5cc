// A tiny renderer for sprite art: models are lists of shaded primitives
// (ellipsoids, boxes, tapered limbs) in map units (x forward, y left, z up,
// feet at z = 0), drawn orthographically from a chosen direction with a
// light that comes from the viewer's upper left. Each pixel takes a shade
// of its primitive's colour ramp; edges are darkened so shapes stay readable
// at a distance.
#pragma once

#include "sg_canvas.h"

#include <cmath>
#include <vector>

namespace samplegame
{

struct Vec3
{
    double x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
inline Vec3 operator*(double k, Vec3 a) { return a * k; }
inline double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double length(Vec3 a) { return std::sqrt(dot(a, a)); }
inline Vec3 normalize(Vec3 a)
{
    double l = length(a);
    return l > 0 ? a * (1.0 / l) : Vec3{0, 0, 1};
}
constexpr double PI = 3.14159265358979323846;
inline double rad(double deg) { return deg * PI / 180.0; }

// An orthonormal frame (three unit axes).
struct Frame3
{
    Vec3 ax[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};
// Rotations: about z (yaw), about y (pitch: positive tips +x down), about x (roll).
Vec3 rot_z(Vec3 v, double deg);
Vec3 rot_y(Vec3 v, double deg);
Vec3 rot_x(Vec3 v, double deg);
// Frame whose x axis points along dir (z kept as near to up as possible).
Frame3 frame_along(Vec3 dir);
Frame3 frame_yaw(double deg);

struct Material
{
    Ramp ramp = R_GREY;
    double light = 0.0, dark = 1.0; // shade range used from lit to unlit
    bool glow = false;              // full-bright: ignores the light
};

struct Prim
{
    enum Kind
    {
        ellipsoid,
        box
    } kind = ellipsoid;
    Vec3 c;
    Frame3 f;
    Vec3 r; // radii / half extents along the frame axes
    Material m;
};

class Model
{
  public:
    std::vector<Prim> prims;

    void sphere(Vec3 c, double r, const Material &m);
    void ellipsoid(Vec3 c, Vec3 radii, const Frame3 &f, const Material &m);
    void ellipsoid(Vec3 c, Vec3 radii, const Material &m) { ellipsoid(c, radii, Frame3{}, m); }
    void box(Vec3 c, Vec3 half, const Frame3 &f, const Material &m);
    void box(Vec3 c, Vec3 half, const Material &m) { box(c, half, Frame3{}, m); }
    // A rounded, tapered limb from a to b (spheres along it).
    void limb(Vec3 a, Vec3 b, double ra, double rb, const Material &m);
    // A box whose length runs from a to b, with the given half width and
    // half height.
    void bar(Vec3 a, Vec3 b, double hw, double hh, const Material &m);

    // Applies a transform to every primitive added since `from`.
    void rotate_z(size_t from, Vec3 pivot, double deg);
    void rotate_y(size_t from, Vec3 pivot, double deg);
    void rotate_x(size_t from, Vec3 pivot, double deg);
    void translate(size_t from, Vec3 d);
    void scale(size_t from, Vec3 pivot, double k);
};

struct View
{
    double yaw = 180;   // direction the camera looks along, in model space (180: at the model's face)
    double pitch = 0;   // degrees the camera looks down
    double scale = 1;   // pixels per map unit
    int edge = 3;       // shades the silhouette is darkened by (0: none)
    double crease = 6;  // depth step (units) that draws an inner edge
    // Perspective instead of parallel projection: the camera sits at `eye`
    // and `focal` is the distance to the picture plane in pixels. The
    // picture's offsets are then those of the view centre.
    bool perspective = false;
    Vec3 eye;
    double focal = 160;
    // Where the light comes from, in camera terms: toward the camera,
    // upward and to the right.
    double light_back = 0.55, light_up = 0.65, light_right = -0.5;
    double ambient = 0.3;
    // Shades added per unit of depth beyond the nearest point (a depth cue
    // for long shapes seen end-on).
    double fog = 0;
};

struct Rendered
{
    Image img;
    int leftoffset = 0; // column of the model origin
    int topoffset = 0;  // rows above the model origin
};

// The camera direction for sprite rotation k (1..8): 1 faces the viewer,
// the others follow the engine's rotation order.
double rotation_yaw(int k);

Rendered render(const Model &m, const View &v);

} // namespace samplegame
