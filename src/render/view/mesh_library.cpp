#include "render/view/mesh_library.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include "platform/render_model/mesh_renderer.hpp"

namespace furrow {
namespace {

constexpr float kPi = 3.14159265358979f;

glm::u8vec4 pack_tint(const Vec3& rgb, float paint) {
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(rgb.r), byte(rgb.g), byte(rgb.b), byte(paint)};
}

// Takes normals through a part's placement; stays usable when a scale is zero (the cofactor
// matrix: the inverse transpose times the determinant, signed so reflections keep outward).
glm::mat3 normal_matrix(const glm::mat3& m) {
    glm::mat3 c(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
    return glm::dot(m[0], c[0]) < 0.0f ? -c : c;
}

// The normal of a polygon's winding in the right-handed sense (Newell's method). In the
// engine's left-handed frame a polygon is counter-clockwise seen from outside when this points
// inward.
Vec3 winding_normal(const std::vector<Vec3>& p) {
    Vec3 n(0.0f);
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec3& a = p[i];
        const Vec3& b = p[(i + 1) % p.size()];
        n += Vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    return n;
}

// A point of a lathe profile: distance from the y axis and height.
struct RY {
    float r, y;
};

class Builder {
public:
    explicit Builder(MeshData& mesh) : mesh_(mesh) {}

    void paint(const Vec3& rgb, float weight = 1.0f) { tint_rgb_ = rgb, paint_ = weight; }
    /// Faces after this get their tint darkened by up to `amount`, face by face, for a faceted look.
    void jitter(float amount) { jitter_ = amount; }
    void place(const glm::mat4& m) { xf_ = m, nxf_ = normal_matrix(glm::mat3(m)); }
    void unplace() { place(glm::mat4(1.0f)); }

    /// A flat convex polygon; `outward` (in the part's axes) says which side is outside.
    void face(std::vector<Vec3> pts, const Vec3& outward) {
        for (Vec3& p : pts) p = Vec3(xf_ * glm::vec4(p, 1.0f));
        // Drop repeated corners (a lathe's point on the axis), so no triangle is degenerate.
        std::vector<Vec3> unique;
        for (const Vec3& p : pts)
            if (unique.empty() || glm::distance(unique.back(), p) > 1e-6f) unique.push_back(p);
        while (unique.size() > 1 && glm::distance(unique.front(), unique.back()) <= 1e-6f) unique.pop_back();
        if (unique.size() < 3) return;
        Vec3 g = winding_normal(unique);
        if (glm::length(g) < 1e-9f) return;
        if (glm::dot(g, nxf_ * outward) > 0.0f) std::reverse(unique.begin(), unique.end()), g = -g;
        const Vec3 n = glm::normalize(-g);
        const glm::u8vec4 tint = face_tint();
        const auto first = static_cast<std::uint16_t>(mesh_.vertices.size());
        for (const Vec3& p : unique) mesh_.vertices.push_back({p, n, tint});
        for (std::size_t i = 1; i + 1 < unique.size(); ++i) {
            mesh_.indices.push_back(first);
            mesh_.indices.push_back(static_cast<std::uint16_t>(first + i));
            mesh_.indices.push_back(static_cast<std::uint16_t>(first + i + 1));
        }
    }

    /// A vertex of a smooth surface.
    std::uint16_t vertex(const Vec3& p, const Vec3& n) {
        mesh_.vertices.push_back({Vec3(xf_ * glm::vec4(p, 1.0f)), glm::normalize(nxf_ * n), pack_tint(tint_rgb_, paint_)});
        return static_cast<std::uint16_t>(mesh_.vertices.size() - 1);
    }

    /// A triangle of a smooth surface, turned to face the way its vertex normals point.
    void triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        const MeshVertex& va = mesh_.vertices[a];
        const MeshVertex& vb = mesh_.vertices[b];
        const MeshVertex& vc = mesh_.vertices[c];
        const Vec3 g = glm::cross(vb.position - va.position, vc.position - va.position);
        if (glm::length(g) < 1e-9f) return;
        if (glm::dot(g, va.normal + vb.normal + vc.normal) > 0.0f) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }

    /// An axis-aligned box from `lo` to `hi`.
    void box(const Vec3& lo, const Vec3& hi) {
        const Vec3 c = (lo + hi) * 0.5f;
        auto corner = [&](int i) { return Vec3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z); };
        static constexpr std::array<std::array<int, 4>, 6> kFaces{{
            {0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}}};
        for (const auto& f : kFaces) {
            std::vector<Vec3> pts;
            Vec3 mid(0.0f);
            for (int i : f) pts.push_back(corner(i)), mid += corner(i) * 0.25f;
            face(std::move(pts), mid - c);
        }
    }

    /// Turns a profile about the y axis into flat facets: `sides` around, starting at `turn`
    /// radians. A closed profile is a ring's cross-section; an open one runs from the axis back
    /// to the axis and makes a solid with its caps. Outside is found from the way the profile
    /// runs round, so it may be any simple outline.
    void lathe(const std::vector<RY>& profile, int sides, bool closed, float turn = 0.0f) {
        float area = 0.0f;  // twice the signed area, r as x and y as y
        for (std::size_t i = 0; i < profile.size(); ++i) {
            const RY& a = profile[i];
            const RY& b = profile[(i + 1) % profile.size()];
            area += a.r * b.y - b.r * a.y;
        }
        const float side = area > 0.0f ? 1.0f : -1.0f;
        const std::size_t edges = closed ? profile.size() : profile.size() - 1;
        for (std::size_t e = 0; e < edges; ++e) {
            const RY& a = profile[e];
            const RY& b = profile[(e + 1) % profile.size()];
            // Outward perpendicular of the edge: to its right when the outline runs counter-clockwise.
            const RY n{side * (b.y - a.y), -side * (b.r - a.r)};
            for (int s = 0; s < sides; ++s) {
                const float t0 = turn + 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sides);
                const float t1 = turn + 2.0f * kPi * static_cast<float>(s + 1) / static_cast<float>(sides);
                const float tm = (t0 + t1) * 0.5f;
                auto at = [](const RY& p, float t) { return Vec3(p.r * std::cos(t), p.y, p.r * std::sin(t)); };
                face({at(a, t0), at(a, t1), at(b, t1), at(b, t0)}, Vec3(n.r * std::cos(tm), n.y, n.r * std::sin(tm)));
            }
        }
    }

    /// A faceted ball of `sides` around and `rings` from pole to pole.
    void ball(const Vec3& centre, float radius, int sides, int rings) {
        std::vector<RY> profile;
        for (int i = 0; i <= rings; ++i) {
            const float a = -0.5f * kPi + kPi * static_cast<float>(i) / static_cast<float>(rings);
            profile.push_back({radius * std::cos(a), radius * std::sin(a)});
        }
        profile.front().r = profile.back().r = 0.0f;
        const glm::mat4 before = xf_;
        place(before * glm::translate(glm::mat4(1.0f), centre));
        lathe(profile, sides, false);
        place(before);
    }

    /// A smooth surface of revolution; each profile point carries its normal (nr, ny) in the
    /// r-y plane. Points on the axis close the surface.
    void smooth_lathe(const std::vector<std::array<float, 4>>& profile, int sides) {
        std::vector<std::uint16_t> previous, ring;
        for (std::size_t i = 0; i < profile.size(); ++i) {
            const auto& [r, y, nr, ny] = profile[i];
            ring.clear();
            for (int s = 0; s < sides; ++s) {
                const float t = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sides);
                ring.push_back(vertex({r * std::cos(t), y, r * std::sin(t)}, {nr * std::cos(t), ny, nr * std::sin(t)}));
            }
            if (i > 0)
                for (int s = 0; s < sides; ++s) {
                    const int n = (s + 1) % sides;
                    triangle(previous[s], previous[n], ring[n]);
                    triangle(previous[s], ring[n], ring[s]);
                }
            previous = ring;
        }
    }

    /// A double-sided flat triangle (a leaf, a blade).
    void sheet(const Vec3& a, const Vec3& b, const Vec3& c) {
        const Vec3 n = glm::cross(b - a, c - a);
        face({a, b, c}, n);
        face({a, b, c}, -n);
    }

private:
    glm::u8vec4 face_tint() {
        float k = 1.0f;
        if (jitter_ > 0.0f) {
            // A fixed scatter per face, so the mesh is the same on every build.
            const std::uint32_t h = (faces_ + 1) * 2654435761u;
            k = 1.0f - jitter_ * static_cast<float>((h >> 16) & 0xff) / 255.0f;
        }
        ++faces_;
        return pack_tint(tint_rgb_ * k, paint_);
    }

    MeshData& mesh_;
    glm::mat4 xf_{1.0f};
    glm::mat3 nxf_{1.0f};
    Vec3 tint_rgb_{1.0f};
    float paint_ = 1.0f;
    float jitter_ = 0.0f;
    std::uint32_t faces_ = 0;
};

void compute_bounds(MeshData& m) {
    if (m.vertices.empty()) return;
    m.bounds_min = m.bounds_max = m.vertices.front().position;
    for (const MeshVertex& v : m.vertices) {
        m.bounds_min = glm::min(m.bounds_min, v.position);
        m.bounds_max = glm::max(m.bounds_max, v.position);
    }
}

// Stretches a mesh built in natural units to fill the box lo..hi (axes where lo == hi stay flat).
void fit(MeshData& m, const Vec3& lo, const Vec3& hi) {
    compute_bounds(m);
    const Vec3 extent = m.bounds_max - m.bounds_min;
    Vec3 scale(1.0f);
    for (int i = 0; i < 3; ++i) scale[i] = extent[i] > 1e-6f ? (hi[i] - lo[i]) / extent[i] : 1.0f;
    for (MeshVertex& v : m.vertices) {
        v.position = lo + (v.position - m.bounds_min) * scale;
        for (int i = 0; i < 3; ++i)
            if (extent[i] <= 1e-6f) v.position[i] = lo[i];
        v.normal = glm::normalize(v.normal / scale);
    }
    compute_bounds(m);
}

const Vec3 kCentredLo{-0.5f}, kCentredHi{0.5f};
const Vec3 kStandingLo{-0.5f, 0.0f, -0.5f}, kStandingHi{0.5f, 1.0f, 0.5f};

const Vec3 kRubber{0.13f, 0.13f, 0.14f};
const Vec3 kDarkMetal{0.2f, 0.2f, 0.22f};

glm::mat4 translate(const Vec3& v) { return glm::translate(glm::mat4(1.0f), v); }
glm::mat4 turn_x(float degrees) { return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), kRight); }
glm::mat4 turn_y(float degrees) { return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), kUp); }
glm::mat4 turn_z(float degrees) { return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), kForward); }

void solid_cylinder(Builder& b, float radius, float y0, float y1, int sides) {
    b.lathe({{0.0f, y0}, {radius, y0}, {radius, y1}, {0.0f, y1}}, sides, false);
}

// A tyre: a closed cross-section (r, y) turned about the axle.
void tyre(Builder& b, const std::vector<RY>& section, int sides) { b.lathe(section, sides, true); }

// Rim in the material's colour with a darker hub cap standing out of it.
void rim(Builder& b, float radius, float half_width, float hub_radius, float hub_half_width, int sides) {
    b.paint(Vec3(1.0f), 1.0f);
    solid_cylinder(b, radius, -half_width, half_width, sides);
    b.paint(Vec3(0.72f), 1.0f);
    solid_cylinder(b, hub_radius, -hub_half_width, hub_half_width, 6);
}

void build_wheel(Builder& b, int sides) {
    b.paint(kRubber, 0.0f);
    tyre(b, {{0.34f, -0.42f}, {0.44f, -0.5f}, {0.5f, -0.36f}, {0.5f, 0.36f}, {0.44f, 0.5f}, {0.34f, 0.42f}}, sides);
    rim(b, 0.345f, 0.34f, 0.12f, 0.42f, sides);
}

void build_rear_wheel(Builder& b, int sides) {
    b.paint(kRubber, 0.0f);
    tyre(b, {{0.3f, -0.45f}, {0.42f, -0.5f}, {0.47f, -0.4f}, {0.47f, 0.4f}, {0.42f, 0.5f}, {0.3f, 0.45f}}, sides);
    // Chunky lugs across the tread, alternating sides like a tractor's chevrons.
    const int lugs = std::max(sides, 10);
    for (int k = 0; k < lugs; ++k) {
        const float degrees = 360.0f * static_cast<float>(k) / static_cast<float>(lugs);
        b.place(turn_y(-degrees));
        const bool left = k % 2 == 0;
        b.box({0.45f, left ? 0.0f : -0.48f, -0.035f}, {0.52f, left ? 0.48f : 0.0f, 0.035f});
    }
    b.unplace();
    rim(b, 0.305f, 0.3f, 0.1f, 0.38f, sides);
}

void build_front_wheel(Builder& b, int sides) {
    b.paint(kRubber, 0.0f);
    tyre(b, {{0.3f, -0.42f}, {0.42f, -0.5f}, {0.5f, -0.3f}, {0.5f, 0.3f}, {0.42f, 0.5f}, {0.3f, 0.42f}}, sides);
    // Two ribs round the tread.
    for (float y : {-0.12f, 0.12f}) tyre(b, {{0.49f, y - 0.03f}, {0.53f, y - 0.03f}, {0.53f, y + 0.03f}, {0.49f, y + 0.03f}}, sides);
    rim(b, 0.305f, 0.34f, 0.1f, 0.4f, sides);
}

void build_wheat(Builder& b, bool far) {
    // A tuft of five stalks, each a thin blade under a three-sided ear, and two leaves: some
    // forty triangles, cheap enough for hundreds in a field. Far away the blades (thinner than a
    // pixel there) are left out and each ear is a single cone: under twenty triangles, in the
    // same box, so a tuft keeps its size as it changes.
    struct Stalk {
        float x, z, height, lean_x, lean_z, turn;
    };
    static constexpr std::array<Stalk, 5> kStalks{{{0.0f, 0.0f, 1.0f, 0.0f, 4.0f, 0.0f},
                                                   {0.3f, 0.18f, 0.86f, 6.0f, -7.0f, 1.1f},
                                                   {-0.28f, 0.22f, 0.9f, -5.0f, 6.0f, 2.3f},
                                                   {0.2f, -0.3f, 0.8f, 5.0f, -4.0f, 0.6f},
                                                   {-0.22f, -0.25f, 0.84f, -6.0f, 5.0f, 1.7f}}};
    for (const Stalk& s : kStalks) {
        b.place(translate({s.x, 0.0f, s.z}) * turn_x(s.lean_x) * turn_z(s.lean_z) * turn_y(glm::degrees(s.turn)));
        const float ear = s.height * 0.68f;
        if (far) {
            b.paint(Vec3(1.0f), 1.0f);
            // The outline closes down the axis (which makes no faces), so the cone faces outward.
            b.lathe({{0.065f, ear + 0.1f}, {0.0f, s.height}, {0.0f, ear + 0.1f}}, 3, false, s.turn);
            continue;
        }
        b.paint(Vec3(0.74f, 0.78f, 0.6f), 1.0f);
        b.sheet({-0.02f, 0.0f, 0.0f}, {0.02f, 0.0f, 0.0f}, {0.0f, ear + 0.02f, 0.0f});
        b.paint(Vec3(1.0f), 1.0f);
        b.lathe({{0.0f, ear}, {0.065f, ear + 0.1f}, {0.0f, s.height}}, 3, false, s.turn);
    }
    b.unplace();
    b.paint(Vec3(0.55f, 0.72f, 0.42f), 1.0f);
    b.sheet({0.02f, 0.0f, 0.02f}, {0.07f, 0.0f, -0.03f}, {0.34f, 0.42f, -0.1f});
    b.sheet({-0.02f, 0.0f, 0.0f}, {-0.06f, 0.0f, 0.05f}, {-0.32f, 0.38f, 0.2f});
}

// Far off, the same crown of four balls with fewer facets and a four-sided trunk: the outline a
// few dozen pixels tall is the same, at under half the triangles.
void build_tree(Builder& b, bool far) {
    b.paint(Vec3(0.42f, 0.29f, 0.18f), 0.0f);
    b.lathe({{0.0f, 0.0f}, {0.09f, 0.0f}, {0.06f, 0.55f}, {0.0f, 0.55f}}, far ? 4 : 6, false);
    b.paint(Vec3(1.0f), 1.0f);
    b.jitter(0.22f);
    b.ball({0.0f, 0.8f, 0.0f}, 0.36f, far ? 5 : 7, far ? 3 : 5);
    const int sides = far ? 4 : 6, rings = far ? 2 : 4;
    b.ball({0.22f, 0.66f, 0.1f}, 0.24f, sides, rings);
    b.ball({-0.19f, 0.7f, -0.12f}, 0.26f, sides, rings);
    b.ball({0.04f, 0.68f, -0.24f}, 0.2f, sides, rings);
    b.jitter(0.0f);
}

void build_fence(Builder& b) {
    b.paint(Vec3(0.86f), 1.0f);
    for (float x : {-0.5f, 0.42f}) b.box({x, 0.0f, -0.5f}, {x + 0.08f, 1.0f, 0.5f});
    b.paint(Vec3(1.0f), 1.0f);
    for (float y : {0.28f, 0.62f}) b.box({-0.5f, y, -0.3f}, {0.5f, y + 0.16f, 0.3f});
}

void build_cart(Builder& b) {
    // A farm trailer: bed, boards, two wheels and a drawbar at the front (+z).
    b.paint(Vec3(0.82f), 1.0f);
    b.box({-0.5f, 0.36f, -0.5f}, {0.5f, 0.46f, 0.34f});
    b.paint(Vec3(1.0f), 1.0f);
    b.box({-0.5f, 0.46f, -0.5f}, {-0.44f, 0.78f, 0.34f});
    b.box({0.44f, 0.46f, -0.5f}, {0.5f, 0.78f, 0.34f});
    b.box({-0.44f, 0.46f, 0.28f}, {0.44f, 0.78f, 0.34f});
    b.box({-0.44f, 0.46f, -0.5f}, {0.44f, 0.74f, -0.44f});
    b.paint(kDarkMetal, 0.0f);
    b.box({-0.04f, 0.3f, 0.3f}, {0.04f, 0.36f, 0.5f});
    b.box({-0.4f, 0.18f, -0.12f}, {0.4f, 0.26f, -0.04f});
    for (float x : {-0.43f, 0.43f}) {
        b.place(translate({x, 0.22f, -0.08f}) * turn_z(90.0f) * glm::scale(glm::mat4(1.0f), Vec3(0.44f, 0.14f, 0.44f)));
        b.paint(kRubber, 0.0f);
        tyre(b, {{0.3f, -0.42f}, {0.42f, -0.5f}, {0.5f, -0.3f}, {0.5f, 0.3f}, {0.42f, 0.5f}, {0.3f, 0.42f}}, 10);
        b.paint(Vec3(0.62f, 0.6f, 0.56f), 0.0f);
        solid_cylinder(b, 0.305f, -0.32f, 0.32f, 10);
    }
    b.unplace();
}

void build_horse(Builder& b) {
    // A standing horse facing +z, in boxes: body, legs, neck, head, ears, mane and tail.
    b.paint(Vec3(1.0f), 1.0f);
    b.box({-0.17f, 0.5f, -0.42f}, {0.17f, 0.84f, 0.38f});
    b.paint(Vec3(0.9f), 1.0f);
    for (float x : {-0.1f, 0.1f})
        for (float z : {-0.33f, 0.29f}) b.box({x - 0.05f, 0.06f, z - 0.05f}, {x + 0.05f, 0.56f, z + 0.05f});
    b.paint(Vec3(0.15f, 0.11f, 0.09f), 0.0f);
    for (float x : {-0.1f, 0.1f})
        for (float z : {-0.33f, 0.29f}) b.box({x - 0.058f, 0.0f, z - 0.058f}, {x + 0.058f, 0.07f, z + 0.058f});
    b.place(translate({0.0f, 0.92f, 0.38f}) * turn_x(38.0f));
    b.paint(Vec3(1.0f), 1.0f);
    b.box({-0.075f, -0.24f, -0.1f}, {0.075f, 0.2f, 0.1f});
    b.paint(Vec3(0.15f, 0.11f, 0.09f), 0.0f);
    b.box({-0.03f, -0.2f, -0.14f}, {0.03f, 0.24f, -0.08f});
    b.place(translate({0.0f, 1.07f, 0.56f}) * turn_x(112.0f));
    b.paint(Vec3(0.95f), 1.0f);
    b.box({-0.068f, -0.18f, -0.075f}, {0.068f, 0.18f, 0.075f});
    b.paint(Vec3(0.15f, 0.11f, 0.09f), 0.0f);
    b.box({-0.062f, 0.16f, -0.07f}, {0.062f, 0.2f, 0.07f});
    b.place(translate({0.0f, 1.07f, 0.56f}) * turn_x(20.0f));
    b.paint(Vec3(0.9f), 1.0f);
    for (float x : {-0.05f, 0.03f}) b.box({x, 0.06f, -0.1f}, {x + 0.025f, 0.16f, -0.07f});
    b.place(translate({0.0f, 0.8f, -0.42f}) * turn_x(-155.0f));
    b.paint(Vec3(0.15f, 0.11f, 0.09f), 0.0f);
    b.box({-0.03f, 0.0f, -0.035f}, {0.03f, 0.42f, 0.035f});
    b.unplace();
}

void build_cab(Builder& b) {
    // Glass on all sides between corner pillars, a body below and a white roof above.
    b.paint(Vec3(1.0f), 1.0f);
    b.box({-0.5f, -0.5f, -0.5f}, {0.5f, -0.18f, 0.5f});
    for (float x : {-0.5f, 0.44f})
        for (float z : {-0.5f, 0.44f}) b.box({x, -0.18f, z}, {x + 0.06f, 0.38f, z + 0.06f});
    b.paint(Vec3(0.93f, 0.93f, 0.9f), 0.0f);
    b.box({-0.53f, 0.38f, -0.53f}, {0.53f, 0.5f, 0.53f});
    b.paint(Vec3(0.3f, 0.42f, 0.5f), 0.0f);
    b.box({-0.44f, -0.18f, 0.46f}, {0.44f, 0.38f, 0.48f});
    b.box({-0.44f, -0.18f, -0.48f}, {0.44f, 0.38f, -0.46f});
    b.box({0.46f, -0.18f, -0.44f}, {0.48f, 0.38f, 0.44f});
    b.box({-0.48f, -0.18f, -0.44f}, {-0.46f, 0.38f, 0.44f});
}

void build_bonnet(Builder& b) {
    // The engine's hood, sloping down to a dark grille and two lamps at the front (+z).
    b.paint(Vec3(1.0f), 1.0f);
    const std::vector<std::array<float, 2>> side{{-0.5f, -0.5f}, {0.47f, -0.5f}, {0.47f, 0.22f}, {0.34f, 0.5f}, {-0.5f, 0.5f}};
    for (float x : {-0.5f, 0.5f}) {
        std::vector<Vec3> pts;
        for (const auto& [z, y] : side) pts.push_back({x, y, z});
        b.face(std::move(pts), {x, 0.0f, 0.0f});
    }
    for (std::size_t i = 0; i < side.size(); ++i) {
        const auto& [z0, y0] = side[i];
        const auto& [z1, y1] = side[(i + 1) % side.size()];
        // The profile is convex around (z, y) = (0, 0), so each strip faces away from there.
        b.face({{-0.5f, y0, z0}, {0.5f, y0, z0}, {0.5f, y1, z1}, {-0.5f, y1, z1}}, {0.0f, y0 + y1, z0 + z1});
    }
    b.paint(Vec3(0.16f, 0.16f, 0.17f), 0.0f);
    b.box({-0.34f, -0.4f, 0.47f}, {0.34f, 0.14f, 0.5f});
    b.paint(Vec3(1.0f, 0.95f, 0.72f), 0.0f);
    for (float x : {-0.46f, 0.37f}) b.box({x, -0.02f, 0.47f}, {x + 0.09f, 0.12f, 0.5f});
}

void build_exhaust(Builder& b, int sides) {
    b.paint(Vec3(1.0f), 1.0f);
    b.lathe({{0.0f, -0.5f}, {0.3f, -0.5f}, {0.3f, 0.3f}, {0.5f, 0.36f}, {0.5f, 0.5f}, {0.0f, 0.5f}}, sides, false);
}

void build_decal(Builder& b, int rows) {
    // Rows across x, alternately lighter and darker, like fresh furrows.
    for (int i = 0; i < rows; ++i) {
        const float x0 = -0.5f + static_cast<float>(i) / static_cast<float>(rows);
        const float x1 = -0.5f + static_cast<float>(i + 1) / static_cast<float>(rows);
        b.paint(Vec3(i % 2 ? 0.78f : 1.0f), 1.0f);
        b.face({{x0, 0.0f, -0.5f}, {x1, 0.0f, -0.5f}, {x1, 0.0f, 0.5f}, {x0, 0.0f, 0.5f}}, kUp);
    }
}

// Ground: a grid of `across` by `along` cells, so that light and haze worked out at its corners
// follow the distance, with a gentle scatter of lighter and darker patches so that a big field is
// not one flat colour.
void build_plane(MeshData& m, int across, int along) {
    for (int j = 0; j <= along; ++j)
        for (int i = 0; i <= across; ++i) {
            const std::uint32_t h = (static_cast<std::uint32_t>(i) * 73856093u) ^ (static_cast<std::uint32_t>(j) * 19349663u);
            const float a = static_cast<float>((h * 2654435761u) >> 24) / 255.0f;
            const float c = static_cast<float>((h * 2246822519u) >> 24) / 255.0f;
            const Vec3 p(-0.5f + static_cast<float>(i) / static_cast<float>(across), 0.0f,
                         -0.5f + static_cast<float>(j) / static_cast<float>(along));
            m.vertices.push_back({p, kUp, pack_tint(Vec3(1.0f - 0.07f * a, 1.0f - 0.05f * a, 1.0f - 0.08f * c), 1.0f)});
        }
    for (int j = 0; j < along; ++j)
        for (int i = 0; i < across; ++i) {
            const auto v = static_cast<std::uint16_t>(j * (across + 1) + i);
            const auto up = static_cast<std::uint16_t>(v + across + 1);
            // Counter-clockwise seen from above in the left-handed frame.
            m.indices.insert(m.indices.end(), {v, static_cast<std::uint16_t>(v + 1), up});
            m.indices.insert(m.indices.end(), {static_cast<std::uint16_t>(v + 1), static_cast<std::uint16_t>(up + 1), up});
        }
}

// Kinds whose shape follows their segments: the round ones and the decal's rows.
bool uses_segments(std::string_view kind) {
    static constexpr std::array<std::string_view, 9> kRound{"cylinder", "sphere",      "capsule", "cone",  "wheel",
                                                            "rear_wheel", "front_wheel", "exhaust", "decal"};
    return std::find(kRound.begin(), kRound.end(), kind) != kRound.end();
}

float capsule_height(const MeshKey& key) { return static_cast<float>(key.shape) / 20.0f; }

// A plane's cells along a side of that many metres: enough that none is much over
// kPlaneCellMetres, rounded up to a divisor of the most, so that few grids are ever built.
int plane_cells(float metres) {
    const int wanted = static_cast<int>(std::ceil(std::abs(metres) / kPlaneCellMetres));
    for (int cells : {1, 2, 3, 4, 6})
        if (wanted <= cells) return cells;
    return kMostPlaneCells;
}

}  // namespace

MeshKey mesh_key(std::string_view kind, const Vec3& size, int segments) {
    MeshKey key;
    for (std::string_view k : mesh_kinds())
        if (k == kind) key.kind = k;
    if (uses_segments(key.kind)) key.segments = std::clamp(segments, kMinSegments, kMaxSegments);
    if (key.kind == "capsule") {
        const float diameter = std::max({std::abs(size.x), std::abs(size.z), 1e-6f});
        key.shape = static_cast<int>(std::clamp(std::lround(std::abs(size.y) / diameter * 20.0f), 20l, 400l));
    }
    if (key.kind == "plane") key.segments = plane_cells(size.x), key.shape = plane_cells(size.z);
    return key;
}

Vec3 mesh_scale(const MeshKey& key, const Vec3& size) {
    if (key.kind == "capsule") return {size.x, size.y / capsule_height(key), size.z};
    return size;
}

void unit_bounds(const MeshKey& key, Vec3& lo, Vec3& hi) {
    const std::string_view k = key.kind;
    if (k == "plane" || k == "decal") {
        lo = {-0.5f, 0.0f, -0.5f}, hi = {0.5f, 0.0f, 0.5f};
    } else if (k == "wheat" || k == "tree" || k == "fence" || k == "cart" || k == "horse") {
        lo = kStandingLo, hi = kStandingHi;
    } else if (k == "capsule") {
        const float half = capsule_height(key) * 0.5f;
        lo = {-0.5f, -half, -0.5f}, hi = {0.5f, half, 0.5f};
    } else {
        lo = kCentredLo, hi = kCentredHi;
    }
}

bool is_decal_kind(std::string_view kind) { return kind == "decal"; }

Color default_color(std::string_view kind) {
    struct Entry {
        std::string_view kind;
        Color color;
    };
    static const Entry kColors[] = {
        {"plane", {0.47f, 0.66f, 0.3f, 1.0f}},       {"wheat", {0.93f, 0.76f, 0.34f, 1.0f}},
        {"tree", {0.34f, 0.6f, 0.25f, 1.0f}},        {"fence", {0.64f, 0.46f, 0.29f, 1.0f}},
        {"cart", {0.7f, 0.3f, 0.2f, 1.0f}},          {"horse", {0.55f, 0.34f, 0.2f, 1.0f}},
        {"cab", {0.82f, 0.16f, 0.12f, 1.0f}},        {"bonnet", {0.82f, 0.16f, 0.12f, 1.0f}},
        {"wheel", {0.95f, 0.76f, 0.18f, 1.0f}},      {"rear_wheel", {0.95f, 0.76f, 0.18f, 1.0f}},
        {"front_wheel", {0.95f, 0.76f, 0.18f, 1.0f}}, {"exhaust", {0.24f, 0.24f, 0.26f, 1.0f}},
        {"decal", {0.4f, 0.28f, 0.17f, 1.0f}},
    };
    for (const Entry& e : kColors)
        if (e.kind == kind) return e.color;
    return {0.85f, 0.82f, 0.76f, 1.0f};
}

MeshData build_mesh(const MeshKey& key) {
    MeshData m;
    Builder b(m);
    const std::string_view kind = key.kind;
    const int sides = std::clamp(key.segments, kMinSegments, kMaxSegments);
    if (kind == "plane") {
        auto cells = [](int n) { return n > 0 ? std::min(n, kMostPlaneCells) : kMostPlaneCells; };
        build_plane(m, cells(key.segments), cells(key.shape));
    } else if (kind == "decal") {
        build_decal(b, sides);
    } else if (kind == "cylinder") {
        solid_cylinder(b, 0.5f, -0.5f, 0.5f, sides);
    } else if (kind == "cone") {
        b.lathe({{0.0f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}}, sides, false);
    } else if (kind == "sphere" || kind == "capsule") {
        // Smooth rings from the bottom pole to the top one; a capsule's halves stand apart with
        // the straight part between its two equators.
        std::vector<std::array<float, 4>> profile;
        auto ring = [&](float a, float lift) {
            const bool pole = std::abs(std::abs(a) - 0.5f * kPi) < 1e-4f;
            profile.push_back({pole ? 0.0f : 0.5f * std::cos(a), 0.5f * std::sin(a) + lift, std::cos(a), std::sin(a)});
        };
        if (kind == "sphere") {
            const int rings = std::max(sides / 2, 2);
            for (int i = 0; i <= rings; ++i) ring(-0.5f * kPi + kPi * static_cast<float>(i) / static_cast<float>(rings), 0.0f);
        } else {
            const float half = capsule_height(key) * 0.5f - 0.5f;
            const int quarter = std::max(sides / 4, 1);
            for (int i = 0; i <= quarter; ++i) ring(-0.5f * kPi * static_cast<float>(quarter - i) / static_cast<float>(quarter), -half);
            for (int i = 0; i <= quarter; ++i) ring(0.5f * kPi * static_cast<float>(i) / static_cast<float>(quarter), half);
        }
        b.smooth_lathe(profile, sides);
    } else if (kind == "wheel") {
        build_wheel(b, sides);
        fit(m, kCentredLo, kCentredHi);
    } else if (kind == "rear_wheel") {
        build_rear_wheel(b, sides);
        fit(m, kCentredLo, kCentredHi);
    } else if (kind == "front_wheel") {
        build_front_wheel(b, sides);
        fit(m, kCentredLo, kCentredHi);
    } else if (kind == "exhaust") {
        build_exhaust(b, sides);
    } else if (kind == "wheat") {
        build_wheat(b, key.shape == kFarWheat);
        fit(m, kStandingLo, kStandingHi);
    } else if (kind == "tree") {
        build_tree(b, key.shape == kFarTree);
        fit(m, kStandingLo, kStandingHi);
    } else if (kind == "fence") {
        build_fence(b);
    } else if (kind == "cart") {
        build_cart(b);
        fit(m, kStandingLo, kStandingHi);
    } else if (kind == "horse") {
        build_horse(b);
        fit(m, kStandingLo, kStandingHi);
    } else if (kind == "cab") {
        build_cab(b);
        fit(m, kCentredLo, kCentredHi);
    } else if (kind == "bonnet") {
        build_bonnet(b);
    } else {
        b.box(Vec3(-0.5f), Vec3(0.5f));
    }
    compute_bounds(m);
    return m;
}

}  // namespace furrow
