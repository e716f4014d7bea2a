// Inspector events: the switch, the chance roll and the listeners.

#include <gtest/gtest.h>

#include "engine/core/reflection.h"
#include "shared/tools/QMEventClass.h"
#include "tests/shared/utility/scripted_random.h"

using Quillmarsh::Shared::Tools::QMInspector::QMEventClass;

namespace {

// Checks when an inspector event fires: it must be switched on, and one random draw must not
// exceed its chance. ForcedDraws scripts the draws and counts them, so the tests can tell a failed
// roll from one that was not made.
TEST(QMEventClassTest, DefaultsAreOffWithFullChance) {
    QMEventClass e;
    EXPECT_FALSE(e.activated);
    EXPECT_EQ(e.chance, 1.0f);
    EXPECT_TRUE(e.eventList.persistent.empty());
}

TEST(QMEventClassTest, SwitchedOffNeverDrawsOrFires) {
    // A draw of 0 would pass the default chance of 1, so a count of zero draws shows that the
    // switch is tested before the roll.
    shared_test::ForcedDraws draws({0.0f});
    QMEventClass e;
    int fired = 0;
    e.eventList.addListener([&] { ++fired; });
    EXPECT_FALSE(e.Invoke());
    EXPECT_EQ(draws.draws(), 0);
    EXPECT_EQ(fired, 0);
}

TEST(QMEventClassTest, FiresWhenTheDrawIsWithinTheChance) {
    struct Case {
        float chance, draw;
        bool fires;
    };
    // The comparison is draw <= chance, with equality firing: 0.5 against 0.5 fires, 0.51 does
    // not. A chance of 0 can therefore still fire on a draw of exactly 0, while -0.1 cannot.
    const Case cases[] = {
        {1.0f, 1.0f, true},  {1.0f, 0.0f, true},  {0.0f, 0.0f, true},   {0.0f, 1e-6f, false},
        {0.5f, 0.5f, true},  {0.5f, 0.51f, false}, {-0.1f, 0.0f, false}, {1.5f, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chance " << c.chance << ", draw " << c.draw);
        shared_test::ForcedDraws draws({c.draw});
        QMEventClass e;
        e.activated = true;
        e.chance = c.chance;
        int fired = 0;
        e.eventList.addListener([&] { ++fired; });
        EXPECT_EQ(e.Invoke(), c.fires);
        EXPECT_EQ(fired, c.fires ? 1 : 0);
        EXPECT_EQ(draws.draws(), 1);
    }
}

TEST(QMEventClassTest, AnEmptyListStillReportsFiring) {
    QMEventClass e;
    e.activated = true;
    // No draw is forced, because the default chance of 1 passes any draw from 0 to 1. The result
    // reports the roll, not whether a listener ran.
    EXPECT_TRUE(e.Invoke());
}

TEST(QMEventClassTest, FieldsAreReflectedInDeclaredOrder) {
    const engine::TypeDesc& type = engine::typeOf<QMEventClass>();
    ASSERT_EQ(type.kind, engine::TypeKind::Record);
    // The visitor collects names in the order visitRecord reports them, so reordering or renaming
    // a field breaks this test.
    struct Names : engine::FieldVisitor {
        std::vector<std::string> names;
        void field(std::string_view name, const engine::TypeDesc&, void*) override { names.emplace_back(name); }
    } names;
    QMEventClass e;
    type.visitRecord(&e, names);
    EXPECT_EQ(names.names, (std::vector<std::string>{"activated", "chance", "eventList"}));
}

}  // namespace
