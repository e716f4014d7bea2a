// Untyped collections: reflected lists, lists of a type named at run time, walk-only ranges, and
// moving items.

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "shared/utility/QMCollectionsUtility.h"
#include "tests/support/engine_test.h"

using Quillmarsh::Shared::Utility::QMCollectionsUtility;
using Value = QMCollectionsUtility::Value;

namespace {

// Checks access to collections whose element type is known only at run time. A Value pairs a type
// description with an untyped pointer; the tests wrap a vector, a linked list and a plain number
// in one and ask for size and items. Lists and arrays built from a type description are wrapped
// the same way and also read back through a typed view. Moving items is tested apart, on an
// ordinary vector.
class QMCollectionsUtilityTest : public testing_support::EngineTest {};

TEST_F(QMCollectionsUtilityTest, ListsAndRangesAreCollectionsWithSizesAndItems) {
    std::vector<std::string> list = {"a", "b", "c"};
    std::list<int> range = {10, 20, 30, 40, 50};  // neither a reflected list nor an array
    int number = 7;
    // The vector goes in through of, while the linked list needs walking, since its items can be
    // reached only one after another.
    const Value ofList = Value::of(list), ofRange = Value::walking(range), ofNumber = Value::of(number);

    EXPECT_TRUE(QMCollectionsUtility::IsCollection(ofList));
    EXPECT_TRUE(QMCollectionsUtility::IsCollection(ofRange));
    EXPECT_FALSE(QMCollectionsUtility::IsCollection(ofNumber));
    EXPECT_FALSE(QMCollectionsUtility::IsCollection(Value{}));

    EXPECT_EQ(QMCollectionsUtility::GetCollectionSize(ofList), 3);
    EXPECT_EQ(QMCollectionsUtility::GetCollectionSize(ofRange), 5);
    // The answer -1 keeps "not a collection" apart from an empty collection, whose size is 0.
    EXPECT_EQ(QMCollectionsUtility::GetCollectionSize(ofNumber), -1);
    EXPECT_EQ(QMCollectionsUtility::GetCollectionSize(Value{}), -1);

    const Value b = QMCollectionsUtility::GetCollectionItemAtIndex(ofList, 1);
    ASSERT_TRUE(b);
    // The cast below is unchecked, so the type is compared first.
    EXPECT_EQ(b.type, &engine::typeOf<std::string>());
    EXPECT_EQ(*static_cast<std::string*>(b.value), "b");
    const Value last = QMCollectionsUtility::GetCollectionItemAtIndex(ofRange, 4);
    ASSERT_TRUE(last);
    EXPECT_EQ(*static_cast<int*>(last.value), 50);
    // The two indexes lie just outside the valid range 0 to 4; each gives an empty Value.
    for (int index : {-1, 5}) EXPECT_FALSE(QMCollectionsUtility::GetCollectionItemAtIndex(ofRange, index));
    EXPECT_FALSE(QMCollectionsUtility::GetCollectionItemAtIndex(ofList, 3));
    EXPECT_FALSE(QMCollectionsUtility::GetCollectionItemAtIndex(ofNumber, 0));
}

TEST_F(QMCollectionsUtilityTest, ListsAndArraysOfATypeNamedAtRunTime) {
    const engine::TypeDesc& elementType = engine::typeOf<engine::Vector3>();
    engine::AnyList list = QMCollectionsUtility::CreateListOfType(elementType);
    ASSERT_TRUE(list.valid());
    EXPECT_EQ(QMCollectionsUtility::GetCollectionSize(Value::of(list)), 0);
    // The typed view reaches the list's own storage: the push shows up in the size read through a
    // new Value.
    list.as<engine::Vector3>()->push_back({1, 2, 3});
    EXPECT_EQ(QMCollectionsUtility::GetCollectionSize(Value::of(list)), 1);

    engine::AnyList array = QMCollectionsUtility::CreateArrayOfType(elementType, 4);
    EXPECT_EQ(array.size(), 4u);
    EXPECT_EQ(*static_cast<engine::Vector3*>(array.at(3)), engine::Vector3::zero());
    // Asking for a view of another element type gives null instead of reinterpreting the items.
    EXPECT_EQ(array.as<int>(), nullptr);

    EXPECT_FALSE(QMCollectionsUtility::CreateArrayOfType(elementType, -1).valid());
    EXPECT_FALSE(QMCollectionsUtility::CreateListOfType(engine::typeOf<bool>()).valid());
    // Two errors in all for the two refused requests above, a negative length and bool elements.
    EXPECT_EQ(log.count(engine::LogLevel::Error), 2);
}

TEST_F(QMCollectionsUtilityTest, MovingAnItemInsertsItAtTheNewIndexOfTheShortenedList) {
    struct Case {
        int from, to;
        std::string result;
    };
    // From 0 to 2, taking out A leaves BCD, and inserting at 2 gives BCAD. From 3 to 0, taking out
    // D leaves ABC, and inserting at 0 gives DABC. Indexes outside 0 to 3 change nothing, and that
    // includes 4, one past the end.
    const Case cases[] = {{0, 2, "BCAD"}, {3, 0, "DABC"}, {1, 1, "ABCD"}, {-1, 0, "ABCD"}, {0, 4, "ABCD"}};
    for (const Case& c : cases) {
        std::vector<char> items = {'A', 'B', 'C', 'D'};
        QMCollectionsUtility::MoveItem(items, c.from, c.to);
        EXPECT_EQ(std::string(items.begin(), items.end()), c.result) << c.from << " to " << c.to;
    }
}

}  // namespace
