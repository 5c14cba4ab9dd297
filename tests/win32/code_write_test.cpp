// The plug-in's code writes: bytes that cross a page boundary land, and each
// page gets its own protection back, not the first page's.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>

#include "backends/win32/code_write.h"

namespace {

size_t PageSize() {
    SYSTEM_INFO info = {};
    GetSystemInfo(&info);
    return info.dwPageSize;
}

DWORD ProtectionOf(const void* address) {
    MEMORY_BASIC_INFORMATION info = {};
    VirtualQuery(address, &info, sizeof info);
    return info.Protect;
}

// Two committed pages with their own protections, released at the end.
class TwoPages {
public:
    TwoPages(DWORD first, DWORD second) {
        pages_ = static_cast<uint8_t*>(
            VirtualAlloc(nullptr, 2 * PageSize(), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        if (pages_ == nullptr) return;
        std::memset(pages_, 0xCC, 2 * PageSize());
        DWORD old = 0;
        VirtualProtect(pages_, 1, first, &old);
        VirtualProtect(pages_ + PageSize(), 1, second, &old);
    }
    ~TwoPages() {
        if (pages_ != nullptr) VirtualFree(pages_, 0, MEM_RELEASE);
    }
    TwoPages(const TwoPages&) = delete;
    TwoPages& operator=(const TwoPages&) = delete;
    uint8_t* at(size_t offset) const { return pages_ + offset; }
    bool ok() const { return pages_ != nullptr; }

private:
    uint8_t* pages_ = nullptr;
};

constexpr uint8_t CallBytes[] = {0xE8, 0x11, 0x22, 0x33, 0x44};

TEST(CodeWrite, EveryPageTouchedGetsItsOwnProtectionBack) {
    const size_t page = PageSize();
    struct Case {
        DWORD first;
        DWORD second;
        size_t offset;  // where the five bytes start
    };
    const Case cases[] = {
        {PAGE_EXECUTE_READ, PAGE_READONLY, page - 2},  // across the boundary
        {PAGE_READONLY, PAGE_EXECUTE_READ, page - 2},
        {PAGE_EXECUTE_READ, PAGE_EXECUTE_READWRITE, page - 4},
        {PAGE_EXECUTE_READWRITE, PAGE_EXECUTE_READ, page - 1},
        {PAGE_EXECUTE_READ, PAGE_READONLY, 16},         // inside the first page
        {PAGE_READONLY, PAGE_EXECUTE_READ, page + 16},  // inside the second page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << c.first << "/" << c.second << " at +" << c.offset);
        TwoPages pages(c.first, c.second);
        ASSERT_TRUE(pages.ok());
        EXPECT_TRUE(WriteCodeBytes(pages.at(c.offset), CallBytes, sizeof CallBytes));
        EXPECT_EQ(0, std::memcmp(pages.at(c.offset), CallBytes, sizeof CallBytes));
        EXPECT_EQ(*pages.at(c.offset - 1), 0xCC);
        EXPECT_EQ(*pages.at(c.offset + sizeof CallBytes), 0xCC);
        EXPECT_EQ(ProtectionOf(pages.at(0)), c.first);
        EXPECT_EQ(ProtectionOf(pages.at(page)), c.second);
    }
}

TEST(CodeWrite, NothingIsWrittenWhenAPageCannotBeMadeWritable) {
    const size_t page = PageSize();
    // The second page is reserved but not committed: it cannot be written.
    auto* pages =
        static_cast<uint8_t*>(VirtualAlloc(nullptr, 2 * page, MEM_RESERVE, PAGE_NOACCESS));
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(VirtualAlloc(pages, page, MEM_COMMIT, PAGE_EXECUTE_READ), nullptr);
    EXPECT_FALSE(WriteCodeBytes(pages + page - 2, CallBytes, sizeof CallBytes));
    EXPECT_EQ(pages[page - 2], 0);
    EXPECT_EQ(pages[page - 1], 0);
    EXPECT_EQ(ProtectionOf(pages), DWORD(PAGE_EXECUTE_READ));
    VirtualFree(pages, 0, MEM_RELEASE);
}

}  // namespace
