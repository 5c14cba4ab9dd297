#pragma once

// GoogleTest for our Windows test programs, which run every test on one
// thread.
//
// Built thread-safe, GoogleTest gives each thread that uses a thread-local of
// its own (every SCOPED_TRACE does) a second thread that waits for the first
// one to end. Under Wine through qemu-i386, a process in which such a thread
// waits from the start and which then holds a folder change notification
// failed in every run of a program of a few lines with no code of ours in it
// (tests/win32/wine_repro/watch_thread_exit.cpp, whose comment gives the
// runs): the notification reported no change, and the process died or hung.
// Started after the notification had seen its change, the same thread ended
// cleanly in every run. Built without thread safety,
// GoogleTest keeps its locks and thread-locals as plain values and starts no
// thread, so the test programs hold the real folder watch as the game does.
// (Its Notification, built on the std::mutex the win32-threads runtime lacks,
// goes with it.)

#define GTEST_IS_THREADSAFE 0

// GoogleTest's death tests on Windows still own their handles through this
// class, which it defines only when built thread-safe.
extern "C" __declspec(dllimport) int __stdcall CloseHandle(void* handle);

namespace testing {
namespace internal {

class AutoHandle {
public:
    using Handle = void*;
    AutoHandle() = default;
    explicit AutoHandle(Handle handle) : handle_(handle) {}
    AutoHandle(const AutoHandle&) = delete;
    AutoHandle& operator=(const AutoHandle&) = delete;
    ~AutoHandle() { Reset(); }

    Handle Get() const { return handle_; }
    void Reset() { Reset(Invalid()); }
    void Reset(Handle handle) {
        if (handle_ != handle && handle_ != nullptr && handle_ != Invalid()) CloseHandle(handle_);
        handle_ = handle;
    }

private:
    static Handle Invalid() { return reinterpret_cast<Handle>(-1); }
    Handle handle_ = Invalid();
};

}  // namespace internal
}  // namespace testing
