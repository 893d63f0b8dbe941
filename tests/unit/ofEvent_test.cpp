/*
 * Checks the order in which ofEvent calls its listeners, when two bindings count as equal, and
 * what a throwing listener does to a notification. Recorder methods append "name.method" to the
 * Args passed by reference, so one Args gathers the calls of a whole notification in order. Most
 * tests bind Recorder methods with ofAddListener and then compare the list that fire returns, or
 * the number of bindings.
 */
#include "ofEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Args {
    std::vector<std::string> calls;
};

class Recorder {
public:
    explicit Recorder(std::string recorderName) : name(std::move(recorderName)) {}
    void first(Args& args) { args.calls.push_back(name + ".first"); }
    void second(Args& args) { args.calls.push_back(name + ".second"); }
    void attend(Args& args) {
        // Recorded before the throw, so the listener that stops the delivery still appears in the
        // list.
        args.calls.push_back(name + ".attend");
        throw ofEventAttendedException();
    }

private:
    std::string name;
};

std::vector<std::string> fire(ofEvent<Args>& event) {
    // New arguments for each notification, so calls from an earlier one do not pile up. An
    // exception that leaves notify also leaves here, and the list is lost.
    Args args;
    event.notify(args);
    return args.calls;
}

}  // namespace

TEST(ofEvent, ListenersRunInAscendingPriorityThenInBindingOrder) {
    ofEvent<Args> event;
    Recorder a("a"), b("b");
    // Bound first but run last, since priority outranks binding order. The two OF_EVENT_ORDER_APP
    // bindings tie, so b.first runs before a.second as bound.
    ofAddListener(event, &a, &Recorder::first, OF_EVENT_ORDER_AFTER_APP);
    ofAddListener(event, &b, &Recorder::first, OF_EVENT_ORDER_APP);
    ofAddListener(event, &a, &Recorder::second, OF_EVENT_ORDER_APP);
    ofAddListener(event, &b, &Recorder::second, OF_EVENT_ORDER_BEFORE_APP);
    EXPECT_EQ(fire(event), (std::vector<std::string>{"b.second", "b.first", "a.second", "a.first"}));
}

TEST(ofEvent, AddingAnEqualBindingReplacesTheFirstSoItRunsOnce) {
    ofEvent<Args> event;
    Recorder a("a"), b("b");
    ofAddListener(event, &a, &Recorder::first, OF_EVENT_ORDER_APP);
    ofAddListener(event, &b, &Recorder::first, OF_EVENT_ORDER_APP);
    ofAddListener(event, &a, &Recorder::first, OF_EVENT_ORDER_APP);
    // The re-added binding goes behind the others of its priority.
    EXPECT_EQ(fire(event), (std::vector<std::string>{"b.first", "a.first"}));
    EXPECT_EQ(event.size(), 2u);
}

TEST(ofEvent, BindingsDifferingInObjectMethodOrPriorityAreDistinct) {
    ofEvent<Args> event;
    Recorder a("a"), b("b");
    ofAddListener(event, &a, &Recorder::first, OF_EVENT_ORDER_APP);
    ofAddListener(event, &b, &Recorder::first, OF_EVENT_ORDER_APP);
    ofAddListener(event, &a, &Recorder::second, OF_EVENT_ORDER_APP);
    // Differs from the first binding in priority alone, which is enough to make a fourth entry.
    ofAddListener(event, &a, &Recorder::first, OF_EVENT_ORDER_AFTER_APP);
    EXPECT_EQ(event.size(), 4u);
}

TEST(ofEvent, RemovalTakesOnlyTheEqualBinding) {
    ofEvent<Args> event;
    Recorder a("a");
    ofAddListener(event, &a, &Recorder::first, OF_EVENT_ORDER_APP);
    ofAddListener(event, &a, &Recorder::second, OF_EVENT_ORDER_APP);
    ofRemoveListener(event, &a, &Recorder::first, OF_EVENT_ORDER_AFTER_APP);  // other priority
    EXPECT_EQ(event.size(), 2u);
    ofRemoveListener(event, &a, &Recorder::first, OF_EVENT_ORDER_APP);
    EXPECT_EQ(fire(event), (std::vector<std::string>{"a.second"}));
    // Removing a binding that is absent changes nothing: a.second stays and the size remains 1.
    ofRemoveListener(event, &a, &Recorder::first, OF_EVENT_ORDER_APP);  // already gone
    EXPECT_EQ(event.size(), 1u);
}

TEST(ofEvent, AttendedExceptionStopsDeliveryToLaterListenersOnly) {
    ofEvent<Args> event;
    Recorder a("a"), b("b"), c("c");
    ofAddListener(event, &a, &Recorder::first, OF_EVENT_ORDER_BEFORE_APP);
    ofAddListener(event, &b, &Recorder::attend, OF_EVENT_ORDER_APP);
    ofAddListener(event, &c, &Recorder::first, OF_EVENT_ORDER_AFTER_APP);
    EXPECT_EQ(fire(event), (std::vector<std::string>{"a.first", "b.attend"}));
    // The next notification starts from the first listener again.
    EXPECT_EQ(fire(event), (std::vector<std::string>{"a.first", "b.attend"}));
}

TEST(ofEvent, OtherExceptionsGoOnToTheNotifier) {
    struct Thrower {
        void fail(Args&) { throw std::runtime_error("listener failed"); }
    } thrower;
    ofEvent<Args> event;
    ofAddListener(event, &thrower, &Thrower::fail, OF_EVENT_ORDER_APP);
    // notify is called directly, so the expectation covers just the notification itself.
    Args args;
    EXPECT_THROW(event.notify(args), std::runtime_error);
}
