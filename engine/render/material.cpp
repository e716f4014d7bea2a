/*
 * Stores shader property values by id and builds materials from JSON assets. A static initialiser
 * registers loadMaterial with the asset database; the loader fills a new material through the same
 * public setters other code uses. Each typed getter goes through find, which looks in the
 * material's own values and then in the shader's declared defaults, and valueOr turns a missing
 * value or one of another kind into the getter's fallback. The name overloads convert to an id and
 * forward.
 */
#include "engine/render/material.h"

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/render/shader.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/json_value.h"
#include "engine/scene/load_context.h"

namespace engine {

namespace {
const int kColor = Shader::propertyToID("_Color");
const int kMainTex = Shader::propertyToID("_MainTex");

// The kind must match exactly, with no conversion: after setInt(id, 2), getFloat(id) gives 0, not
// 2, and the shader's default is not tried either.
template <class T>
T valueOr(const Material::Value* v, T fallback) {
    if (v)
        if (const T* t = std::get_if<T>(v)) return *t;
    return fallback;
}

// { "type": "Material", ... }: see material.h.
Object* loadMaterial(const JsonValue& jv, LoadContext& ctx) {
    // Bad entries produce warnings, not failure: the material is returned with whatever could be
    // read, even without a shader name.
    const nlohmann::json& j = jv.json();
    Material& m = AssetStore::create<Material>();
    m.setName(j.value("name", ctx.source()));
    if (j.contains("shader") && j["shader"].is_string()) m.setShaderName(j["shader"].get<std::string>());
    else ctx.warn("a material needs a \"shader\" name");
    if (j.contains("enableInstancing") && j["enableInstancing"].is_boolean()) m.enableInstancing = j["enableInstancing"].get<bool>();
    // Runs fn on every entry of one section. An absent section is normal and silent; one that is
    // not an object is warned about and skipped, and the remaining sections still load.
    auto each = [&](const char* key, auto fn) {
        if (!j.contains(key)) return;
        if (!j[key].is_object()) {
            ctx.warn(std::string("\"") + key + "\" must map property names to values");
            return;
        }
        for (auto it = j[key].begin(); it != j[key].end(); ++it) fn(it.key(), it.value());
    };
    each("colors", [&](const std::string& name, const nlohmann::json& v) {
        Color c;
        ctx.loadValue(typeOf<Color>(), &c, JsonValue(v));
        m.setColor(name, c);
    });
    each("floats", [&](const std::string& name, const nlohmann::json& v) {
        // Whole numbers are accepted too, so 1 loads as 1.0.
        if (v.is_number()) m.setFloat(name, v.get<float>());
        else ctx.warn("material float '" + name + "' is not a number");
    });
    each("ints", [&](const std::string& name, const nlohmann::json& v) {
        // Stricter than floats: 2.0 is parsed as a floating-point number, so it is warned about
        // and not stored.
        if (v.is_number_integer()) m.setInt(name, v.get<int>());
        else ctx.warn("material integer '" + name + "' is not a whole number");
    });
    each("vectors", [&](const std::string& name, const nlohmann::json& v) {
        Vector4 x;
        ctx.loadValue(typeOf<Vector4>(), &x, JsonValue(v));
        m.setVector(name, x);
    });
    each("textures", [&](const std::string& name, const nlohmann::json& v) {
        // An explicit null is stored as a value and hides the shader's default texture; leaving
        // the entry out lets that default show.
        if (v.is_null()) {
            m.setTexture(name, nullptr);
            return;
        }
        if (!v.is_string()) {
            ctx.warn("material texture '" + name + "' must be an asset path");
            return;
        }
        std::string path = v.get<std::string>();
        // A leading '@' is optional: "@textures/zombie.png" and "textures/zombie.png" load the
        // same asset.
        if (!path.empty() && path[0] == '@') path.erase(0, 1);
        // The cast gives null both for a failed load and for an asset of another type, so one
        // warning covers both. The null is still stored, hiding the shader's default.
        auto* tex = dynamic_cast<Texture*>(AssetDatabase::load(path));
        if (!tex) ctx.warn("material texture '" + name + "': '" + path + "' is not a texture");
        m.setTexture(name, tex);
    });
    return &m;
}

// Exists for its initialiser, which registers the loader during static initialisation.
const bool registered = [] {
    AssetDatabase::registerJsonLoader("Material", loadMaterial);
    return true;
}();
}  // namespace

Material& Material::create(std::string shaderName, std::string name) {
    Material& m = AssetStore::create<Material>(std::move(shaderName));
    m.setName(std::move(name));
    return m;
}

Material& Material::createCopy(const Material& source) {
    Material& m = AssetStore::create<Material>();
    // Set here because copyPropertiesFromMaterial leaves the name alone.
    m.setName(source.name());
    m.copyPropertiesFromMaterial(source);
    return m;
}

void Material::copyPropertiesFromMaterial(const Material& source) {
    if (&source == this) return;
    shader_ = source.shader_;
    enableInstancing = source.enableInstancing;
    // Replaces the whole map, so values set here that the source lacks are dropped and fall back
    // to the shader's defaults.
    values_ = source.values_;
}

// The result points into values_ or into the shader's property list, so read it before either
// changes; the getters copy from it at once. Defaults are matched by name, and the id is turned
// back into a name only when the material has no value of its own. An unknown shader simply
// contributes no defaults.
const Material::Value* Material::find(int id) const {
    if (auto it = values_.find(id); it != values_.end()) return &it->second;
    if (const ShaderProgram* p = Shader::find(shader_)) {
        const std::string name = Shader::propertyName(id);
        for (const ShaderPropertyInfo& info : p->properties)
            if (info.name == name) return &info.defaultValue;
    }
    return nullptr;
}

// A stored null texture counts as present, since find returns the address of the entry, not its
// content.
bool Material::hasProperty(int id) const { return find(id) != nullptr; }
bool Material::hasProperty(std::string_view name) const { return hasProperty(Shader::propertyToID(name)); }

Color Material::getColor(int id) const { return valueOr<Color>(find(id), Color(0, 0, 0, 0)); }
Color Material::getColor(std::string_view name) const { return getColor(Shader::propertyToID(name)); }
// Like the other id setters, this replaces a value of any kind and does not check that the shader
// declares the property.
void Material::setColor(int id, Color value) { values_[id] = value; }
void Material::setColor(std::string_view name, Color value) { setColor(Shader::propertyToID(name), value); }
float Material::getFloat(int id) const { return valueOr<float>(find(id), 0.0f); }
float Material::getFloat(std::string_view name) const { return getFloat(Shader::propertyToID(name)); }
void Material::setFloat(int id, float value) { values_[id] = value; }
void Material::setFloat(std::string_view name, float value) { setFloat(Shader::propertyToID(name), value); }
int Material::getInt(int id) const { return valueOr<int>(find(id), 0); }
int Material::getInt(std::string_view name) const { return getInt(Shader::propertyToID(name)); }
void Material::setInt(int id, int value) { values_[id] = value; }
void Material::setInt(std::string_view name, int value) { setInt(Shader::propertyToID(name), value); }
Vector4 Material::getVector(int id) const { return valueOr<Vector4>(find(id), Vector4()); }
Vector4 Material::getVector(std::string_view name) const { return getVector(Shader::propertyToID(name)); }
void Material::setVector(int id, Vector4 value) { values_[id] = value; }
void Material::setVector(std::string_view name, Vector4 value) { setVector(Shader::propertyToID(name), value); }
Ref<Texture> Material::getTexture(int id) const { return valueOr<Ref<Texture>>(find(id), Ref<Texture>()); }
Ref<Texture> Material::getTexture(std::string_view name) const { return getTexture(Shader::propertyToID(name)); }
void Material::setTexture(int id, Ref<Texture> value) { values_[id] = value; }
void Material::setTexture(std::string_view name, Ref<Texture> value) { setTexture(Shader::propertyToID(name), value); }

Color Material::color() const { return getColor(kColor); }
void Material::setColor(Color value) { setColor(kColor, value); }
Ref<Texture> Material::mainTexture() const { return getTexture(kMainTex); }
void Material::setMainTexture(Ref<Texture> value) { setTexture(kMainTex, value); }

void Material::visitFields(FieldVisitor& v) {
    Super::visitFields(v);
    // Visitors receive the addresses of the live members. The property values in values_ are not
    // offered to them.
    v.field("shader", typeOf<std::string>(), &shader_);
    v.field("enableInstancing", typeOf<bool>(), &enableInstancing);
}

}  // namespace engine
