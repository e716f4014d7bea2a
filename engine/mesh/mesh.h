#pragma once
// Meshes on the CPU: vertex streams, an index buffer split into sub-meshes, skinning data and blend
// shapes. A Mesh is an asset: create it with Mesh::create() (or AssetStore::create<Mesh>()) and hold
// it through Ref<Mesh>.
//
// Invariants, kept by every operation:
//   - every non-empty vertex stream (normals, tangents, colours, texture channels, bone weights,
//     blend-shape deltas) has exactly vertexCount() entries;
//   - every vertex position is finite;
//   - every index of every sub-mesh, with its base vertex added, lies in [0, vertexCount()), and a
//     16-bit mesh stores no index value above 65,535.
// Bad input (an index beyond the vertex count, a stream whose length disagrees with the vertex count,
// a NaN position, a sub-mesh that does not exist) is reported in the log with the mesh's name and
// leaves the mesh unchanged.
//
// Winding: a triangle (a, b, c) faces the side that cross(b - a, c - a) points to. Recalculated
// normals point that way and the renderer culls triangles that face away from the camera. In the
// engine's left-handed frame (X right, Y up, Z forward) a front face's corners run clockwise when
// seen from its front, on a view with X to the right and Y up.
//
// Not thread-safe: meshes are read and written on the main thread only.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector.h"

namespace engine {

class Mesh;

enum class IndexFormat { UInt16, UInt32 };
enum class MeshTopology { Triangles, Quads, Lines, LineStrip, Points };

// The vertex attributes an explicit vertex-buffer layout can name.
enum class VertexAttribute {
    Position, Normal, Tangent, Color,
    TexCoord0, TexCoord1, TexCoord2, TexCoord3, TexCoord4, TexCoord5, TexCoord6, TexCoord7,
};
// Float32: 4 bytes per component. UNorm8: one byte per component, read as value / 255 (dimension 4).
enum class VertexAttributeFormat { Float32, UNorm8 };

}  // namespace engine

ENGINE_ENUM_NAMES(engine::IndexFormat, UInt16, UInt32)
ENGINE_ENUM_NAMES(engine::MeshTopology, Triangles, Quads, Lines, LineStrip, Points)
ENGINE_ENUM_NAMES(engine::VertexAttribute, Position, Normal, Tangent, Color, TexCoord0, TexCoord1, TexCoord2,
                  TexCoord3, TexCoord4, TexCoord5, TexCoord6, TexCoord7)
ENGINE_ENUM_NAMES(engine::VertexAttributeFormat, Float32, UNorm8)

namespace engine {

// One attribute of a vertex-buffer layout. Attributes of one stream lie one after another, in the
// order of the layout, with nothing between them.
struct VertexAttributeDescriptor {
    VertexAttribute attribute = VertexAttribute::Position;
    VertexAttributeFormat format = VertexAttributeFormat::Float32;
    int dimension = 3;  // [Limit: 1..4]; positions and normals 2..3, tangents and colours 4
    int stream = 0;     // [Limit: 0..3]
    bool operator==(const VertexAttributeDescriptor&) const = default;
};
ENGINE_RECORD_FIELDS(VertexAttributeDescriptor, attribute, format, dimension, stream)

enum class MeshUpdateFlags : uint32_t {
    Default = 0,
    // The bounds (of the sub-mesh and the mesh) are left as they are.
    DontRecalculateBounds = 8,
};

// A sub-mesh: a range of the index buffer. Indexes are stored relative to baseVertex.
struct SubMeshDescriptor {
    int indexStart = 0;
    int indexCount = 0;
    MeshTopology topology = MeshTopology::Triangles;
    int baseVertex = 0;
    int firstVertex = 0;  // the lowest vertex the sub-mesh uses (base vertex applied)
    int vertexCount = 0;  // from firstVertex to the highest vertex used, inclusive
    Bounds bounds;        // of the vertices the sub-mesh uses, in mesh space

    SubMeshDescriptor() = default;
    SubMeshDescriptor(int start, int count, MeshTopology t = MeshTopology::Triangles)
        : indexStart(start), indexCount(count), topology(t) {}
};
ENGINE_RECORD_FIELDS(SubMeshDescriptor, indexStart, indexCount, topology, baseVertex, firstVertex, vertexCount, bounds)

// Up to four bone influences of one vertex: indexes into the renderer's bone array (and the mesh's
// bind poses) with their weights. Unused slots have weight 0.
struct BoneWeight {
    float weight0 = 0, weight1 = 0, weight2 = 0, weight3 = 0;
    int boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
    bool operator==(const BoneWeight&) const = default;
};
ENGINE_RECORD_FIELDS(BoneWeight, weight0, weight1, weight2, weight3, boneIndex0, boneIndex1, boneIndex2, boneIndex3)

// One frame of a blend shape: at `weight` the vertices are displaced by the deltas.
struct BlendShapeFrame {
    float weight = 0;
    std::vector<Vector3> deltaVertices, deltaNormals, deltaTangents;  // each vertexCount() long
};
ENGINE_RECORD_FIELDS(BlendShapeFrame, weight, deltaVertices, deltaNormals, deltaTangents)

struct BlendShape {
    std::string name;
    std::vector<BlendShapeFrame> frames;  // ascending weights
};
ENGINE_RECORD_FIELDS(BlendShape, name, frames)

// An input of Mesh::combineMeshes: one sub-mesh of a mesh, moved by a matrix.
struct CombineInstance {
    Ref<Mesh> mesh;
    int subMeshIndex = 0;
    Matrix4x4 transform;  // identity by default
};

class Mesh : public Object {
    ENGINE_CLASS(Mesh, Object)
public:
    Mesh() = default;
    // A new, empty mesh in the asset store.
    static Mesh& create(std::string name = {});

    // Makes this mesh a copy of `source` (every stream, sub-mesh, skinning datum and blend shape);
    // the name stays.
    void copyFrom(const Mesh& source);
    // Removes every vertex, index and blend shape and leaves one empty sub-mesh. With
    // keepVertexLayout false an explicit vertex layout is forgotten as well.
    void clear(bool keepVertexLayout = true);

    // Increases with every change made through these operations, for caches built from the mesh
    // (colliders, renderers).
    uint64_t version() const { return version_; }

    // ---- vertex streams ------------------------------------------------------------------------
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<Vector3>& vertices() const { return vertices_; }
    // Sets the positions. The count may change only while no index refers beyond the new count;
    // the other streams are then cut or padded with zeros to the new count. Any non-finite
    // position refuses the whole call. Recomputes the bounds.
    void setVertices(std::span<const Vector3> vertices);

    // The setters below accept an empty list (the stream is removed) or exactly vertexCount()
    // entries; another length is refused.
    const std::vector<Vector3>& normals() const { return normals_; }
    void setNormals(std::span<const Vector3> normals);
    // xyz the tangent direction, w the bitangent sign (+1 or -1).
    const std::vector<Vector4>& tangents() const { return tangents_; }
    void setTangents(std::span<const Vector4> tangents);
    const std::vector<Color>& colors() const { return colors_; }
    void setColors(std::span<const Color> colors);
    std::vector<Color32> colors32() const;
    void setColors32(std::span<const Color32> colors);

    // Texture channels 0..7; each holds 2, 3 or 4 components per vertex (0: the channel is empty).
    static constexpr int MaxUVChannels = 8;
    int uvDimension(int channel) const;
    // The channel's coordinates with as many components as asked for (missing ones read as 0).
    // A channel outside 0..7 logs an error and gives an empty list.
    void getUVs(int channel, std::vector<Vector2>& out) const;
    void getUVs(int channel, std::vector<Vector3>& out) const;
    void getUVs(int channel, std::vector<Vector4>& out) const;
    std::vector<Vector2> uv(int channel = 0) const;
    void setUVs(int channel, std::span<const Vector2> uvs);
    void setUVs(int channel, std::span<const Vector3> uvs);
    void setUVs(int channel, std::span<const Vector4> uvs);

    // ---- skinning ------------------------------------------------------------------------------
    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    // Empty or one per vertex; negative bone indexes or negative weights are refused.
    void setBoneWeights(std::span<const BoneWeight> weights);
    // One per bone: the inverse of the bone's local-to-world matrix times the renderer's
    // local-to-world matrix, both at bind time.
    const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }
    void setBindposes(std::span<const Matrix4x4> bindposes);

    // ---- blend shapes --------------------------------------------------------------------------
    int blendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
    // Empty for an index out of range.
    std::string getBlendShapeName(int shapeIndex) const;
    // -1 when there is no shape of that name.
    int getBlendShapeIndex(std::string_view name) const;
    // 0 for an index out of range.
    int getBlendShapeFrameCount(int shapeIndex) const;
    float getBlendShapeFrameWeight(int shapeIndex, int frameIndex) const;
    // Copies one frame's deltas into the lists (each vertexCount() long); out-of-range indexes log
    // an error and leave the lists empty.
    void getBlendShapeFrameVertices(int shapeIndex, int frameIndex, std::vector<Vector3>& deltaVertices,
                                    std::vector<Vector3>& deltaNormals, std::vector<Vector3>& deltaTangents) const;
    // Appends a frame to the named shape, creating the shape when it is new. The position deltas
    // must be vertexCount() long; normal and tangent deltas may be empty (zeros). A frame's weight
    // must be above the weight of the shape's previous frame.
    void addBlendShapeFrame(std::string_view name, float weight, std::span<const Vector3> deltaVertices,
                            std::span<const Vector3> deltaNormals = {}, std::span<const Vector3> deltaTangents = {});
    void clearBlendShapes();
    const std::vector<BlendShape>& blendShapes() const { return blendShapes_; }

    // ---- sub-meshes and indexes ----------------------------------------------------------------
    // A new mesh has one empty sub-mesh. Raising the count appends empty sub-meshes; lowering it
    // drops the last sub-meshes. [Limit: >= 0]
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void setSubMeshCount(int count);
    // An empty descriptor (with an error) for an index out of range.
    SubMeshDescriptor getSubMesh(int index) const;
    // Describes sub-mesh `index` as a range of the index buffer already uploaded. The range must lie
    // in the buffer and its indexes (base vertex added) below the vertex count. firstVertex and
    // vertexCount are computed from the indexes when vertexCount is 0; the bounds are computed
    // unless `flags` says otherwise.
    void setSubMesh(int index, const SubMeshDescriptor& descriptor, MeshUpdateFlags flags = MeshUpdateFlags::Default);

    // 16-bit by default. Switching to 16-bit is refused while a stored index value exceeds 65,535.
    IndexFormat indexFormat() const { return indexFormat_; }
    void setIndexFormat(IndexFormat format);

    // The triangles of one sub-mesh (with its base vertex added unless applyBaseVertex is false).
    // An index out of range logs an error and gives an empty list.
    std::vector<int> getTriangles(int subMesh, bool applyBaseVertex = true) const;
    // The same for any topology.
    std::vector<int> getIndices(int subMesh, bool applyBaseVertex = true) const;
    int getIndexCount(int subMesh) const;
    // Every sub-mesh's triangles, in sub-mesh order, base vertices added.
    std::vector<int> triangles() const;
    // Replaces every sub-mesh by one sub-mesh holding `triangles`.
    void setTriangles(std::span<const int> triangles);
    // Replaces one sub-mesh's indexes; `triangles` are vertex indexes (baseVertex already added),
    // three per triangle. Recomputes the sub-mesh's bounds and the mesh's bounds when asked.
    void setTriangles(std::span<const int> triangles, int subMesh, bool calculateBounds = true, int baseVertex = 0);
    void setIndices(std::span<const int> indices, MeshTopology topology, int subMesh, bool calculateBounds = true,
                    int baseVertex = 0);

    // ---- explicit vertex and index buffers -----------------------------------------------------
    // The layout of the vertex data: the attributes present, in buffer order. Without an explicit
    // layout it lists the streams present as Float32 on stream 0 (positions first).
    std::vector<VertexAttributeDescriptor> getVertexAttributes() const;
    bool hasVertexAttribute(VertexAttribute attribute) const;
    int getVertexAttributeDimension(VertexAttribute attribute) const;  // 0 when absent
    VertexAttributeFormat getVertexAttributeFormat(VertexAttribute attribute) const;
    int getVertexAttributeStream(VertexAttribute attribute) const;  // -1 when absent
    // Bytes per vertex of one stream of the layout (0 for an unused stream).
    int getVertexBufferStride(int stream) const;

    // Sets the vertex count and the layout. Streams the layout does not name are removed; the others
    // are cut or padded with zeros. Refused (with an error) for a layout without positions, with an
    // attribute twice, or with a dimension or format an attribute cannot take, and while indexes refer
    // beyond the new count.
    void setVertexBufferParams(int vertexCount, std::span<const VertexAttributeDescriptor> layout);
    // Uploads raw vertex records into one stream: `count` records of `data` from `dataStart` go to
    // the vertices from `meshBufferStart` on. A record must be exactly the stream's stride, and the
    // range must lie in the vertex buffer. Non-finite positions refuse the whole upload.
    template <class T>
    void setVertexBufferData(std::span<const T> data, int dataStart, int meshBufferStart, int count, int stream = 0,
                             MeshUpdateFlags flags = MeshUpdateFlags::Default) {
        setVertexBufferBytes(reinterpret_cast<const uint8_t*>(data.data()), sizeof(T), data.size(), dataStart,
                             meshBufferStart, count, stream, flags);
    }
    template <class T>
    void setVertexBufferData(const std::vector<T>& data, int dataStart, int meshBufferStart, int count, int stream = 0,
                             MeshUpdateFlags flags = MeshUpdateFlags::Default) {
        setVertexBufferData(std::span<const T>(data), dataStart, meshBufferStart, count, stream, flags);
    }
    // The raw bytes of one stream, encoded with the layout.
    std::vector<uint8_t> getVertexBufferData(int stream = 0) const;

    // Sets the index count (new indexes are 0) and the format. Sub-meshes that no longer fit in the
    // buffer become empty.
    void setIndexBufferParams(int indexCount, IndexFormat format);
    // Uploads index values from `dataStart` to the buffer from `meshBufferStart` on. Values must be
    // below the vertex count (and 65,536 for a 16-bit mesh).
    void setIndexBufferData(std::span<const uint32_t> data, int dataStart, int meshBufferStart, int count,
                            MeshUpdateFlags flags = MeshUpdateFlags::Default);
    void setIndexBufferData(std::span<const int> data, int dataStart, int meshBufferStart, int count,
                            MeshUpdateFlags flags = MeshUpdateFlags::Default);
    void setIndexBufferData(std::span<const uint16_t> data, int dataStart, int meshBufferStart, int count,
                            MeshUpdateFlags flags = MeshUpdateFlags::Default);
    // The whole index buffer (values as stored, without base vertices).
    const std::vector<uint32_t>& indexBuffer() const { return indices_; }

    // ---- bounds and recalculation --------------------------------------------------------------
    // Axis-aligned bounds of all vertices in mesh space; zero size at the origin for no vertices.
    const Bounds& bounds() const { return bounds_; }
    void setBounds(const Bounds& bounds);
    void recalculateBounds();
    // Area-weighted vertex normals: each triangle adds cross(b - a, c - a) (its normal scaled by twice
    // its area) to its three corners; each sum is then normalised. Vertices are not welded: two
    // vertices at the same position keep separate normals. A vertex no triangle uses (or only
    // degenerate ones) gets the zero vector.
    void recalculateNormals();
    // Tangents from texture channel 0 and the normals: each triangle's texture-space derivatives
    // (s and t directions) are summed per corner; the tangent is s made perpendicular to the normal
    // and normalised, and w is -1 where t points against cross(normal, tangent), else +1.
    // A vertex without a usable s direction gets a direction perpendicular to its normal. Needs
    // normals and channel 0: without them a warning is logged and nothing changes.
    void recalculateTangents();
    // Vertex-cache optimisation. The CPU renderer has no vertex cache, so the vertex and index order
    // stays exactly as it is (callers may rely on indexes staying valid).
    void optimizeReorderVertexBuffer() {}

    // ---- combining -----------------------------------------------------------------------------
    // Replaces this mesh by the combination of `instances`: every instance's mesh contributes all of
    // its vertices (positions moved as points by its matrix, normals and tangents as directions and
    // renormalised) and the indexes of its sub-mesh. With mergeSubMeshes all triangles go into one
    // sub-mesh, else each instance becomes its own sub-mesh in order. A stream present in some inputs
    // only is filled with zeros (colours with white) for the others. Instances with a null mesh or a
    // sub-mesh index out of range are skipped with an error. An empty list gives an empty mesh. The
    // result is 32-bit when it has more than 65,535 vertices.
    void combineMeshes(std::span<const CombineInstance> instances, bool mergeSubMeshes = true, bool useMatrices = true);

    void visitFields(FieldVisitor& v) override;

private:
    struct UVChannel {
        int dimension = 0;
        std::vector<Vector4> values;
        friend void engineVisitRecord(UVChannel& r, FieldVisitor& v) {
            v.field("dimension", typeOf<int>(), &r.dimension);
            v.field("values", typeOf<std::vector<Vector4>>(), &r.values);
        }
    };

    void changed() { ++version_; }
    bool indexesFit(int newVertexCount) const;
    void resizeStreams(int count);
    void rebuildIndexBuffer(int subMesh, std::vector<uint32_t> values, MeshTopology topology, int baseVertex);
    void updateSubMeshRange(SubMeshDescriptor& d, bool bounds);
    void syncLayout();
    void setVertexBufferBytes(const uint8_t* data, size_t recordSize, size_t recordCount, int dataStart,
                              int meshBufferStart, int count, int stream, MeshUpdateFlags flags);
    template <class V>
    void setUVsImpl(int channel, std::span<const V> uvs, int dimension);
    template <class V>
    void getUVsImpl(int channel, std::vector<V>& out, int dimension) const;
    bool checkStreamLength(size_t length, const char* what) const;
    void error(std::string_view message) const;
    bool setIndicesChecked(std::span<const int> indices, MeshTopology topology, int subMesh, bool calculateBounds,
                           int baseVertex);

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<Color> colors_;
    std::array<UVChannel, MaxUVChannels> uvs_;
    std::vector<BoneWeight> boneWeights_;
    std::vector<Matrix4x4> bindposes_;
    std::vector<BlendShape> blendShapes_;
    std::vector<uint32_t> indices_;
    std::vector<SubMeshDescriptor> subMeshes_{SubMeshDescriptor{}};
    IndexFormat indexFormat_ = IndexFormat::UInt16;
    Bounds bounds_;
    // The vertex layout, kept in step with the streams present.
    std::vector<VertexAttributeDescriptor> layout_;
    uint64_t version_ = 1;
};

}  // namespace engine
