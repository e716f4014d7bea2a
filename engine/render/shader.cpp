/*
 * Defines the built-in shader programs as sets of C++ functions and keeps the tables that map
 * shader and property names to programs and ids. In a program, bind copies material values into
 * the uniforms, vertex turns a mesh vertex into a clip position and varyings, and fragment
 * computes a colour from the varyings or returns false when it has none to write. The meaning of
 * each uniform slot and varying is private to a program, so its functions must agree on it. The
 * built-ins register during static initialization, and programFor() relies on one of them as its
 * fallback.
 */
#include "engine/render/shader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>

#include "engine/core/log.h"

namespace engine {

namespace {

struct PropertyTable {
    std::mutex mutex;  // job code may ask for ids too
    // The two containers are inverses: the name with id i is names[i - 1]. Both change under the
    // same lock.
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
PropertyTable& properties() {
    static auto* t = new PropertyTable;
    return *t;
}

// Unlike the property table this one has no lock, and programFor() can write to it as well as
// registerProgram(), so calls must not overlap across threads.
struct ShaderTable {
    // Map nodes do not move, so pointers from find() stay valid while other programs are added.
    // Registering a name again replaces the program behind the pointer.
    std::map<std::string, ShaderProgram, std::less<>> programs;
    std::set<std::string, std::less<>> warned;
};
ShaderTable& shaders() {
    static auto* t = new ShaderTable;
    return *t;
}

Vector4 clipOf(const ShaderUniforms& u, Vector3 p) { return u.objectToClip * Vector4(p, 1.0f); }

// ---- built-in programs ------------------------------------------------------------------------

ShaderProgram unlitColor() {
    ShaderProgram p;
    p.properties = {{"_Color", Color::white()}};
    p.bind = [](const Material& m, ShaderUniforms& u) { u.color = m.color(); };
    p.vertex = [](const ShaderVertexInput& in, const ShaderUniforms& u, ShaderVertexOutput& out) {
        out.clip = clipOf(u, in.position);
    };
    p.fragment = [](const float*, const ShaderUniforms& u, Color, Color& out) {
        out = u.color;
        return true;
    };
    return p;
}

ShaderProgram unlitTexture() {
    ShaderProgram p;
    p.properties = {{"_Color", Color::white()}, {"_MainTex", Ref<Texture>()}};
    p.varyingCount = 2;
    p.bind = [](const Material& m, ShaderUniforms& u) {
        u.color = m.color();
        // The uniforms keep a raw pointer, so the texture must outlive the draw. Null makes the
        // fragment function use the plain colour.
        u.texture = m.mainTexture().get();
    };
    p.vertex = [](const ShaderVertexInput& in, const ShaderUniforms& u, ShaderVertexOutput& out) {
        out.clip = clipOf(u, in.position);
        out.varyings[0] = in.uv0.x;
        out.varyings[1] = in.uv0.y;
    };
    p.fragment = [](const float* v, const ShaderUniforms& u, Color, Color& out) {
        out = u.texture ? u.texture->sample({v[0], v[1]}) * u.color : u.color;
        return true;
    };
    return p;
}

ShaderProgram standard() {
    // Starting from the textured program takes over its property list; the functions and the
    // varying count are replaced below.
    ShaderProgram p = unlitTexture();
    p.varyingCount = 5;
    p.bind = [](const Material& m, ShaderUniforms& u) {
        u.color = m.color();
        u.texture = m.mainTexture().get();
        // Normals go to world space through the inverse transpose.
        const Matrix4x4 n = u.objectToWorld.inverse().transpose();
        // With an x scale of 2, column 0 starts with 0.5 instead of 2, which keeps normals
        // perpendicular to the stretched surface.
        u.vectors[0] = n.column(0);
        u.vectors[1] = n.column(1);
        u.vectors[2] = n.column(2);
    };
    p.vertex = [](const ShaderVertexInput& in, const ShaderUniforms& u, ShaderVertexOutput& out) {
        out.clip = clipOf(u, in.position);
        out.varyings[0] = in.uv0.x;
        out.varyings[1] = in.uv0.y;
        // A matrix product written as a weighted sum of columns. Taking Vector3 drops w, where the
        // transposed matrix carries the translation.
        const Vector3 n = Vector3(u.vectors[0]) * in.normal.x + Vector3(u.vectors[1]) * in.normal.y +
                          Vector3(u.vectors[2]) * in.normal.z;
        out.varyings[2] = n.x;
        out.varyings[3] = n.y;
        out.varyings[4] = n.z;
    };
    p.fragment = [](const float* v, const ShaderUniforms& u, Color, Color& out) {
        static const Vector3 toLight = Vector3(-0.3f, 0.8f, -0.5f).normalized();
        const Color base = u.texture ? u.texture->sample({v[0], v[1]}) * u.color : u.color;
        // Interpolating between unit normals shortens them, so the length is restored for each
        // fragment.
        const Vector3 n = Vector3(v[2], v[3], v[4]).normalized();
        // Surfaces turned away from the light keep 0.35 of their colour; those facing it directly
        // reach 1.0.
        const float light = 0.35f + 0.65f * std::max(0.0f, Vector3::dot(n, toLight));
        out = Color(base.r * light, base.g * light, base.b * light, base.a);
        return true;
    };
    return p;
}

// Paints a spherical brush onto a mesh's texture. The mesh is drawn unfolded by its texture
// coordinates, and each fragment carries the world position of its surface point, which is
// measured against the brush centre.
ShaderProgram textureSpacePaint() {
    ShaderProgram p;
    p.properties = {{"_Center", Vector4()}, {"_Radius", 0.25f}, {"_Hardness", 1.0f}, {"_Strength", 1.0f}, {"_BlendOp", 0}};
    p.varyingCount = 3;
    // Unfolded triangles can wind either way, so culling would lose mirrored parts. They also
    // share one depth, so a depth test could not order them.
    p.cull = CullMode::Off;
    p.depthTest = false;
    p.depthWrite = false;
    p.bind = [](const Material& m, ShaderUniforms& u) {
        // The ids are looked up on the first bind only, which spares later binds the lock in
        // propertyToID().
        static const int center = Shader::propertyToID("_Center"), radius = Shader::propertyToID("_Radius"),
                         hardness = Shader::propertyToID("_Hardness"), strength = Shader::propertyToID("_Strength"),
                         blendOp = Shader::propertyToID("_BlendOp");
        u.vectors[0] = m.getVector(center);
        u.floats[0] = m.getFloat(radius);
        // The clamp keeps the solid core of the brush between zero and the full radius, as the
        // falloff in the fragment function needs.
        u.floats[1] = std::clamp(m.getFloat(hardness), 0.0f, 1.0f);
        u.floats[2] = m.getFloat(strength);
        u.ints[0] = m.getInt(blendOp);
    };
    p.vertex = [](const ShaderVertexInput& in, const ShaderUniforms& u, ShaderVertexOutput& out) {
        // Maps texture coordinates from 0..1 to clip space -1..1, so 0.25 becomes -0.5. With w at
        // 1 there is no perspective, and the mapping stays affine.
        out.clip = Vector4(in.uv0.x * 2.0f - 1.0f, in.uv0.y * 2.0f - 1.0f, 0.0f, 1.0f);
        const Vector3 w = u.objectToWorld.multiplyPoint3x4(in.position);
        out.varyings[0] = w.x;
        out.varyings[1] = w.y;
        out.varyings[2] = w.z;
    };
    // Only the texels within the radius change: a triangle farther away is skipped, a near one scanned
    // over the bounds of the disk's image in texture space (the map from the triangle's plane to its
    // texture coordinates is affine).
    p.triangleRegion = [](const ShaderVertexOutput& a, const ShaderVertexOutput& b, const ShaderVertexOutput& c,
                          const ShaderUniforms& u, float region[4]) {
        const float radius = u.floats[0];
        // Written as negated comparisons so that NaN is rejected too.
        if (!(radius > 0.0f) || !(u.floats[2] > 0.0f)) return false;
        const Vector3 p0(a.varyings[0], a.varyings[1], a.varyings[2]);
        const Vector3 e1 = Vector3(b.varyings[0], b.varyings[1], b.varyings[2]) - p0;
        const Vector3 e2 = Vector3(c.varyings[0], c.varyings[1], c.varyings[2]) - p0;
        const Vector3 n = Vector3::cross(e1, e2);
        // This equals g11 * g22 - g12 * g12 below, so it also serves as the determinant when the 2
        // x 2 system of the edges is inverted.
        const float det = n.sqrMagnitude();
        // The region is min x, min y, max x, max y in clip space and starts as the whole target.
        region[0] = region[1] = -1.0f;
        region[2] = region[3] = 1.0f;
        if (!(det > 1e-20f)) return true;  // degenerate: no restriction
        const Vector3 centre(u.vectors[0]);
        // Signed distance from the brush centre to the triangle's plane.
        const float distance = Vector3::dot(centre - p0, n) / std::sqrt(det);
        if (std::fabs(distance) > radius) return false;
        // Radius of the circle in which the sphere cuts the plane: a brush radius of 5 at distance
        // 3 gives 4.
        const float onPlane = std::sqrt(std::max(0.0f, radius * radius - distance * distance));
        // The centre projected onto the plane, relative to p0.
        const Vector3 foot = centre - n * (distance / std::sqrt(det)) - p0;
        const float g11 = Vector3::dot(e1, e1), g12 = Vector3::dot(e1, e2), g22 = Vector3::dot(e2, e2);
        // rowS gives 1 along e1 and 0 along e2, and rowT the reverse. Their dot products with foot
        // are therefore its coordinates in units of the two edges, which may lie outside the
        // triangle.
        const Vector3 rowS = (e1 * g22 - e2 * g12) * (1.0f / det), rowT = (e2 * g11 - e1 * g12) * (1.0f / det);
        const float s = Vector3::dot(rowS, foot), t = Vector3::dot(rowT, foot);
        for (int axis = 0; axis < 2; ++axis) {
            const float c0 = axis == 0 ? a.clip.x : a.clip.y;
            const float ds = (axis == 0 ? b.clip.x : b.clip.y) - c0, dt = (axis == 0 ? c.clip.x : c.clip.y) - c0;
            const float centreAt = c0 + ds * s + dt * t;
            // The vector in brackets is the gradient of this clip coordinate over the plane, so
            // its length times the circle's radius is the furthest the disk reaches. If 4 world
            // units span a clip range of 2, the gradient is 0.5 and a circle of radius 1 reaches
            // 0.5 to each side.
            const float half = onPlane * (rowS * ds + rowT * dt).magnitude();
            region[axis] = centreAt - half;
            region[axis + 2] = centreAt + half;
        }
        return true;
    };
    p.fragment = [](const float* v, const ShaderUniforms& u, Color dst, Color& out) {
        const float radius = u.floats[0];
        if (!(radius > 0.0f)) return false;
        const float d = Vector3::distance(Vector3(v[0], v[1], v[2]), Vector3(u.vectors[0]));
        const float inner = radius * u.floats[1];
        float mark = 0.0f;
        if (d <= inner) mark = 1.0f;
        else if (d < radius) mark = 1.0f - (d - inner) / (radius - inner);
        const float value = u.floats[2] * mark;
        if (!(value > 0.0f)) return false;
        // Applies to all four channels, alpha included. For a channel at 0.3 and a value of 0.4,
        // mode 1 gives 0, mode 2 gives 0.4, and other modes add up to 0.7.
        auto blend = [&](float c) {
            switch (u.ints[0]) {
                case 1: return mathf::clamp01(c - value);
                case 2: return std::max(c, mathf::clamp01(value));
                default: return mathf::clamp01(c + value);
            }
        };
        out = Color(blend(dst.r), blend(dst.g), blend(dst.b), blend(dst.a));
        return true;
    };
    return p;
}

ShaderProgram maskedDecal() {
    ShaderProgram p;
    p.properties = {{"_Color", Color::white()}, {"_BaseMap", Ref<Texture>()}, {"_MaskTexture", Ref<Texture>()}};
    p.varyingCount = 2;
    // The decal leaves the depth buffer as the surface beneath it set it.
    p.depthWrite = false;
    p.bind = [](const Material& m, ShaderUniforms& u) {
        static const int baseMap = Shader::propertyToID("_BaseMap"), mask = Shader::propertyToID("_MaskTexture");
        u.color = m.color();
        u.texture = m.getTexture(baseMap).get();
        u.textures[0] = m.getTexture(mask).get();
    };
    p.vertex = [](const ShaderVertexInput& in, const ShaderUniforms& u, ShaderVertexOutput& out) {
        out.clip = clipOf(u, in.position);
        out.varyings[0] = in.uv0.x;
        out.varyings[1] = in.uv0.y;
    };
    p.fragment = [](const float* v, const ShaderUniforms& u, Color dst, Color& out) {
        // Without a mask the decal draws nothing, whereas a missing base map just falls back to
        // the colour.
        if (!u.textures[0]) return false;
        const float mask = mathf::clamp01(u.textures[0]->sample({v[0], v[1]}).r);
        if (!(mask > 0.0f)) return false;
        const Color base = u.texture ? u.texture->sample({v[0], v[1]}) * u.color : u.color;
        const float a = mathf::clamp01(mask * base.a);
        const float keep = 1.0f - a;
        // Blends with the destination here and keeps its alpha. Mask 0.5 and base alpha 0.5 give a
        // = 0.25, so white over black becomes 0.25.
        out = Color(base.r * a + dst.r * keep, base.g * a + dst.g * keep, base.b * a + dst.b * keep, dst.a);
        return true;
    };
    return p;
}

// The initializer runs the registrations as a side effect. The tables are function-local statics,
// so they exist by the time they are needed here.
const bool registered = [] {
    Shader::registerProgram("Unlit/Color", unlitColor());
    Shader::registerProgram("Unlit/Texture", unlitTexture());
    Shader::registerProgram("Standard", standard());
    Shader::registerProgram("Hidden/TextureSpacePaint", textureSpacePaint());
    Shader::registerProgram("Unlit/MaskedDecal", maskedDecal());
    return true;
}();

}  // namespace

namespace Shader {

int propertyToID(std::string_view name) {
    PropertyTable& t = properties();
    std::lock_guard lock(t.mutex);
    const std::string key(name);
    if (auto it = t.ids.find(key); it != t.ids.end()) return it->second;
    // Ids start at 1, so 0 is never handed out. The size must be read before the name is appended.
    const int id = static_cast<int>(t.names.size()) + 1;
    t.ids.emplace(key, id);
    t.names.push_back(key);
    return id;
}

std::string propertyName(int id) {
    PropertyTable& t = properties();
    std::lock_guard lock(t.mutex);
    // Returns a copy made under the lock, since a later push_back may move the strings. Unknown
    // ids give an empty string.
    return id >= 1 && id <= static_cast<int>(t.names.size()) ? t.names[static_cast<size_t>(id - 1)] : std::string();
}

void registerProgram(std::string name, ShaderProgram program) {
    if (!program.vertex || !program.fragment || program.varyingCount < 0 || program.varyingCount > MaxVaryings) {
        Log::error("Shader '" + name + "' needs a vertex and a fragment function and at most " +
                   std::to_string(MaxVaryings) + " varyings; it is not registered");
        return;
    }
    // Gives every declared property an id, and has to come before the program is moved away.
    for (const ShaderPropertyInfo& p : program.properties) propertyToID(p.name);
    shaders().programs[std::move(name)] = std::move(program);
}

const ShaderProgram* find(std::string_view name) {
    auto& programs = shaders().programs;
    auto it = programs.find(name);
    return it == programs.end() ? nullptr : &it->second;
}

const ShaderProgram& programFor(const Material& material) {
    if (const ShaderProgram* p = find(material.shaderName())) return *p;
    ShaderTable& t = shaders();
    // insert() reports true just the first time, so each unknown shader name is logged once, not
    // on every draw.
    if (t.warned.insert(material.shaderName()).second)
        Log::warning("Shader '" + material.shaderName() + "' (material '" + material.name() +
                     "') is not registered; it draws as Unlit/Texture");
    // Dereferenced without a check, so the built-in registration of this name must stay.
    return *find("Unlit/Texture");
}

}  // namespace Shader
}  // namespace engine
