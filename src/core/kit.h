#pragma once

// The kit seam: four events, each a list of handlers run in the order they
// were added. The lists are plain data; raising an event from the host's frame
// loop is the backend's work.

#include <cstddef>

using EventHandler = void (*)();

struct KitEvent {
    static constexpr size_t Capacity = 8;
    EventHandler handlers[Capacity];
    size_t count;
};

extern constinit KitEvent GraphicsInitEvent;
extern constinit KitEvent FrameProcessEvent;
extern constinit KitEvent FrameDrawEvent;
extern constinit KitEvent GraphicsShutdownEvent;
// Raised by the backend whenever the plug-in turns itself off, from wherever
// (its load, a graphics start-up, a frame, a call the host makes into it),
// once it is marked off and before the backend gives the host's code back:
// its handlers give back everything else the plug-in holds.
extern constinit KitEvent PluginStopEvent;

// Appends a handler. An event holds at most Capacity handlers; a further one
// is dropped (the plug-in registers at most two on one event).
void AddHandler(KitEvent& event, EventHandler handler);
void RaiseEvent(const KitEvent& event);
// Whether the handler is in the event's list already.
bool HasHandler(const KitEvent& event, EventHandler handler);
void ClearHandlers(KitEvent& event);

// The backend's part of library load, run before anything else of the
// plug-in is constructed: on the real host it finds the release and the load
// delta. It writes nothing.
void KitLoad();
// Run once everything the handlers use is constructed: on the real host it
// checks every place the plug-in will change, and only when all hold what
// the release holds there does it hook the event call sites. Otherwise the
// plug-in stays off (StartStatus says why) and the host runs as if it were
// absent.
void KitStart();
