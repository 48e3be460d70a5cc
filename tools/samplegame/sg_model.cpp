/*
 * Builds solid figures from ellipsoids and boxes and ray-casts them into palette images. The shape
 * methods append to a shared primitive list, and the transform methods then move everything from a
 * given index to its end, so a part is built first and posed afterwards, in an order that matters
 * because rotations do not commute. Rendering sizes a canvas from the projected bounds, keeps the
 * nearest hit for each pixel, and shades only after all depths are known. Outlining, cropping and
 * the image offsets come last.
 */
#include "sg_model.h"

#include <algorithm>
#include <limits>

namespace samplegame
{

Vec3 rot_z(Vec3 v, double deg)
{
    double c = std::cos(rad(deg)), s = std::sin(rad(deg));
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// At 90 degrees, (1, 0, 0) becomes (0, 0, -1).
Vec3 rot_y(Vec3 v, double deg)
{
    // Positive angles tip +x downward (toward -z).
    double c = std::cos(rad(deg)), s = std::sin(rad(deg));
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

Vec3 rot_x(Vec3 v, double deg)
{
    double c = std::cos(rad(deg)), s = std::sin(rad(deg));
    return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
}

// The first axis follows dir, the second is level unless dir is nearly vertical, and the third
// completes a right-handed set. For dir along +x the axes come out as x, y and z.
Frame3 frame_along(Vec3 dir)
{
    Frame3 f;
    Vec3 x = normalize(dir);
    // Crossing a near-vertical direction with z would give an almost zero vector, so +x stands in
    // as the helper there.
    Vec3 up = std::fabs(x.z) > 0.95 ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    Vec3 y = normalize(cross(up, x));
    Vec3 z = cross(x, y);
    f.ax[0] = x;
    f.ax[1] = y;
    f.ax[2] = z;
    return f;
}

// Only the first two axes are turned, as a turn about z leaves the third at Frame3's default.
Frame3 frame_yaw(double deg)
{
    Frame3 f;
    f.ax[0] = rot_z({1, 0, 0}, deg);
    f.ax[1] = rot_z({0, 1, 0}, deg);
    return f;
}

void Model::sphere(Vec3 c, double r, const Material &m)
{
    ellipsoid(c, {r, r, r}, Frame3{}, m);
}

void Model::ellipsoid(Vec3 c, Vec3 radii, const Frame3 &f, const Material &m)
{
    Prim p;
    p.kind = Prim::ellipsoid;
    p.c = c;
    p.f = f;
    p.r = radii;
    p.m = m;
    prims.push_back(p);
}

void Model::box(Vec3 c, Vec3 half, const Frame3 &f, const Material &m)
{
    Prim p;
    p.kind = Prim::box;
    p.c = c;
    p.f = f;
    p.r = half;
    p.m = m;
    prims.push_back(p);
}

// A tapered limb is a row of overlapping spheres whose radius runs linearly from ra to rb.
void Model::limb(Vec3 a, Vec3 b, double ra, double rb, const Material &m)
{
    double len = length(b - a);
    // The 0.5 floor bounds the sphere count when an end tapers to a point.
    double rmin = std::max(0.5, std::min(ra, rb));
    // Spacing is at most 0.6 of the smaller radius: length 10 with radii 4 and 2 gives ceil(10 /
    // 1.2) = 9 steps, so 10 spheres. At least one step avoids dividing by zero when a equals b.
    int n = std::max(1, int(std::ceil(len / (rmin * 0.6))));
    for (int i = 0; i <= n; i++)
    {
        double t = double(i) / n;
        sphere(a + (b - a) * t, ra + (rb - ra) * t, m);
    }
}

void Model::bar(Vec3 a, Vec3 b, double hw, double hh, const Material &m)
{
    Frame3 f = frame_along(b - a);
    box((a + b) * 0.5, {length(b - a) / 2, hw, hh}, f, m);
}

namespace
{
template <class Fn> void each(std::vector<Prim> &prims, size_t from, Fn fn)
{
    for (size_t i = from; i < prims.size(); i++)
        fn(prims[i]);
}
} // namespace

// Centres turn about the pivot, while the axes turn in place because they are directions. Both are
// needed, or a part would move without changing its orientation.
void Model::rotate_z(size_t from, Vec3 pivot, double deg)
{
    each(prims, from, [&](Prim &p) {
        p.c = pivot + samplegame::rot_z(p.c - pivot, deg);
        for (Vec3 &a : p.f.ax)
            a = samplegame::rot_z(a, deg);
    });
}

void Model::rotate_y(size_t from, Vec3 pivot, double deg)
{
    each(prims, from, [&](Prim &p) {
        p.c = pivot + samplegame::rot_y(p.c - pivot, deg);
        for (Vec3 &a : p.f.ax)
            a = samplegame::rot_y(a, deg);
    });
}

void Model::rotate_x(size_t from, Vec3 pivot, double deg)
{
    each(prims, from, [&](Prim &p) {
        p.c = pivot + samplegame::rot_x(p.c - pivot, deg);
        for (Vec3 &a : p.f.ax)
            a = samplegame::rot_x(a, deg);
    });
}

void Model::translate(size_t from, Vec3 d)
{
    each(prims, from, [&](Prim &p) { p.c = p.c + d; });
}

// Axes are left alone: they must stay unit length, since hit() takes size from r only.
void Model::scale(size_t from, Vec3 pivot, double k)
{
    each(prims, from, [&](Prim &p) {
        p.c = pivot + (p.c - pivot) * k;
        p.r = p.r * k;
    });
}

// Yaw is the camera's viewing direction: k = 1 gives -180, looking along -x at the model's +x
// side, and k = 5 gives 0, looking at its back.
double rotation_yaw(int k)
{
    return 45.0 * (k - 1) - 180.0;
}

namespace
{

struct Camera
{
    Vec3 f, r, u;
};

// Positive pitch looks down. At yaw 0 and pitch 0, forward is +x, right is -y and up is +z.
Camera camera(const View &v)
{
    Camera c;
    double ca = std::cos(rad(v.yaw)), sa = std::sin(rad(v.yaw));
    double cb = std::cos(rad(v.pitch)), sb = std::sin(rad(v.pitch));
    c.f = {ca * cb, sa * cb, -sb};
    c.u = {ca * sb, sa * sb, cb};
    c.r = {sa, -ca, 0};
    return c;
}

// A radius that holds in any orientation: the half diagonal for a box, the longest radius for an
// ellipsoid.
double bound_radius(const Prim &p)
{
    if (p.kind == Prim::box)
        return length(p.r);
    return std::max({p.r.x, p.r.y, p.r.z});
}

// Ray (origin o, unit direction d) against a primitive: the entry distance
// and the surface normal, or false.
bool hit(const Prim &p, Vec3 o, Vec3 d, double *t, Vec3 *n)
{
    // Work in the primitive's own axes. They must be orthonormal for t to remain a world distance.
    Vec3 q = o - p.c;
    double lo[3], ld[3];
    for (int i = 0; i < 3; i++)
    {
        lo[i] = dot(q, p.f.ax[i]);
        ld[i] = dot(d, p.f.ax[i]);
    }
    const double rr[3] = {p.r.x, p.r.y, p.r.z};
    if (p.kind == Prim::ellipsoid)
    {
        // Dividing by the radii turns the ellipsoid into a unit sphere. With radius 2, a start 10
        // units away and a ray through the centre, a = 0.25, b = -5 and c = 24, so the near root
        // is 8.
        double a = 0, b = 0, c = -1;
        double so[3], sd[3];
        for (int i = 0; i < 3; i++)
        {
            so[i] = lo[i] / rr[i];
            sd[i] = ld[i] / rr[i];
            a += sd[i] * sd[i];
            b += 2 * so[i] * sd[i];
            c += so[i] * so[i];
        }
        double disc = b * b - 4 * a * c;
        if (disc < 0)
            return false;
        // The smaller root is the entry point; it is negative when the ray starts inside, and
        // render() drops such hits.
        double tt = (-b - std::sqrt(disc)) / (2 * a);
        *t = tt;
        Vec3 nn{};
        for (int i = 0; i < 3; i++)
            nn = nn + p.f.ax[i] * ((so[i] + sd[i] * tt) / rr[i]);
        *n = normalize(nn);
        return true;
    }
    // Each axis narrows the interval in which the ray is between its two faces. The latest entry
    // gives the hit and its face normal, and an empty interval is a miss.
    double tmin = -1e30, tmax = 1e30;
    int axis = 0;
    double sign = 1;
    for (int i = 0; i < 3; i++)
    {
        // A ray parallel to these faces never crosses them, so it either misses or leaves the
        // interval unchanged.
        if (std::fabs(ld[i]) < 1e-12)
        {
            if (lo[i] < -rr[i] || lo[i] > rr[i])
                return false;
            continue;
        }
        double t1 = (-rr[i] - lo[i]) / ld[i], t2 = (rr[i] - lo[i]) / ld[i];
        double s = -1;
        if (t1 > t2)
            std::swap(t1, t2), s = 1;
        if (t1 > tmin)
            tmin = t1, axis = i, sign = s;
        tmax = std::min(tmax, t2);
        if (tmin > tmax)
            return false;
    }
    *t = tmin;
    *n = p.f.ax[axis] * sign;
    return true;
}

// Ordered dither thresholds (4x4), in -0.5..0.5.
double dither(int x, int y)
{
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (bayer[y & 3][x & 3] + 0.5) / 16.0 - 0.5;
}

} // namespace

Rendered render(const Model &m, const View &v)
{
    Camera cam = camera(v);
    // Screen box of a primitive in pixels (x right, y down), or false when it
    // lies behind a perspective camera.
    auto screen_box = [&](const Prim &p, double *bx0, double *by0, double *bx1, double *by1) {
        double br = bound_radius(p);
        if (!v.perspective)
        {
            double sx = dot(p.c, cam.r) * v.scale, sy = -dot(p.c, cam.u) * v.scale;
            *bx0 = sx - br * v.scale, *bx1 = sx + br * v.scale;
            *by0 = sy - br * v.scale, *by1 = sy + br * v.scale;
            return true;
        }
        Vec3 q = p.c - v.eye;
        double z = dot(q, cam.f);
        if (z - br < 0.5)
            return false;
        // The radius is projected at the depth of the sphere's nearest point, where it looks
        // larger than at the centre. The test above keeps that divisor at 0.5 or more.
        double sx = v.focal * dot(q, cam.r) / z, sy = -v.focal * dot(q, cam.u) / z;
        double rr = v.focal * br / (z - br) * 1.05;
        *bx0 = sx - rr, *bx1 = sx + rr, *by0 = sy - rr, *by1 = sy + rr;
        return true;
    };
    double minx = 0, maxx = 0, miny = 0, maxy = 0;
    bool any = false;
    for (const Prim &p : m.prims)
    {
        double a, b, c, d;
        if (!screen_box(p, &a, &b, &c, &d))
            continue;
        if (!any)
            minx = a, miny = b, maxx = c, maxy = d, any = true;
        minx = std::min(minx, a), maxx = std::max(maxx, c);
        miny = std::min(miny, b), maxy = std::max(maxy, d);
    }
    // Screen coordinates have 0 at the projected world origin, or on the view axis in perspective;
    // x0 and y0 map them to canvas indices. With nothing in view the canvas is 2 by 2.
    int x0 = int(std::floor(minx)) - 1, x1 = int(std::ceil(maxx)) + 1;
    int y0 = int(std::floor(miny)) - 1, y1 = int(std::ceil(maxy)) + 1;
    int w = std::max(1, x1 - x0), h = std::max(1, y1 - y0);
    std::vector<double> depth(size_t(w) * h, std::numeric_limits<double>::infinity());
    std::vector<int> owner(size_t(w) * h, -1);
    std::vector<Vec3> normal(size_t(w) * h);

    for (size_t pi = 0; pi < m.prims.size(); pi++)
    {
        const Prim &p = m.prims[pi];
        double a, b, c, d;
        if (!screen_box(p, &a, &b, &c, &d))
            continue;
        int px0 = std::max(0, int(std::floor(a)) - x0);
        int px1 = std::min(w - 1, int(std::ceil(c)) - x0);
        int py0 = std::max(0, int(std::floor(b)) - y0);
        int py1 = std::min(h - 1, int(std::ceil(d)) - y0);
        for (int py = py0; py <= py1; py++)
            for (int px = px0; px <= px1; px++)
            {
                double wx = px + x0 + 0.5, wy = py + y0 + 0.5;
                Vec3 o, dir;
                if (v.perspective)
                {
                    o = v.eye;
                    dir = normalize(cam.f * v.focal + cam.r * wx - cam.u * wy);
                }
                else
                {
                    // Parallel rays start 1000 units in front of the origin on the camera's side,
                    // so the model must lie within that distance.
                    o = cam.r * (wx / v.scale) - cam.u * (wy / v.scale) - cam.f * 1000.0;
                    dir = cam.f;
                }
                double t;
                Vec3 n;
                if (!hit(p, o, dir, &t, &n) || t <= 0)
                    continue;
                size_t k = size_t(py) * w + px;
                // The strict comparison lets the earlier primitive win when depths are equal.
                if (t < depth[k])
                {
                    depth[k] = t;
                    owner[k] = int(pi);
                    normal[k] = n;
                }
            }
    }

    Vec3 light = normalize(cam.f * -v.light_back + cam.u * v.light_up + cam.r * v.light_right);
    // Fog is measured from the nearest visible surface, so that point gets none, however far away
    // the camera is.
    double nearest = std::numeric_limits<double>::infinity();
    for (size_t k = 0; k < depth.size(); k++)
        if (owner[k] >= 0)
            nearest = std::min(nearest, depth[k]);
    Rendered out;
    out.img = blank(w, h);
    for (int py = 0; py < h; py++)
        for (int px = 0; px < w; px++)
        {
            size_t k = size_t(py) * w + px;
            if (owner[k] < 0)
                continue;
            const Material &mat = m.prims[owner[k]].m;
            const RampInfo &ri = ramp_info(mat.ramp);
            double t;
            if (mat.glow)
            {
                // Glowing parts ignore light and fog; they only shift up to 80% towards dark as
                // the surface turns away from the camera.
                double facing = std::max(0.0, -dot(normal[k], cam.f));
                t = mat.light + (mat.dark - mat.light) * (1 - facing) * 0.8;
            }
            else
            {
                // With light 0.2, dark 0.8, ambient 0.4 and a dot product of 0.5, b is 0.7 and t
                // is 0.38. On a 16-colour ramp that is 5.7, which dithering spreads over entries 5
                // and 6.
                double b = v.ambient + (1 - v.ambient) * std::max(0.0, dot(normal[k], light));
                t = mat.light + (mat.dark - mat.light) * (1 - b);
                if (v.fog > 0)
                    t = std::min(mat.dark, t + v.fog * (depth[k] - nearest));
            }
            double idx = t * (ri.count - 1) + dither(px, py) * 0.9;
            int i = std::clamp(int(std::lround(idx)), 0, ri.count - 1);
            put(out.img, px, py, uint8_t(ri.first + i));
        }
    // Inner creases where depth jumps between neighbouring pixels.
    if (v.crease > 0)
    {
        Image src = out.img;
        for (int py = 0; py < h; py++)
            for (int px = 0; px < w; px++)
            {
                size_t k = size_t(py) * w + px;
                if (owner[k] < 0)
                    continue;
                // Only the farther pixel of a depth jump is darkened, so the line falls on the
                // surface behind and the nearer shape keeps its full width.
                bool crease = false;
                if (px + 1 < w && owner[k + 1] >= 0 && depth[k + 1] + v.crease < depth[k])
                    crease = true;
                if (px > 0 && owner[k - 1] >= 0 && depth[k - 1] + v.crease < depth[k])
                    crease = true;
                if (py + 1 < h && owner[k + w] >= 0 && depth[k + w] + v.crease < depth[k])
                    crease = true;
                if (py > 0 && owner[k - w] >= 0 && depth[k - w] + v.crease < depth[k])
                    crease = true;
                if (crease && !m.prims[owner[k]].m.glow)
                    out.img.at(px, py) = darker(src.at(px, py), 3);
            }
    }
    if (v.edge > 0)
        outline(out.img, v.edge);
    int left, top;
    out.img = crop(out.img, &left, &top);
    // The offsets locate screen position 0 in the cropped image: x0 = -20 with left = 3 gives 17.
    out.leftoffset = -x0 - left;
    out.topoffset = -y0 - top;
    return out;
}

} // namespace samplegame
