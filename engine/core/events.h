#pragma once
// Event lists and code events.
//
// EventList is the serializable kind: listeners set in data (a named operation on a referenced object,
// with an optional argument) plus listeners added at run time. invoke() calls each once, the data
// listeners first, in order. Event<Args...> is the code kind: a multicast delegate.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace engine {

class EventList {
public:
    struct PersistentListener {
        Ref<Object> target;
        std::string method;
        MethodArg argument;
    };

    std::vector<PersistentListener> persistent;

    // Returns an id for removeListener.
    int addListener(std::function<void()> fn);
    void removeListener(int id);
    // Removes the run-time listeners; data listeners stay.
    void removeAllListeners();
    size_t runtimeListenerCount() const { return runtime_.size(); }

    // A listener added during the call runs from the next call on; a removed one no longer runs.
    void invoke();

    // Copies keep the data listeners only, as a clone of a scene object does.
    EventList() = default;
    EventList(const EventList& o) : persistent(o.persistent) {}
    EventList& operator=(const EventList& o) {
        persistent = o.persistent;
        return *this;
    }

private:
    std::vector<std::pair<int, std::function<void()>>> runtime_;
    int nextId_ = 1;
};

template <>
struct TypeOf<EventList> {
    static const TypeDesc& get();
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int subscribe(Handler h) {
        handlers_.emplace_back(nextId_, std::move(h));
        return nextId_++;
    }
    void unsubscribe(int id) {
        std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
    }
    Event& operator+=(Handler h) {
        subscribe(std::move(h));
        return *this;
    }
    void clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }
    // Calls every handler subscribed when the call began, in order.
    void operator()(Args... args) const {
        const auto copy = handlers_;
        for (const auto& [id, h] : copy)
            if (h) h(args...);
    }
    void invoke(Args... args) const { (*this)(args...); }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
};

}  // namespace engine
