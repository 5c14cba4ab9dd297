#pragma once

// GoogleTest for the win32-threads runtime, which has no std::mutex or
// std::condition_variable. GoogleTest's own locks on Windows are the
// system's; only its Notification is built on those two, and only
// GoogleTest's own thread tests use it. Our tests run on one thread, so it
// needs to do nothing.

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing {
namespace internal {

class Notification {
public:
    void Notify() {}
    void WaitForNotification() {}
};

}  // namespace internal
}  // namespace testing
