/*
 * Checks the order in which a KitEvent runs its handlers, when one added during a raise first
 * runs, and what happens at Capacity. Each handler appends a character to the shared trace, which
 * the cases clear before raising, so the string shows what ran and in which order.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/kit.h"

namespace {

std::string trace;
void First() { trace += "1"; }
void Second() { trace += "2"; }
void Third() { trace += "3"; }

KitEvent* eventUnderTest = nullptr;
// Handlers take no arguments, so eventUnderTest must be set before the raise.
void AddsThirdWhileRunning() {
    trace += "A";
    AddHandler(*eventUnderTest, Third);
}

TEST(KitEvents, HandlersRunInTheOrderTheyWereAdded) {
    KitEvent event = {};
    trace.clear();
    AddHandler(event, Second);
    AddHandler(event, First);
    RaiseEvent(event);
    EXPECT_EQ(trace, "21");

    AddHandler(event, Third);  // added later: runs after the first two
    trace.clear();
    RaiseEvent(event);
    EXPECT_EQ(trace, "213");
}

TEST(KitEvents, HandlerAddedWhileRunningRunsFromTheNextRaise) {
    KitEvent event = {};
    eventUnderTest = &event;
    trace.clear();
    AddHandler(event, AddsThirdWhileRunning);
    RaiseEvent(event);
    EXPECT_EQ(trace, "A");
    // Runs the Third added by the first raise; the one added now waits again, giving "AA3" rather
    // than "AA33".
    RaiseEvent(event);
    EXPECT_EQ(trace, "AA3");
}

TEST(KitEvents, FullEventDropsFurtherHandlersAndClearEmptiesIt) {
    KitEvent event = {};
    trace.clear();
    for (size_t i = 0; i < KitEvent::Capacity; ++i) AddHandler(event, First);
    AddHandler(event, Second);
    RaiseEvent(event);
    EXPECT_EQ(trace, std::string(KitEvent::Capacity, '1'));

    ClearHandlers(event);
    trace.clear();
    RaiseEvent(event);
    EXPECT_EQ(trace, "");
}

}  // namespace
