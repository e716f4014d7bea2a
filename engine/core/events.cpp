#include "engine/core/events.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/runtime/script_behaviour.h"
#include "engine/scene/json_value.h"
#include "engine/scene/load_context.h"

namespace engine {

int EventList::addListener(std::function<void()> fn) {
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
        const bool stillThere =
            std::any_of(runtime_.begin(), runtime_.end(), [id = id](const auto& e) { return e.first == id; });
        if (stillThere && fn) fn();
    }
}

const TypeDesc& TypeOf<EventList>::get() {
    static const TypeDesc d{
        .kind = TypeKind::Custom,
        .name = "EventList",
        .copy = &detail::copyValue<EventList>,
        .customLoad =
            [](void* p, const JsonValue& jv, LoadContext& ctx) {
                auto& list = *static_cast<EventList*>(p);
                list.persistent.clear();
                const nlohmann::json& j = jv.json();
                if (j.is_null()) return;
                if (!j.is_array()) {
                    ctx.warn("an event list must be an array of listeners");
                    return;
                }
                for (const auto& item : j) {
                    if (!item.is_object() || !item.contains("method") || !item["method"].is_string()) {
                        ctx.warn("an event listener needs a \"method\"");
                        continue;
                    }
                    EventList::PersistentListener l;
                    l.method = item["method"].get<std::string>();
                    if (item.contains("target")) {
                        static const TypeDesc& refDesc = typeOf<Ref<Object>>();
                        Ref<Object> target;
                        ctx.loadValue(refDesc, &target, JsonValue(item["target"]));
                        l.target = target;
                    }
                    if (item.contains("arg")) {
                        const auto& a = item["arg"];
                        if (a.is_boolean()) l.argument = a.get<bool>();
                        else if (a.is_number_integer()) l.argument = a.get<int>();
                        else if (a.is_number()) l.argument = a.get<float>();
                        else if (a.is_string()) l.argument = a.get<std::string>();
                        else if (a.is_object()) {
                            Ref<Object> obj;
                            ctx.loadValue(typeOf<Ref<Object>>(), &obj, JsonValue(a));
                            l.argument = obj;
                        }
                    }
                    list.persistent.push_back(std::move(l));
                }
            },
        .customVisitRefs =
            [](void* p, const std::function<void(const TypeDesc&, void*)>& fn) {
                auto& list = *static_cast<EventList*>(p);
                for (auto& l : list.persistent) {
                    fn(typeOf<Ref<Object>>(), &l.target);
                    if (auto* r = std::get_if<Ref<Object>>(&l.argument)) fn(typeOf<Ref<Object>>(), r);
                }
            }};
    return d;
}

}  // namespace engine
