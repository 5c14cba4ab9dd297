#include "core/kit.h"

void AddHandler(KitEvent& event, EventHandler handler) {
    if (handler == nullptr || event.count >= KitEvent::Capacity) return;
    event.handlers[event.count++] = handler;
}

void RaiseEvent(const KitEvent& event) {
    // A handler may append to the event it runs in; it runs from the next raise.
    const size_t count = event.count;
    for (size_t i = 0; i < count; ++i) event.handlers[i]();
}

void ClearHandlers(KitEvent& event) { event = KitEvent{}; }

bool HasHandler(const KitEvent& event, EventHandler handler) {
    for (size_t i = 0; i < event.count; ++i)
        if (event.handlers[i] == handler) return true;
    return false;
}
