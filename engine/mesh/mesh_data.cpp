/*
 * Turns meshes into JSON and JSON back into meshes. Reading has two stages: the shape of the JSON
 * is checked into plain number tuples and index lists while no mesh exists yet, then a new mesh
 * takes the values through its setters. After the setters that can refuse data, the result is read
 * back and compared with what was given; a mismatch releases the mesh and gives null. A static
 * initialiser registers the loader for the "Mesh" type, so the asset database reaches the same
 * reading path as direct callers.
 */
#include "engine/mesh/mesh_data.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/json_value.h"
#include "engine/scene/load_context.h"

namespace engine::MeshData {

namespace {

using json = nlohmann::json;

json numbers(std::initializer_list<float> values) {
    json a = json::array();
    for (float v : values) a.push_back(v);
    return a;
}

// Reads a list of fixed-size number tuples; nullopt (with the reason) when the shape is wrong.
std::optional<std::vector<std::array<float, 16>>> tuples(const json& j, const char* key, size_t size,
                                                         std::string& why) {
    std::vector<std::array<float, 16>> out;
    // A missing key is a success with an empty list; only a wrong shape gives nullopt. This is how
    // optional streams pass.
    if (!j.contains(key)) return out;
    const json& list = j[key];
    if (!list.is_array()) {
        why = std::string("\"") + key + "\" is not a list";
        return std::nullopt;
    }
    out.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const json& item = list[i];
        if (!item.is_array() || item.size() != size) {
            why = std::string("\"") + key + "\" entry " + std::to_string(i) + " is not " + std::to_string(size) +
                  " numbers";
            return std::nullopt;
        }
        // Sixteen slots hold the longest tuple, a bind pose, so `size` must not exceed 16. Shorter
        // tuples leave the remaining slots zero.
        std::array<float, 16> values{};
        for (size_t k = 0; k < size; ++k) {
            if (!item[k].is_number()) {
                why = std::string("\"") + key + "\" entry " + std::to_string(i) + " holds a value that is not a number";
                return std::nullopt;
            }
            values[k] = item[k].get<float>();
        }
        out.push_back(values);
    }
    return out;
}

// Calls `make` once per tuple, in order, so the result has the input's length; the count checks in
// fromJson rely on that.
template <class T, class Make>
std::vector<T> convert(const std::vector<std::array<float, 16>>& in, Make make) {
    std::vector<T> out;
    out.reserve(in.size());
    for (const auto& a : in) out.push_back(make(a));
    return out;
}

// Without a "name" the file's stem is used: "props/rock.json" gives "rock".
Object* loadMesh(const JsonValue& value, LoadContext& context) {
    const json& j = value.json();
    const std::string name = j.value("name", std::filesystem::path(context.source()).stem().string());
    return fromJson(j, name);
}

// The variable exists so that its initialiser runs the registration during static initialisation;
// its value carries no information.
const bool registered = [] {
    AssetDatabase::registerJsonLoader("Mesh", loadMesh);
    return true;
}();

}  // namespace

// Empty optional streams are left out rather than written as empty lists, while "vertices" is
// written even when empty because fromJson requires the key.
json toJson(const Mesh& mesh) {
    json j;
    j["type"] = "Mesh";
    j["name"] = mesh.name();
    j["indexFormat"] = mesh.indexFormat() == IndexFormat::UInt32 ? "UInt32" : "UInt16";
    json& vertices = j["vertices"] = json::array();
    for (const Vector3& v : mesh.vertices()) vertices.push_back(numbers({v.x, v.y, v.z}));
    if (!mesh.normals().empty()) {
        json& normals = j["normals"] = json::array();
        for (const Vector3& n : mesh.normals()) normals.push_back(numbers({n.x, n.y, n.z}));
    }
    if (!mesh.tangents().empty()) {
        json& tangents = j["tangents"] = json::array();
        for (const Vector4& t : mesh.tangents()) tangents.push_back(numbers({t.x, t.y, t.z, t.w}));
    }
    if (!mesh.colors().empty()) {
        json& colors = j["colors"] = json::array();
        for (const Color& c : mesh.colors()) colors.push_back(numbers({c.r, c.g, c.b, c.a}));
    }
    // Only channel 0 is written, with two numbers per vertex.
    if (mesh.uvDimension(0) > 0) {
        json& uv = j["uv"] = json::array();
        for (const Vector2& t : mesh.uv(0)) uv.push_back(numbers({t.x, t.y}));
    }
    json& subMeshes = j["subMeshes"] = json::array();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        // A sub-mesh of another topology still adds its empty list, so the sub-meshes after it
        // keep their positions.
        json list = json::array();
        if (mesh.getSubMesh(s).topology == MeshTopology::Triangles)
            for (int index : mesh.getTriangles(s)) list.push_back(index);
        subMeshes.push_back(std::move(list));
    }
    if (!mesh.boneWeights().empty()) {
        json& weights = j["boneWeights"] = json::array();
        for (const BoneWeight& w : mesh.boneWeights()) {
            // The weights go in as floats and the bone indexes as integers, giving for example
            // [1.0, 0.0, 0.0, 0.0, 3, 0, 0, 0].
            json entry = numbers({w.weight0, w.weight1, w.weight2, w.weight3});
            for (int b : {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3}) entry.push_back(b);
            weights.push_back(std::move(entry));
        }
    }
    if (!mesh.bindposes().empty()) {
        json& bindposes = j["bindposes"] = json::array();
        for (const Matrix4x4& m : mesh.bindposes()) {
            json entry = json::array();
            for (float v : m.m) entry.push_back(v);
            bindposes.push_back(std::move(entry));
        }
    }
    return j;
}

bool save(const Mesh& mesh, const std::string& path) {
    // Any existing file is emptied on opening, before the new text is written, so a failed write
    // does not keep the old content.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << toJson(mesh).dump() << '\n';
    if (!out) {
        Log::error("Mesh '" + mesh.name() + "': cannot write '" + path + "'");
        return false;
    }
    return true;
}

// Checks run from cheap to costly: JSON shape first, then the mesh's own rules. Every failure is
// logged under `name` and ends in null, so a caller does not receive a half-filled mesh.
Mesh* fromJson(const json& j, const std::string& name) {
    auto fail = [&](const std::string& why) -> Mesh* {
        Log::error("Mesh '" + name + "': " + why);
        return nullptr;
    };
    if (!j.is_object() || !j.contains("vertices")) return fail("no \"vertices\"");
    std::string why;
    const auto vertices = tuples(j, "vertices", 3, why);
    // Each list is read only if the one before it succeeded. A bad "normals" entry therefore makes
    // all later results nullopt and leaves its reason in `why`, and testing the last result covers
    // the whole chain.
    const auto normals = vertices ? tuples(j, "normals", 3, why) : std::nullopt;
    const auto tangents = normals ? tuples(j, "tangents", 4, why) : std::nullopt;
    const auto colors = tangents ? tuples(j, "colors", 4, why) : std::nullopt;
    const auto uv = colors ? tuples(j, "uv", 2, why) : std::nullopt;
    const auto weights = uv ? tuples(j, "boneWeights", 8, why) : std::nullopt;
    const auto bindposes = weights ? tuples(j, "bindposes", 16, why) : std::nullopt;
    if (!bindposes) return fail(why);

    IndexFormat format = IndexFormat::UInt16;
    if (j.contains("indexFormat")) {
        const json& f = j["indexFormat"];
        // A value that is not a string compares unequal to both names, so it ends in the same
        // failure as an unknown name.
        if (f == "UInt32") format = IndexFormat::UInt32;
        else if (f != "UInt16") return fail("\"indexFormat\" must be \"UInt16\" or \"UInt32\"");
    }
    std::vector<std::vector<int>> subMeshes;
    if (j.contains("subMeshes")) {
        const json& lists = j["subMeshes"];
        if (!lists.is_array()) return fail("\"subMeshes\" is not a list");
        for (size_t s = 0; s < lists.size(); ++s) {
            if (!lists[s].is_array()) return fail("sub-mesh " + std::to_string(s) + " is not a list of indexes");
            std::vector<int> list;
            list.reserve(lists[s].size());
            for (const json& index : lists[s]) {
                // The JSON type must be an integer: 3 is accepted, 3.0 is not.
                if (!index.is_number_integer()) return fail("sub-mesh " + std::to_string(s) + " holds a non-integer index");
                list.push_back(index.get<int>());
            }
            // Seven indexes fail here, since 7 % 3 is 1. An empty list passes, which lets the
            // placeholders written by toJson load again.
            if (list.size() % 3 != 0) return fail("sub-mesh " + std::to_string(s) + " is not a list of triangles");
            subMeshes.push_back(std::move(list));
        }
    }

    // Created only after the JSON checks, so the failures above have nothing to clean up. From
    // here on a failure must go through `refuse`, or the unfinished mesh would stay in the asset
    // store.
    Mesh& mesh = Mesh::create(name);
    auto refuse = [&](const std::string& what) -> Mesh* {
        AssetStore::release(mesh);
        return fail(what + " refused");
    };
    // Set before the triangles, because the format decides which indexes they may hold: 70000
    // needs UInt32.
    mesh.setIndexFormat(format);
    const auto positions = convert<Vector3>(*vertices, [](const auto& a) { return Vector3(a[0], a[1], a[2]); });
    // Positions come first, as the per-vertex streams are measured against the vertex count.
    mesh.setVertices(positions);
    if (mesh.vertexCount() != static_cast<int>(positions.size())) return refuse("the vertices were");
    const size_t n = positions.size();
    // An absent stream (given 0) is fine. Otherwise both the given and the stored length must
    // equal the vertex count: 7 normals for 8 vertices are refused even if the mesh kept 7.
    auto streamTaken = [n](size_t given, size_t now) { return given == 0 || (given == n && now == n); };

    const auto normalList = convert<Vector3>(*normals, [](const auto& a) { return Vector3(a[0], a[1], a[2]); });
    mesh.setNormals(normalList);
    if (!streamTaken(normalList.size(), mesh.normals().size())) return refuse("the normals were");
    const auto tangentList = convert<Vector4>(*tangents, [](const auto& a) { return Vector4(a[0], a[1], a[2], a[3]); });
    mesh.setTangents(tangentList);
    if (!streamTaken(tangentList.size(), mesh.tangents().size())) return refuse("the tangents were");
    const auto colorList = convert<Color>(*colors, [](const auto& a) { return Color(a[0], a[1], a[2], a[3]); });
    mesh.setColors(colorList);
    if (!streamTaken(colorList.size(), mesh.colors().size())) return refuse("the colours were");
    const auto uvList = convert<Vector2>(*uv, [](const auto& a) { return Vector2(a[0], a[1]); });
    // A channel that was not set has dimension 0, the same sign used below for a refusal, so a
    // file without "uv" must skip the check.
    if (!uvList.empty()) {
        mesh.setUVs(0, std::span<const Vector2>(uvList));
        if (mesh.uvDimension(0) == 0) return refuse("the texture coordinates were");
    }
    // The tuples hold floats and the cast to int drops fractions, so 2.5 would become bone 2. The
    // lambda clears this flag when floor(2.5) differs from 2.5; 3.0 passes.
    bool integral = true;
    const auto weightList = convert<BoneWeight>(*weights, [&](const auto& a) {
        BoneWeight w{a[0], a[1], a[2], a[3], static_cast<int>(a[4]), static_cast<int>(a[5]), static_cast<int>(a[6]),
                     static_cast<int>(a[7])};
        for (int k = 4; k < 8; ++k) integral = integral && std::floor(a[k]) == a[k];
        return w;
    });
    // Tested before the setter, so cut-off bone indexes do not reach the mesh.
    if (!integral) return refuse("a bone index that is not a whole number was");
    mesh.setBoneWeights(weightList);
    if (!streamTaken(weightList.size(), mesh.boneWeights().size())) return refuse("the bone weights were");
    const auto poses = convert<Matrix4x4>(*bindposes, [](const auto& a) {
        Matrix4x4 m;
        for (int k = 0; k < 16; ++k) m.m[k] = a[size_t(k)];
        return m;
    });
    mesh.setBindposes(poses);
    // Bind poses are compared with their own count, not with the vertex count.
    if (mesh.bindposes().size() != poses.size()) return refuse("the bind poses were");

    // The count is set first so that each index used in the loop has a sub-mesh to fill. Without
    // "subMeshes" it is 0 and the loop does nothing.
    mesh.setSubMeshCount(static_cast<int>(subMeshes.size()));
    for (size_t s = 0; s < subMeshes.size(); ++s) {
        mesh.setTriangles(std::span<const int>(subMeshes[s]), static_cast<int>(s));
        if (mesh.getIndexCount(static_cast<int>(s)) != static_cast<int>(subMeshes[s].size()))
            return refuse("the triangles of sub-mesh " + std::to_string(s) + " were");
    }
    mesh.recalculateBounds();
    return &mesh;
}

}  // namespace engine::MeshData
