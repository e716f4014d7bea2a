#pragma once
// Materials: a shader (by name) and the values of its properties. Properties are addressed by
// process-wide ids made from names (Shader::propertyToID); the name forms are shorthands.
//
// A material asset file is JSON:
//   { "type": "Material", "name": "Zombie", "shader": "Unlit/Texture", "enableInstancing": false,
//     "colors": {"_Color": [1, 1, 1, 1]}, "floats": {"_Radius": 0.25}, "ints": {"_BlendOp": 0},
//     "vectors": {"_Center": [0, 0, 0, 0]}, "textures": {"_MainTex": "textures/zombie.png"} }

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/texture.h"

namespace engine {

class Material : public Object {
    ENGINE_CLASS(Material, Object)
public:
    using Value = std::variant<Color, float, int, Vector4, Ref<Texture>>;

    Material() = default;
    explicit Material(std::string shaderName) : shader_(std::move(shaderName)) {}
    // A new material in the asset store.
    static Material& create(std::string shaderName, std::string name = {});
    // A new material in the asset store with the shader, switches and property values of `source`
    // and the same name.
    static Material& createCopy(const Material& source);

    const std::string& shaderName() const { return shader_; }
    void setShaderName(std::string name) { shader_ = std::move(name); }
    bool enableInstancing = false;

    // True when the material holds a value for the property or its shader declares it.
    bool hasProperty(int id) const;
    bool hasProperty(std::string_view name) const;

    // Getters give the material's value, else the shader's default, else zero (black for colours,
    // null for textures). A value of another kind reads as that zero too.
    Color getColor(int id) const;
    Color getColor(std::string_view name) const;
    void setColor(int id, Color value);
    void setColor(std::string_view name, Color value);
    float getFloat(int id) const;
    float getFloat(std::string_view name) const;
    void setFloat(int id, float value);
    void setFloat(std::string_view name, float value);
    int getInt(int id) const;
    int getInt(std::string_view name) const;
    void setInt(int id, int value);
    void setInt(std::string_view name, int value);
    Vector4 getVector(int id) const;
    Vector4 getVector(std::string_view name) const;
    void setVector(int id, Vector4 value);
    void setVector(std::string_view name, Vector4 value);
    Ref<Texture> getTexture(int id) const;
    Ref<Texture> getTexture(std::string_view name) const;
    void setTexture(int id, Ref<Texture> value);
    void setTexture(std::string_view name, Ref<Texture> value);

    // "_Color" and "_MainTex".
    Color color() const;
    void setColor(Color value);
    Ref<Texture> mainTexture() const;
    void setMainTexture(Ref<Texture> value);

    // Copies the shader name, the switch and every property value of `source`.
    void copyPropertiesFromMaterial(const Material& source);
    // The values set on this material, by property id.
    const std::map<int, Value>& values() const { return values_; }

    void visitFields(FieldVisitor& v) override;

private:
    const Value* find(int id) const;
    std::string shader_;
    std::map<int, Value> values_;
};

}  // namespace engine
