// The test character's baked cut data: the records index each other as the cut pipeline expects, and
// the body, every cut's two sides and every part with its child caps are closed, outward-facing
// surfaces.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "dismemberment/Rendvane.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_character.h"

using namespace Quillmarsh::Rendvane;
using testing_support::makeTestCharacter;
using Indexes = std::vector<int32_t>;

namespace {

// Members are initialized in the order they are declared: storage and source refer into the
// character, so it must stay first. The helpers build triangle lists over the body's vertices and
// test whether they form a closed surface.
class CutDataTest : public testing_support::EngineTest {
protected:
    testing_support::TestCharacter character = makeTestCharacter();
    const SO_Storage& storage = *character.rendvane->storage;
    const Quillmarsh::Shared::Tools::SerializableMesh& source = storage.meshDataClass.serializableMesh;

    // Keeps a triangle only if all three corners are in the set, so triangles that reach across a
    // cut drop out and leave the hole that a cap has to fill. Corner order is kept, because the
    // closedness test depends on the winding.
    Indexes within(const Indexes& vertices) const {
        const std::set<int32_t> in(vertices.begin(), vertices.end());
        Indexes out;
        const auto& t = source.triangles;
        for (size_t i = 0; i + 2 < t.size(); i += 3)
            if (in.count(t[i]) && in.count(t[i + 1]) && in.count(t[i + 2])) out.insert(out.end(), {t[i], t[i + 1], t[i + 2]});
        return out;
    }

    // Every directed edge is met once and its reverse once: a closed surface wound consistently.
    static ::testing::AssertionResult closedAndOutward(const std::string& what, const Indexes& triangles,
                                                       const std::vector<engine::Vector3>& p) {
        // Counts edges with their direction. Triangle 0, 1, 2 gives 0-1, 1-2 and 2-0, so its
        // neighbour across the first edge must run 1-0.
        std::map<std::pair<int32_t, int32_t>, int> edges;
        for (size_t t = 0; t + 2 < triangles.size(); t += 3)
            for (int k = 0; k < 3; ++k) ++edges[{triangles[t + k], triangles[t + (k + 1) % 3]}];
        for (const auto& [edge, count] : edges) {
            const auto reverse = edges.find({edge.second, edge.first});
            // A missing reverse means a hole; a count above one means that two triangles run along
            // the edge the same way, through a flipped or doubled face.
            if (count != 1 || reverse == edges.end() || reverse->second != 1)
                return ::testing::AssertionFailure() << what << " is open or folded at edge " << edge.first << "-"
                                                     << edge.second;
        }
        // Adds the signed volumes of the tetrahedra between the origin and each triangle. Corners
        // (1,0,0), (0,1,0), (0,0,1) give 1/6, and the reverse order gives -1/6. For a closed
        // surface the sum does not depend on where the origin lies, so its sign tells whether the
        // faces point outwards.
        double volume = 0;
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const auto& a = p[size_t(triangles[t])];
            const auto& b = p[size_t(triangles[t + 1])];
            const auto& c = p[size_t(triangles[t + 2])];
            volume += engine::Vector3::dot(a, engine::Vector3::cross(b, c)) / 6.0;
        }
        // An empty triangle list has no bad edge and passes the loop above, but its volume of zero
        // fails here.
        if (volume <= 0) return ::testing::AssertionFailure() << what << " encloses a volume of " << volume;
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult closedAndOutward(const std::string& what, const Indexes& triangles) const {
        return closedAndOutward(what, triangles, source.vertices);
    }
};

void append(Indexes& to, const Indexes& from) { to.insert(to.end(), from.begin(), from.end()); }

TEST_F(CutDataTest, CharacterIsPreparedWithoutAWarning) {
    EXPECT_TRUE(character.rendvane->IsSetUp());
    EXPECT_EQ(log.count(engine::LogLevel::Warning) + log.count(engine::LogLevel::Error), 0)
        << (log.messages().empty() ? "" : log.messages().front().text);
}

// Position is the key throughout: record i of the storage belongs to record i of the component,
// and entry k of a bone's cuts belongs to entry k of its chunks. The size checks are ASSERTs
// because the loops then index both lists with the same number.
TEST_F(CutDataTest, RecordsIndexEachOtherByBoneAndCutIndex) {
    const auto& records = character.rendvane->bonesClasses;
    ASSERT_EQ(storage.bonesStorageClasses.size(), records.size());
    std::map<std::string, size_t> cutCounts;
    for (size_t i = 0; i < records.size(); ++i) {
        const BonesStorageClass& stored = storage.bonesStorageClasses[i];
        EXPECT_EQ(stored.boneName, records[i].bone->name());
        cutCounts[stored.boneName] = stored.cutIndexClasses.size();
        ASSERT_EQ(stored.chunkClasses.size(), stored.cutIndexClasses.size()) << stored.boneName;
        ASSERT_EQ(records[i].chunkClasses.size(), stored.chunkClasses.size()) << stored.boneName;
        for (size_t k = 0; k < stored.cutIndexClasses.size(); ++k) {
            EXPECT_EQ(stored.cutIndexClasses[k].cutIndex, int32_t(k));
            EXPECT_EQ(stored.chunkClasses[k].boneName, stored.boneName);
            EXPECT_EQ(stored.chunkClasses[k].cutIndexClassIndex, int32_t(k));
            EXPECT_EQ(stored.chunkClasses[k].keys.size(), stored.chunkClasses[k].values.size());
            // The component's chunks are built from the stored ones, so their keys and vertex
            // counts must agree with them.
            EXPECT_EQ(records[i].chunkClasses[k]->keys, stored.chunkClasses[k].keys);
            EXPECT_EQ(records[i].chunkClasses[k]->mesh->vertexCount(),
                      int(stored.chunkClasses[k].serializableMesh.vertices.size()));
        }
    }
    const std::map<std::string, size_t> expected{{"Hips", 1}, {"Spine", 2}, {"Head", 1},
                                                 {"UpperArm", 2}, {"LowerArm", 2}, {"Leg", 3}};
    EXPECT_EQ(cutCounts, expected);
    // The index list must be the identity, so that an index and a vertex number mean the same.
    // ASSERT stops at the first mismatch instead of reporting every vertex.
    for (size_t v = 0; v < source.indexes.size(); ++v) ASSERT_EQ(source.indexes[v], int32_t(v));
}

TEST_F(CutDataTest, OppositeIndexesAreTheComplementOfTheParentSide) {
    for (const BonesStorageClass& stored : storage.bonesStorageClasses)
        for (const CutIndexClass& cut : stored.cutIndexClasses) {
            std::set<int32_t> both(cut.indexesParentSide.begin(), cut.indexesParentSide.end());
            // A failed insert means that the vertex is on both sides. Together with the size check
            // below this makes the sides a partition: of ten vertices, one shared fails the insert
            // and one left out gives a size of nine.
            for (int32_t v : cut.oppositeParentIndexes) EXPECT_TRUE(both.insert(v).second) << stored.boneName;
            EXPECT_EQ(both.size(), source.indexes.size()) << stored.boneName;
        }
}

TEST_F(CutDataTest, BodyAndBothSidesOfEveryCutAreClosedOutwardSurfaces) {
    EXPECT_TRUE(closedAndOutward("the body", source.triangles));
    // Record 0 is passed over; the child-cap test likewise gives it no cap towards a parent.
    for (size_t i = 1; i < storage.bonesStorageClasses.size(); ++i) {
        const BonesStorageClass& stored = storage.bonesStorageClasses[i];
        for (const CutIndexClass& cut : stored.cutIndexClasses) {
            const std::string name = stored.boneName + " cut " + std::to_string(cut.cutIndex);
            ASSERT_EQ(cut.cutIndexesParentSide.size(), 4u) << name;
            Indexes body = within(cut.indexesParentSide);
            // The two caps of a cut are not interchangeable. sewTrianglesForParent closes the body
            // that remains and sewTrianglesParentSide closes the part that comes off, and each
            // must run against the open edges of its own side.
            append(body, cut.sewTrianglesForParent);
            EXPECT_TRUE(closedAndOutward("the body without " + name, body));
            Indexes part = within(cut.indexesCutSide);
            append(part, cut.sewTrianglesParentSide);
            EXPECT_TRUE(closedAndOutward("the part of " + name, part));
        }
    }
}

// Rebuilds a part as it is when its children are already gone: the vertices on its side of its
// first cut, less those beyond each child's first cut, closed by its own cap and one cap per
// child.
TEST_F(CutDataTest, ChildCapsCloseAPartWhoseChildrenWereCutAtTheirJoints) {
    auto storedOf = [&](const std::string& name) -> const BonesStorageClass& {
        return *std::find_if(storage.bonesStorageClasses.begin(), storage.bonesStorageClasses.end(),
                             [&](const BonesStorageClass& s) { return s.boneName == name; });
    };
    int partsWithChildCaps = 0;
    for (size_t i = 0; i < storage.bonesStorageClasses.size(); ++i) {
        const BonesStorageClass& stored = storage.bonesStorageClasses[i];
        const CutIndexClass& first = stored.cutIndexClasses.front();
        const CutIndexClass& last = stored.cutIndexClasses.back();
        // The child caps are read from the last cut of a bone; a bone without any there has
        // nothing to test.
        if (last.cutIndexChildClasses.empty()) continue;
        ++partsWithChildCaps;
        std::set<int32_t> keep(first.indexesCutSide.begin(), first.indexesCutSide.end());
        // Record 0 has no cap of its own, so its surface is closed by the child caps alone.
        Indexes caps = i == 0 ? Indexes{} : first.sewTrianglesParentSide;
        for (const CutIndexChildClass& child : last.cutIndexChildClasses) {
            const CutIndexClass& joint = storedOf(child.childBoneName).cutIndexClasses.front();
            EXPECT_EQ(child.cutIndexes, joint.cutIndexesParentSide);
            const std::set<int32_t> ring(joint.cutIndexesParentSide.begin(), joint.cutIndexesParentSide.end());
            // Ring vertices stay although they are also on the child's side: the part's last
            // triangles and the child's cap both use them, and removing them would open the
            // surface again.
            for (int32_t v : joint.indexesCutSide)
                if (!ring.count(v)) keep.erase(v);
            append(caps, child.sewTriangles);
        }
        Indexes part = within(Indexes(keep.begin(), keep.end()));
        append(part, caps);
        EXPECT_TRUE(closedAndOutward(stored.boneName + " without its children", part));
    }
    // Guards the skip above, which would let the test pass with no part examined.
    EXPECT_EQ(partsWithChildCaps, 3);  // hips, spine, upper arm
}

TEST_F(CutDataTest, ChunkCapsAreTheRingsAroundTheChunk) {
    // Rings are kept as sets, so a chunk's cap matches whatever vertex it starts from and
    // whichever way it runs.
    std::set<std::set<int32_t>> rings;
    for (const BonesStorageClass& stored : storage.bonesStorageClasses)
        for (const CutIndexClass& cut : stored.cutIndexClasses)
            if (!cut.cutIndexesParentSide.empty())
                rings.insert(std::set<int32_t>(cut.cutIndexesParentSide.begin(), cut.cutIndexesParentSide.end()));
    std::map<std::string, std::vector<size_t>> capsPerChunk;
    for (const BonesStorageClass& stored : storage.bonesStorageClasses)
        for (const ChunkClass& chunk : stored.chunkClasses) {
            for (const ExplosionIndexClass& cap : chunk.indexClasses) {
                std::set<int32_t> ring;
                // A cap's indexes count within the chunk, and keys translates them to body
                // vertices: if keys[4] is 10, local index 4 stands for body vertex 10.
                for (int32_t local : cap.cutIndexes) ring.insert(chunk.keys[size_t(local)]);
                EXPECT_TRUE(rings.count(ring)) << chunk.boneName << " " << chunk.cutIndexClassIndex;
            }
            // Counts are stored in chunk order, so the expected lists are read from the bone's
            // first cut onwards. Leg's {2, 2, 1} means that the last of its three chunks is open
            // at one end only.
            capsPerChunk[chunk.boneName].push_back(chunk.indexClasses.size());
        }
    // The spine's upper chunk is open below, above and where the arm leaves it.
    const std::map<std::string, std::vector<size_t>> expected{{"Hips", {2}},     {"Spine", {2, 3}},
                                                              {"Head", {1}},     {"UpperArm", {2, 2}},
                                                              {"LowerArm", {2, 1}}, {"Leg", {2, 2, 1}}};
    EXPECT_EQ(capsPerChunk, expected);
}

}  // namespace
