// Scene-wide searches by type, served from each scene's lists of components by type: the order of
// the results (scenes, then objects in creation order, then components on each object), and which
// objects they skip, as components, objects and scenes come and go.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/runtime/script_behaviour.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Puts small marker components on objects and checks what the scene-wide searches return for a
// base class, a derived class and a plain interface that is no component itself. Results are
// turned into "object:class" strings, so content and order are compared in one step. The tests
// change the scene between searches by deactivating, reparenting, moving and destroying objects.
// Destruction waits for runtime.step(), which lets them look at the time before it as well as
// after.
struct IMarked {
    virtual ~IMarked() = default;
};

// The second base gives searches a type outside the component hierarchy; finding a Marker as
// IMarked takes a cast across to the other base.
class Marker : public ScriptBehaviour, public IMarked {
    ENGINE_CLASS(Marker, ScriptBehaviour)
};
class RedMarker : public Marker {
    ENGINE_CLASS(RedMarker, Marker)
};
class BlueMarker : public Marker {
    ENGINE_CLASS(BlueMarker, Marker)
};
// Declared without ENGINE_CLASS: it shares its base's class, so it is told apart by its type.
class PlainMarker : public BlueMarker {};

using ComponentIndexTest = testing_support::EngineTest;

// T may be an interface such as IMarked, so the way to the component is a dynamic_cast. It needs a
// polymorphic T, and each reference must be alive and point to a component.
template <class T>
std::vector<std::string> names(const std::vector<Ref<T>>& found) {
    std::vector<std::string> out;
    for (const Ref<T>& r : found) {
        const auto* c = dynamic_cast<const Component*>(r.get());
        out.push_back(c->name() + ":" + c->classInfo().name);
    }
    return out;
}

TEST_F(ComponentIndexTest, SearchesListScenesThenObjectsInCreationOrderThenComponentsInOrder) {
    GameObject& a = GameObject::create("a");
    GameObject& b = GameObject::create("b");
    GameObject& c = GameObject::create("c");
    // Components are added in another order than the objects were created, so a list kept in order
    // of adding would fail the comparison below.
    c.addComponent<RedMarker>();
    b.addComponent<BlueMarker>();
    a.addComponent<RedMarker>();  // added last, to the oldest object
    a.addComponent<BlueMarker>();
    c.addComponent<PlainMarker>();
    const Scene second = SceneManager::createScene("second");
    GameObject& d = GameObject::create("d", second);
    d.addComponent<RedMarker>();
    // Created without a scene, e joins the active one. It is therefore listed before d, although d
    // is older.
    GameObject& e = GameObject::create("e");
    e.addComponent<BlueMarker>();

    const std::vector<std::string> all = {"a:RedMarker", "a:BlueMarker", "b:BlueMarker", "c:RedMarker",
                                          "c:BlueMarker", "e:BlueMarker", "d:RedMarker"};
    EXPECT_EQ(names(findObjectsOfType<Marker>()), all);
    EXPECT_EQ(names(findObjectsOfType<IMarked>()), all);
    EXPECT_EQ(names(findObjectsOfType<RedMarker>()), (std::vector<std::string>{"a:RedMarker", "c:RedMarker", "d:RedMarker"}));
    EXPECT_EQ(names(findObjectsOfType<BlueMarker>()),
              (std::vector<std::string>{"a:BlueMarker", "b:BlueMarker", "c:BlueMarker", "e:BlueMarker"}));
    // The class name printed is the base's, but the search tells the types apart: the BlueMarkers
    // on a, b and e are not found.
    EXPECT_EQ(names(findObjectsOfType<PlainMarker>()), (std::vector<std::string>{"c:BlueMarker"}));
    EXPECT_EQ(findObjectOfType<BlueMarker>()->name(), "a");
    EXPECT_EQ(a.getComponent<Marker>()->classInfo().name, "RedMarker");
    // The PlainMarker counts as a BlueMarker here, since a lookup by a base type accepts derived
    // components.
    EXPECT_EQ(c.getComponents<BlueMarker>().size(), 1u);
}

TEST_F(ComponentIndexTest, SearchesSkipDestroyPendingAlwaysAndInactiveObjectsUnlessAsked) {
    // One change to a holder under a parent, and whether the marker is then found by the default
    // search and by the one that includes inactive objects. The changes capture nothing, so plain
    // function pointers can hold them.
    struct Case {
        const char* what;
        void (*change)(GameObject& holder, GameObject& parent);
        bool found, foundWithInactive;
    };
    const Case cases[] = {
        {"as created", [](GameObject&, GameObject&) {}, true, true},
        {"inactive itself", [](GameObject& o, GameObject&) { o.setActive(false); }, false, true},
        {"under an inactive parent", [](GameObject&, GameObject& p) { p.setActive(false); }, false, true},
        {"parent active again", [](GameObject&, GameObject& p) {
             p.setActive(false);
             p.setActive(true);
         }, true, true},
        {"moved under an inactive object",
         [](GameObject& o, GameObject&) {
             GameObject& off = GameObject::create("off");
             off.setActive(false);
             o.transform().setParent(&off.transform());
         },
         false, true},
        {"component destroy-pending", [](GameObject& o, GameObject&) { destroy(*o.getComponent<Marker>()); }, false, false},
        {"object destroy-pending", [](GameObject& o, GameObject&) { destroy(o); }, false, false},
        {"parent destroy-pending", [](GameObject&, GameObject& p) { destroy(p); }, false, false},
    };
    for (const Case& c : cases) {
        GameObject& parent = GameObject::create("parent");
        GameObject& holder = GameObject::create("holder");
        holder.transform().setParent(&parent.transform());
        holder.addComponent<Marker>();
        c.change(holder, parent);
        // Searched before any step, so in the destroy cases the objects are still waiting for
        // destruction and must be skipped all the same.
        EXPECT_EQ(static_cast<bool>(findObjectOfType<Marker>()), c.found) << c.what;
        EXPECT_EQ(findObjectsOfType<Marker>(true).size(), c.foundWithInactive ? 1u : 0u) << c.what;
        EXPECT_EQ(findObjectsOfType<IMarked>(true).size(), c.foundWithInactive ? 1u : 0u) << c.what;
        destroy(parent);
        // Destroying the parent is not enough: one case has moved the holder under another root,
        // "off". Destruction happens in the step below.
        for (const Ref<GameObject>& o : SceneManager::activeScene().rootObjects()) destroy(o);
        runtime.step();
        // A marker left over would falsify the counts of the next case, so the test stops here.
        ASSERT_TRUE(findObjectsOfType<Marker>(true).empty()) << c.what;
    }
}

TEST_F(ComponentIndexTest, AnObjectMovedToAnotherSceneIsFoundThereAfterThatScenesObjects) {
    GameObject& a = GameObject::create("a");
    GameObject& b = GameObject::create("b");
    a.addComponent<Marker>();
    b.addComponent<Marker>();
    GameObject& kid = GameObject::create("kid");
    kid.transform().setParent(&a.transform());
    kid.addComponent<Marker>();
    const Scene other = SceneManager::createScene("other");
    GameObject& c = GameObject::create("c", other);
    c.addComponent<Marker>();

    // Only a is named, yet its child kid goes along. Both line up behind c, which was in the scene
    // first, although they were created earlier.
    SceneManager::moveGameObjectToScene(a, other);
    EXPECT_EQ(names(findObjectsOfType<Marker>()),
              (std::vector<std::string>{"b:Marker", "c:Marker", "a:Marker", "kid:Marker"}));
    EXPECT_EQ(a.scene(), other);
    EXPECT_EQ(kid.scene(), other);
}

TEST_F(ComponentIndexTest, DestroyingMostObjectsKeepsTheOrderOfTheRest) {
    std::vector<Ref<GameObject>> objects;
    for (int i = 0; i < 300; ++i) {
        GameObject& o = GameObject::create(std::to_string(i));
        o.addComponent<Marker>();
        objects.emplace_back(o);
    }
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        // Keeps 3, 10, 17 and so on up to 297, which is 43 objects, and destroys the other 257.
        // Survivors are spread over the whole list, so closing the gaps in the wrong order would
        // show.
        if (i % 7 == 3) expected.push_back(std::to_string(i) + ":Marker");
        else destroy(objects[static_cast<size_t>(i)]);
    }
    runtime.step();
    EXPECT_EQ(names(findObjectsOfType<Marker>()), expected);
    // An object created after the mass destruction must still go to the end.
    GameObject& late = GameObject::create("late");
    late.addComponent<Marker>();
    expected.push_back("late:Marker");
    EXPECT_EQ(names(findObjectsOfType<Marker>()), expected);
    // Sibling indices close up too: object 3 is now the first root, and late, the 44th, has index
    // 43.
    EXPECT_EQ(objects[3]->transform().getSiblingIndex(), 0);
    EXPECT_EQ(late.transform().getSiblingIndex(), static_cast<int>(expected.size()) - 1);
}

}  // namespace
