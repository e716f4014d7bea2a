// Assets that reference each other: a data asset and a template that refers back to it load once,
// whichever is asked for first.

#include "engine/scene/asset_database.h"

#include <gtest/gtest.h>

#include "engine/core/data_asset.h"
#include "engine/core/game_object.h"
#include "engine/runtime/script_behaviour.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Loads a card asset and a template that point at each other and checks that both ends of the loop
// meet in the same two objects. Card holds a reference to the template, and CardHolder, a script
// on the template, holds one back to the card. The test runs both loading orders, with the cache
// cleared before each.
class Card : public DataAsset {
    ENGINE_CLASS(Card, DataAsset)
public:
    Ref<GameObject> look;
    ENGINE_FIELDS(look)
};

class CardHolder : public ScriptBehaviour {
    ENGINE_CLASS(CardHolder, ScriptBehaviour)
public:
    Ref<Card> card;
    ENGINE_FIELDS(card)
};

class AssetDatabaseTest : public testing_support::EngineTest {
protected:
    AssetDatabaseTest() : EngineTest(config()) { AssetDatabase::clearCache(); }
    // Static because it is called to build the base class, before this object's own part exists.
    static RuntimeConfig config() {
        RuntimeConfig c;
        c.assetRoot = GAME_TESTDATA_DIR;
        return c;
    }
};

TEST_F(AssetDatabaseTest, AssetsThatReferToEachOtherLoadOnceWhicheverComesFirst) {
    for (const bool cardFirst : {true, false}) {
        AssetDatabase::clearCache();
        Ref<Card> card;
        Ref<GameObject> look;
        if (cardFirst) {
            card = AssetDatabase::load<Card>("engine/cycle/card.json");
            look = AssetDatabase::loadPrefab("engine/cycle/card_look.json");
        } else {
            look = AssetDatabase::loadPrefab("engine/cycle/card_look.json");
            card = AssetDatabase::load<Card>("engine/cycle/card.json");
        }
        ASSERT_TRUE(card && look) << cardFirst;
        // Equality here means the same object, so a second copy made while closing the loop would
        // fail.
        EXPECT_EQ(card->look, look) << cardFirst;
        const Ref<CardHolder> holder = look->getComponent<CardHolder>();
        ASSERT_TRUE(holder);
        EXPECT_EQ(holder->card, card) << cardFirst;
    }
    // Covers both passes: the loop loads without so much as a warning.
    EXPECT_TRUE(log.messages().empty());
}

}  // namespace
