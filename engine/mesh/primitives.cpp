/*
 * Builds the built-in sphere, capsule, cylinder, cube, plane and quad meshes from code. A shape
 * function fills a Builder with corners and triangles, and the Builder hands them to a new mesh.
 * One table ties each primitive type to its name, asset path and shape function. Static
 * initialisation registers a loader per table row with the asset database, and primitiveMesh asks
 * that database for the path.
 */
#include "engine/mesh/primitives.h"

#include <cmath>

#include "engine/scene/asset_database.h"

namespace engine {

namespace {

// The three corner lists run in parallel: `add` extends them together and returns the index that
// `triangle` and `quad` expect.
struct Builder {
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;

    int add(Vector3 p, Vector3 n, Vector2 uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<int>(positions.size()) - 1;
    }
    // Adds a triangle facing the way its corners' normals point; degenerate ones are dropped.
    void triangle(int a, int b, int c) {
        const Vector3 pa = positions[static_cast<size_t>(a)];
        const Vector3 face = Vector3::cross(positions[static_cast<size_t>(b)] - pa, positions[static_cast<size_t>(c)] - pa);
        // The cross product's length is twice the triangle's area. At the poles of a lathe a whole
        // ring shrinks to nearly one point, so one triangle of each cell there is dropped.
        if (face.sqrMagnitude() < 1e-14f) return;
        const Vector3 n = normals[static_cast<size_t>(a)] + normals[static_cast<size_t>(b)] + normals[static_cast<size_t>(c)];
        // Shape functions need not care about corner order. On the cube's +X face the first cross
        // product is (-1, 0, 0) against normals of (1, 0, 0), so b and c are swapped.
        if (Vector3::dot(face, n) < 0) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }
    // Two triangles over a grid cell a-b (bottom) c-d (top).
    void quad(int a, int b, int c, int d) {
        triangle(a, b, c);
        triangle(b, d, c);
    }
    // Tangents come last because they are derived from the positions, normals, texture coordinates
    // and triangles set before.
    void build(Mesh& mesh) const {
        mesh.setVertices(positions);
        mesh.setNormals(normals);
        mesh.setUVs(0, std::span<const Vector2>(uvs));
        mesh.setTriangles(triangles);
        mesh.recalculateTangents();
    }
};

constexpr float kTwoPi = mathf::PI * 2.0f;

void cube(Builder& b) {
    // Each row is a face's normal and its two in-plane axes. Faces do not share corners, giving 6
    // * 4 = 24 vertices, so each keeps a flat normal and its own full texture square.
    const Vector3 axes[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : axes) {
        const Vector3 n = f[0], u = f[1], v = f[2];
        const Vector3 c = n * 0.5f;
        const int i0 = b.add(c - u * 0.5f - v * 0.5f, n, {0, 0});
        const int i1 = b.add(c + u * 0.5f - v * 0.5f, n, {1, 0});
        const int i2 = b.add(c - u * 0.5f + v * 0.5f, n, {0, 1});
        const int i3 = b.add(c + u * 0.5f + v * 0.5f, n, {1, 1});
        b.quad(i0, i1, i2, i3);
    }
}

// Rings from the top (+Y) down; ring i at polar angle theta_i, moved up or down by `offset(i)`.
void lathe(Builder& b, int segments, const std::vector<std::pair<float, float>>& rings, float radius, float totalHeight) {
    std::vector<int> previous;
    for (const auto& [theta, offset] : rings) {
        std::vector<int> ring;
        // The seam is stored twice: 24 segments make 25 corners, the first with u = 0 and the last
        // with u = 1 at the same place.
        for (int s = 0; s <= segments; ++s) {
            const float phi = kTwoPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            const Vector3 p = n * radius + Vector3(0, offset, 0);
            // Maps height to v in 0..1. For the capsule, y = 1 gives 0.5 + 1 / 2 = 1 and y = -1
            // gives 0.
            ring.push_back(b.add(p, n, {static_cast<float>(s) / static_cast<float>(segments), 0.5f + p.y / totalHeight}));
        }
        if (!previous.empty())
            for (int s = 0; s < segments; ++s)
                b.quad(ring[static_cast<size_t>(s)], ring[static_cast<size_t>(s + 1)], previous[static_cast<size_t>(s)],
                       previous[static_cast<size_t>(s + 1)]);
        previous = std::move(ring);
    }
}

void sphere(Builder& b) {
    std::vector<std::pair<float, float>> rings;
    const int count = 16;
    for (int i = 0; i <= count; ++i) rings.emplace_back(mathf::PI * static_cast<float>(i) / count, 0.0f);
    lathe(b, 24, rings, 0.5f, 1.0f);
}

// The equator appears twice, at offsets 0.5 and -0.5. The lathe joins those two rings into the
// straight wall of height 1 between the half spheres.
void capsule(Builder& b) {
    std::vector<std::pair<float, float>> rings;
    const int half = 8;
    for (int i = 0; i <= half; ++i) rings.emplace_back(mathf::PI * 0.5f * static_cast<float>(i) / half, 0.5f);
    for (int i = 0; i <= half; ++i) rings.emplace_back(mathf::PI * 0.5f * (1.0f + static_cast<float>(i) / half), -0.5f);
    lathe(b, 24, rings, 0.5f, 2.0f);
}

void cylinder(Builder& b) {
    const int segments = 24;
    std::vector<int> top, bottom;
    for (int s = 0; s <= segments; ++s) {
        const float phi = kTwoPi * static_cast<float>(s) / segments;
        const Vector3 n(std::cos(phi), 0, std::sin(phi));
        const float u = static_cast<float>(s) / segments;
        top.push_back(b.add(n * 0.5f + Vector3(0, 1, 0), n, {u, 1}));
        bottom.push_back(b.add(n * 0.5f - Vector3(0, 1, 0), n, {u, 0}));
    }
    for (int s = 0; s < segments; ++s)
        b.quad(bottom[static_cast<size_t>(s)], bottom[static_cast<size_t>(s + 1)], top[static_cast<size_t>(s)],
               top[static_cast<size_t>(s + 1)]);
    for (float side : {1.0f, -1.0f}) {
        const Vector3 n(0, side, 0);
        // The normal doubles as the cap's centre position, since the caps lie at y = 1 and y = -1.
        // Cap corners are separate from the wall's because their normals differ.
        const int centre = b.add(n, n, {0.5f, 0.5f});
        std::vector<int> rim;
        for (int s = 0; s <= segments; ++s) {
            const float phi = kTwoPi * static_cast<float>(s) / segments;
            const Vector3 d(std::cos(phi), 0, std::sin(phi));
            rim.push_back(b.add(d * 0.5f + n, n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f}));
        }
        for (int s = 0; s < segments; ++s) b.triangle(centre, rim[static_cast<size_t>(s)], rim[static_cast<size_t>(s + 1)]);
    }
}

void plane(Builder& b) {
    const int cells = 10;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            b.add({static_cast<float>(x) - 5.0f, 0, static_cast<float>(z) - 5.0f}, Vector3::up(),
                  {static_cast<float>(x) / cells, static_cast<float>(z) / cells});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // A row holds 11 corners, so cell x = 2, z = 1 starts at 13 and uses 13, 14, 24 and
            // 25.
            const int i = z * (cells + 1) + x;
            b.quad(i, i + 1, i + cells + 1, i + cells + 2);
        }
}

void quad(Builder& b) {
    const Vector3 n(0, 0, -1);
    const int i0 = b.add({-0.5f, -0.5f, 0}, n, {0, 0});
    const int i1 = b.add({0.5f, -0.5f, 0}, n, {1, 0});
    const int i2 = b.add({-0.5f, 0.5f, 0}, n, {0, 1});
    const int i3 = b.add({0.5f, 0.5f, 0}, n, {1, 1});
    b.quad(i0, i1, i2, i3);
}

struct PrimitiveInfo {
    PrimitiveType type;
    const char* name;
    const char* path;
    void (*make)(Builder&);
};
constexpr PrimitiveInfo kPrimitives[] = {
    {PrimitiveType::Sphere, "Sphere", "builtin:Sphere", sphere},
    {PrimitiveType::Capsule, "Capsule", "builtin:Capsule", capsule},
    {PrimitiveType::Cylinder, "Cylinder", "builtin:Cylinder", cylinder},
    {PrimitiveType::Cube, "Cube", "builtin:Cube", cube},
    {PrimitiveType::Plane, "Plane", "builtin:Plane", plane},
    {PrimitiveType::Quad, "Quad", "builtin:Quad", quad},
};

const PrimitiveInfo& info(PrimitiveType type) {
    for (const PrimitiveInfo& p : kPrimitives)
        if (p.type == type) return p;
    // A type not in the table falls back to the cube; this index must follow if the rows are
    // reordered.
    return kPrimitives[3];
}

const bool registered = [] {
    for (const PrimitiveInfo& p : kPrimitives) {
        // Capturing `p` by reference is valid after the loop because it refers to a row of the
        // static table, which outlives the registration.
        AssetDatabase::registerBuiltin(p.name, [&p](std::string_view name) -> Object* {
            if (name != p.name) return nullptr;
            Builder b;
            p.make(b);
            Mesh& mesh = Mesh::create(p.name);
            b.build(mesh);
            return &mesh;
        });
    }
    return true;
}();

}  // namespace

std::string_view primitivePath(PrimitiveType type) { return info(type).path; }

std::string_view primitiveName(PrimitiveType type) { return info(type).name; }

Ref<Mesh> primitiveMesh(PrimitiveType type) { return AssetDatabase::load<Mesh>(primitivePath(type)); }

}  // namespace engine
