#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/platform.h"

// The thread's end is told through a flag under a lock, as std::thread has no
// wait with a time limit. A thread left to run on frees its own record.
struct PlatformThreadObject {
    void (*run)(void*) = nullptr;
    void* context = nullptr;
    std::mutex lock;
    std::condition_variable endedSignal;
    bool ended = false;
    bool left = false;
    std::thread thread;
};

namespace {

void RunThread(PlatformThreadObject* object) {
    object->run(object->context);
    std::unique_lock<std::mutex> hold(object->lock);
    object->ended = true;
    if (object->left) {
        hold.unlock();
        delete object;
        return;
    }
    object->endedSignal.notify_all();
}

}  // namespace

ThreadHandle PlatformStartThread(void (*run)(void*), void* context) {
    auto* object = new PlatformThreadObject;
    object->run = run;
    object->context = context;
    try {
        object->thread = std::thread(RunThread, object);
    } catch (const std::system_error&) {
        delete object;
        return nullptr;
    }
    return object;
}

bool PlatformThreadEnded(ThreadHandle thread, uint32_t waitMs) {
    if (thread == nullptr) return true;
    {
        std::unique_lock<std::mutex> hold(thread->lock);
        const auto ended = [thread] { return thread->ended; };
        if (waitMs == PlatformWaitForever)
            thread->endedSignal.wait(hold, ended);
        else if (!thread->endedSignal.wait_for(hold, std::chrono::milliseconds(waitMs), ended))
            return false;
    }
    thread->thread.join();
    delete thread;
    return true;
}

void PlatformLeaveThread(ThreadHandle thread) {
    if (thread == nullptr) return;
    std::unique_lock<std::mutex> hold(thread->lock);
    if (thread->ended) {
        hold.unlock();
        thread->thread.join();
        delete thread;
        return;
    }
    // From here the thread's own end frees the record.
    thread->left = true;
    thread->thread.detach();
}
