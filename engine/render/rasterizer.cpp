// The CPU rasteriser.
//
// Per draw: the shader's vertex function runs once per vertex the sub-mesh uses. Each triangle is
// clipped in homogeneous clip space against the six planes -w <= x, y, z <= w (Sutherland-Hodgman,
// varyings interpolated linearly there), so that every surviving vertex has w > 0 and lies in the
// view volume. The clipped polygon is fanned into triangles, projected to the viewport (y up, row 0
// at the bottom) and snapped to 1/256 pixel. A triangle faces the camera when its projected corners
// run clockwise (negative signed area), which is what cross(b - a, c - a) pointing at the camera gives
// in the engine's left-handed frame; culling compares that with the shader's cull mode.
//
// Pixels are covered when their centre lies inside the triangle; centres exactly on an edge belong
// to the triangle only when the edge is a top or left edge, so triangles sharing an edge never both
// draw its pixels (which matters for additive shaders). Edge functions are exact integers. Depth is
// interpolated linearly in screen space (z/w is affine there) and tested "less or equal" against the
// 24-bit buffer, so that a material drawn again over the same sub-mesh shows; varyings are
// interpolated perspective-correctly (attribute/w and 1/w).

#include "engine/render/detail/rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/mesh/mesh.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"

namespace engine::detail {

namespace {

struct ClipVertex {
    Vector4 clip;
    float v[MaxVaryings];
};

constexpr int kSubPixelBits = 8;
constexpr float kSubPixel = static_cast<float>(1 << kSubPixelBits);

float planeDistance(const Vector4& c, int plane) {
    switch (plane) {
        case 0: return c.w + c.x;
        case 1: return c.w - c.x;
        case 2: return c.w + c.y;
        case 3: return c.w - c.y;
        case 4: return c.w + c.z;
        default: return c.w - c.z;
    }
}

// Clips a polygon against one plane; out receives at most in.size() + 1 vertices.
int clipAgainst(const ClipVertex* in, int count, ClipVertex* out, int plane, int varyings) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % count];
        const float da = planeDistance(a.clip, plane), db = planeDistance(b.clip, plane);
        if (da >= 0) out[n++] = a;
        if ((da >= 0) != (db >= 0)) {
            const float t = da / (da - db);
            ClipVertex& r = out[n++];
            r.clip = a.clip + (b.clip - a.clip) * t;
            for (int k = 0; k < varyings; ++k) r.v[k] = a.v[k] + (b.v[k] - a.v[k]) * t;
        }
    }
    return n;
}

struct ScreenVertex {
    int64_t x, y;    // fixed point, kSubPixelBits
    float z;         // [0, 1]
    float invW;
    float v[MaxVaryings];  // varyings divided by w
};

struct DrawState {
    Color32* color;
    uint32_t* depth;  // null: no depth buffer
    int targetWidth;
    Viewport vp;
    const ShaderProgram* program;
    const ShaderUniforms* uniforms;
    int varyings;
    Viewport scissor;  // the pixels draws may change: the viewport, or less
};

bool isTopLeft(int64_t dx, int64_t dy) {
    // Counter-clockwise in y-up screen space: left edges go down, top edges go left.
    return dy < 0 || (dy == 0 && dx < 0);
}

void rasterTriangle(const DrawState& s, const ScreenVertex* a, const ScreenVertex* b, const ScreenVertex* c) {
    int64_t area = (b->x - a->x) * (c->y - a->y) - (c->x - a->x) * (b->y - a->y);
    if (area == 0) return;
    const bool front = area < 0;
    if (s.program->cull == CullMode::Back && !front) return;
    if (s.program->cull == CullMode::Front && front) return;
    if (area < 0) {
        std::swap(b, c);
        area = -area;
    }
    const int64_t minX = std::min({a->x, b->x, c->x}), maxX = std::max({a->x, b->x, c->x});
    const int64_t minY = std::min({a->y, b->y, c->y}), maxY = std::max({a->y, b->y, c->y});
    // Pixel px covers centres at (px + 0.5) << bits.
    const int64_t half = 1 << (kSubPixelBits - 1);
    auto firstPixel = [&](int64_t lo) { return (lo - half + (1 << kSubPixelBits) - 1) >> kSubPixelBits; };
    auto lastPixel = [&](int64_t hi) { return (hi - half) >> kSubPixelBits; };
    const int x0 = static_cast<int>(std::max<int64_t>(s.scissor.x, firstPixel(minX)));
    const int x1 = static_cast<int>(std::min<int64_t>(s.scissor.x + s.scissor.width - 1, lastPixel(maxX)));
    const int y0 = static_cast<int>(std::max<int64_t>(s.scissor.y, firstPixel(minY)));
    const int y1 = static_cast<int>(std::min<int64_t>(s.scissor.y + s.scissor.height - 1, lastPixel(maxY)));
    if (x0 > x1 || y0 > y1) return;

    // Edge function of edge p->q at point r: (q - p) x (r - p); positive inside (counter-clockwise).
    struct Edge {
        int64_t a, b, c;  // value = a * x + b * y + c
        bool topLeft;
    };
    auto edge = [](const ScreenVertex* p, const ScreenVertex* q) {
        const int64_t dx = q->x - p->x, dy = q->y - p->y;
        return Edge{-dy, dx, dy * p->x - dx * p->y, isTopLeft(dx, dy)};
    };
    const Edge e0 = edge(b, c), e1 = edge(c, a), e2 = edge(a, b);  // weights of a, b, c
    const int64_t step = 1 << kSubPixelBits;
    const int64_t px0 = (static_cast<int64_t>(x0) << kSubPixelBits) + half;
    const float invArea = 1.0f / static_cast<float>(area);
    const ShaderProgram& prog = *s.program;
    const bool depthTest = prog.depthTest && s.depth;
    const bool depthWrite = prog.depthWrite && s.depth;
    float varyings[MaxVaryings];

    for (int y = y0; y <= y1; ++y) {
        const int64_t py = (static_cast<int64_t>(y) << kSubPixelBits) + half;
        int64_t w0 = e0.a * px0 + e0.b * py + e0.c;
        int64_t w1 = e1.a * px0 + e1.b * py + e1.c;
        int64_t w2 = e2.a * px0 + e2.b * py + e2.c;
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(s.targetWidth);
        for (int x = x0; x <= x1; ++x, w0 += e0.a * step, w1 += e1.a * step, w2 += e2.a * step) {
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            if ((w0 == 0 && !e0.topLeft) || (w1 == 0 && !e1.topLeft) || (w2 == 0 && !e2.topLeft)) continue;
            const float l0 = static_cast<float>(w0) * invArea, l1 = static_cast<float>(w1) * invArea;
            const float l2 = 1.0f - l0 - l1;
            const size_t at = row + static_cast<size_t>(x);
            const float z = mathf::clamp01(l0 * a->z + l1 * b->z + l2 * c->z);
            const auto zq = static_cast<uint32_t>(z * static_cast<float>(RenderTexture::FarDepth));
            if (depthTest && zq > s.depth[at]) continue;
            const float iw = l0 * a->invW + l1 * b->invW + l2 * c->invW;
            const float w = iw != 0.0f ? 1.0f / iw : 0.0f;
            for (int k = 0; k < s.varyings; ++k) varyings[k] = (l0 * a->v[k] + l1 * b->v[k] + l2 * c->v[k]) * w;
            const Color32 dst = s.color[at];
            Color out;
            if (!prog.fragment(varyings, *s.uniforms, dst.toColor(), out)) continue;
            s.color[at] = out.toColor32();
            if (depthWrite) s.depth[at] = zq;
        }
    }
}

ScreenVertex project(const DrawState& s, const ClipVertex& c) {
    ScreenVertex out;
    out.invW = 1.0f / c.clip.w;
    const float nx = c.clip.x * out.invW, ny = c.clip.y * out.invW, nz = c.clip.z * out.invW;
    const float sx = static_cast<float>(s.vp.x) + (nx * 0.5f + 0.5f) * static_cast<float>(s.vp.width);
    const float sy = static_cast<float>(s.vp.y) + (ny * 0.5f + 0.5f) * static_cast<float>(s.vp.height);
    out.x = static_cast<int64_t>(std::llround(sx * kSubPixel));
    out.y = static_cast<int64_t>(std::llround(sy * kSubPixel));
    out.z = mathf::clamp01(nz * 0.5f + 0.5f);
    for (int k = 0; k < s.varyings; ++k) out.v[k] = c.v[k] * out.invW;
    return out;
}

bool inside(const Vector4& c) {
    return c.x >= -c.w && c.x <= c.w && c.y >= -c.w && c.y <= c.w && c.z >= -c.w && c.z <= c.w;
}

void drawClipped(const DrawState& s, const ShaderVertexOutput& a, const ShaderVertexOutput& b, const ShaderVertexOutput& c) {
    const bool finite = std::isfinite(a.clip.x + a.clip.y + a.clip.z + a.clip.w + b.clip.x + b.clip.y + b.clip.z + b.clip.w +
                                      c.clip.x + c.clip.y + c.clip.z + c.clip.w);
    if (!finite) return;
    ClipVertex bufA[9], bufB[9];
    auto load = [&](ClipVertex& d, const ShaderVertexOutput& o) {
        d.clip = o.clip;
        std::copy(o.varyings, o.varyings + s.varyings, d.v);
    };
    load(bufA[0], a);
    load(bufA[1], b);
    load(bufA[2], c);
    int count = 3;
    ClipVertex* poly = bufA;
    if (!(inside(a.clip) && inside(b.clip) && inside(c.clip))) {
        ClipVertex* other = bufB;
        for (int plane = 0; plane < 6 && count > 0; ++plane) {
            count = clipAgainst(poly, count, other, plane, s.varyings);
            std::swap(poly, other);
        }
        if (count < 3) return;
    }
    ScreenVertex sv[9];
    for (int i = 0; i < count; ++i) {
        if (!(poly[i].clip.w > 1e-20f)) return;
        sv[i] = project(s, poly[i]);
    }
    for (int i = 1; i + 1 < count; ++i) rasterTriangle(s, &sv[0], &sv[i], &sv[i + 1]);
}

}  // namespace

void drawSubMesh(RenderTexture& target, const Viewport& viewport, const Mesh& mesh, int subMesh, const Material& material,
                 const Matrix4x4& objectToWorld, const Matrix4x4& worldToClip) {
    if (subMesh < 0 || subMesh >= mesh.subMeshCount()) return;
    const SubMeshDescriptor d = mesh.getSubMesh(subMesh);
    if (d.topology != MeshTopology::Triangles || d.indexCount < 3) return;
    const std::span<Color32> color = target.colorBuffer();
    if (color.empty()) return;
    Viewport vp = viewport;
    vp.x = std::clamp(vp.x, 0, target.width());
    vp.y = std::clamp(vp.y, 0, target.height());
    vp.width = std::clamp(vp.width, 0, target.width() - vp.x);
    vp.height = std::clamp(vp.height, 0, target.height() - vp.y);
    if (vp.width == 0 || vp.height == 0) return;

    const ShaderProgram& program = Shader::programFor(material);
    ShaderUniforms uniforms;
    uniforms.objectToWorld = objectToWorld;
    uniforms.worldToClip = worldToClip;
    uniforms.objectToClip = worldToClip * objectToWorld;
    uniforms.targetWidth = target.width();
    uniforms.targetHeight = target.height();
    if (program.bind) program.bind(material, uniforms);
    const std::span<uint32_t> depth = target.depthBuffer();
    const DrawState state{color.data(), depth.empty() ? nullptr : depth.data(), target.width(), vp, &program, &uniforms,
                          program.varyingCount, vp};

    // Vertex stage over the range the sub-mesh uses.
    const int first = d.firstVertex, count = d.vertexCount;
    const int vertexCount = mesh.vertexCount();
    if (first < 0 || count <= 0 || first + count > vertexCount) return;
    thread_local std::vector<ShaderVertexOutput> outputs;
    outputs.assign(static_cast<size_t>(count), ShaderVertexOutput{});
    const auto& pos = mesh.vertices();
    const auto& nrm = mesh.normals();
    const auto& tan = mesh.tangents();
    const auto& col = mesh.colors();
    thread_local std::vector<Vector4> uv0, uv1;
    mesh.getUVs(0, uv0);
    mesh.getUVs(1, uv1);
    for (int i = 0; i < count; ++i) {
        const auto v = static_cast<size_t>(first + i);
        ShaderVertexInput in;
        in.position = pos[v];
        if (!nrm.empty()) in.normal = nrm[v];
        if (!tan.empty()) in.tangent = tan[v];
        if (!col.empty()) in.color = col[v];
        if (!uv0.empty()) in.uv0 = uv0[v];
        if (!uv1.empty()) in.uv1 = uv1[v];
        program.vertex(in, uniforms, outputs[static_cast<size_t>(i)]);
    }

    const std::vector<uint32_t>& indices = mesh.indexBuffer();
    for (int i = d.indexStart; i + 2 < d.indexStart + d.indexCount; i += 3) {
        int64_t corner[3];
        bool ok = true;
        for (int k = 0; k < 3; ++k) {
            corner[k] = static_cast<int64_t>(indices[static_cast<size_t>(i + k)]) + d.baseVertex - first;
            ok = ok && corner[k] >= 0 && corner[k] < count;
        }
        if (!ok) continue;
        const ShaderVertexOutput& va = outputs[static_cast<size_t>(corner[0])];
        const ShaderVertexOutput& vb = outputs[static_cast<size_t>(corner[1])];
        const ShaderVertexOutput& vc = outputs[static_cast<size_t>(corner[2])];
        if (program.triangleRegion) {
            float region[4];
            if (!program.triangleRegion(va, vb, vc, uniforms, region)) continue;
            // The pixels whose centres may lie in the region, kept inside the viewport.
            auto pixel = [](float ndc, int origin, int size) {
                return static_cast<float>(origin) + (ndc * 0.5f + 0.5f) * static_cast<float>(size);
            };
            const float fx0 = pixel(region[0], vp.x, vp.width), fx1 = pixel(region[2], vp.x, vp.width);
            const float fy0 = pixel(region[1], vp.y, vp.height), fy1 = pixel(region[3], vp.y, vp.height);
            if (!(fx0 <= fx1 && fy0 <= fy1)) continue;
            if (fx1 < float(vp.x) || fx0 > float(vp.x + vp.width) || fy1 < float(vp.y) || fy0 > float(vp.y + vp.height))
                continue;
            // Clamped to the viewport before the conversion, so a far region cannot overflow it.
            auto clampTo = [](float v, int lo, int hi) { return std::clamp(v, float(lo), float(hi)); };
            const int rx0 = static_cast<int>(std::floor(clampTo(fx0, vp.x, vp.x + vp.width - 1)));
            const int ry0 = static_cast<int>(std::floor(clampTo(fy0, vp.y, vp.y + vp.height - 1)));
            const int rx1 = static_cast<int>(std::ceil(clampTo(fx1, vp.x, vp.x + vp.width - 1)));
            const int ry1 = static_cast<int>(std::ceil(clampTo(fy1, vp.y, vp.y + vp.height - 1)));
            if (rx0 > rx1 || ry0 > ry1) continue;
            DrawState clipped = state;
            clipped.scissor = Viewport{rx0, ry0, rx1 - rx0 + 1, ry1 - ry0 + 1};
            drawClipped(clipped, va, vb, vc);
            continue;
        }
        drawClipped(state, va, vb, vc);
    }
}

}  // namespace engine::detail
