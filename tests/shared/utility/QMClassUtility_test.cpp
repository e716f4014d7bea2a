// Copying records by reflection: values copy, references stay shared, duplicable held records are
// copied; and one instance of every registered class of a kind.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_curve.h"
#include "engine/core/assets.h"
#include "engine/mesh/mesh.h"
#include "shared/utility/QMClassUtility.h"
#include "shared/utility/QMIDuplicable.h"
#include "tests/support/engine_test.h"

using Quillmarsh::Shared::Utility::QMClassUtility;
using Quillmarsh::Shared::Utility::QMIDuplicable;

namespace {

// Checks copying and creating records by reflection on a small family of record classes.
// SoundEffect holds one field of each sort the copy must treat differently: plain values, an
// engine reference and a uniquely owned ToneSettings, whose subclass adds the duplicable
// interface. LoudSoundEffect adds a field of its own, so base and derived copies can be told
// apart, and AbstractSoundEffect has a pure virtual method, so it can't be instantiated. The
// fixture builds a filled source record, and the tests then copy it whole, copy between base and
// derived, and create instances from the type registry.
class ToneSettings : public engine::Record {
    ENGINE_CLASS(ToneSettings, engine::Record)
public:
    float speed = 1;
    ENGINE_FIELDS(speed)
};
class DuplicableToneSettings : public ToneSettings, public QMIDuplicable {
    ENGINE_CLASS(DuplicableToneSettings, ToneSettings)
};

class SoundEffect : public engine::Record {
    ENGINE_CLASS(SoundEffect, engine::Record)
public:
    std::string label = "effect";
    engine::AnimationCurve curve{{0, 0}, {1, 1}};
    std::vector<int> counts;
    engine::Ref<engine::Mesh> mesh;
    std::unique_ptr<ToneSettings> settings;
    ENGINE_FIELDS(label, curve, counts, mesh, settings)
};
class LoudSoundEffect : public SoundEffect {
    ENGINE_CLASS(LoudSoundEffect, SoundEffect)
public:
    int volume = 3;
    ENGINE_FIELDS(volume)
};
class AbstractSoundEffect : public SoundEffect {
    ENGINE_CLASS(AbstractSoundEffect, SoundEffect)
public:
    virtual void play() = 0;
};

class QMClassUtilityTest : public testing_support::EngineTest {
protected:
    // Kept by the fixture so that a copy's reference can be compared with it by address.
    engine::Mesh& mesh = engine::Mesh::create("shared mesh");

    // Leaves settings null; a test that needs a held record adds it afterwards. The unique_ptr
    // member rules out the copy constructor, so the record leaves here by move or elision.
    LoudSoundEffect source() {
        LoudSoundEffect e;
        e.label = "boom";
        e.curve.addKey(0.5f, 3);
        e.counts = {1, 2};
        e.mesh.reset(&mesh);
        e.volume = 11;
        return e;
    }
};

TEST_F(QMClassUtilityTest, ACopyHoldsEqualValuesSharesReferencesAndCopiesADuplicableRecord) {
    LoudSoundEffect original = source();
    auto held = std::make_unique<DuplicableToneSettings>();
    held->speed = 4;
    // The pointer becomes one to the base type here, so only the object's run-time class still
    // shows that it is duplicable.
    original.settings = std::move(held);

    // The result is typed as the base record; the cast on the next line proves that the copy kept
    // the run-time class.
    std::unique_ptr<engine::Record> copy = QMClassUtility::CopyClass(original);
    auto* c = dynamic_cast<LoudSoundEffect*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->label, "boom");
    EXPECT_EQ(c->volume, 11);
    EXPECT_EQ(c->curve, original.curve);
    EXPECT_EQ(c->counts, original.counts);
    EXPECT_EQ(c->mesh, &mesh);  // shared
    ASSERT_TRUE(c->settings);
    EXPECT_NE(c->settings.get(), original.settings.get());  // a new, equal value
    EXPECT_NE(dynamic_cast<DuplicableToneSettings*>(c->settings.get()), nullptr);
    EXPECT_EQ(c->settings->speed, 4);
    // Changing the original after the copy tells a copied curve from a shared one, which would
    // still compare equal.
    original.curve.addKey(0.75f, 9);
    EXPECT_NE(c->curve, original.curve);  // the curve was copied, not shared
}

TEST_F(QMClassUtilityTest, CopyingValuesIntoATargetTakesTheTargetsFields) {
    LoudSoundEffect loud = source();
    SoundEffect plain;
    QMClassUtility::CopyClassValues(loud, plain);
    EXPECT_EQ(plain.label, "boom");
    EXPECT_EQ(plain.counts, (std::vector<int>{1, 2}));

    // A source without the target's fields changes nothing.
    LoudSoundEffect target;
    // plain holds "boom" by now, so a target still reading "effect" shows that not even the fields
    // both classes have were written.
    QMClassUtility::CopyClassValues(plain, target);
    EXPECT_EQ(target.label, "effect");
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
}

TEST_F(QMClassUtilityTest, OneInstanceOfEveryConcreteRegisteredClassOfAKind) {
    // The template argument picks the kind: the base class itself counts as one, along with its
    // concrete subclasses.
    const std::vector<std::unique_ptr<SoundEffect>> effects =
        QMClassUtility::CreateInstances<SoundEffect>(engine::TypeRegistry::all());
    std::vector<std::string> names;
    for (const auto& e : effects) names.push_back(e->classInfo().name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"LoudSoundEffect", "SoundEffect"}));  // registry order, no abstract class
    // The cast to a reference throws if the first item has another class; 3 is the field's initial
    // value, so the instance is freshly built.
    EXPECT_EQ(dynamic_cast<LoudSoundEffect&>(*effects[0]).volume, 3);
}

}  // namespace
