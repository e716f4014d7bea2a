#pragma once
// Shaders are C++ functions registered by name. A material names its shader; when the renderer draws
// with the material it binds the material's values once (bind), runs the vertex function on every
// vertex, clips and rasterises the triangles, and runs the fragment function on every covered pixel
// with the varyings interpolated perspective-correctly.
//
// Built-in shaders:
//   "Unlit/Color"    "_Color"
//   "Unlit/Texture"  "_MainTex" times "_Color" (texture channel 0)
//   "Standard"       "_MainTex" times "_Color", lit by a fixed light from above and behind the camera
//                    (direction (0.3, -0.8, 0.5)) plus ambient 0.35; the stand-in for lit materials
//   "Hidden/TextureSpacePaint"
//                    draws a mesh by its texture channel 0 into the target: texel (u, v) of the target
//                    is the surface point at (u, v). Marks the surface within "_Radius" world units of
//                    "_Center" (xyz, world space) with "_Strength" (falloff from "_Hardness" x radius
//                    to the radius; hardness 1 gives a hard edge); "_BlendOp" 0 adds the mark to the
//                    target, 1 subtracts it, 2 keeps the larger value. The mark goes into all four
//                    channels; nothing is culled or depth tested.
//   "Unlit/MaskedDecal"
//                    a layer drawn over a surface: "_BaseMap" times "_Color" where "_MaskTexture"
//                    (its red channel, texture channel 0) is set, blended over what is there by the
//                    mask times the colour's alpha; where the mask is 0 (or missing) the pixel is left
//                    untouched. Depth tested (equal depth passes), no depth write.
// A material whose shader is not registered draws as "Unlit/Texture" (one warning per name).

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"

namespace engine {

enum class CullMode { Off, Front, Back };

struct ShaderPropertyInfo {
    std::string name;
    Material::Value defaultValue;
};

// What a vertex function reads. Streams a mesh lacks read as zero (colour as white).
struct ShaderVertexInput {
    Vector3 position;  // object space
    Vector3 normal;
    Vector4 tangent;
    Color color = Color::white();
    Vector4 uv0, uv1;
};

// Values of one draw, filled by the renderer (matrices, target size) and by the shader's bind
// function (anything it reads from the material). Slots are the shader's to use as it likes.
struct ShaderUniforms {
    Matrix4x4 objectToWorld;
    Matrix4x4 worldToClip;   // view and projection
    Matrix4x4 objectToClip;  // worldToClip * objectToWorld
    int targetWidth = 0, targetHeight = 0;
    Color color = Color::white();
    const Texture* texture = nullptr;
    const Texture* textures[2] = {};  // further textures, for shaders that read more than one
    float floats[8] = {};
    int ints[4] = {};
    Vector4 vectors[4];
};

inline constexpr int MaxVaryings = 12;
struct ShaderVertexOutput {
    Vector4 clip;  // clip space: visible when -w <= x, y, z <= w
    float varyings[MaxVaryings] = {};
};

struct ShaderProgram {
    std::vector<ShaderPropertyInfo> properties;  // declared properties with their defaults
    int varyingCount = 0;                         // [Limit: 0..MaxVaryings]
    CullMode cull = CullMode::Back;
    bool depthTest = true;
    bool depthWrite = true;
    void (*bind)(const Material& material, ShaderUniforms& uniforms) = nullptr;
    void (*vertex)(const ShaderVertexInput& in, const ShaderUniforms& uniforms, ShaderVertexOutput& out) = nullptr;
    // Returns false to leave the pixel untouched. `destination` is the target's current colour.
    bool (*fragment)(const float* varyings, const ShaderUniforms& uniforms, Color destination, Color& out) = nullptr;
    // Optional, for shaders that change only a small region: given a triangle's three vertex outputs,
    // false when its fragments would change nothing, else the rectangle (xMin, yMin, xMax, yMax, in
    // normalised device coordinates, clip / w) outside which they change nothing.
    bool (*triangleRegion)(const ShaderVertexOutput& a, const ShaderVertexOutput& b, const ShaderVertexOutput& c,
                           const ShaderUniforms& uniforms, float region[4]) = nullptr;
};

namespace Shader {
// The process-wide id of a property name: the same name gives the same id for the whole run.
int propertyToID(std::string_view name);
// The name an id was made from; empty for an unknown id.
std::string propertyName(int id);

// Registers (or replaces) a shader. A program without vertex or fragment function is refused.
void registerProgram(std::string name, ShaderProgram program);
// Null when no shader has that name.
const ShaderProgram* find(std::string_view name);
// The program a material draws with: its own, else "Unlit/Texture".
const ShaderProgram& programFor(const Material& material);
}  // namespace Shader

}  // namespace engine
