/*
 * Runs the listeners of an EventList and describes the type to reflection. invoke() first looks up
 * each data listener's operation by name and runs it through the error guard, then runs the
 * functions added in code. Both passes work on copies, so a listener may change the list that is
 * calling it.
 */
#include "engine/core/events.h"

#include <algorithm>

#include "engine/core/detail/guarded_call.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

int EventList::addListener(std::function<void()> fn) {
    // Ids count up within one list and are not reused, so an old id cannot remove a later
    // listener.
    runtime_.emplace_back(nextId_, std::move(fn));
    return nextId_++;
}

void EventList::removeListener(int id) {
    std::erase_if(runtime_, [id](const auto& e) { return e.first == id; });
}

void EventList::removeAllListeners() { runtime_.clear(); }

void EventList::invoke() {
    const auto data = persistent;
    for (const PersistentListener& l : data) {
        Object* target = l.target.get();
        if (!target) continue;
        const MethodInfo* m = target->classInfo().findMethod(l.method);
        // A listener on an object calls the first of its components that has the operation.
        if (auto* go = dynamic_cast<GameObject*>(target); go && !m) {
            // If no component has the operation either, m stays null and the warning names the
            // object's own class.
            for (const auto& c : go->components())
                if ((m = c->classInfo().findMethod(l.method))) {
                    target = c.get();
                    break;
                }
        }
        if (!m) {
            Log::warning("Event listener: " + target->classInfo().name + " has no operation '" + l.method + "'");
            continue;
        }
        auto call = [&] { m->invoke(*target, l.argument); };
        detail::guarded(*target, l.method.c_str(), call);
    }
    const auto live = runtime_;
    for (const auto& [id, fn] : live) {
        // The copy keeps fn alive even if it removes itself; searching the current list before
        // each call makes removals by earlier listeners count.
        const bool stillThere =
            std::any_of(runtime_.begin(), runtime_.end(), [id = id](const auto& e) { return e.first == id; });
        if (stillThere && fn) fn();
    }
}

// Data files give the persistent listeners (engine/scene/value_loaders.cpp).
const TypeDesc& TypeOf<EventList>::get() {
    static const TypeDesc d{
        .kind = TypeKind::Custom,
        .name = "EventList",
        .copy = &detail::copyValue<EventList>,
        .customVisitRefs =
            [](void* p, const std::function<void(const TypeDesc&, void*)>& fn) {
                auto& list = *static_cast<EventList*>(p);
                for (auto& l : list.persistent) {
                    // The visitor gets the address of the reference itself, so it can replace it
                    // in place.
                    fn(typeOf<Ref<Object>>(), &l.target);
                    if (auto* r = std::get_if<Ref<Object>>(&l.argument)) fn(typeOf<Ref<Object>>(), r);
                }
            }};
    return d;
}

}  // namespace engine
