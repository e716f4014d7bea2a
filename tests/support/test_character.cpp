/*
 * Builds a small jointed character in code: a body mesh of box-shaped tubes over six bones, then
 * the colliders, joints, attachments and Rendvane component around it. The mesh rings, bone
 * transforms, colliders and cut planes are read from kBones and the ring constants, which have to
 * agree with each other. makeTestCharacterAssets prepares what characters share but leaves the
 * body mesh and storage unset; the first makeTestCharacter call on those assets bakes them, and
 * later calls reuse them. Each character is assembled at the origin in its bind pose and only then
 * moved and activated.
 */
#include "tests/support/test_character.h"

#include <stdexcept>

#include "dismemberment/RendBone.h"
#include "dismemberment/RendPoolable.h"
#include "dismemberment/RendTags.h"
#include "engine/core/assets.h"
#include "engine/math/matrix4x4.h"
#include "engine/mesh/mesh_filter.h"
#include "engine/mesh/primitives.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_character_bake.h"

namespace testing_support {

using namespace Quillmarsh::Rendvane;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

namespace {

// ---- layout (character space, Y up, the character facing +Z) --------------------------------------

enum Bone { Hips, Spine, Head, UpperArm, LowerArm, Leg, BoneCount };

// One row of kBones. The parent is a row number, or -1 for the hips, and the position is in
// character space while the segment is relative to the bone. For the spine, the joint at y 1.1,
// centre 0.225 and height 0.45 give a segment from 1.1 to 1.55. Its collider is 0.405 high and
// runs from 1.1225 to 1.5275, between the hips' collider, which ends at 1.09, and the head's,
// which starts at 1.5625.
struct BoneLayout {
    const char* name;
    int parent;
    Vector3 position;  // the joint with the parent (the hips: their middle)
    BoneTag tag;
    // The bone's segment in its own space; the collider is nine tenths of it, so no two touch.
    Vector3 segmentCentre, segmentSize;
};
// Rows follow the Bone enum, and a parent comes before its children, because makeTestCharacter
// looks up the parent's transform and RendBone while walking the table. The row number is also the
// bone index in the vertex weights, the bind poses and the renderers' bone lists, so a reordering
// must change the enum as well.
const BoneLayout kBones[BoneCount] = {
    {"Hips", -1, {0, 1.0f, 0}, BoneTag::Torso, {0, 0, 0}, {0.3f, 0.2f, 0.2f}},
    {"Spine", Hips, {0, 1.1f, 0}, BoneTag::Torso, {0, 0.225f, 0}, {0.3f, 0.45f, 0.2f}},
    {"Head", Spine, {0, 1.55f, 0}, BoneTag::Head, {0, 0.125f, 0}, {0.3f, 0.25f, 0.2f}},
    {"UpperArm", Spine, {0.15f, 1.4f, 0}, BoneTag::Arm, {0.15f, 0, 0}, {0.3f, 0.2f, 0.1f}},
    {"LowerArm", UpperArm, {0.45f, 1.4f, 0}, BoneTag::Arm, {0.15f, 0, 0}, {0.3f, 0.2f, 0.1f}},
    {"Leg", Hips, {0, 0.9f, 0}, BoneTag::Leg, {0, -0.4f, 0}, {0.3f, 0.8f, 0.2f}},
};

// Vertical tubes are 0.3 wide (x) and 0.2 deep (z); the arm is 0.2 high (y 1.3 to 1.5) and 0.1 deep.
constexpr float kHalfWidth = 0.15f, kHalfDepth = 0.1f, kArmHalfDepth = 0.05f, kArmLow = 1.3f, kArmHigh = 1.5f;

// Cut rings (the first of each bone at its joint) and the closed ends.
constexpr float kLegEnd = 0.1f, kLeg2 = 0.37f, kLeg1 = 0.63f, kLeg0 = 0.9f;
// kSpine0 and kHead0 repeat the joint heights in kBones and have to move with them.
constexpr float kSpine0 = 1.1f, kSpine1 = 1.25f, kHead0 = 1.55f, kHeadEnd = 1.8f;
// These are x positions. kArm0 equals kHalfWidth, so the arm's first cut lies in the torso's side
// wall, where the hole is.
constexpr float kArm0 = 0.15f, kArm1 = 0.3f, kForearm0 = 0.45f, kForearm1 = 0.6f, kArmEnd = 0.75f;

// ---- the body mesh -------------------------------------------------------------------------------

struct BodyBuilder {
    std::vector<Vector3> positions;
    std::vector<int> bones;
    std::vector<int> triangles[2];  // torso, limbs

    // Appends to positions and bones together, so that one index serves both; rings and triangles
    // store the index returned here.
    int vertex(Vector3 p, int bone) {
        positions.push_back(p);
        bones.push_back(bone);
        return static_cast<int>(positions.size()) - 1;
    }
    // Corners (-x -z), (+x -z), (+x +z), (-x +z) at height y.
    std::vector<int> verticalRing(float y, int bone) {
        return {vertex({-kHalfWidth, y, -kHalfDepth}, bone), vertex({kHalfWidth, y, -kHalfDepth}, bone),
                vertex({kHalfWidth, y, kHalfDepth}, bone), vertex({-kHalfWidth, y, kHalfDepth}, bone)};
    }
    // A loop of the spine around the arm's hole: the +x side has two more corners, at the hole's edges.
    std::vector<int> holedRing(float y, int bone) {
        // Corners 2 and 3 are the hole's edges; 0, 1, 4 and 5 are the outer corners, in the order
        // of verticalRing. buildBody depends on these numbers when it joins the loop to a ring of
        // four.
        return {vertex({-kHalfWidth, y, -kHalfDepth}, bone), vertex({kHalfWidth, y, -kHalfDepth}, bone),
                vertex({kHalfWidth, y, -kArmHalfDepth}, bone), vertex({kHalfWidth, y, kArmHalfDepth}, bone),
                vertex({kHalfWidth, y, kHalfDepth}, bone), vertex({-kHalfWidth, y, kHalfDepth}, bone)};
    }
    // Corners (low -z), (low +z), (high +z), (high -z) at x.
    std::vector<int> armRing(float x, int bone) {
        return {vertex({x, kArmLow, -kArmHalfDepth}, bone), vertex({x, kArmLow, kArmHalfDepth}, bone),
                vertex({x, kArmHigh, kArmHalfDepth}, bone), vertex({x, kArmHigh, -kArmHalfDepth}, bone)};
    }

    // A planar convex polygon as a fan, every triangle turned to face `outward`.
    void polygon(int subMesh, const std::vector<int>& loop, Vector3 outward) {
        for (size_t i = 1; i + 1 < loop.size(); ++i) {
            int a = loop[0], b = loop[i], c = loop[i + 1];
            const Vector3 n = Vector3::cross(positions[size_t(b)] - positions[size_t(a)],
                                             positions[size_t(c)] - positions[size_t(a)]);
            // Lets callers list a loop in either direction. The leg's bottom ring gives a first
            // cross product of (0, -0.06, 0), which agrees with -up, so the order stays. The
            // head's top ring has the same corner order and the same cross product, but faces up,
            // so b and c are swapped.
            if (Vector3::dot(n, outward) < 0) std::swap(b, c);
            triangles[subMesh].insert(triangles[subMesh].end(), {a, b, c});
        }
    }
    void quad(int subMesh, int a, int b, int c, int d, Vector3 outward) { polygon(subMesh, {a, b, c, d}, outward); }

    // The side quads between two rings of one tube, each facing away from the tube's axis.
    void tube(int subMesh, const std::vector<int>& r0, const std::vector<int>& r1, Vector3 axisPoint, Vector3 axis) {
        // Corner i of one ring is joined to corner i of the other, so both need the same number of
        // corners, starting at the same one. The modulo closes the last side.
        for (size_t i = 0; i < r0.size(); ++i) {
            const size_t j = (i + 1) % r0.size();
            const Vector3 mid = (positions[size_t(r0[i])] + positions[size_t(r0[j])] + positions[size_t(r1[i])] +
                                 positions[size_t(r1[j])]) * 0.25f;
            Vector3 outward = mid - axisPoint;
            // Dropping the part along the axis leaves the direction straight out from it, so
            // axisPoint may be any point on the axis. For the leg's front side between y 0.1 and
            // 0.37, mid is (0, 0.235, 0.1) and outward becomes (0, 0, 0.1).
            outward -= axis * Vector3::dot(outward, axis);
            quad(subMesh, r0[i], r0[j], r1[j], r1[i], outward);
        }
    }
};

// Indices into BodyBuilder::triangles that are also the body mesh's sub-mesh numbers, and so
// select the entry of bodyMaterials.
constexpr int kTorso = 0, kLimbs = 1;

// Positions, bone per vertex and triangles of the surface. Joint rings belong to the parent bone.
BodyBuilder buildBody() {
    BodyBuilder b;
    const Vector3 up = Vector3::up(), right = Vector3::right();
    const Vector3 spineAxis{0, 0, 0}, armAxis{0, (kArmLow + kArmHigh) * 0.5f, 0};

    // Each ring is made once and shared by the tubes on both sides of it, so the surface is joined
    // across bones and sub-meshes. The rings come to 60 vertices in all.
    const auto legEnd = b.verticalRing(kLegEnd, Leg), leg2 = b.verticalRing(kLeg2, Leg),
               leg1 = b.verticalRing(kLeg1, Leg), leg0 = b.verticalRing(kLeg0, Hips);
    const auto spine0 = b.verticalRing(kSpine0, Hips), spine1 = b.verticalRing(kSpine1, Spine);
    const auto low = b.holedRing(kArmLow, Spine), high = b.holedRing(kArmHigh, Spine);
    const auto head0 = b.verticalRing(kHead0, Spine), headEnd = b.verticalRing(kHeadEnd, Head);

    b.polygon(kLimbs, legEnd, -up);
    b.tube(kLimbs, legEnd, leg2, spineAxis, up);
    b.tube(kLimbs, leg2, leg1, spineAxis, up);
    b.tube(kLimbs, leg1, leg0, spineAxis, up);
    b.tube(kTorso, leg0, spine0, spineAxis, up);
    b.tube(kTorso, spine0, spine1, spineAxis, up);
    // The spine around the arm: a full-width strip below and above the hole, and the hole's frame.
    for (const auto& [ring, loop] : {std::pair{spine1, low}, std::pair{head0, high}}) {
        b.quad(kTorso, ring[0], ring[1], loop[1], loop[0], -Vector3::forward());
        // The fan starts at a ring corner on purpose. The four loop corners lie on one straight
        // line, so a fan from loop[1] would contain triangles without area.
        b.polygon(kTorso, {ring[1], ring[2], loop[4], loop[3], loop[2], loop[1]}, right);
        b.quad(kTorso, ring[2], ring[3], loop[5], loop[4], Vector3::forward());
        b.quad(kTorso, ring[3], ring[0], loop[0], loop[5], -right);
    }
    b.quad(kTorso, low[0], low[1], high[1], high[0], -Vector3::forward());
    // The +x side gets two strips, z -0.1 to -0.05 here and 0.05 to 0.1 in the next call. The
    // space between corners 2 and 3 stays open for the arm.
    b.quad(kTorso, low[1], low[2], high[2], high[1], right);
    b.quad(kTorso, low[3], low[4], high[4], high[3], right);
    b.quad(kTorso, low[4], low[5], high[5], high[4], Vector3::forward());
    b.quad(kTorso, low[5], low[0], high[0], high[5], -right);
    b.tube(kTorso, head0, headEnd, spineAxis, up);
    b.polygon(kTorso, headEnd, up);

    // The arm leaves through the hole: its first ring is the hole's rim.
    const std::vector<int> arm0{low[2], low[3], high[3], high[2]};
    // The rim above is listed in armRing's corner order, so the first tube joins like corners. Its
    // vertices are weighted to the spine, the upper arm's parent.
    const auto arm1 = b.armRing(kArm1, UpperArm), forearm0 = b.armRing(kForearm0, UpperArm),
               forearm1 = b.armRing(kForearm1, LowerArm), armEnd = b.armRing(kArmEnd, LowerArm);
    b.tube(kLimbs, arm0, arm1, armAxis, right);
    b.tube(kLimbs, arm1, forearm0, armAxis, right);
    b.tube(kLimbs, forearm0, forearm1, armAxis, right);
    b.tube(kLimbs, forearm1, armEnd, armAxis, right);
    b.polygon(kLimbs, armEnd, right);
    return b;
}

std::vector<engine::Matrix4x4> bindposes() {
    std::vector<engine::Matrix4x4> out;
    // Bones are placed without rotation or scale, so the inverse of a bone's bind transform is
    // just the negated position. For the hips, a vertex at y 1.1 becomes 0.1 in bone space.
    for (const BoneLayout& bone : kBones) out.push_back(engine::Matrix4x4::translate(-bone.position));
    return out;
}

engine::BoneWeight weightTo(int bone) {
    engine::BoneWeight w;
    w.weight0 = 1;
    w.boneIndex0 = bone;
    return w;
}

// Builds the whole surface only to count it, since the bake input needs the number before the mesh
// exists. It is also the index of the first sew vertex.
int surfaceVertexCount() { return static_cast<int>(buildBody().positions.size()); }

// The surface, followed by `sewCount` sew vertices that the bake places.
engine::Mesh& makeBodyMesh(int sewCount) {
    const BodyBuilder body = buildBody();
    std::vector<Vector3> positions = body.positions;
    std::vector<engine::BoneWeight> weights;
    for (int bone : body.bones) weights.push_back(weightTo(bone));
    positions.resize(positions.size() + static_cast<size_t>(sewCount));
    // Sew vertices get the hips as a valid placeholder weight, so that the weights match the
    // positions in number before the bake.
    weights.resize(positions.size(), weightTo(Hips));
    std::vector<engine::Vector2> uvs;
    // The z terms keep front and back apart: corners at z 0.1 and -0.1 with the same x and y
    // differ by 0.06 in u and 0.04 in v. Runs over the sew vertices too, so the counts match.
    for (const Vector3& p : positions) uvs.push_back({p.x * 0.7f + p.z * 0.3f, p.y * 0.8f + p.z * 0.2f});

    engine::Mesh& mesh = engine::Mesh::create("Test Character Body");
    mesh.setVertices(positions);
    mesh.setUVs(0, std::span<const engine::Vector2>(uvs));
    mesh.setSubMeshCount(2);
    mesh.setTriangles(body.triangles[kTorso], kTorso);
    mesh.setTriangles(body.triangles[kLimbs], kLimbs);
    mesh.setBoneWeights(weights);
    mesh.setBindposes(bindposes());
    // Normals need the triangles set above, and tangents need the normals and the UVs, so these
    // two calls come last and in this order.
    mesh.recalculateNormals();
    mesh.recalculateTangents();
    return mesh;
}

// A closed box around the spine, weighted to it.
engine::Mesh& makeShirtMesh() {
    // Stands 0.02 outside the torso in x and z (0.17 against 0.15, 0.12 against 0.1), and lies
    // within the spine's height of 1.1 to 1.55.
    const Vector3 lo{-0.17f, 1.15f, -0.12f}, hi{0.17f, 1.45f, 0.12f};
    BodyBuilder b;
    const std::vector<int> bottom{b.vertex({lo.x, lo.y, lo.z}, Spine), b.vertex({hi.x, lo.y, lo.z}, Spine),
                                  b.vertex({hi.x, lo.y, hi.z}, Spine), b.vertex({lo.x, lo.y, hi.z}, Spine)};
    const std::vector<int> top{b.vertex({lo.x, hi.y, lo.z}, Spine), b.vertex({hi.x, hi.y, lo.z}, Spine),
                               b.vertex({hi.x, hi.y, hi.z}, Spine), b.vertex({lo.x, hi.y, hi.z}, Spine)};
    b.polygon(0, bottom, -Vector3::up());
    b.polygon(0, top, Vector3::up());
    b.tube(0, bottom, top, {0, 0, 0}, Vector3::up());
    engine::Mesh& mesh = engine::Mesh::create("Test Character Shirt");
    mesh.setVertices(b.positions);
    mesh.setTriangles(b.triangles[0]);
    mesh.setBoneWeights(std::vector<engine::BoneWeight>(b.positions.size(), weightTo(Spine)));
    // The full set of bind poses, although only the spine is weighted, because the shirt's
    // renderer is given the whole bone list.
    mesh.setBindposes(bindposes());
    mesh.recalculateNormals();
    return mesh;
}

BakeInput bakeInput(const TestCharacter& c, int surfaceVertexCount) {
    BakeInput input;
    input.smr = c.smr.get();
    input.surfaceVertexCount = surfaceVertexCount;
    auto cutsAlong = [](Vector3 normal, std::initializer_list<Vector3> points) {
        std::vector<BakeCut> cuts;
        for (Vector3 p : points) cuts.push_back({p, normal});
        return cuts;
    };
    const Vector3 up = Vector3::up(), down = -up, right = Vector3::right();
    const float armY = (kArmLow + kArmHigh) * 0.5f;
    // Entries are in Bone order, which lets makeTestCharacter match the baked records to bones by
    // index. Cuts run from the joint outwards and their normals point the same way, so the leg's
    // go down from 0.9 to 0.63 and 0.37. Each point lies in the plane of a mesh ring, in character
    // space, so it fits only while the character stands at the origin. The hips have no cuts.
    input.bones = {
        {c.bones[Hips].get(), {}},
        {c.bones[Spine].get(), cutsAlong(up, {{0, kSpine0, 0}, {0, kSpine1, 0}})},
        {c.bones[Head].get(), cutsAlong(up, {{0, kHead0, 0}})},
        {c.bones[UpperArm].get(), cutsAlong(right, {{kArm0, armY, 0}, {kArm1, armY, 0}})},
        {c.bones[LowerArm].get(), cutsAlong(right, {{kForearm0, armY, 0}, {kForearm1, armY, 0}})},
        {c.bones[Leg].get(), cutsAlong(down, {{0, kLeg0, 0}, {0, kLeg1, 0}, {0, kLeg2, 0}})},
    };
    return input;
}

engine::Material& colouredMaterial(const std::string& name) {
    engine::Material& m = engine::Material::create("Unlit/Texture", name);
    // The same property that makeTestCharacterAssets lists in its colour keywords.
    m.setColor("_Color", engine::Color::white());
    return m;
}

// The position is local to the parent, and the 0.1 scale passes on to children. The material is
// used only when `rendered` is true; otherwise the object is a bare transform.
GameObject& attachment(const std::string& name, Transform& parent, Vector3 localPosition, bool rendered,
                       const Ref<engine::Material>& material) {
    GameObject& o = GameObject::create(name);
    o.transform().setParent(&parent, false);
    o.transform().setLocalPosition(localPosition);
    o.transform().setLocalScale(Vector3::one() * 0.1f);
    if (rendered) {
        o.addComponent<engine::MeshFilter>().sharedMesh = engine::primitiveMesh(engine::PrimitiveType::Cube);
        o.addComponent<engine::MeshRenderer>().setSharedMaterials({material});
    }
    return o;
}

}  // namespace

const std::vector<std::string>& testCharacterBoneNames() {
    // Built on the first call and then kept, so the returned reference stays valid; the order is
    // that of kBones.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const BoneLayout& b : kBones) n.emplace_back(b.name);
        return n;
    }();
    return names;
}

Transform& TestCharacter::bone(const std::string& name) const {
    // Null references are skipped, so a search still works when some bones are gone. A name that
    // matches nothing throws.
    for (const Ref<Transform>& b : bones)
        if (b && b->name() == name) return *b;
    throw std::out_of_range("the test character has no bone " + name);
}

RendBone& TestCharacter::rendBone(const std::string& name) const { return *bone(name).getComponent<RendBone>(); }

TestCharacterAssets makeTestCharacterAssets() {
    TestCharacterAssets a;
    // In sub-mesh order: skin for the torso, cloth for the limbs.
    a.bodyMaterials = {Ref<engine::Material>(&colouredMaterial("Test Skin")),
                       Ref<engine::Material>(&colouredMaterial("Test Cloth"))};
    a.cutMaterial = colouredMaterial("Test Cut");
    a.decalMaterial = colouredMaterial("Test Decal");
    a.globalSettings = engine::AssetStore::create<SO_GlobalSettings>();
    a.colorKeywords = engine::AssetStore::create<SO_ColorKeywords>();
    a.colorKeywords->colorKeywords = {"_Color"};

    // The part template: inactive, kept across scene loads like an asset.
    GameObject& part = GameObject::create("Pooled Part");
    part.addComponent<engine::MeshFilter>();
    part.addComponent<engine::MeshRenderer>();
    part.addComponent<RendPoolable>();
    part.addComponent<RendTags>();
    part.setActive(false);
    engine::SceneManager::dontDestroyOnLoad(part);
    a.defaultReferences = engine::AssetStore::create<SO_DefaultReferences>();
    a.defaultReferences->pooledMesh.reset(&part);
    // The shirt needs no bake, so it is complete here, unlike the body mesh.
    a.shirtMesh = makeShirtMesh();
    return a;
}

TestCharacter makeTestCharacter(TestCharacterAssets& assets, const TestCharacterOptions& options) {
    TestCharacter c;
    GameObject& root = GameObject::create(options.name);
    c.root.reset(&root);
    GameObject& body = GameObject::create("Body");
    body.transform().setParent(&root.transform(), false);
    engine::SkinnedMeshRenderer& smr = body.addComponent<engine::SkinnedMeshRenderer>();
    c.smr.reset(&smr);
    for (const BoneLayout& layout : kBones) {
        GameObject& bone = GameObject::create(layout.name);
        Transform* parent = layout.parent < 0 ? &root.transform() : c.bones[size_t(layout.parent)].get();
        bone.transform().setParent(parent, false);
        // The table holds character-space positions, so this sets the world position while the
        // root is at the origin. The lower arm at x 0.45 thus gets a local x of 0.3 under the
        // upper arm at 0.15.
        bone.transform().setPosition(layout.position);
        c.bones.emplace_back(&bone.transform());
    }
    smr.bones = c.bones;
    smr.rootBone = c.bones[Hips];

    // The model is baked once, by the first character, standing at the origin in its bind pose.
    const BakeInput input = bakeInput(c, surfaceVertexCount());
    // If either one is missing, both are made again, because the cut data belongs to the mesh it
    // was baked with. The sew vertex count has to be known first, as the mesh is created with room
    // for them.
    if (!assets.bodyMesh || !assets.storage) {
        engine::Mesh& mesh = makeBodyMesh(bakeSewVertexCount(input));
        assets.storage = engine::AssetStore::create<SO_Storage>();
        bakeCutData(input, mesh, *assets.storage);
        assets.bodyMesh = mesh;
    }
    smr.sharedMesh = assets.bodyMesh;
    smr.setSharedMaterials(assets.bodyMaterials);
    // Made for each character, unlike the mesh and storage, because the loop below stores this
    // character's own RendBones in them.
    std::vector<BonesClass> records = bakeBoneRecords(input);

    std::vector<Ref<RendBone>> rendBones;
    for (size_t i = 0; i < BoneCount; ++i) {
        const BoneLayout& layout = kBones[i];
        GameObject& bone = c.bones[i]->gameObject();
        auto& rigidbody = bone.addComponent<engine::Rigidbody>();
        // Kinematic bodies follow their transforms, so the character holds its pose and does not
        // fall under gravity.
        rigidbody.setKinematic(true);
        auto& collider = bone.addComponent<engine::BoxCollider>();
        collider.setCenter(layout.segmentCentre);
        collider.setSize(layout.segmentSize * 0.9f);
        RendBone& rendBone = bone.addComponent<RendBone>();
        rendBone._collider.reset(&collider);
        rendBone._rigidbody.reset(&rigidbody);
        rendBone.boneTag = layout.tag;
        rendBone.onDeath = i == Head;
        if (layout.parent >= 0) {
            auto& joint = bone.addComponent<engine::CharacterJoint>();
            // The parent's entry already exists because of the row order in kBones. The hips have
            // no parent and so get no joint.
            joint.setConnectedBody(rendBones[size_t(layout.parent)]->_rigidbody);
            rendBone._joint.reset(&joint);
        }
        rendBones.emplace_back(&rendBone);
        records[i].rendBone = rendBones.back();
    }

    // Head joint at 1.55 plus 0.3 puts the hat's centre at y 1.85; the 0.1 cube then reaches down
    // to 1.8, the top of the head.
    c.hat.reset(&attachment("Hat", *c.bones[Head], {0, 0.3f, 0}, true, assets.bodyMaterials[0]));
    c.holder.reset(&attachment("Holder", *c.bones[LowerArm], {0.3f, 0, 0}, false, {}));
    // The holder's 0.1 scale applies here: the offset of 0.5 becomes 0.05, which puts the knife at
    // x 0.8 (0.45 + 0.3 + 0.05) with an edge of 0.01.
    c.knife.reset(&attachment("Knife", c.holder->transform(), {0.5f, 0, 0}, true, assets.bodyMaterials[1]));

    GameObject& shirt = GameObject::create("Shirt");
    shirt.transform().setParent(&root.transform(), false);
    engine::SkinnedMeshRenderer& shirtRenderer = shirt.addComponent<engine::SkinnedMeshRenderer>();
    shirtRenderer.sharedMesh = assets.shirtMesh;
    shirtRenderer.bones = c.bones;
    shirtRenderer.rootBone = c.bones[Spine];
    shirtRenderer.setSharedMaterials({assets.bodyMaterials[1]});
    c.shirt.reset(&shirtRenderer);

    // The component wakes (and sets itself up) only once it is configured.
    root.setActive(false);
    Rendvane& r = root.addComponent<Rendvane>();
    c.rendvane.reset(&r);
    r._defaultReferences = assets.defaultReferences;
    r._globalSettings = assets.globalSettings;
    r._ColorKeywords = assets.colorKeywords;
    r.storage = assets.storage;
    r.cutMaterial = assets.cutMaterial;
    r.decalMaterial = assets.decalMaterial;
    r.childrenEnum = options.childrenEnum;
    r.skinnedChildren = {c.shirt};
    r.smr = c.smr;
    r.meshCutInitialized = options.meshCutInitialized;
    r.ragdollInitialized = options.ragdollInitialized;
    r.colliderInitialized = options.colliderInitialized;
    r.center = c.bones[Hips];
    // Has to come after the loop that fills in rendBone and before the records are moved away
    // below. The first record is the hips', matching center.
    r.centerBonesClass = records.front();
    r.bones = c.bones;
    r.bonesClasses = std::move(records);
    // The links back to the component are set while the root is still inactive, so they are in
    // place when it wakes.
    for (const Ref<RendBone>& bone : rendBones) bone->rendvane = c.rendvane;

    // Moved only now, since the bake and the bone placement assumed the origin; the bones and
    // attachments follow as children. With activate off, the caller can change the component
    // further before activating the root.
    root.transform().setPosition(options.position);
    if (options.activate) root.setActive(true);
    return c;
}

TestCharacter makeTestCharacter(const TestCharacterOptions& options) {
    // Fresh assets on each call, so each character made this way bakes its own mesh and storage.
    // Use the other overload to share them.
    TestCharacterAssets assets = makeTestCharacterAssets();
    return makeTestCharacter(assets, options);
}

}  // namespace testing_support
