/*
 * Holds mesh geometry as parallel per-vertex arrays plus one index buffer that sub-mesh records
 * cut into ranges, and exposes it both through typed setters and through packed byte buffers. A
 * checking setter examines its whole input first, reports refusals through error(), and only then
 * stores, refreshes the dependent state and calls changed(). Two rules tie the arrays together: a
 * non-empty stream is as long as vertices_, and an index inside a sub-mesh range plus that
 * sub-mesh's base vertex is below the vertex count. Vertices therefore go in before the indexes
 * that use them, and indexes must be reduced before vertices are removed. The layout does not hold
 * vertex data; it decides how the arrays are packed to and from bytes.
 */
#include "engine/mesh/mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Compared with the stored value, from which setIndicesChecked() has already taken the base
// vertex, so a vertex number above 65535 can still be used with 16-bit indexes.
constexpr uint32_t kMax16 = 65535;
// Larger requests are bad data, not something to try to allocate.
constexpr int kMaxVertices = 1 << 26;
// Both limits lie well below the largest int, so a size that has passed its check can be cast to
// int without changing value.
constexpr int kMaxIndices = 1 << 28;

// The number of indexes in one whole primitive; callers refuse a count that is not a multiple of
// it. Strips and points give 1, so they accept any count. The return after the switch covers a
// value outside the enumeration.
int indexMultiple(MeshTopology t) {
    switch (t) {
        case MeshTopology::Triangles: return 3;
        case MeshTopology::Quads: return 4;
        case MeshTopology::Lines: return 2;
        case MeshTopology::LineStrip:
        case MeshTopology::Points: return 1;
    }
    return 1;
}

// Relies on the texture attributes being consecutive in the enumeration. An attribute placed
// before TexCoord0 gives a negative number, and syncLayout() uses that sign to tell texture
// channels from the rest.
int uvChannelOf(VertexAttribute a) { return static_cast<int>(a) - static_cast<int>(VertexAttribute::TexCoord0); }
VertexAttribute uvAttribute(int channel) {
    return static_cast<VertexAttribute>(static_cast<int>(VertexAttribute::TexCoord0) + channel);
}

// Bytes taken by one attribute in a packed record: Float32 x 3 is 12, UNorm8 x 4 is 4. No padding
// is added, and the stride and offset sums depend on that.
int attributeSize(const VertexAttributeDescriptor& d) {
    return d.format == VertexAttributeFormat::Float32 ? 4 * d.dimension : d.dimension;
}

// The range check matters because setVertexBufferParams() builds its message text from the
// caller's attribute before that attribute has been checked.
std::string attributeName(VertexAttribute a) {
    const auto* names = EnumNames<VertexAttribute>::names;
    const auto i = static_cast<size_t>(a);
    return i < EnumNames<VertexAttribute>::count ? std::string(names[i]) : "attribute";
}

// Copying bytes avoids reading a float through a pointer into a byte buffer, which need not be
// aligned for floats.
void readFloats(const uint8_t* p, float* out, int n) { std::memcpy(out, p, sizeof(float) * static_cast<size_t>(n)); }
void writeFloats(uint8_t* p, const float* in, int n) { std::memcpy(p, in, sizeof(float) * static_cast<size_t>(n)); }

// Clamps to 0..1 and rounds to the nearest step, so 0.5 becomes 127.5 and then 128. A value
// decoded as k / 255 comes back as k.
uint8_t toUNorm8(float v) {
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 1.0f) return 255;
    return static_cast<uint8_t>(std::lround(v * 255.0f));
}

// Positions are finite, so plain comparisons do.
void grow(Vector3& mn, Vector3& mx, const Vector3& p) {
    mn.x = std::min(mn.x, p.x), mn.y = std::min(mn.y, p.y), mn.z = std::min(mn.z, p.z);
    mx.x = std::max(mx.x, p.x), mx.y = std::max(mx.y, p.y), mx.z = std::max(mx.z, p.z);
}

// Starts from the first vertex, not from zero, so that the origin is not pulled into the box. An
// empty range gives a default Bounds.
Bounds boundsOf(const std::vector<Vector3>& v, int first, int count) {
    if (count <= 0) return Bounds();
    Vector3 mn = v[static_cast<size_t>(first)], mx = mn;
    for (int i = first + 1; i < first + count; ++i) grow(mn, mx, v[static_cast<size_t>(i)]);
    Bounds b;
    b.setMinMax(mn, mx);
    return b;
}

}  // namespace

Mesh& Mesh::create(std::string name) {
    Mesh& m = AssetStore::create<Mesh>();
    m.setName(std::move(name));
    return m;
}

void Mesh::error(std::string_view message) const {
    Log::error("Mesh '" + name() + "': " + std::string(message));
}

// Length 0 is accepted because an empty span is how a caller removes a stream. A mesh of 4
// vertices thus takes 0 or 4 normals and refuses 3.
bool Mesh::checkStreamLength(size_t length, const char* what) const {
    if (length == 0 || length == vertices_.size()) return true;
    error(std::to_string(length) + " " + what + " for " + std::to_string(vertices_.size()) +
          " vertices; the stream is left as it was");
    return false;
}

// Copies the containers by value, so later edits of either mesh do not reach the other. The name
// is not copied. Copying a mesh onto itself returns early, without calling changed().
void Mesh::copyFrom(const Mesh& s) {
    if (&s == this) return;
    vertices_ = s.vertices_;
    normals_ = s.normals_;
    tangents_ = s.tangents_;
    colors_ = s.colors_;
    uvs_ = s.uvs_;
    boneWeights_ = s.boneWeights_;
    bindposes_ = s.bindposes_;
    blendShapes_ = s.blendShapes_;
    indices_ = s.indices_;
    subMeshes_ = s.subMeshes_;
    indexFormat_ = s.indexFormat_;
    bounds_ = s.bounds_;
    layout_ = s.layout_;
    changed();
}

// One empty sub-mesh is left, so indexes can be set on sub-mesh 0 straight away. The index format
// is kept. With keepVertexLayout the layout outlives its data, and syncLayout() leaves it alone
// until there are vertices again.
void Mesh::clear(bool keepVertexLayout) {
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    colors_.clear();
    for (auto& c : uvs_) c = UVChannel{};
    boneWeights_.clear();
    bindposes_.clear();
    blendShapes_.clear();
    indices_.clear();
    subMeshes_.assign(1, SubMeshDescriptor{});
    bounds_ = Bounds();
    if (!keepVertexLayout) layout_.clear();
    changed();
}

// ---- vertex streams ---------------------------------------------------------------------------

bool Mesh::indexesFit(int n) const {
    // Looks only at index ranges covered by a sub-mesh; values elsewhere in the buffer do not
    // count. The sum is taken in 64 bits, since a 32-bit index plus the base could wrap. Index 5
    // with base vertex 10 needs n to be at least 16.
    for (const SubMeshDescriptor& d : subMeshes_)
        for (int i = d.indexStart; i < d.indexStart + d.indexCount; ++i)
            if (static_cast<int64_t>(indices_[static_cast<size_t>(i)]) + d.baseVertex >= n) return false;
    return true;
}

// Brings the streams in use to the new vertex count. An empty stream means the attribute is
// absent, so it is skipped; resizing it would create the attribute. It follows that going to 0
// vertices removes the streams, and growing again later does not bring them back.
void Mesh::resizeStreams(int count) {
    const auto n = static_cast<size_t>(count);
    if (!normals_.empty()) normals_.resize(n);
    if (!tangents_.empty()) tangents_.resize(n);
    if (!colors_.empty()) colors_.resize(n, Color(0, 0, 0, 0));
    for (auto& c : uvs_)
        if (!c.values.empty()) c.values.resize(n);
    if (!boneWeights_.empty()) boneWeights_.resize(n);
    for (auto& shape : blendShapes_)
        for (auto& f : shape.frames) {
            // Position deltas are resized without a test because a frame must have one per vertex;
            // they are empty only when the mesh had no vertices. Normal and tangent deltas are
            // optional, and empty means not supplied.
            f.deltaVertices.resize(n);
            if (!f.deltaNormals.empty()) f.deltaNormals.resize(n);
            if (!f.deltaTangents.empty()) f.deltaTangents.resize(n);
        }
}

// Makes the layout list exactly the attributes that have data. The first pass keeps surviving
// entries in their order and on their stream; the second appends new ones as Float32 on stream 0,
// in enumeration order. A layout of position and UNorm8 colour that gains normals becomes
// position, UNorm8 colour, Float32 x 3 normal.
void Mesh::syncLayout() {
    auto present = [&](VertexAttribute a, int& dim) {
        switch (a) {
            case VertexAttribute::Position: dim = 3; return !vertices_.empty();
            case VertexAttribute::Normal: dim = 3; return !normals_.empty();
            case VertexAttribute::Tangent: dim = 4; return !tangents_.empty();
            case VertexAttribute::Color: dim = 4; return !colors_.empty();
            default: {
                const UVChannel& c = uvs_[static_cast<size_t>(uvChannelOf(a))];
                dim = c.dimension;
                return !c.values.empty();
            }
        }
    };
    // Without vertices the streams are all empty; the layout then stays as it was set.
    if (vertices_.empty()) return;
    // Built separately because the loop still reads layout_ while it decides what to keep.
    std::vector<VertexAttributeDescriptor> next;
    for (const VertexAttributeDescriptor& d : layout_) {
        int dim = 0;
        if (!present(d.attribute, dim)) continue;
        VertexAttributeDescriptor kept = d;
        // setUVs() may have changed the number of components, so a texture entry follows its
        // channel's current dimension. It also returns to Float32, since UNorm8 is accepted only
        // with four components. Other attributes have a fixed dimension and keep their format, so
        // a UNorm8 colour stays one.
        if (uvChannelOf(d.attribute) >= 0) {
            kept.dimension = dim;
            kept.format = VertexAttributeFormat::Float32;
        }
        next.push_back(kept);
    }
    for (int a = 0; a <= static_cast<int>(VertexAttribute::TexCoord7); ++a) {
        const auto attr = static_cast<VertexAttribute>(a);
        int dim = 0;
        if (!present(attr, dim)) continue;
        const bool listed = std::any_of(next.begin(), next.end(), [&](const auto& d) { return d.attribute == attr; });
        if (!listed) next.push_back({attr, VertexAttributeFormat::Float32, dim, 0});
    }
    layout_ = std::move(next);
}

// Replaces the positions and fits everything that depends on them to the new count. The three
// checks run before the first write, so a refusal leaves the mesh as it was. Finite positions are
// a rule the min/max comparisons in grow() rely on.
void Mesh::setVertices(std::span<const Vector3> v) {
    for (size_t i = 0; i < v.size(); ++i)
        if (!v[i].isFinite()) {
            error("vertex " + std::to_string(i) + " is not a finite position; the vertices are left as they were");
            return;
        }
    if (v.size() > static_cast<size_t>(kMaxVertices)) {
        error("too many vertices (" + std::to_string(v.size()) + ")");
        return;
    }
    const int n = static_cast<int>(v.size());
    // Without this check a shorter vertex list would leave indexes pointing past the end, and
    // recalculateBounds() below would read there. A quad using indexes 0 to 3 cannot be cut to 3
    // vertices until its indexes are replaced.
    if (!indexesFit(n)) {
        error("the indexes refer beyond " + std::to_string(n) +
              " vertices; set the triangles first. The vertices are left as they were");
        return;
    }
    vertices_.assign(v.begin(), v.end());
    // The other streams get their new length before syncLayout() looks at which are empty. The
    // bounds come after the index check has passed, because they look positions up through the
    // indexes.
    resizeStreams(n);
    syncLayout();
    recalculateBounds();
    changed();
}

// An empty span removes the normals, and syncLayout() then drops them from the layout. Tangents
// and colours work the same way.
void Mesh::setNormals(std::span<const Vector3> normals) {
    if (!checkStreamLength(normals.size(), "normals")) return;
    normals_.assign(normals.begin(), normals.end());
    syncLayout();
    changed();
}

void Mesh::setTangents(std::span<const Vector4> tangents) {
    if (!checkStreamLength(tangents.size(), "tangents")) return;
    tangents_.assign(tangents.begin(), tangents.end());
    syncLayout();
    changed();
}

void Mesh::setColors(std::span<const Color> colors) {
    if (!checkStreamLength(colors.size(), "colours")) return;
    colors_.assign(colors.begin(), colors.end());
    syncLayout();
    changed();
}

std::vector<Color32> Mesh::colors32() const {
    std::vector<Color32> out;
    out.reserve(colors_.size());
    for (const Color& c : colors_) out.push_back(c.toColor32());
    return out;
}

// Colours are stored as Color whichever setter was used; colors32() converts back on each call.
// Storing bytes in the packed vertex buffer is a separate choice, made by the layout's colour
// format.
void Mesh::setColors32(std::span<const Color32> colors) {
    if (!checkStreamLength(colors.size(), "colours")) return;
    colors_.clear();
    colors_.reserve(colors.size());
    for (const Color32& c : colors) colors_.push_back(c.toColor());
    syncLayout();
    changed();
}

// Gives 0 both for an unused channel and for one out of range, without logging. combineMeshes()
// relies on the 0 to leave unused channels out of its maximum.
int Mesh::uvDimension(int channel) const {
    if (channel < 0 || channel >= MaxUVChannels) return 0;
    const UVChannel& c = uvs_[static_cast<size_t>(channel)];
    return c.values.empty() ? 0 : c.dimension;
}

// A channel is stored as Vector4 whatever type comes in, and c.dimension remembers how many
// components were given. The dimension argument must match the component count of V, because u[k]
// is read up to it. Components beyond it keep the value of a default Vector4.
template <class V>
void Mesh::setUVsImpl(int channel, std::span<const V> uvs, int dimension) {
    if (channel < 0 || channel >= MaxUVChannels) {
        error("texture channel " + std::to_string(channel) + " does not exist (0..7)");
        return;
    }
    if (!checkStreamLength(uvs.size(), "texture coordinates")) return;
    UVChannel& c = uvs_[static_cast<size_t>(channel)];
    c.values.clear();
    c.values.reserve(uvs.size());
    for (const V& u : uvs) {
        Vector4 w;
        for (int k = 0; k < dimension; ++k) w[k] = u[k];
        c.values.push_back(w);
    }
    c.dimension = uvs.empty() ? 0 : dimension;
    syncLayout();
    changed();
}

// The type asked for need not match the type stored: reading a three-component channel as Vector2
// drops the third, and reading a two-component one as Vector3 returns the filler component. The
// output is cleared first, so a bad channel leaves it empty.
template <class V>
void Mesh::getUVsImpl(int channel, std::vector<V>& out, int dimension) const {
    out.clear();
    if (channel < 0 || channel >= MaxUVChannels) {
        error("texture channel " + std::to_string(channel) + " does not exist (0..7)");
        return;
    }
    const UVChannel& c = uvs_[static_cast<size_t>(channel)];
    out.reserve(c.values.size());
    for (const Vector4& w : c.values) {
        V u{};
        for (int k = 0; k < dimension; ++k) u[k] = w[k];
        out.push_back(u);
    }
}

void Mesh::setUVs(int channel, std::span<const Vector2> uvs) { setUVsImpl(channel, uvs, 2); }
void Mesh::setUVs(int channel, std::span<const Vector3> uvs) { setUVsImpl(channel, uvs, 3); }
void Mesh::setUVs(int channel, std::span<const Vector4> uvs) { setUVsImpl(channel, uvs, 4); }
void Mesh::getUVs(int channel, std::vector<Vector2>& out) const { getUVsImpl(channel, out, 2); }
void Mesh::getUVs(int channel, std::vector<Vector3>& out) const { getUVsImpl(channel, out, 3); }
void Mesh::getUVs(int channel, std::vector<Vector4>& out) const { getUVsImpl(channel, out, 4); }
std::vector<Vector2> Mesh::uv(int channel) const {
    std::vector<Vector2> out;
    getUVs(channel, out);
    return out;
}

// ---- skinning ---------------------------------------------------------------------------------

void Mesh::setBoneWeights(std::span<const BoneWeight> weights) {
    // An empty span passes and removes the weights.
    if (!checkStreamLength(weights.size(), "bone weights")) return;
    for (size_t i = 0; i < weights.size(); ++i) {
        const BoneWeight& w = weights[i];
        // Writing !(w >= 0) instead of w < 0 also refuses NaN. Bone indexes are not compared with
        // the bind poses, so weights and bind poses can be set in either order.
        if (w.boneIndex0 < 0 || w.boneIndex1 < 0 || w.boneIndex2 < 0 || w.boneIndex3 < 0 || !(w.weight0 >= 0) ||
            !(w.weight1 >= 0) || !(w.weight2 >= 0) || !(w.weight3 >= 0)) {
            error("bone weight " + std::to_string(i) +
                  " has a negative bone index or weight; the bone weights are left as they were");
            return;
        }
    }
    boneWeights_.assign(weights.begin(), weights.end());
    changed();
}

// There is one matrix per bone and not per vertex, so the count is not checked against the
// vertices.
void Mesh::setBindposes(std::span<const Matrix4x4> bindposes) {
    bindposes_.assign(bindposes.begin(), bindposes.end());
    changed();
}

// ---- blend shapes -----------------------------------------------------------------------------

std::string Mesh::getBlendShapeName(int i) const {
    return i >= 0 && i < blendShapeCount() ? blendShapes_[static_cast<size_t>(i)].name : std::string();
}

int Mesh::getBlendShapeIndex(std::string_view name) const {
    for (int i = 0; i < blendShapeCount(); ++i)
        if (blendShapes_[static_cast<size_t>(i)].name == name) return i;
    return -1;
}

int Mesh::getBlendShapeFrameCount(int i) const {
    return i >= 0 && i < blendShapeCount() ? static_cast<int>(blendShapes_[static_cast<size_t>(i)].frames.size()) : 0;
}

float Mesh::getBlendShapeFrameWeight(int i, int f) const {
    // A bad shape index gives a frame count of 0, so this one comparison covers both arguments and
    // the lookups below stay in range.
    if (f < 0 || f >= getBlendShapeFrameCount(i)) return 0.0f;
    return blendShapes_[static_cast<size_t>(i)].frames[static_cast<size_t>(f)].weight;
}

// Fills the three outputs with one entry per vertex. Normal or tangent deltas that the frame lacks
// come back as default vectors, so a caller can loop over all three without testing sizes. An
// unknown shape or frame leaves them empty.
void Mesh::getBlendShapeFrameVertices(int i, int f, std::vector<Vector3>& dv, std::vector<Vector3>& dn,
                                      std::vector<Vector3>& dt) const {
    dv.clear();
    dn.clear();
    dt.clear();
    if (f < 0 || f >= getBlendShapeFrameCount(i)) {
        error("blend shape " + std::to_string(i) + " has no frame " + std::to_string(f));
        return;
    }
    const BlendShapeFrame& frame = blendShapes_[static_cast<size_t>(i)].frames[static_cast<size_t>(f)];
    const size_t n = vertices_.size();
    dv = frame.deltaVertices;
    dn = frame.deltaNormals.empty() ? std::vector<Vector3>(n) : frame.deltaNormals;
    dt = frame.deltaTangents.empty() ? std::vector<Vector3>(n) : frame.deltaTangents;
}

// Appends a frame to the shape with this name, or starts a new shape if there is none. Position
// deltas are required for every vertex; the other two may be empty.
void Mesh::addBlendShapeFrame(std::string_view name, float weight, std::span<const Vector3> dv,
                              std::span<const Vector3> dn, std::span<const Vector3> dt) {
    const std::string shape(name);
    if (shape.empty()) {
        error("a blend shape needs a name");
        return;
    }
    if (dv.size() != vertices_.size()) {
        error("blend shape '" + shape + "': " + std::to_string(dv.size()) + " position deltas for " +
              std::to_string(vertices_.size()) + " vertices; the frame is not added");
        return;
    }
    if (!checkStreamLength(dn.size(), "blend-shape normal deltas") ||
        !checkStreamLength(dt.size(), "blend-shape tangent deltas"))
        return;
    // Has to come before the order test: NaN compares false with everything, so it would pass as
    // the first frame of a new shape and then block every later one.
    if (!std::isfinite(weight)) {
        error("blend shape '" + shape + "': the frame weight is not finite");
        return;
    }
    const int index = getBlendShapeIndex(shape);
    if (index >= 0) {
        const auto& frames = blendShapes_[static_cast<size_t>(index)].frames;
        // Keeps a shape's frames sorted by strictly increasing weight. After a frame at 50,
        // another at 50 is refused and one at 100 is accepted.
        if (!frames.empty() && !(weight > frames.back().weight)) {
            error("blend shape '" + shape + "': frame weights must increase; the frame is not added");
            return;
        }
    }
    BlendShapeFrame frame;
    frame.weight = weight;
    frame.deltaVertices.assign(dv.begin(), dv.end());
    frame.deltaNormals.assign(dn.begin(), dn.end());
    frame.deltaTangents.assign(dt.begin(), dt.end());
    if (index >= 0) {
        blendShapes_[static_cast<size_t>(index)].frames.push_back(std::move(frame));
    } else {
        BlendShape s;
        s.name = shape;
        s.frames.push_back(std::move(frame));
        blendShapes_.push_back(std::move(s));
    }
    changed();
}

void Mesh::clearBlendShapes() {
    blendShapes_.clear();
    changed();
}

// ---- sub-meshes and indexes -------------------------------------------------------------------

void Mesh::setSubMeshCount(int count) {
    if (count < 0) {
        error("the sub-mesh count cannot be negative");
        return;
    }
    // An added sub-mesh starts at the end of the index buffer with no indexes, which is a valid
    // empty range. Dropping sub-meshes leaves their indexes in the buffer until
    // rebuildIndexBuffer() next packs it.
    const auto n = static_cast<size_t>(count);
    while (subMeshes_.size() < n) subMeshes_.emplace_back(static_cast<int>(indices_.size()), 0);
    subMeshes_.resize(n);
    changed();
}

SubMeshDescriptor Mesh::getSubMesh(int index) const {
    if (index < 0 || index >= subMeshCount()) {
        error("sub-mesh " + std::to_string(index) + " does not exist (the mesh has " + std::to_string(subMeshCount()) + ")");
        return {};
    }
    return subMeshes_[static_cast<size_t>(index)];
}

// Works out which vertices a sub-mesh touches. vertexCount is the span from lowest to highest, not
// the number of different vertices: indexes 2, 5, 3 with base 10 give firstVertex 12 and
// vertexCount 4. The indexes must already be known to fit the vertices, because the bounds part
// reads positions without a check. Without withBounds, a non-empty sub-mesh keeps its old box.
void Mesh::updateSubMeshRange(SubMeshDescriptor& d, bool withBounds) {
    if (d.indexCount <= 0) {
        d.firstVertex = d.vertexCount = 0;
        if (withBounds) d.bounds = Bounds();
        return;
    }
    int64_t lo = std::numeric_limits<int64_t>::max(), hi = -1;
    for (int i = d.indexStart; i < d.indexStart + d.indexCount; ++i) {
        const int64_t v = static_cast<int64_t>(indices_[static_cast<size_t>(i)]) + d.baseVertex;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    d.firstVertex = static_cast<int>(lo);
    d.vertexCount = static_cast<int>(hi - lo + 1);
    if (!withBounds) return;
    // Vertex lo is used by at least one index, so starting from it adds nothing foreign to the
    // box. The loop then visits only indexed vertices, so unused ones inside the span have no
    // effect.
    Vector3 mn = vertices_[static_cast<size_t>(lo)], mx = mn;
    for (int i = d.indexStart; i < d.indexStart + d.indexCount; ++i)
        grow(mn, mx, vertices_[static_cast<size_t>(indices_[static_cast<size_t>(i)] + static_cast<uint32_t>(d.baseVertex))]);
    d.bounds.setMinMax(mn, mx);
}

// Points a sub-mesh at indexes already in the buffer and moves none of them, unlike setIndices(),
// which repacks the buffer. The range test has to precede the loop that reads indices_, and
// nothing is stored until all tests have passed.
void Mesh::setSubMesh(int index, const SubMeshDescriptor& desc, MeshUpdateFlags flags) {
    if (index < 0 || index >= subMeshCount()) {
        error("sub-mesh " + std::to_string(index) + " does not exist (the mesh has " + std::to_string(subMeshCount()) + ")");
        return;
    }
    // Sums are taken in 64 bits because indexStart + indexCount could overflow an int for extreme
    // input.
    const auto bufferSize = static_cast<int64_t>(indices_.size());
    if (desc.indexStart < 0 || desc.indexCount < 0 || desc.baseVertex < 0 ||
        static_cast<int64_t>(desc.indexStart) + desc.indexCount > bufferSize) {
        error("sub-mesh " + std::to_string(index) + ": indexes " + std::to_string(desc.indexStart) + " to " +
              std::to_string(static_cast<int64_t>(desc.indexStart) + desc.indexCount) +
              " do not lie in the index buffer of " + std::to_string(bufferSize));
        return;
    }
    if (desc.indexCount % indexMultiple(desc.topology) != 0) {
        error("sub-mesh " + std::to_string(index) + ": " + std::to_string(desc.indexCount) +
              " indexes do not make whole primitives");
        return;
    }
    for (int i = desc.indexStart; i < desc.indexStart + desc.indexCount; ++i) {
        const int64_t v = static_cast<int64_t>(indices_[static_cast<size_t>(i)]) + desc.baseVertex;
        if (v >= vertexCount()) {
            error("sub-mesh " + std::to_string(index) + ": index " + std::to_string(v) + " is beyond the vertex count " +
                  std::to_string(vertexCount()));
            return;
        }
    }
    SubMeshDescriptor d = desc;
    const bool recalc = (static_cast<uint32_t>(flags) & static_cast<uint32_t>(MeshUpdateFlags::DontRecalculateBounds)) == 0;
    // A vertexCount of 0 asks for the vertex range to be worked out from the indexes. Otherwise
    // the caller's range is kept once it is known to lie within the vertices.
    if (d.vertexCount == 0 || d.indexCount == 0) {
        updateSubMeshRange(d, recalc);
    } else {
        if (d.firstVertex < 0 || static_cast<int64_t>(d.firstVertex) + d.vertexCount > vertexCount()) {
            error("sub-mesh " + std::to_string(index) + ": vertices " + std::to_string(d.firstVertex) + " to " +
                  std::to_string(static_cast<int64_t>(d.firstVertex) + d.vertexCount) + " are beyond the vertex count " +
                  std::to_string(vertexCount()));
            return;
        }
        if (recalc) {
            // updateSubMeshRange() overwrites the vertex range as well, so it runs on a copy and
            // only the box is taken over; the caller's firstVertex and vertexCount survive.
            SubMeshDescriptor tmp = d;
            updateSubMeshRange(tmp, true);
            d.bounds = tmp.bounds;
        }
    }
    subMeshes_[static_cast<size_t>(index)] = d;
    changed();
}

// Indexes are held as 32-bit values in either format; the format limits which values may be
// stored. Going to UInt32 always works, while going to UInt16 requires that every value in the
// buffer fits, including those outside any sub-mesh.
void Mesh::setIndexFormat(IndexFormat format) {
    if (format == IndexFormat::UInt16)
        for (uint32_t v : indices_)
            if (v > kMax16) {
                error("an index value (" + std::to_string(v) +
                      ") does not fit 16 bits; the index format stays 32-bit");
                return;
            }
    indexFormat_ = format;
    changed();
}

// Stored values are relative to the base vertex. If vertex 12 was set with base 10, the buffer
// holds 2: this returns 12 with applyBaseVertex and 2 without.
std::vector<int> Mesh::getIndices(int subMesh, bool applyBaseVertex) const {
    std::vector<int> out;
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        error("sub-mesh " + std::to_string(subMesh) + " does not exist (the mesh has " + std::to_string(subMeshCount()) + ")");
        return out;
    }
    const SubMeshDescriptor& d = subMeshes_[static_cast<size_t>(subMesh)];
    const int base = applyBaseVertex ? d.baseVertex : 0;
    out.reserve(static_cast<size_t>(d.indexCount));
    for (int i = d.indexStart; i < d.indexStart + d.indexCount; ++i)
        out.push_back(static_cast<int>(indices_[static_cast<size_t>(i)]) + base);
    return out;
}

// Only the topology is tested here; a sub-mesh that does not exist falls through to getIndices(),
// which reports it.
std::vector<int> Mesh::getTriangles(int subMesh, bool applyBaseVertex) const {
    if (subMesh >= 0 && subMesh < subMeshCount() &&
        subMeshes_[static_cast<size_t>(subMesh)].topology != MeshTopology::Triangles) {
        error("sub-mesh " + std::to_string(subMesh) + " is not made of triangles");
        return {};
    }
    return getIndices(subMesh, applyBaseVertex);
}

int Mesh::getIndexCount(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) return 0;
    return subMeshes_[static_cast<size_t>(subMesh)].indexCount;
}

// Joins the triangle sub-meshes in sub-mesh order with their base vertices applied, so the values
// are real vertex numbers even when the bases differ. Sub-meshes of other topologies are passed
// over without a message.
std::vector<int> Mesh::triangles() const {
    std::vector<int> out;
    for (const SubMeshDescriptor& d : subMeshes_) {
        if (d.topology != MeshTopology::Triangles) continue;
        for (int i = d.indexStart; i < d.indexStart + d.indexCount; ++i)
            out.push_back(static_cast<int>(indices_[static_cast<size_t>(i)]) + d.baseVertex);
    }
    return out;
}

// Repacks the buffer so that the sub-meshes lie one after another in order, with one of them
// replaced. With sub-meshes of 6 and 3 indexes, giving the first 9 moves the second's start from 6
// to 9. Ranges that overlapped each get their own copy, and indexes no sub-mesh covers disappear.
// The caller refreshes the vertex range of the replaced sub-mesh; the others use the same vertices
// as before.
void Mesh::rebuildIndexBuffer(int subMesh, std::vector<uint32_t> values, MeshTopology topology, int baseVertex) {
    std::vector<uint32_t> next;
    size_t total = values.size();
    for (size_t j = 0; j < subMeshes_.size(); ++j)
        if (static_cast<int>(j) != subMesh) total += static_cast<size_t>(subMeshes_[j].indexCount);
    next.reserve(total);
    for (size_t j = 0; j < subMeshes_.size(); ++j) {
        SubMeshDescriptor& d = subMeshes_[j];
        const int start = static_cast<int>(next.size());
        if (static_cast<int>(j) == subMesh) {
            next.insert(next.end(), values.begin(), values.end());
            d.indexCount = static_cast<int>(values.size());
            d.topology = topology;
            d.baseVertex = baseVertex;
        } else {
            next.insert(next.end(), indices_.begin() + d.indexStart, indices_.begin() + d.indexStart + d.indexCount);
        }
        // Must follow the copy above, which still needs the old start to find this sub-mesh's
        // indexes in the old buffer.
        d.indexStart = start;
    }
    indices_ = std::move(next);
}

// The shared path of setTriangles() and setIndices(). Input values are real vertex numbers, and
// the base vertex is subtracted before storing. All values are checked and converted into a local
// list first, so a bad one at the end changes nothing. The result tells the one-argument
// setTriangles() whether to restore what it set aside.
bool Mesh::setIndicesChecked(std::span<const int> indices, MeshTopology topology, int subMesh, bool calculateBounds,
                             int baseVertex) {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        error("sub-mesh " + std::to_string(subMesh) + " does not exist (the mesh has " + std::to_string(subMeshCount()) +
              "); set the sub-mesh count first");
        return false;
    }
    if (baseVertex < 0) {
        error("the base vertex cannot be negative");
        return false;
    }
    if (indices.size() % static_cast<size_t>(indexMultiple(topology)) != 0) {
        error(std::to_string(indices.size()) + " indexes do not make whole primitives; the indexes are left as they were");
        return false;
    }
    if (indices.size() > static_cast<size_t>(kMaxIndices)) {
        error("too many indexes (" + std::to_string(indices.size()) + ")");
        return false;
    }
    std::vector<uint32_t> values;
    values.reserve(indices.size());
    for (size_t i = 0; i < indices.size(); ++i) {
        const int idx = indices[i];
        if (idx < 0 || idx >= vertexCount()) {
            error("index " + std::to_string(idx) + " (at position " + std::to_string(i) + ") is beyond the vertex count " +
                  std::to_string(vertexCount()) + "; the indexes are left as they were");
            return false;
        }
        if (idx < baseVertex) {
            error("index " + std::to_string(idx) + " lies below the base vertex " + std::to_string(baseVertex));
            return false;
        }
        // The 16-bit limit applies to this reduced value: with base vertex 1000, vertex 66000 is
        // stored as 65000 and fits, although 66000 itself would not.
        const auto value = static_cast<uint32_t>(idx - baseVertex);
        if (indexFormat_ == IndexFormat::UInt16 && value > kMax16) {
            error("index " + std::to_string(idx) +
                  " does not fit the 16-bit index format; set IndexFormat::UInt32 first. The indexes are left as they were");
            return false;
        }
        values.push_back(value);
    }
    rebuildIndexBuffer(subMesh, std::move(values), topology, baseVertex);
    updateSubMeshRange(subMeshes_[static_cast<size_t>(subMesh)], calculateBounds);
    // The mesh box covers all vertices, not just this sub-mesh's. As no position changes here, it
    // differs from before only if the box had been set by hand or an earlier recalculation was
    // skipped.
    if (calculateBounds) bounds_ = boundsOf(vertices_, 0, vertexCount());
    changed();
    return true;
}

// Success leaves exactly one sub-mesh, whatever the count was before. To replace the triangles of
// one sub-mesh and keep the others, use the overload that takes a sub-mesh number.
void Mesh::setTriangles(std::span<const int> triangles) {
    // Check against a one-sub-mesh copy of the description so that refused input changes nothing.
    std::vector<SubMeshDescriptor> saved = std::move(subMeshes_);
    std::vector<uint32_t> savedIndices = std::move(indices_);
    subMeshes_.assign(1, SubMeshDescriptor{});
    indices_.clear();
    if (!setIndicesChecked(triangles, MeshTopology::Triangles, 0, true, 0)) {
        // Both must come back together, since the saved ranges only make sense with the saved
        // buffer.
        subMeshes_ = std::move(saved);
        indices_ = std::move(savedIndices);
    }
}

void Mesh::setTriangles(std::span<const int> triangles, int subMesh, bool calculateBounds, int baseVertex) {
    setIndicesChecked(triangles, MeshTopology::Triangles, subMesh, calculateBounds, baseVertex);
}

void Mesh::setIndices(std::span<const int> indices, MeshTopology topology, int subMesh, bool calculateBounds,
                      int baseVertex) {
    setIndicesChecked(indices, topology, subMesh, calculateBounds, baseVertex);
}

// ---- explicit vertex and index buffers --------------------------------------------------------

std::vector<VertexAttributeDescriptor> Mesh::getVertexAttributes() const { return layout_; }

// Answers from the layout, not from the data, so it can be true on a mesh whose vertices were
// cleared with the layout kept.
bool Mesh::hasVertexAttribute(VertexAttribute a) const { return getVertexAttributeStream(a) >= 0; }

int Mesh::getVertexAttributeDimension(VertexAttribute a) const {
    for (const auto& d : layout_)
        if (d.attribute == a) return d.dimension;
    return 0;
}

// An absent attribute also gives Float32; hasVertexAttribute() tells the two cases apart.
VertexAttributeFormat Mesh::getVertexAttributeFormat(VertexAttribute a) const {
    for (const auto& d : layout_)
        if (d.attribute == a) return d.format;
    return VertexAttributeFormat::Float32;
}

int Mesh::getVertexAttributeStream(VertexAttribute a) const {
    for (const auto& d : layout_)
        if (d.attribute == a) return d.stream;
    return -1;
}

// Attributes of one stream are packed in layout order without gaps. Float32 x 3 position, Float32
// x 3 normal and UNorm8 x 4 colour make 12 + 12 + 4 = 28 bytes. A stream that no attribute uses
// gives 0, which setVertexBufferBytes() treats as an error.
int Mesh::getVertexBufferStride(int stream) const {
    int stride = 0;
    for (const auto& d : layout_)
        if (d.stream == stream) stride += attributeSize(d);
    return stride;
}

// Declares the vertex count and the packed layout, and sizes the arrays to match;
// setVertexBufferBytes() can then fill them. Attributes that stay listed keep their values up to
// the new count, and unlisted ones are cleared. Nothing is altered until the whole layout and the
// existing indexes have been checked.
void Mesh::setVertexBufferParams(int count, std::span<const VertexAttributeDescriptor> layout) {
    if (count < 0 || count > kMaxVertices) {
        error("a vertex count of " + std::to_string(count) + " is out of range");
        return;
    }
    bool hasPosition = false;
    for (size_t i = 0; i < layout.size(); ++i) {
        const VertexAttributeDescriptor& d = layout[i];
        const std::string what = "vertex layout: " + attributeName(d.attribute);
        for (size_t k = 0; k < i; ++k)
            if (layout[k].attribute == d.attribute) {
                error(what + " is named twice");
                return;
            }
        if (d.stream < 0 || d.stream > 3) {
            error(what + " is on stream " + std::to_string(d.stream) + " (0..3)");
            return;
        }
        bool ok = false;
        switch (d.attribute) {
            case VertexAttribute::Position:
            case VertexAttribute::Normal: ok = d.format == VertexAttributeFormat::Float32 && d.dimension == 3; break;
            case VertexAttribute::Tangent: ok = d.format == VertexAttributeFormat::Float32 && d.dimension == 4; break;
            // Colour may be Float32 or UNorm8, but always has four components.
            case VertexAttribute::Color: ok = d.dimension == 4; break;
            default:
                // Texture channels may be Float32 with 2 to 4 components, or UNorm8 with exactly
                // 4. Since UNorm8 always comes in fours, every accepted attribute takes a multiple
                // of 4 bytes, and so does every record.
                ok = d.format == VertexAttributeFormat::Float32 ? (d.dimension >= 2 && d.dimension <= 4) : d.dimension == 4;
                break;
        }
        if (!ok) {
            error(what + " cannot be " + std::string(d.format == VertexAttributeFormat::Float32 ? "Float32" : "UNorm8") +
                  " x " + std::to_string(d.dimension));
            return;
        }
        hasPosition = hasPosition || d.attribute == VertexAttribute::Position;
    }
    if (!hasPosition) {
        error("a vertex layout must contain positions");
        return;
    }
    // The same rule as in setVertices(): recalculateBounds() below reads positions through the
    // indexes, so they have to fit the new count first.
    if (!indexesFit(count)) {
        error("the indexes refer beyond " + std::to_string(count) + " vertices; the vertex buffer is left as it was");
        return;
    }
    const auto n = static_cast<size_t>(count);
    auto named = [&](VertexAttribute a) -> const VertexAttributeDescriptor* {
        for (const auto& d : layout)
            if (d.attribute == a) return &d;
        return nullptr;
    };
    vertices_.resize(n);
    if (named(VertexAttribute::Normal)) normals_.resize(n); else normals_.clear();
    if (named(VertexAttribute::Tangent)) tangents_.resize(n); else tangents_.clear();
    if (named(VertexAttribute::Color)) colors_.resize(n, Color(0, 0, 0, 0)); else colors_.clear();
    for (int c = 0; c < MaxUVChannels; ++c) {
        UVChannel& ch = uvs_[static_cast<size_t>(c)];
        if (const auto* d = named(uvAttribute(c))) {
            ch.values.resize(n);
            ch.dimension = d->dimension;
        } else {
            ch = UVChannel{};
        }
    }
    // The attribute arrays already have this length; the call is for bone weights and blend-shape
    // deltas, which a layout cannot name but which must still match the vertex count.
    resizeStreams(count);
    // Taken over as given instead of through syncLayout(), which would turn UNorm8 texture
    // channels back into Float32 and would ignore the new layout when the count is 0.
    layout_.assign(layout.begin(), layout.end());
    recalculateBounds();
    changed();
}

// Unpacks count records, starting at record dataStart of the input, into vertices from
// meshBufferStart on, for one stream. Attributes on other streams are not touched. The layout must
// be in place first, because it alone says what the bytes mean.
void Mesh::setVertexBufferBytes(const uint8_t* data, size_t recordSize, size_t recordCount, int dataStart,
                                int meshBufferStart, int count, int stream, MeshUpdateFlags flags) {
    const int stride = getVertexBufferStride(stream);
    if (stride == 0) {
        error("vertex stream " + std::to_string(stream) + " has no attributes; set the vertex buffer layout first");
        return;
    }
    if (recordSize != static_cast<size_t>(stride)) {
        error("a vertex record of " + std::to_string(recordSize) + " bytes does not match stream " +
              std::to_string(stream) + "'s layout of " + std::to_string(stride) + " bytes");
        return;
    }
    // The sign tests come first because a negative int cast to size_t would become a huge number.
    if (dataStart < 0 || count < 0 || static_cast<size_t>(dataStart) + static_cast<size_t>(count) > recordCount) {
        error("the vertex data holds " + std::to_string(recordCount) + " records, not " + std::to_string(count) +
              " from " + std::to_string(dataStart));
        return;
    }
    if (meshBufferStart < 0 || static_cast<int64_t>(meshBufferStart) + count > vertexCount()) {
        error("vertices " + std::to_string(meshBufferStart) + " to " +
              std::to_string(static_cast<int64_t>(meshBufferStart) + count) + " are beyond the vertex count " +
              std::to_string(vertexCount()));
        return;
    }
    const uint8_t* base = data + static_cast<size_t>(dataStart) * recordSize;
    // Positions first, so that a non-finite one refuses the upload before anything changes.
    int offset = 0;
    for (const auto& d : layout_) {
        if (d.stream != stream) continue;
        if (d.attribute == VertexAttribute::Position)
            for (int i = 0; i < count; ++i) {
                Vector3 p;
                readFloats(base + static_cast<size_t>(i) * recordSize + static_cast<size_t>(offset), &p.x, 3);
                if (!p.isFinite()) {
                    error("uploaded vertex " + std::to_string(meshBufferStart + i) +
                          " is not a finite position; the vertex buffer is left as it was");
                    return;
                }
            }
        // The offset also moves past attributes this pass does not read. With a normal before the
        // position, the position is found at byte 12; skipping the addition would read the normal
        // instead.
        offset += attributeSize(d);
    }
    offset = 0;
    for (const auto& d : layout_) {
        if (d.stream != stream) continue;
        for (int i = 0; i < count; ++i) {
            const uint8_t* p = base + static_cast<size_t>(i) * recordSize + static_cast<size_t>(offset);
            const auto v = static_cast<size_t>(meshBufferStart + i);
            // Starting from zeros gives a two-component texture coordinate 0 in its last two
            // places.
            float f[4] = {0, 0, 0, 0};
            if (d.format == VertexAttributeFormat::Float32) readFloats(p, f, d.dimension);
            else
                for (int k = 0; k < d.dimension; ++k) f[k] = static_cast<float>(p[k]) / 255.0f;
            switch (d.attribute) {
                // Writing by position relies on each attribute in the layout having an array as
                // long as vertices_, which syncLayout() and setVertexBufferParams() keep true.
                case VertexAttribute::Position: vertices_[v] = {f[0], f[1], f[2]}; break;
                case VertexAttribute::Normal: normals_[v] = {f[0], f[1], f[2]}; break;
                case VertexAttribute::Tangent: tangents_[v] = {f[0], f[1], f[2], f[3]}; break;
                case VertexAttribute::Color: colors_[v] = {f[0], f[1], f[2], f[3]}; break;
                default: uvs_[static_cast<size_t>(uvChannelOf(d.attribute))].values[v] = {f[0], f[1], f[2], f[3]}; break;
            }
        }
        offset += attributeSize(d);
    }
    // With the flag set, the boxes stay as they were, which lets a caller upload several ranges
    // and call recalculateBounds() once at the end.
    if ((static_cast<uint32_t>(flags) & static_cast<uint32_t>(MeshUpdateFlags::DontRecalculateBounds)) == 0)
        recalculateBounds();
    changed();
}

// The reverse of setVertexBufferBytes(): writes one attribute at a time into interleaved records,
// using the same order and offsets. A stream without attributes has stride 0 and gives an empty
// result.
std::vector<uint8_t> Mesh::getVertexBufferData(int stream) const {
    const int stride = getVertexBufferStride(stream);
    std::vector<uint8_t> out(static_cast<size_t>(stride) * vertices_.size());
    int offset = 0;
    for (const auto& d : layout_) {
        if (d.stream != stream) continue;
        for (size_t v = 0; v < vertices_.size(); ++v) {
            uint8_t* p = out.data() + v * static_cast<size_t>(stride) + static_cast<size_t>(offset);
            Vector4 f;
            switch (d.attribute) {
                case VertexAttribute::Position: f = Vector4(vertices_[v], 0); break;
                case VertexAttribute::Normal: f = Vector4(normals_[v], 0); break;
                case VertexAttribute::Tangent: f = tangents_[v]; break;
                case VertexAttribute::Color: f = Vector4(colors_[v].r, colors_[v].g, colors_[v].b, colors_[v].a); break;
                default: f = uvs_[static_cast<size_t>(uvChannelOf(d.attribute))].values[v]; break;
            }
            if (d.format == VertexAttributeFormat::Float32) {
                // Reads d.dimension floats in a row from f.x, so it depends on the components of
                // Vector4 lying next to each other in memory.
                writeFloats(p, &f.x, d.dimension);
            } else {
                // Bytes cannot hold values outside 0..1, so a colour component of 1.5 is written
                // as 255 and reads back as 1.
                for (int k = 0; k < d.dimension; ++k) p[k] = toUNorm8(f[k]);
            }
        }
        offset += attributeSize(d);
    }
    return out;
}

// Sets the buffer's size and format; setIndexBufferData() fills it afterwards. Existing values are
// kept up to the new count and added ones are 0. Only values that survive the resize have to fit
// 16 bits.
void Mesh::setIndexBufferParams(int count, IndexFormat format) {
    if (count < 0 || count > kMaxIndices) {
        error("an index count of " + std::to_string(count) + " is out of range");
        return;
    }
    if (format == IndexFormat::UInt16)
        for (size_t i = 0; i < std::min(indices_.size(), static_cast<size_t>(count)); ++i)
            if (indices_[i] > kMax16) {
                error("an index value (" + std::to_string(indices_[i]) + ") does not fit 16 bits");
                return;
            }
    indices_.resize(static_cast<size_t>(count), 0);
    indexFormat_ = format;
    for (SubMeshDescriptor& d : subMeshes_)
        if (static_cast<int64_t>(d.indexStart) + d.indexCount > count) {
            // A sub-mesh reaching past the new end is emptied, not shortened, so no partial
            // primitive can remain. Cutting the buffer from 12 to 8 turns a sub-mesh at 6 with 6
            // indexes into one at 6 with none, while one covering 0 to 5 is unaffected.
            d.indexStart = std::min(d.indexStart, count);
            d.indexCount = 0;
            updateSubMeshRange(d, true);
        }
    changed();
}

// Writes raw values into a buffer already sized by setIndexBufferParams(). Unlike in setIndices(),
// no base vertex is subtracted: the values are stored as given and are relative to the base vertex
// of whichever sub-mesh covers them.
void Mesh::setIndexBufferData(std::span<const uint32_t> data, int dataStart, int meshBufferStart, int count,
                              MeshUpdateFlags flags) {
    if (dataStart < 0 || count < 0 || static_cast<size_t>(dataStart) + static_cast<size_t>(count) > data.size()) {
        error("the index data holds " + std::to_string(data.size()) + " values, not " + std::to_string(count) +
              " from " + std::to_string(dataStart));
        return;
    }
    if (meshBufferStart < 0 || static_cast<size_t>(meshBufferStart) + static_cast<size_t>(count) > indices_.size()) {
        error("indexes " + std::to_string(meshBufferStart) + " to " +
              std::to_string(static_cast<int64_t>(meshBufferStart) + count) + " are beyond the index buffer of " +
              std::to_string(indices_.size()) + "; set the index buffer parameters first");
        return;
    }
    for (int i = 0; i < count; ++i) {
        const uint32_t v = data[static_cast<size_t>(dataStart + i)];
        if (static_cast<int64_t>(v) >= vertexCount()) {
            error("index value " + std::to_string(v) + " is beyond the vertex count " + std::to_string(vertexCount()) +
                  "; the index buffer is left as it was");
            return;
        }
        if (indexFormat_ == IndexFormat::UInt16 && v > kMax16) {
            error("index value " + std::to_string(v) + " does not fit the 16-bit index format");
            return;
        }
        const int at = meshBufferStart + i;
        // Sub-mesh ranges may overlap, so every one covering this position is tested. With 100
        // vertices and a base vertex of 60, value 39 reaches vertex 99 and is accepted, while 40
        // is refused.
        for (const SubMeshDescriptor& d : subMeshes_)
            if (at >= d.indexStart && at < d.indexStart + d.indexCount && static_cast<int64_t>(v) + d.baseVertex >= vertexCount()) {
                error("index value " + std::to_string(v) + " with its sub-mesh's base vertex is beyond the vertex count");
                return;
            }
    }
    std::copy(data.begin() + dataStart, data.begin() + dataStart + count, indices_.begin() + meshBufferStart);
    const bool recalc = (static_cast<uint32_t>(flags) & static_cast<uint32_t>(MeshUpdateFlags::DontRecalculateBounds)) == 0;
    // Only sub-meshes that overlap the written range need a new vertex range. The ends are
    // exclusive: writing positions 6 to 8 does not affect a sub-mesh covering 0 to 5. The mesh's
    // own box stays, because no vertex moved.
    for (SubMeshDescriptor& d : subMeshes_)
        if (d.indexCount > 0 && meshBufferStart < d.indexStart + d.indexCount && meshBufferStart + count > d.indexStart)
            updateSubMeshRange(d, recalc);
    changed();
}

void Mesh::setIndexBufferData(std::span<const int> data, int dataStart, int meshBufferStart, int count,
                              MeshUpdateFlags flags) {
    std::vector<uint32_t> values;
    values.reserve(data.size());
    for (size_t i = 0; i < data.size(); ++i) {
        // A negative value is refused only inside the part that will be used; elsewhere it is
        // converted and then ignored. Clamping dataStart and count to 0 keeps the casts from
        // wrapping, and the call below refuses the negative arguments themselves.
        if (data[i] < 0 && i >= static_cast<size_t>(std::max(0, dataStart)) &&
            i < static_cast<size_t>(std::max(0, dataStart)) + static_cast<size_t>(std::max(0, count))) {
            error("index value " + std::to_string(data[i]) + " is negative; the index buffer is left as it was");
            return;
        }
        values.push_back(static_cast<uint32_t>(data[i]));
    }
    setIndexBufferData(std::span<const uint32_t>(values), dataStart, meshBufferStart, count, flags);
}

void Mesh::setIndexBufferData(std::span<const uint16_t> data, int dataStart, int meshBufferStart, int count,
                              MeshUpdateFlags flags) {
    std::vector<uint32_t> values(data.begin(), data.end());
    setIndexBufferData(std::span<const uint32_t>(values), dataStart, meshBufferStart, count, flags);
}

// ---- bounds and recalculation -----------------------------------------------------------------

void Mesh::setBounds(const Bounds& b) {
    // Lasts only until the next recalculateBounds(), which setVertices() and other vertex changes
    // also run. The sub-mesh boxes are not changed.
    bounds_ = b;
    changed();
}

// The mesh box takes in every vertex, while a sub-mesh box takes in only the vertices it indexes,
// so an unused vertex enlarges just the former. The sub-mesh vertex ranges are worked out anew
// too, replacing any passed to setSubMesh().
void Mesh::recalculateBounds() {
    bounds_ = boundsOf(vertices_, 0, vertexCount());
    for (SubMeshDescriptor& d : subMeshes_) updateSubMeshRange(d, true);
    changed();
}

// Adds up the normals of the triangles around each vertex and normalizes the sum. Vertices at the
// same position are not merged, so an edge with duplicated vertices stays hard. Sub-meshes that
// are not triangles contribute nothing.
void Mesh::recalculateNormals() {
    std::vector<Vector3> sum(vertices_.size());
    for (const SubMeshDescriptor& d : subMeshes_) {
        if (d.topology != MeshTopology::Triangles) continue;
        for (int i = d.indexStart; i + 2 < d.indexStart + d.indexCount; i += 3) {
            const size_t a = indices_[static_cast<size_t>(i)] + static_cast<size_t>(d.baseVertex);
            const size_t b = indices_[static_cast<size_t>(i + 1)] + static_cast<size_t>(d.baseVertex);
            const size_t c = indices_[static_cast<size_t>(i + 2)] + static_cast<size_t>(d.baseVertex);
            // Left unnormalized on purpose of weighting: the length is twice the triangle's area,
            // so a right triangle with legs of 2 counts four times as much as one with legs of 1.
            const Vector3 n = Vector3::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            sum[a] += n;
            sum[b] += n;
            sum[c] += n;
        }
    }
    for (Vector3& n : sum) {
        const float len = n.magnitude();
        // A vertex without triangles, or whose triangles cancel out, gets a zero normal; dividing
        // by its length would give NaN.
        n = len > 0.0f && std::isfinite(len) ? n / len : Vector3::zero();
    }
    normals_ = std::move(sum);
    syncLayout();
    changed();
}

// Derives tangents from positions, normals and texture channel 0, so both streams must be set
// first, for instance by calling recalculateNormals(). Triangles add their texture directions to
// their three vertices; a second loop makes each sum perpendicular to the normal and stores the
// handedness in w.
void Mesh::recalculateTangents() {
    const UVChannel& uv0 = uvs_[0];
    if (normals_.empty() || uv0.values.empty()) {
        if (!vertices_.empty())
            Log::warning("Mesh '" + name() + "': tangents need normals and texture channel 0; the tangents are left as they were");
        return;
    }
    const size_t n = vertices_.size();
    std::vector<Vector3> sdir(n), tdir(n);
    for (const SubMeshDescriptor& d : subMeshes_) {
        if (d.topology != MeshTopology::Triangles) continue;
        for (int i = d.indexStart; i + 2 < d.indexStart + d.indexCount; i += 3) {
            const size_t a = indices_[static_cast<size_t>(i)] + static_cast<size_t>(d.baseVertex);
            const size_t b = indices_[static_cast<size_t>(i + 1)] + static_cast<size_t>(d.baseVertex);
            const size_t c = indices_[static_cast<size_t>(i + 2)] + static_cast<size_t>(d.baseVertex);
            const Vector3 e1 = vertices_[b] - vertices_[a], e2 = vertices_[c] - vertices_[a];
            const float du1 = uv0.values[b].x - uv0.values[a].x, dv1 = uv0.values[b].y - uv0.values[a].y;
            const float du2 = uv0.values[c].x - uv0.values[a].x, dv2 = uv0.values[c].y - uv0.values[a].y;
            // Solves e1 = s * du1 + t * dv1 and e2 = s * du2 + t * dv2 for s and t, the directions
            // in which u and v grow. With edges (1,0,0) and (0,1,0) and texture steps (1,0) and
            // (0,1), det is 1, s is (1,0,0) and t is (0,1,0).
            const float det = du1 * dv2 - du2 * dv1;
            if (!(std::fabs(det) > 1e-20f)) continue;  // no texture-space area (or NaN)
            const float r = 1.0f / det;
            const Vector3 s = (e1 * dv2 - e2 * dv1) * r;
            const Vector3 t = (e2 * du1 - e1 * du2) * r;
            // A tiny det can still push the result past the float range, and one such triangle
            // would spoil the sums of all its vertices.
            if (!s.isFinite() || !t.isFinite()) continue;
            sdir[a] += s;
            sdir[b] += s;
            sdir[c] += s;
            tdir[a] += t;
            tdir[b] += t;
            tdir[c] += t;
        }
    }
    tangents_.assign(n, Vector4());
    for (size_t v = 0; v < n; ++v) {
        const Vector3 nv = normals_[v];
        // Removes the part along the normal, which assumes a normal of unit length: (1,0,1) with
        // normal (0,0,1) becomes (1,0,0).
        Vector3 t = sdir[v] - nv * Vector3::dot(nv, sdir[v]);
        float len = t.magnitude();
        // No usable direction is left when a vertex has no mapped triangle or the sum runs along
        // the normal. A coordinate axis stands in, chosen by nv.x so that it is not nearly
        // parallel to the normal, which would make the projection vanish again.
        if (!(len > 1e-12f)) {
            const Vector3 axis = std::fabs(nv.x) < 0.9f ? Vector3::right() : Vector3::up();
            t = axis - nv * Vector3::dot(nv, axis);
            len = t.magnitude();
        }
        t = len > 1e-12f ? t / len : Vector3::right();
        // cross(normal, tangent) * w points the way v grows. With normal (0,0,1) and tangent
        // (1,0,0) the cross product is (0,1,0), so w is 1 if v grows along +y and -1 where the
        // texture is mirrored.
        const float w = Vector3::dot(Vector3::cross(nv, t), tdir[v]) < 0.0f ? -1.0f : 1.0f;
        tangents_[v] = Vector4(t, w);
    }
    syncLayout();
    changed();
}

// ---- combining --------------------------------------------------------------------------------

void Mesh::combineMeshes(std::span<const CombineInstance> instances, bool mergeSubMeshes, bool useMatrices) {
    // Works in three stages: pick the usable entries, build the result in local arrays, then
    // replace this mesh. Nothing here changes before the last stage, so this mesh may itself be
    // among the sources. Unusable entries are reported and skipped, and the rest are still
    // combined.
    struct Entry {
        const Mesh* mesh;
        const CombineInstance* instance;
    };
    std::vector<Entry> entries;
    bool hasNormals = false, hasTangents = false, hasColors = false;
    std::array<int, MaxUVChannels> uvDims{};
    size_t total = 0;
    for (size_t i = 0; i < instances.size(); ++i) {
        const Mesh* m = instances[i].mesh.get();
        if (!m) {
            error("combine entry " + std::to_string(i) + " has no mesh; it is skipped");
            continue;
        }
        if (instances[i].subMeshIndex < 0 || instances[i].subMeshIndex >= m->subMeshCount()) {
            error("combine entry " + std::to_string(i) + " names sub-mesh " + std::to_string(instances[i].subMeshIndex) +
                  " of '" + m->name() + "', which has " + std::to_string(m->subMeshCount()) + "; it is skipped");
            continue;
        }
        entries.push_back({m, &instances[i]});
        // The result has a stream if any source has it, and sources without it are padded further
        // down. A texture channel takes the largest dimension found, so 2 and 3 components combine
        // to 3.
        hasNormals |= !m->normals_.empty();
        hasTangents |= !m->tangents_.empty();
        hasColors |= !m->colors_.empty();
        for (int c = 0; c < MaxUVChannels; ++c) uvDims[static_cast<size_t>(c)] = std::max(uvDims[static_cast<size_t>(c)], m->uvDimension(c));
        // Each entry brings in all vertices of its mesh, even though it names one sub-mesh, and a
        // mesh listed twice is counted twice.
        total += m->vertices_.size();
    }
    if (total > static_cast<size_t>(kMaxVertices)) {
        error("the combined mesh would have too many vertices (" + std::to_string(total) + ")");
        return;
    }

    std::vector<Vector3> pos, nrm;
    std::vector<Vector4> tan;
    std::vector<Color> col;
    std::array<std::vector<Vector4>, MaxUVChannels> uv;
    std::vector<std::vector<uint32_t>> lists;
    std::vector<MeshTopology> topologies;
    pos.reserve(total);
    if (mergeSubMeshes) {
        lists.emplace_back();
        topologies.push_back(MeshTopology::Triangles);
    }
    for (const Entry& e : entries) {
        const Mesh& m = *e.mesh;
        const Matrix4x4& mat = e.instance->transform;
        // The inverse transpose keeps normals perpendicular under uneven scaling. Stretching x by
        // 2 turns surface direction (1,-1,0) into (2,-1,0) and normal (1,1,0) into (0.5,1,0),
        // whose dot product is still 0. Tangents lie in the surface and so use the matrix itself.
        const Matrix4x4 normalMat = mat.inverse().transpose();
        // Must be read before this entry's vertices are appended. If earlier entries brought 24
        // vertices, this one's index 2 with base vertex 0 becomes 26.
        const auto offset = static_cast<uint32_t>(pos.size());
        const size_t n = m.vertices_.size();
        for (size_t v = 0; v < n; ++v) {
            pos.push_back(useMatrices ? mat.multiplyPoint3x4(m.vertices_[v]) : m.vertices_[v]);
            if (hasNormals) {
                const Vector3 src = m.normals_.empty() ? Vector3::zero() : m.normals_[v];
                nrm.push_back(useMatrices ? normalMat.multiplyVector(src).normalized() : src);
            }
            if (hasTangents) {
                const Vector4 src = m.tangents_.empty() ? Vector4() : m.tangents_[v];
                tan.push_back(useMatrices ? Vector4(mat.multiplyVector(Vector3(src)).normalized(), src.w) : src);
            }
            if (hasColors) col.push_back(m.colors_.empty() ? Color::white() : m.colors_[v]);
            for (int c = 0; c < MaxUVChannels; ++c) {
                if (uvDims[static_cast<size_t>(c)] == 0) continue;
                const auto& src = m.uvs_[static_cast<size_t>(c)].values;
                uv[static_cast<size_t>(c)].push_back(src.empty() ? Vector4() : src[v]);
            }
        }
        const SubMeshDescriptor& d = m.subMeshes_[static_cast<size_t>(e.instance->subMeshIndex)];
        // Unmerged, each entry gets its own index list and keeps its topology. Merged, all go into
        // the one list created before the loop, which can hold only triangles.
        if (!mergeSubMeshes) {
            lists.emplace_back();
            topologies.push_back(d.topology);
        } else if (d.topology != MeshTopology::Triangles) {
            error("'" + m.name() + "': only triangle sub-meshes can be merged; its indexes are skipped");
            continue;
        }
        std::vector<uint32_t>& out = lists.back();
        for (int i = d.indexStart; i < d.indexStart + d.indexCount; ++i)
            out.push_back(m.indices_[static_cast<size_t>(i)] + static_cast<uint32_t>(d.baseVertex) + offset);
    }
    // Finite sources can still overflow or turn into NaN through a matrix. This is the last check
    // before the mesh is replaced.
    for (size_t v = 0; v < pos.size(); ++v)
        if (!pos[v].isFinite()) {
            error("combined vertex " + std::to_string(v) + " is not a finite position (check the matrices); the mesh is left as it was");
            return;
        }

    // A 32-bit mesh stays 32-bit, and a 16-bit one is widened when the total exceeds 65535.
    // Vertices count here, not indexes, because the combined sub-meshes use base vertex 0 and an
    // index can be as large as total - 1.
    const IndexFormat format = indexFormat_ == IndexFormat::UInt32 || total > kMax16 ? IndexFormat::UInt32 : IndexFormat::UInt16;
    // Also empties bone weights, bind poses and blend shapes, which are not combined. The sources
    // are no longer read after this point.
    clear(false);
    indexFormat_ = format;
    vertices_ = std::move(pos);
    normals_ = std::move(nrm);
    tangents_ = std::move(tan);
    colors_ = std::move(col);
    for (int c = 0; c < MaxUVChannels; ++c) {
        uvs_[static_cast<size_t>(c)].values = std::move(uv[static_cast<size_t>(c)]);
        uvs_[static_cast<size_t>(c)].dimension = uvs_[static_cast<size_t>(c)].values.empty() ? 0 : uvDims[static_cast<size_t>(c)];
    }
    // clear() has left one default sub-mesh, which would otherwise come ahead of the combined
    // ones.
    subMeshes_.clear();
    indices_.clear();
    for (size_t s = 0; s < lists.size(); ++s) {
        SubMeshDescriptor d(static_cast<int>(indices_.size()), static_cast<int>(lists[s].size()), topologies[s]);
        indices_.insert(indices_.end(), lists[s].begin(), lists[s].end());
        subMeshes_.push_back(d);
    }
    // With no usable entry and no merging there are no lists; the mesh then gets one empty
    // sub-mesh, as after clear().
    if (subMeshes_.empty()) subMeshes_.emplace_back();
    // The old layout was cleared, so this builds a new one with every present attribute as Float32
    // on stream 0.
    syncLayout();
    recalculateBounds();
    changed();
}

// ---- reflection -------------------------------------------------------------------------------

void Mesh::visitFields(FieldVisitor& v) {
    // The visitor receives the addresses of the members themselves, so values it writes do not
    // pass through the setters' checks, and nothing here calls syncLayout() or changed()
    // afterwards.
    Super::visitFields(v);
    v.field("vertices", typeOf<std::vector<Vector3>>(), &vertices_);
    v.field("normals", typeOf<std::vector<Vector3>>(), &normals_);
    v.field("tangents", typeOf<std::vector<Vector4>>(), &tangents_);
    v.field("colors", typeOf<std::vector<Color>>(), &colors_);
    // Needs one name per channel: if MaxUVChannels grew without new names here, the extra entries
    // would be null pointers.
    static constexpr const char* uvNames[MaxUVChannels] = {"uv0", "uv1", "uv2", "uv3", "uv4", "uv5", "uv6", "uv7"};
    for (size_t c = 0; c < uvs_.size(); ++c) v.field(uvNames[c], typeOf<UVChannel>(), &uvs_[c]);
    v.field("boneWeights", typeOf<std::vector<BoneWeight>>(), &boneWeights_);
    v.field("bindposes", typeOf<std::vector<Matrix4x4>>(), &bindposes_);
    v.field("blendShapes", typeOf<std::vector<BlendShape>>(), &blendShapes_);
    v.field("indices", typeOf<std::vector<uint32_t>>(), &indices_);
    v.field("subMeshes", typeOf<std::vector<SubMeshDescriptor>>(), &subMeshes_);
    v.field("indexFormat", typeOf<IndexFormat>(), &indexFormat_);
    v.field("bounds", typeOf<Bounds>(), &bounds_);
    v.field("layout", typeOf<std::vector<VertexAttributeDescriptor>>(), &layout_);
}

}  // namespace engine
