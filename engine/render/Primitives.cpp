// Procedural primitives. Each shape is built as grids of vertices; a final pass orients every
// triangle so that it is wound clockwise seen from the side its normals point to.
#include <cmath>

#include "engine/render/Mesh.h"

namespace engine::Primitives {

namespace {
// Builds meshes from parametric surfaces. Each shape function clamps its segment counts where it
// takes them, then hands Builder::Grid a callback that turns (u, v) in 0..1 into a position and a
// normal; Cylinder and Cone add flat discs. Grids and discs append to the one mesh the Builder
// holds, so a shape can consist of several. Finish must come last, since it needs the complete
// triangles and normals to settle the winding before it updates the bounds.
constexpr float kPi = Mathf::PI;

struct Builder {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();

    uint32_t Vertex(Vector3 p, Vector3 n, Vector2 t) {
        mesh->vertices.push_back(p);
        mesh->normals.push_back(n);
        mesh->uv.push_back(t);
        return static_cast<uint32_t>(mesh->vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        mesh->indices.insert(mesh->indices.end(), {a, b, c});
    }
    // A grid of (columns + 1) x (rows + 1) vertices made by `at(u, v)` -> (position, normal).
    template <class F>
    void Grid(int columns, int rows, F at) {
        // Indices are offset by the vertices already present, which lets a box add six grids to
        // one mesh. On closed shapes the first and last columns share positions but stay separate
        // vertices, because u is 0 on one and 1 on the other.
        uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
        for (int r = 0; r <= rows; ++r) {
            for (int c = 0; c <= columns; ++c) {
                float u = static_cast<float>(c) / columns, v = static_cast<float>(r) / rows;
                auto [p, n] = at(u, v);
                Vertex(p, n, {u, v});
            }
        }
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                // Vertices are stored row by row. With 4 columns and base 0, row 1 and column 2
                // give i0 = 7, i1 = 8, i2 = 12 and i3 = 13.
                uint32_t i0 = base + r * (columns + 1) + c;
                uint32_t i1 = i0 + 1, i2 = i0 + columns + 1, i3 = i2 + 1;
                Triangle(i0, i2, i1);
                Triangle(i1, i2, i3);
            }
        }
    }
    std::shared_ptr<Mesh> Finish(const char* name) {
        Mesh& m = *mesh;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
            Vector3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
            Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
            // A face that points against its summed normals has two corners swapped, which
            // reverses its winding. Callbacks therefore need not care which way u and v run, but
            // their normals must point outward. Triangles without area, as at a sphere's poles,
            // give a dot product of 0 and stay as they are.
            if (glm::dot(face, n) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
        }
        m.name = name;
        m.MarkModified();
        return mesh;
    }
};

Vector3 FaceAxis(int face, int axis) {
    // Normal, u and v directions of the six box faces.
    static const Vector3 table[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    return table[face][axis];
}
}  // namespace

std::shared_ptr<Mesh> Box(Vector3 size) {
    Builder b;
    Vector3 h = size * 0.5f;
    for (int f = 0; f < 6; ++f) {
        Vector3 n = FaceAxis(f, 0), du = FaceAxis(f, 1), dv = FaceAxis(f, 2);
        b.Grid(1, 1, [&](float u, float v) {
            // The three axes are perpendicular, so the sum is a corner of the cube from -1 to 1,
            // scaled by the half size. For size (2, 4, 6), face 0 with u = 0 and v = 1 gives (1,
            // 1, -1) * (1, 2, 3) = (1, 2, -3).
            Vector3 p = (n + du * (u * 2 - 1) + dv * (v * 2 - 1)) * h;
            return std::pair{p, n};
        });
    }
    return b.Finish("Box");
}

std::shared_ptr<Mesh> RoundedBox(Vector3 size, float radius, int segments) {
    Builder b;
    Vector3 h = size * 0.5f;
    float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    segments = std::max(1, segments);
    Vector3 inner = h - Vector3(r);
    // Grid coordinates along one face axis: `segments` steps over each rounded band, one across the middle.
    auto axisCoordinate = [&](float t, float half, float innerHalf) {
        // With 4 segments there are 9 steps: 0 to 4 cover the lower band, 4 to 5 the middle, 5 to
        // 9 the upper band. For half 0.5 and innerHalf 0.4, step 4 lies at -0.4 and step 5 at 0.4.
        // Neighbouring formulas agree where they meet, so rounding in s does no harm.
        int steps = segments * 2 + 1;
        float s = t * steps;
        if (s <= segments) return -half + (half - innerHalf) * (s / segments);
        if (s >= segments + 1) return innerHalf + (half - innerHalf) * ((s - segments - 1) / segments);
        return -innerHalf + 2 * innerHalf * (s - segments);
    };
    int steps = segments * 2 + 1;
    for (int f = 0; f < 6; ++f) {
        Vector3 n = FaceAxis(f, 0), du = FaceAxis(f, 1), dv = FaceAxis(f, 2);
        // The absolute value is needed because some face axes are negative; the dot product then
        // picks the half size along that axis.
        float hu = glm::dot(glm::abs(du), h), hv = glm::dot(glm::abs(dv), h), hn = glm::dot(glm::abs(n), h);
        float iu = glm::dot(glm::abs(du), inner), iv = glm::dot(glm::abs(dv), inner);
        b.Grid(steps, steps, [&](float u, float v) {
            Vector3 p = n * hn + du * axisCoordinate(u, hu, iu) + dv * axisCoordinate(v, hv, iv);
            // The nearest point of the inner box is the centre of the rounding, and the vertex
            // lies r away from it. For a unit box with r = 0.1, p = (0.5, 0.5, 0) has core (0.4,
            // 0.4, 0) and ends at about (0.471, 0.471, 0).
            Vector3 core = glm::clamp(p, -inner, inner);
            Vector3 offset = p - core;
            // With radius 0 the core equals p and the offset has no direction, so the face normal
            // is used and the edges stay hard.
            Vector3 normal = glm::length(offset) > 1e-6f ? glm::normalize(offset) : n;
            return std::pair{core + normal * r, normal};
        });
    }
    return b.Finish("RoundedBox");
}

std::shared_ptr<Mesh> Sphere(float radius, int longitude, int latitude) {
    Builder b;
    longitude = std::max(3, longitude);
    latitude = std::max(2, latitude);
    b.Grid(longitude, latitude, [&](float u, float v) {
        // phi climbs from the bottom pole (0) to the top pole (pi), and theta turns around y
        // starting at +z. In a pole row all vertices share one position and differ only in u.
        float theta = u * 2 * kPi, phi = v * kPi;
        Vector3 n(std::sin(phi) * std::sin(theta), -std::cos(phi), std::sin(phi) * std::cos(theta));
        return std::pair{n * radius, n};
    });
    return b.Finish("Sphere");
}

namespace {
// A flat disc at height y facing `up` (+1) or down (-1).
void Disc(Builder& b, float radius, float y, float facing, int segments) {
    // A disc has its own vertices even where it touches a side wall, so its flat normals are not
    // shared with the wall and the rim stays sharp.
    uint32_t centre = b.Vertex({0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(b.mesh->vertices.size());
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * i / segments;
        Vector3 p(std::sin(a) * radius, y, std::cos(a) * radius);
        b.Vertex(p, {0, facing, 0}, {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f});
    }
    // The rim has segments + 1 vertices, the last at the place of the first, so first + i + 1
    // needs no wrap-around.
    for (int i = 0; i < segments; ++i) b.Triangle(centre, first + i, first + i + 1);
}
}  // namespace

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
    Builder b;
    segments = std::max(3, segments);
    float h = height * 0.5f;
    b.Grid(segments, 1, [&](float u, float v) {
        float a = u * 2 * kPi;
        Vector3 n(std::sin(a), 0, std::cos(a));
        return std::pair{Vector3(n.x * radius, -h + v * height, n.z * radius), n};
    });
    Disc(b, radius, h, 1, segments);
    Disc(b, radius, -h, -1, segments);
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int rings) {
    Builder b;
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    // Half the length of the straight part: radius 0.5 and height 2 give 0.5. A height below 2 *
    // radius gives 0, which makes a sphere.
    float half = std::max(0.0f, height * 0.5f - radius);
    // One grid from the bottom pole to the top pole; the middle row pair spans the straight part.
    int rows = rings * 2 + 1;
    b.Grid(segments, rows, [&](float u, float v) {
        float theta = u * 2 * kPi;
        // Rounds because v * rows may land just below a whole number, where truncation would
        // choose the row before.
        int row = static_cast<int>(std::lround(v * rows));
        float phi;
        float centreY;
        // Rows `rings` and rings + 1 both sit at the equator (phi = 90 degrees) but around
        // different centres, and the quads between them form the straight wall. With 8 rings these
        // are rows 8 and 9 of 0 to 17.
        if (row <= rings) {
            phi = (static_cast<float>(row) / rings) * kPi * 0.5f;
            centreY = -half;
        } else {
            phi = kPi * 0.5f + (static_cast<float>(row - rings - 1) / rings) * kPi * 0.5f;
            centreY = half;
        }
        Vector3 n(std::sin(phi) * std::sin(theta), -std::cos(phi), std::sin(phi) * std::cos(theta));
        return std::pair{n * radius + Vector3(0, centreY, 0), n};
    });
    return b.Finish("Capsule");
}

std::shared_ptr<Mesh> Cone(float radius, float height, int segments) {
    Builder b;
    segments = std::max(3, segments);
    float h = height * 0.5f;
    // The side normal rises by radius / height for each unit outward, which makes it perpendicular
    // to the slanted side. Radius 0.5 and height 1 give 0.5. The lower limit avoids a division by
    // zero for a flat cone.
    float slope = radius / std::max(height, 1e-6f);
    b.Grid(segments, 1, [&](float u, float v) {
        float a = u * 2 * kPi;
        Vector3 n = glm::normalize(Vector3(std::sin(a), slope, std::cos(a)));
        // At the tip the radius is 0, so the top row's vertices coincide but keep separate
        // normals, one per direction.
        float r = radius * (1 - v);
        return std::pair{Vector3(std::sin(a) * r, -h + v * height, std::cos(a) * r), n};
    });
    Disc(b, radius, -h, -1, segments);
    return b.Finish("Cone");
}

std::shared_ptr<Mesh> Torus(float radius, float tubeRadius, int segments, int sides) {
    Builder b;
    segments = std::max(3, segments);
    sides = std::max(3, sides);
    b.Grid(segments, sides, [&](float u, float v) {
        float a = u * 2 * kPi, c = v * 2 * kPi;
        Vector3 ring(std::sin(a), 0, std::cos(a));
        // `ring` points from the axis to the tube's centre; n circles around that centre in the
        // plane of `ring` and y.
        Vector3 n = ring * std::cos(c) + Vector3(0, std::sin(c), 0);
        return std::pair{ring * radius + n * tubeRadius, n};
    });
    return b.Finish("Torus");
}

std::shared_ptr<Mesh> Plane(Vector2 size, int subdivisions) {
    Builder b;
    subdivisions = std::max(1, subdivisions);
    b.Grid(subdivisions, subdivisions, [&](float u, float v) {
        return std::pair{Vector3((u - 0.5f) * size.x, 0, (v - 0.5f) * size.y), Vector3(0, 1, 0)};
    });
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> Quad(Vector2 size) {
    Builder b;
    b.Grid(1, 1, [&](float u, float v) {
        return std::pair{Vector3((u - 0.5f) * size.x, (v - 0.5f) * size.y, 0), Vector3(0, 0, -1)};
    });
    return b.Finish("Quad");
}

std::shared_ptr<Mesh> ByName(const std::string& name) {
    // "Cube" is another name for the box, whose mesh is still called "Box". Each successful call
    // builds a new mesh.
    if (name == "Box" || name == "Cube") return Box();
    if (name == "RoundedBox") return RoundedBox();
    if (name == "Sphere") return Sphere();
    if (name == "Cylinder") return Cylinder();
    if (name == "Capsule") return Capsule();
    if (name == "Cone") return Cone();
    if (name == "Torus") return Torus();
    if (name == "Plane") return Plane();
    if (name == "Quad") return Quad();
    return nullptr;
}

}  // namespace engine::Primitives
