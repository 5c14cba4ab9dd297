#include "core/kit.h"

#include "controls/key_dispatch.h"

void AddHandler(KitEvent& event, EventHandler handler) {
    if (handler == nullptr || event.count >= KitEvent::Capacity) return;
    event.handlers[event.count++] = handler;
}

void RaiseEvent(const KitEvent& event) {
    // A handler may append to the event it runs in; it runs from the next raise.
    const size_t count = event.count;
    for (size_t i = 0; i < count; ++i) event.handlers[i]();
    // The processed frame's handlers have all answered their keys from the
    // frame's one reading of the keyboard; after them, keys are live again.
    if (&event == &FrameProcessEvent) EndFrameKeys();
}

void ClearHandlers(KitEvent& event) { event = KitEvent{}; }

bool HasHandler(const KitEvent& event, EventHandler handler) {
    for (size_t i = 0; i < event.count; ++i)
        if (event.handlers[i] == handler) return true;
    return false;
}
