// The CPU renderer, render textures, readable textures with PNG, command buffers and materials.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/mesh/mesh_filter.h"
#include "engine/mesh/primitives.h"
#include "engine/render/camera.h"
#include "engine/render/capture.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_objects.h"
#include "engine/render/screen_overlays.h"
#include "engine/render/shader.h"
#include "engine/render/texture_2d.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/instantiate.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Shared helpers for pixel tests: a scene is built from primitives with flat materials, rendered
// into the camera's own target, copied back into a texture and checked texel by texel. Unlit
// colours and a black background make exact equality possible, so a wrong pixel can't hide behind
// shading.
class RenderTest : public testing_support::EngineTest {
protected:
    // A camera at (0, 0, -3) looking along +Z with a black background.
    Camera& camera(int size = 64) {
        GameObject& go = GameObject::create("camera");
        go.transform().setPosition({0, 0, -3});
        Camera& cam = go.addComponent<Camera>();
        cam.backgroundColor = Color::black();
        // The target is square, so the horizontal and vertical half angles are equal. The depth
        // bits let overlapping surfaces be ordered by distance.
        cam.targetTexture = RenderTexture::make(size, size, 24);
        return cam;
    }
    // Makes a new material on each call, so recolouring one primitive leaves the others as they
    // were.
    static Material& colour(Color c) {
        Material& m = Material::create("Unlit/Color", "colour");
        m.setColor(c);
        return m;
    }
    static GameObject& primitive(PrimitiveType type, Color c, Vector3 position = {}) {
        GameObject& go = createPrimitive(type);
        go.transform().setPosition(position);
        // Set as the shared material, so the renderer uses this object itself rather than an
        // instance of it.
        go.getComponent<MeshRenderer>()->setSharedMaterial(colour(c));
        return go;
    }
    // Copies the whole target through the active render target, which readPixels takes its source
    // from. The active target is null afterwards, whatever it was before. Each call returns a new
    // texture, so an image read earlier keeps its pixels when the target is drawn to again.
    static Texture2D& read(RenderTexture& target) {
        Texture2D& t = Texture2D::make(target.width(), target.height());
        RenderTexture::setActive(target);
        t.readPixels(Rect{0, 0, static_cast<float>(target.width()), static_cast<float>(target.height())}, 0, 0);
        t.apply();
        RenderTexture::setActive(nullptr);
        return t;
    }
    // Counts exact matches in all four channels; a pixel that is off by one step or differs only
    // in alpha isn't counted.
    static int count(const Texture2D& t, Color32 c) {
        int n = 0;
        for (const Color32& p : t.getPixels32()) n += p == c ? 1 : 0;
        return n;
    }
    static constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlack{0, 0, 0, 255};
};

TEST_F(RenderTest, ARenderedCubeWritesAPngWithTheExpectedCoverageAndColour) {
    Camera& cam = camera();
    // The cube sits at the origin, so its front face is at z = -0.5, 2.5 units from the camera.
    primitive(PrimitiveType::Cube, Color::red());
    const std::string path = (std::filesystem::temp_directory_path() / "render_test_cube.png").string();
    ASSERT_TRUE(captureCameraToPng(cam, 64, 64, path));

    const Ref<Texture2D> png = AssetDatabase::load<Texture2D>(path);
    ASSERT_TRUE(png);
    // The checks below use the loaded pixels, so the file can go as soon as it has been read.
    std::remove(path.c_str());
    EXPECT_EQ(png->width(), 64);
    EXPECT_EQ(png->getPixel32(32, 32), kRed);
    EXPECT_EQ(png->getPixel32(2, 2), kBlack);
    EXPECT_EQ(png->getPixel32(61, 61), kBlack);
    // The front face spans 0.5 / (2.5 tan 30 deg) of the half height: 22.2 pixels a side.
    const float side = 0.5f / (2.5f * std::tan(30.0f * mathf::Deg2Rad)) * 64.0f;
    // 22.17 squared is about 491 pixels. The tolerance of 44 is about one row plus one column,
    // which covers the choice of which edge pixels count as inside.
    EXPECT_NEAR(count(*png, kRed), side * side, side * 2);
    // Each pixel is exactly red or exactly black, so the silhouette has no blended edge and the
    // PNG round trip changes no colour.
    EXPECT_EQ(count(*png, kRed) + count(*png, kBlack), 64 * 64);
    // Symmetric about the centre.
    for (int i = 0; i < 64; ++i) EXPECT_EQ(png->getPixel32(i, 32), png->getPixel32(63 - i, 32)) << i;
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(RenderTest, BackFacesAreCulledAndNearerSurfacesWin) {
    Camera& cam = camera(32);
    GameObject& quad = primitive(PrimitiveType::Quad, Color::red());
    cam.render();
    EXPECT_EQ(read(*cam.targetTexture).getPixel32(16, 16), kRed);

    // Seen from behind the quad faces away.
    quad.transform().setRotation(Quaternion::euler(0, 180, 0));
    // The same target is reused, so black here also shows that render() clears the red left by the
    // first pass.
    cam.render();
    EXPECT_EQ(read(*cam.targetTexture).getPixel32(16, 16), kBlack);

    // A nearer green quad drawn after and a farther one drawn before: green in front of red.
    quad.transform().setRotation(Quaternion::identity());
    // The quads are 2 (green), 3 (red) and 4 (blue) units from the camera and overlap at the
    // centre pixel. Blue is created last, so a picture that simply followed creation order would
    // not end up green.
    primitive(PrimitiveType::Quad, Color::green(), {0, 0, -1});
    primitive(PrimitiveType::Quad, Color::blue(), {0, 0, 1});
    cam.render();
    EXPECT_EQ(read(*cam.targetTexture).getPixel32(16, 16), kGreen);
}

TEST_F(RenderTest, TextureCoordinatesArePerspectiveCorrect) {
    // A floor quad seen at a grazing angle, red on its near half and green on its far half.
    Texture2D& halves = Texture2D::make(64, 1);
    // Texels 0 to 31 are red and 32 to 63 green, so the colour changes at u = 0.5, which is z = 4
    // on a floor 8 units deep.
    for (int x = 0; x < 64; ++x) halves.setPixel(x, 0, x < 32 ? Color::red() : Color::green());
    halves.apply();
    Mesh& floor = Mesh::create("floor");
    floor.setVertices(std::vector<Vector3>{{-1, 0, 0}, {1, 0, 0}, {-1, 0, 8}, {1, 0, 8}});
    // u runs along the depth.
    floor.setUVs(0, std::span<const Vector2>(std::vector<Vector2>{{0, 0.5f}, {0, 0.5f}, {1, 0.5f}, {1, 0.5f}}));
    // Two triangles share the diagonal between vertices 1 and 2, both wound to face up towards the
    // camera.
    floor.setTriangles(std::vector<int>{2, 1, 0, 1, 2, 3});
    GameObject& go = GameObject::create("floor");
    go.addComponent<MeshFilter>().sharedMesh = floor;
    Material& m = Material::create("Unlit/Texture");
    m.setMainTexture(halves);
    go.addComponent<MeshRenderer>().setSharedMaterial(m);

    GameObject& camGo = GameObject::create("camera");
    camGo.transform().setPosition({0, 1, -1});
    // Pitches the camera down by 20 degrees, so near and far parts of the floor are foreshortened
    // very differently.
    camGo.transform().setRotation(Quaternion::euler(20, 0, 0));
    Camera& cam = camGo.addComponent<Camera>();
    cam.targetTexture = RenderTexture::make(64, 64, 24);
    cam.render();
    const Texture2D& image = read(*cam.targetTexture);
    // The texture's middle (z = 4) lies on row `mid`, well above the middle of the floor's rows.
    const int mid = static_cast<int>(cam.worldToScreenPoint({0, 0, 4}).y);
    const int nearRow = static_cast<int>(cam.worldToScreenPoint({0, 0, 0.1f}).y);
    // Guards the setup: the colour change must lie well above the near edge, or the two samples
    // below would prove little.
    ASSERT_GT(mid - nearRow, 10);
    // One row is skipped on either side of the boundary, and the 0.9 thresholds leave room for
    // some filtering between the red and green texels.
    const Color below = image.getPixel(32, mid - 1), above = image.getPixel(32, mid + 1);
    EXPECT_GT(below.r, 0.9f);
    EXPECT_GT(above.g, 0.9f);
}

TEST_F(RenderTest, TrianglesCrossingTheNearPlaneAreClipped) {
    GameObject& camGo = GameObject::create("camera");
    camGo.transform().setPosition({0, 1, 0});
    Camera& cam = camGo.addComponent<Camera>();
    cam.backgroundColor = Color::black();
    cam.targetTexture = RenderTexture::make(40, 30, 24);
    GameObject& ground = primitive(PrimitiveType::Plane, Color::green());
    // The plane now reaches far behind the camera as well as ahead. Its triangles have corners on
    // both sides of the near plane, where dividing by depth without clipping would give
    // meaningless positions.
    ground.transform().setLocalScale({100, 1, 100});
    cam.render();
    const Texture2D& image = read(*cam.targetTexture);
    // Row 0 is the bottom of the image, so the ground fills the low rows and the background the
    // high ones.
    EXPECT_EQ(image.getPixel32(20, 0), kGreen);
    EXPECT_EQ(image.getPixel32(0, 5), kGreen);
    EXPECT_EQ(image.getPixel32(20, 29), kBlack);
    EXPECT_EQ(count(image, kGreen) + count(image, kBlack), 40 * 30);
    // The camera looks level, so the horizon falls at half height: 15 of 30 rows, 600 pixels. The
    // tolerance of 80 is two rows.
    EXPECT_NEAR(count(image, kGreen), 40 * 15, 40 * 2);
}

TEST_F(RenderTest, ExtraMaterialsDrawTheLastSubMeshAgain) {
    Camera& cam = camera(16);
    GameObject& quad = primitive(PrimitiveType::Quad, Color::red());
    const Ref<MeshRenderer> r = quad.getComponent<MeshRenderer>();
    // The quad has one sub-mesh and two materials. The second pass covers the same surface at the
    // same depth, so green shows only if a fragment of equal depth passes the depth test.
    r->setSharedMaterials({r->sharedMaterial(), colour(Color::green())});
    cam.render();
    EXPECT_EQ(read(*cam.targetTexture).getPixel32(8, 8), kGreen);
    // A disabled renderer is skipped for all its materials, leaving just the background.
    r->setEnabled(false);
    cam.render();
    EXPECT_EQ(read(*cam.targetTexture).getPixel32(8, 8), kBlack);
}

TEST_F(RenderTest, RenderTexturesAreClearedPooledAndRefuseZeroSizes) {
    RenderTexture& wide = RenderTexture::make(8, 4);
    EXPECT_FALSE(wide.isCreated());
    // The buffer can be used without an explicit create(): 8 x 4 gives 32 texels, starting as
    // transparent black.
    ASSERT_EQ(wide.colorBuffer().size(), 32u);
    EXPECT_EQ(wide.colorBuffer()[5], (Color32{0, 0, 0, 0}));
    // No depth bits were asked for, so there is no depth storage, and the clear below must cope
    // with a depth flag that has nothing to act on.
    EXPECT_TRUE(wide.depthBuffer().empty());
    wide.clear(true, true, Color::red());
    // Release drops the contents. The next access starts from transparent black again, not from
    // the red just written.
    wide.release();
    EXPECT_FALSE(wide.isCreated());
    EXPECT_EQ(wide.colorBuffer()[5], (Color32{0, 0, 0, 0}));

    RenderTexture& empty = RenderTexture::make(0, 16);
    EXPECT_TRUE(log.contains("RenderTexture of 0 x 16"));
    // A zero size is reported when the texture is made, but the object still exists. It can't be
    // created and its buffer stays empty.
    EXPECT_FALSE(empty.create());
    EXPECT_TRUE(empty.colorBuffer().empty());
    Camera& cam = camera();
    cam.targetTexture = empty;
    primitive(PrimitiveType::Cube, Color::red());
    // This render and the blit below have no expectation of their own: what is tested is that
    // drawing to a target without pixels returns normally.
    cam.render();
    Graphics::blit(Ref<Texture>(wide), empty);
    // Unlike make, which hands back an object for a zero size, a temporary of negative size is a
    // null reference.
    EXPECT_FALSE(RenderTexture::getTemporary(-1, 4));

    const Ref<RenderTexture> a = RenderTexture::getTemporary(16, 16, 24);
    const Ref<RenderTexture> b = RenderTexture::getTemporary(16, 16, 24);
    // Both are held at the same time, so equal descriptions must not yield the same texture.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->hasDepthBuffer());
    RenderTexture::releaseTemporary(a);
    // Once released, a matching request gets the pooled texture back instead of a new one.
    EXPECT_EQ(RenderTexture::getTemporary(16, 16, 24), a);
    EXPECT_NE(RenderTexture::getTemporary(16, 16, 0), a);
    // Emptied so that the message checked below can come only from releasing a texture that make
    // created and the pool doesn't own.
    log.clear();
    RenderTexture::releaseTemporary(wide);
    EXPECT_TRUE(log.contains("not a temporary one"));
}

TEST_F(RenderTest, ReadableTexturesReadTheActiveTargetAndRoundTripThroughPng) {
    Texture2D& t = Texture2D::make(4, 2);
    t.readPixels(Rect{0, 0, 4, 2}, 0, 0);
    EXPECT_TRUE(log.contains("no active render target"));

    RenderTexture& target = RenderTexture::make(4, 2);
    target.clear(false, true, Color(0, 0, 1, 1));
    // Texels are stored row by row, so index 6 in a texture 4 wide is 1 * 4 + 2.
    target.colorBuffer()[6] = Color32{10, 20, 30, 40};  // (2, 1)
    RenderTexture::setActive(target);
    t.readPixels(Rect{0, 0, 4, 2}, 0, 0);
    EXPECT_EQ(t.getPixel32(2, 1), (Color32{10, 20, 30, 40}));
    EXPECT_EQ(t.getPixel32(0, 0), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(t.getPixel32(-5, 9), t.getPixel32(0, 1));  // clamped

    // Samplers see pixel writes only after apply.
    t.setPixel(0, 0, Color::red());
    // (0.125, 0.25) is the centre of texel (0, 0) in a 4 x 2 texture, so neighbours don't mix in.
    // It still reads as transparent black because nothing has been applied yet, not even the
    // earlier readPixels.
    EXPECT_EQ(t.sample({0.125f, 0.25f}), Color(0, 0, 0, 0));
    t.apply();
    EXPECT_EQ(t.sample({0.125f, 0.25f}), Color::red());

    const std::vector<uint8_t> png = t.encodeToPNG();
    ASSERT_GT(png.size(), 8u);
    // The second byte of the PNG signature is the letter P.
    EXPECT_EQ(png[1], 'P');
    Texture2D& back = Texture2D::make(1, 1);
    // Loading resizes the 1 x 1 texture to the size of the image.
    ASSERT_TRUE(back.loadImage(png));
    EXPECT_EQ(back.width(), 4);
    // All four channels survive, including the alpha of 40 at (2, 1).
    EXPECT_EQ(back.getPixels32(), t.getPixels32());
    // A failed load returns false and leaves the earlier image in place, so the width is still 4
    // below.
    EXPECT_FALSE(back.loadImage(std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_TRUE(log.contains("are not an image"));
    EXPECT_EQ(back.width(), 4);

    // A full-screen copy reproduces the texture exactly.
    RenderTexture& copy = RenderTexture::make(4, 2);
    // Source and target have the same size, so each target pixel centre falls on a texel centre.
    Graphics::blit(Ref<Texture>(t), copy);
    EXPECT_EQ(copy.colorBuffer()[6], (Color32{10, 20, 30, 40}));
    EXPECT_EQ(copy.colorBuffer()[0], (Color32{255, 0, 0, 255}));
    // The active target is static state and would otherwise still point at the target of this
    // test.
    RenderTexture::setActive(nullptr);
}

TEST_F(RenderTest, ACommandBufferPaintsAMaskInTextureSpace) {
    // A 2 x 2 quad in XZ (facing up) whose texture coordinates run with x and z.
    GameObject& floor = primitive(PrimitiveType::Plane, Color::white());
    floor.transform().setLocalScale({0.2f, 1, 0.2f});
    const Ref<Renderer> renderer = floor.getComponent<MeshRenderer>();
    RenderTexture& mask = RenderTexture::make(64, 64);
    Material& painter = Material::create("Hidden/TextureSpacePaint", "painter");
    EXPECT_TRUE(painter.hasProperty("_Center"));
    EXPECT_TRUE(painter.hasProperty("_BlendOp"));
    // With full hardness the mark has the same strength from its centre to its edge, so the texels
    // checked below reach full white together.
    painter.setFloat("_Hardness", 1.0f);
    // Each pass adds half, so two passes give 0.5 + 0.5 = 1, which is 255.
    painter.setFloat("_Strength", 0.5f);
    painter.setFloat("_Radius", 0.25f);
    painter.setInt("_BlendOp", 0);
    // uv (0.25, 0.75) is world (-0.5, 0, 0.5).
    painter.setVector(Shader::propertyToID("_Center"), Vector4(-0.5f, 0, 0.5f, 0));

    // Commands are only recorded here. The drawing places vertices by their texture coordinates,
    // while the distance to the centre is measured in world units.
    CommandBuffer buffer("UV Space Renderer");
    buffer.setRenderTarget(mask);
    buffer.drawRenderer(renderer, painter, 0);
    Graphics::executeCommandBuffer(buffer);
    Graphics::executeCommandBuffer(buffer);  // adds up
    // Executing doesn't use up the commands, which is why the same buffer could be run twice.
    EXPECT_EQ(buffer.commandCount(), 2);
    // The buffer's own render target doesn't remain as the active one after execution.
    EXPECT_FALSE(RenderTexture::active());

    // Turns texture coordinates into a buffer index: (0.25, 0.75) is column 16 of row 48, index 48
    // * 64 + 16 = 3088.
    auto texel = [&](float u, float v) {
        return mask.colorBuffer()[static_cast<size_t>(v * 64) * 64 + static_cast<size_t>(u * 64)];
    };
    EXPECT_EQ(texel(0.25f, 0.75f), (Color32{255, 255, 255, 255}));
    // This is world (-0.4, 0, 0.4), about 0.14 from the centre and so inside the radius of 0.25.
    EXPECT_EQ(texel(0.30f, 0.70f), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(texel(0.75f, 0.25f), (Color32{0, 0, 0, 0}));
    // The mirror image of the mark in v. It would be painted if the rows were written upside down.
    EXPECT_EQ(texel(0.25f, 0.25f), (Color32{0, 0, 0, 0}));
    // The radius (0.25 world units, 1/8 of the texture) bounds the mark: about pi r^2 texels.
    int marked = 0;
    for (const Color32& c : mask.colorBuffer()) marked += c.r > 0 ? 1 : 0;
    // A radius of 8 texels gives about 201 marked texels; the margin of 20 allows for the stepped
    // edge of the disc.
    EXPECT_NEAR(marked, mathf::PI * 8 * 8, 20);

    // Bad commands are reported and skipped.
    log.clear();
    CommandBuffer bad("bad");
    bad.setRenderTarget(mask);
    // The plane has no sub-mesh 3. The null material in the next command must still be reported,
    // so one bad command doesn't end the run.
    bad.drawRenderer(renderer, painter, 3);
    bad.drawRenderer(renderer, nullptr, 0);
    Graphics::executeCommandBuffer(bad);
    EXPECT_TRUE(log.contains("has no sub-mesh 3"));
    EXPECT_TRUE(log.contains("material to draw with is null"));
}

TEST_F(RenderTest, TheMaskedDecalDrawsItsBaseMapOnlyWhereTheMaskIsSet) {
    // A 1 x 1 target looking at one texel of a quad whose texture coordinates are all (u, 0.5).
    Texture2D& base = Texture2D::make(1, 1);
    base.setPixel(0, 0, Color::red());
    base.apply();
    // The two mask texels have their centres at u = 0.25 and u = 0.75, the values drawAt is called
    // with, so neither sample mixes both.
    Texture2D& mask = Texture2D::make(2, 1);
    mask.setPixel(0, 0, Color(0, 0, 0, 0));
    mask.setPixel(1, 0, Color(1, 1, 1, 1));
    mask.apply();
    Material& decal = Material::create("Unlit/MaskedDecal", "decal");
    EXPECT_TRUE(decal.hasProperty("_MaskTexture"));
    EXPECT_TRUE(decal.hasProperty("_BaseMap"));
    decal.setTexture("_BaseMap", Ref<Texture>(base));
    decal.setTexture("_MaskTexture", Ref<Texture>(mask));

    // Draws one pixel at a chosen u. The quad, mesh and target are new on each call, so one result
    // can't affect the next.
    auto drawAt = [&](float u) {
        GameObject& quad = GameObject::create("quad");
        Mesh& mesh = Mesh::create("quad");
        mesh.setVertices(std::vector<Vector3>{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
        mesh.setUVs(0, std::vector<Vector2>{{u, 0.5f}, {u, 0.5f}, {u, 0.5f}, {u, 0.5f}});
        // Both windings are listed, so the quad is visible whichever side counts as its front.
        mesh.setTriangles(std::vector<int>{0, 2, 1, 0, 3, 2, 0, 1, 2, 0, 2, 3});
        quad.addComponent<MeshFilter>().sharedMesh = Ref<Mesh>(mesh);
        const Ref<Renderer> renderer(&quad.addComponent<MeshRenderer>());
        RenderTexture& target = RenderTexture::make(1, 1);
        // Blue stands for the surface beneath the decal, and shows through wherever the decal adds
        // nothing.
        target.clear(false, true, Color::blue());
        CommandBuffer buffer("decal");
        buffer.setRenderTarget(target);
        buffer.drawRenderer(renderer, decal, 0);
        Graphics::executeCommandBuffer(buffer);
        // The colour is returned by value, so the result doesn't depend on the target's buffer.
        return target.colorBuffer()[0];
    };
    // Mask 0: the surface stays; mask 1: the base map replaces it.
    EXPECT_EQ(drawAt(0.25f), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(drawAt(0.75f), (Color32{255, 0, 0, 255}));
}

TEST_F(RenderTest, MaterialsKeepPropertiesByIdAndRenderersCopyThemOnFirstAccess) {
    EXPECT_EQ(Shader::propertyToID("_Strength"), Shader::propertyToID("_Strength"));
    EXPECT_NE(Shader::propertyToID("_Strength"), Shader::propertyToID("_Radius"));
    EXPECT_EQ(Shader::propertyName(Shader::propertyToID("_Radius")), "_Radius");

    Material& m = Material::create("Unlit/Texture", "Skin");
    EXPECT_TRUE(m.hasProperty("_MainTex"));
    EXPECT_FALSE(m.hasProperty("_Glow"));
    EXPECT_EQ(m.color(), Color::white());  // the shader's default
    // The shader doesn't declare this property, but setting a value is enough for hasProperty to
    // report it.
    m.setFloat("_Glow", 2.5f);
    m.setInt("_Mode", 3);
    m.setColor("_Tint", Color::red());
    EXPECT_TRUE(m.hasProperty("_Glow"));
    EXPECT_EQ(m.getFloat("_Glow"), 2.5f);
    EXPECT_EQ(m.getInt("_Mode"), 3);
    EXPECT_EQ(m.getFloat("_Mode"), 0.0f);  // another kind reads as zero
    Material& copy = Material::createCopy(m);
    EXPECT_EQ(copy.name(), "Skin");
    EXPECT_EQ(copy.getColor("_Tint"), Color::red());
    // The copy has its own values, so the 2.5 in the source stays.
    copy.setFloat("_Glow", 1);
    EXPECT_EQ(m.getFloat("_Glow"), 2.5f);

    GameObject& go = createPrimitive(PrimitiveType::Cube);
    const Ref<MeshRenderer> r = go.getComponent<MeshRenderer>();
    // The same material fills both slots, which shows below that instances are made per slot and
    // not per distinct material.
    r->setSharedMaterials({m, m});
    const std::vector<Ref<Material>> own = r->materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], Ref<Material>(m));
    EXPECT_NE(own[0], own[1]);
    EXPECT_EQ(own[0]->name(), "Skin (Instance)");
    // The instances replace the shared materials in the renderer, so both getters now give the
    // same list.
    EXPECT_EQ(r->sharedMaterials(), own);
    EXPECT_EQ(r->materials(), own);  // made once
    own[0]->setColor(Color::green());
    EXPECT_EQ(m.color(), Color::white());
    // Materials assigned as the array are used as they are.
    r->setMaterials({own[0], own[1], m});
    // Access through materials() doesn't turn m into another instance here, because the array was
    // assigned explicitly.
    EXPECT_EQ(r->materials()[2], Ref<Material>(m));

    const Ref<GameObject> clone = instantiate(Ref<GameObject>(go));
    const Ref<MeshRenderer> cr = clone->getComponent<MeshRenderer>();
    // Cloning copies references only. The clone shares the materials until its own first call to
    // materials().
    EXPECT_EQ(cr->sharedMaterials(), r->sharedMaterials());
    const std::vector<Ref<Material>> cloneOwn = cr->materials();
    EXPECT_NE(cloneOwn[0], own[0]);
    // The clone's instance is copied from own[0] as it is now, so it carries the green set above,
    // and the original renderer keeps its own.
    EXPECT_EQ(cloneOwn[0]->color(), Color::green());
    EXPECT_EQ(r->materials()[0], own[0]);

    EXPECT_FALSE(GraphicsSettings::currentRenderPipeline());
}

TEST_F(RenderTest, MaterialAssetsLoadFromJson) {
    const std::string path = (std::filesystem::temp_directory_path() / "render_test_material.json").string();
    {
        FILE* f = std::fopen(path.c_str(), "w");
        // Values are grouped by kind, matching the separate float, int, colour, vector and texture
        // setters. A null texture is accepted and must cause no warning.
        std::fputs(R"({"type": "Material", "name": "Painter", "shader": "Hidden/TextureSpacePaint",
                       "enableInstancing": true, "floats": {"_Radius": 0.5}, "ints": {"_BlendOp": 2},
                       "colors": {"_Color": "#ff0000"}, "vectors": {"_Center": [1, 2, 3, 0]},
                       "textures": {"_MaskTexture": null}})",
                   f);
        std::fclose(f);
    }
    const Ref<Material> m = AssetDatabase::load<Material>(path);
    std::remove(path.c_str());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name(), "Painter");
    EXPECT_EQ(m->shaderName(), "Hidden/TextureSpacePaint");
    EXPECT_TRUE(m->enableInstancing);
    EXPECT_EQ(m->getFloat("_Radius"), 0.5f);
    EXPECT_EQ(m->getInt("_BlendOp"), 2);
    // color() reads the _Color entry. The hex text has no alpha digits, and the result is opaque
    // red.
    EXPECT_EQ(m->color(), Color::red());
    EXPECT_EQ(m->getVector("_Center"), Vector4(1, 2, 3, 0));
    EXPECT_TRUE(m->hasProperty("_MaskTexture"));
    EXPECT_EQ(log.count(LogLevel::Warning), 0);
}

TEST_F(RenderTest, FlatRectanglesBlendByTheirAlphaAndStayInsideTheTarget) {
    RenderTexture& target = RenderTexture::make(8, 4);
    target.clear(false, true, Color::black());
    struct Case {
        const char* what;
        Rect rect;
        Color color;
        int covered;      // pixels changed
        Color32 at11;     // the pixel (1, 1)
    };
    // The cases build on one another, since the target isn't cleared in between. Half blue over
    // red gives 127.5, rounded to 128. For the fractional rectangle, x runs from 1.6 to 3.6 and y
    // from 0.4 to 1.6: the centres 2.5 and 3.5, and 0.5 and 1.5, lie inside, making 4 pixels that
    // leave out (1, 1). The one reaching outside keeps columns 6 and 7 of rows 2 and 3.
    const Case cases[] = {
        {"opaque", {0, 0, 2, 2}, Color::red(), 4, {255, 0, 0, 255}},
        {"half alpha over red", {1, 1, 1, 1}, Color(0, 0, 1, 0.5f), 1, {128, 0, 128, 255}},
        {"edges round to pixel centres", {1.6f, 0.4f, 2.0f, 1.2f}, Color::green(), 4, {128, 0, 128, 255}},
        {"partly outside", {6, 2, 10, 10}, Color::white(), 4, {128, 0, 128, 255}},
        {"not finite", {std::nanf(""), 0, 4, 4}, Color::white(), 0, {128, 0, 128, 255}},
        {"huge", {-1e30f, -1e30f, 2e30f, 0}, Color::white(), 0, {128, 0, 128, 255}},
        {"negative size", {4, 4, -3, -3}, Color::white(), 0, {128, 0, 128, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Color32> before(target.colorBuffer().begin(), target.colorBuffer().end());
        Graphics::fillRect(target, c.rect, c.color);
        int changed = 0;
        // A pixel counts only if its value differs, so each case that should paint uses a colour
        // unlike what lies beneath.
        for (size_t i = 0; i < before.size(); ++i) changed += before[i] == target.colorBuffer()[i] ? 0 : 1;
        EXPECT_EQ(changed, c.covered);
        EXPECT_EQ(target.colorBuffer()[8 + 1], c.at11);
    }
}

TEST_F(RenderTest, ATextureStretchesOverItsRectangleTimesTheTint) {
    Texture2D& halves = Texture2D::make(4, 1);
    for (int x = 0; x < 4; ++x) halves.setPixel(x, 0, x < 2 ? Color::red() : Color::white());
    halves.apply();
    RenderTexture& target = RenderTexture::make(16, 8);
    target.clear(false, true, Color::black());
    // The rectangle covers columns 4 to 11 and rows 2 to 5, so the texture's red half ends at
    // column 8. Multiplying by the tint leaves red alone and takes the blue out of white.
    Graphics::drawTexture(target, {4, 2, 8, 4}, halves, Color(1, 1, 0, 1));
    const Texture2D& image = read(target);
    EXPECT_EQ(image.getPixel32(5, 3), (Color32{255, 0, 0, 255}));    // left half: red
    EXPECT_EQ(image.getPixel32(10, 4), (Color32{255, 255, 0, 255}));  // right half: white tinted yellow
    EXPECT_EQ(image.getPixel32(3, 3), kBlack);
    EXPECT_EQ(image.getPixel32(8, 6), kBlack);
    // Just the 32 pixels of the rectangle changed; the other 96 are still black.
    EXPECT_EQ(count(image, kBlack), 16 * 8 - 8 * 4);
    // A target drawn into itself reads what it held.
    Graphics::drawTexture(target, {0, 0, 16, 8}, target);
    EXPECT_EQ(read(target).getPixels32(), image.getPixels32());
}

TEST_F(RenderTest, CapturesPaintTheScreenOverlaysInOrderOverTheSceneAndCameraRendersDoNot) {
    Camera& cam = camera(16);
    primitive(PrimitiveType::Quad, Color::red());
    std::vector<std::string> painted;
    ScreenOverlays& overlays = runtime.system<ScreenOverlays>();
    // Added first but with the higher order, so the expected sequence below comes from the numbers
    // and not from the order of registration.
    overlays.add(5, [&](RenderTexture& t) {
        painted.push_back("top");
        Graphics::fillRect(t, {0, 0, 4, 4}, Color::blue());
    });
    overlays.add(1, [&](RenderTexture& t) {
        painted.push_back("bottom");
        Graphics::fillRect(t, {0, 0, 8, 8}, Color::green());
    });
    // The capture has its own 32 x 32 size, separate from the camera's 16 x 16 target, and the
    // overlay rectangles are in pixels of the capture.
    const Ref<Texture2D> image = captureCamera(cam, 32, 32);
    ASSERT_TRUE(image);
    EXPECT_EQ(painted, (std::vector<std::string>{"bottom", "top"}));
    // Both rectangles cover (1, 1), and the one painted later wins. (6, 6) lies in the green one
    // alone, and (16, 16) in neither, so the scene shows there.
    EXPECT_EQ(image->getPixel32(1, 1), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(image->getPixel32(6, 6), kGreen);
    EXPECT_EQ(image->getPixel32(16, 16), kRed);

    painted.clear();
    cam.render();
    EXPECT_TRUE(painted.empty());
    EXPECT_EQ(read(*cam.targetTexture).getPixel32(1, 1), kBlack);
}

}  // namespace
