// Reflection: byte and 8-bit colour fields, lists of an element type known only at run time, and an
// operation that reads the argument data hands it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_scripts.h"

using namespace engine;

namespace reflection_test {

// Exercises run-time reflection through two small types whose fields and operations are declared
// with the engine's macros. Swatch is the record: its type description copies it field by field
// and lets a run-time list hold it as an element. PaintBrush is the object: an operation is looked
// up by name in its class info and invoked with an argument, and each overload appends a line to
// one shared vector. The last test compares that vector as a whole, so the order of the
// invocations matters.
struct Swatch {
    uint8_t level = 0;
    Color32 tint;
};
ENGINE_RECORD_FIELDS(Swatch, level, tint)

// Data reaches three overloads of Shade through one named operation.
class PaintBrush : public Object {
    ENGINE_CLASS(PaintBrush, Object)
public:
    std::vector<std::string> calls;
    void Shade() { calls.push_back("none"); }
    void Shade(float amount) { calls.push_back("float " + std::to_string(amount)); }
    // A null target is logged as "object null", while an object without a name leaves nothing
    // after the space.
    void Shade(Object* target) { calls.push_back("object " + (target ? target->name() : std::string("null"))); }
    void Ping() { calls.push_back("ping"); }
    ENGINE_METHODS(Ping)
    ENGINE_METHOD_WITH_ARG(Shade, ShadeFromData)

private:
    // Picks the overload by the alternative the argument holds. Whatever is neither a float nor an
    // object reference, including the empty argument, ends in the overload without parameters.
    void ShadeFromData(const MethodArg& arg) {
        if (const float* f = std::get_if<float>(&arg))
            Shade(*f);
        else if (const auto* o = std::get_if<Ref<Object>>(&arg))
            Shade(o->get());
        else
            Shade();
    }
};

}  // namespace reflection_test

namespace {

using reflection_test::PaintBrush;
using reflection_test::Swatch;

TEST(ReflectionTest, BytesAndEightBitColoursAreValueFields) {
    EXPECT_EQ(typeOf<uint8_t>().kind, TypeKind::UInt8);
    EXPECT_EQ(typeOf<Color32>().kind, TypeKind::Color32);
    Swatch a{200, {1, 2, 3, 4}}, b;
    // The destination comes first: b receives the values of a.
    typeOf<Swatch>().copy(&b, &a);
    EXPECT_EQ(b.level, 200);
    EXPECT_EQ(b.tint, (Color32{1, 2, 3, 4}));
}

TEST(ReflectionTest, AListOfATypeKnownOnlyAtRunTime) {
    struct Case {
        const TypeDesc* element;
        bool listable;
    };
    // The table keeps addresses of type descriptions, which the loop later compares by identity.
    const Case cases[] = {{&typeOf<int32_t>(), true},
                          {&typeOf<Vector3>(), true},
                          {&typeOf<Swatch>(), true},
                          {&typeOf<Ref<Object>>(), true},
                          {&typeOf<testing_support::Mode>(), true},
                          {&typeOf<std::unique_ptr<testing_support::Module>>(), true},
                          {&typeOf<bool>(), false},
                          {&typeOf<std::vector<int32_t>>(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element->name);
        const AnyList list = AnyList::make(*c.element, 3);
        EXPECT_EQ(list.valid(), c.listable);
        // An invalid list has no element type to ask about, so the refused types stop here.
        if (!c.listable) continue;
        ASSERT_EQ(list.type()->kind, TypeKind::List);
        EXPECT_EQ(&list.type()->element(), c.element);
        EXPECT_EQ(list.size(), 3u);
    }
    // Elements are value-initialised and reachable typed; copies share the list.
    const AnyList swatches = AnyList::make(typeOf<Swatch>(), 2);
    const AnyList alias = swatches;
    // at() returns an untyped pointer, so the cast must name the real element type. The write goes
    // through one handle and is read back through the other.
    static_cast<Swatch*>(alias.at(1))->level = 9;
    ASSERT_NE(swatches.as<Swatch>(), nullptr);
    EXPECT_EQ((*swatches.as<Swatch>())[1].level, 9);
    EXPECT_EQ((*swatches.as<Swatch>())[0].tint, Color32{});
    // Asking for the wrong element type gives null instead of a reinterpreted vector.
    EXPECT_EQ(swatches.as<int32_t>(), nullptr);
    EXPECT_FALSE(AnyList().valid());
    EXPECT_EQ(AnyList().size(), 0u);
}

TEST(ReflectionTest, AnOperationWithItsOwnArgumentReachesEveryOverloadByOneName) {
    PaintBrush s;
    const ClassInfo& info = s.classInfo();
    const MethodInfo* shade = info.findMethod("Shade");
    ASSERT_NE(shade, nullptr);
    shade->invoke(s, {});
    shade->invoke(s, 0.5f);
    // The brush passes itself and was never named, hence the expected "object " with nothing after
    // it.
    shade->invoke(s, Ref<Object>(&s));
    ASSERT_NE(info.findMethod("Ping"), nullptr);
    info.findMethod("Ping")->invoke(s, {});
    EXPECT_EQ(s.calls, (std::vector<std::string>{"none", "float 0.500000", "object ", "ping"}));
}

}  // namespace
