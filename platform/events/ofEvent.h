// A platform event: listeners bound as (object, member function, priority),
// called in ascending priority and, within one priority, in binding order.
// A listener stops delivery to the listeners after it by throwing
// ofEventAttendedException.
#pragma once

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

// Priorities are plain ints, so values between these work too: 50 runs after
// OF_EVENT_ORDER_BEFORE_APP and before OF_EVENT_ORDER_APP.
enum ofEventOrder {
    OF_EVENT_ORDER_BEFORE_APP = 0,
    OF_EVENT_ORDER_APP = 100,
    OF_EVENT_ORDER_AFTER_APP = 200,
};

class ofEventAttendedException : public std::exception {
public:
    const char* what() const noexcept override { return "ofEventAttendedException"; }
};

// Owns its listener records but not the bound objects: an object must outlive its binding, since
// notify calls it through a raw pointer.
template <class ArgumentsType>
class ofEvent {
public:
    template <class ListenerClass>
    void add(ListenerClass* object, void (ListenerClass::*method)(ArgumentsType&), int priority) {
        // Binding the same triple again moves it behind its equals instead of adding a second
        // call. The same method under another priority is a separate binding.
        remove(object, method, priority);
        auto listener = std::make_unique<MemberListener<ListenerClass>>(object, method, priority);
        // After every listener of the same or a lower priority.
        auto position = std::upper_bound(
            listeners.begin(), listeners.end(), priority,
            [](int p, const std::unique_ptr<Listener>& l) { return p < l->priority; });
        // With priorities 0, 100, 200 and a new 100, position is at the 200 and the result is 0,
        // 100, 100, 200. The next upper_bound relies on this order.
        listeners.insert(position, std::move(listener));
    }

    template <class ListenerClass>
    void remove(ListenerClass* object, void (ListenerClass::*method)(ArgumentsType&), int priority) {
        // Serves only as a search key. Since add keeps duplicates out, erasing one match is
        // enough; without a match nothing changes.
        const MemberListener<ListenerClass> wanted(object, method, priority);
        auto equal = std::find_if(listeners.begin(), listeners.end(),
                                  [&](const std::unique_ptr<Listener>& l) { return l->equals(wanted); });
        if (equal != listeners.end()) {
            listeners.erase(equal);
        }
    }

    // Listeners share one arguments object, so a later one sees what an earlier one changed. They
    // must not add to or remove from this event during the loop, which walks the vector itself.
    // Other exceptions pass through to the caller.
    void notify(ArgumentsType& arguments) {
        try {
            for (auto& listener : listeners) {
                listener->call(arguments);
            }
        } catch (const ofEventAttendedException&) {
        }
    }

    std::size_t size() const { return listeners.size(); }

private:
    struct Listener {
        explicit Listener(int listenerPriority) : priority(listenerPriority) {}
        virtual ~Listener() = default;
        virtual void call(ArgumentsType& arguments) = 0;
        virtual bool equals(const Listener& other) const = 0;
        const int priority;
    };

    template <class ListenerClass>
    struct MemberListener final : Listener {
        using Method = void (ListenerClass::*)(ArgumentsType&);
        MemberListener(ListenerClass* listenerObject, Method listenerMethod, int listenerPriority)
            : Listener(listenerPriority), object(listenerObject), method(listenerMethod) {}
        // Through a pointer to a virtual method, this reaches the override in the object's own
        // class.
        void call(ArgumentsType& arguments) override { (object->*method)(arguments); }
        bool equals(const Listener& other) const override {
            // Null for a record of another listener class, which then counts as different.
            auto same = dynamic_cast<const MemberListener*>(&other);
            return same && same->object == object && same->method == method &&
                   same->priority == this->priority;
        }
        ListenerClass* object;
        Method method;
    };

    std::vector<std::unique_ptr<Listener>> listeners;
};

template <class ArgumentsType, class ListenerClass>
void ofAddListener(ofEvent<ArgumentsType>& event, ListenerClass* object,
                   void (ListenerClass::*method)(ArgumentsType&), int priority = OF_EVENT_ORDER_AFTER_APP) {
    event.add(object, method, priority);
}

// The priority must be the one used to bind: a listener added at OF_EVENT_ORDER_APP is not found
// with the default 200.
template <class ArgumentsType, class ListenerClass>
void ofRemoveListener(ofEvent<ArgumentsType>& event, ListenerClass* object,
                      void (ListenerClass::*method)(ArgumentsType&), int priority = OF_EVENT_ORDER_AFTER_APP) {
    event.remove(object, method, priority);
}
