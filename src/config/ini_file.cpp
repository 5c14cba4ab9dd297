#include "config/ini_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/number_text.h"
#include "config/settings_notes.h"

namespace {

// The longest value text each reader converts; a longer one is cut.
constexpr uint32_t FloatTextSize = 64;
constexpr uint32_t Vec2TextSize = 128;
constexpr uint32_t RectTextSize = 256;

// Reads up to `count` numbers from `text`; gives how many were read.
int ScanFloats(const char* text, float* values, int count) {
    for (int i = 0; i < count; ++i) {
        text = ScanFloat(text, &values[i]);
        if (text == nullptr) return i;
    }
    return count;
}

// Bytes that grow as they are appended, on the C heap: the settings file is
// rewritten once per load, and a plain buffer keeps the C++ library's string
// and exception classes out of the plug-in. A failed allocation marks the
// buffer failed and it is then not used.
struct ByteBuffer {
    char* data = nullptr;
    size_t size = 0;
    size_t capacity = 0;
    bool failed = false;

    ByteBuffer() = default;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;
    ~ByteBuffer() { std::free(data); }

    void Append(const char* bytes, size_t count) {
        if (failed || count == 0) return;
        if (count > capacity - size) {
            size_t grown = capacity < 4096 ? 4096 : capacity;
            while (grown - size < count) {
                if (grown > (size_t(-1) >> 2)) {
                    failed = true;
                    return;
                }
                grown *= 2;
            }
            char* moved = static_cast<char*>(std::realloc(data, grown));
            if (moved == nullptr) {
                failed = true;
                return;
            }
            data = moved;
            capacity = grown;
        }
        std::memcpy(data + size, bytes, count);
        size += count;
    }
};

// Writes each line with CR LF whatever the platform: the file is opened in
// binary mode, so nothing converts line ends on the way.
void AppendLine(ByteBuffer& out, const char* begin, const char* end) {
    out.Append(begin, size_t(end - begin));
    out.Append("\r\n", 2);
}

// Calls `visit` with each line of [begin, end) without its line end (LF or
// CR LF). A last line without a line end counts; nothing follows a final one.
template <typename Visit>
void ForEachLine(const char* begin, const char* end, Visit visit) {
    while (begin < end) {
        const char* lineEnd =
            static_cast<const char*>(std::memchr(begin, '\n', size_t(end - begin)));
        const char* next = lineEnd == nullptr ? end : lineEnd + 1;
        if (lineEnd == nullptr) lineEnd = end;
        if (lineEnd > begin && lineEnd[-1] == '\r') --lineEnd;
        visit(begin, lineEnd);
        begin = next;
    }
}

// Section and key names that a note is looked up by; the plug-in's are
// shorter, and a longer name gets no note.
constexpr size_t NoteNameSize = 64;

// Copies [begin, end) into `out` when it fits; gives whether it did.
bool CopyName(char (&out)[NoteNameSize], const char* begin, const char* end) {
    out[0] = '\0';
    if (end < begin || size_t(end - begin) >= NoteNameSize) return false;
    std::memcpy(out, begin, size_t(end - begin));
    out[end - begin] = '\0';
    return true;
}

// A test's hook into the key reads (SetIniReadHookForTests); never set in
// the plug-in.
IniReadHook readHook = nullptr;
void* readHookContext = nullptr;
uint32_t readsBeforeHook = 0;

// Counts a key read when the reader returns, its value already read.
struct KeyReadNote {
    KeyReadNote() = default;
    KeyReadNote(const KeyReadNote&) = delete;
    KeyReadNote& operator=(const KeyReadNote&) = delete;
    ~KeyReadNote() {
        if (readHook == nullptr || --readsBeforeHook > 0) return;
        const IniReadHook hook = readHook;
        readHook = nullptr;
        hook(readHookContext);
    }
};

bool ReadWholeFile(const char* path, ByteBuffer* bytes) {
    std::FILE* file = PlatformOpenFile(path, "rb");
    if (file == nullptr) return false;
    char buffer[4096];
    size_t got;
    bool ok = true;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes->Append(buffer, got);
    if (std::ferror(file) || bytes->failed) ok = false;
    std::fclose(file);
    return ok;
}

}  // namespace

void SetIniReadHookForTests(uint32_t afterReads, IniReadHook hook, void* context) {
    readHook = afterReads > 0 ? hook : nullptr;
    readHookContext = context;
    readsBeforeHook = afterReads;
}

IniFile::IniFile(const char* fullPath) {
    path[0] = '\0';
    if (fullPath != nullptr && std::strlen(fullPath) < sizeof path) std::strcpy(path, fullPath);
}

bool IniFile::Exists() const {
    if (path[0] == '\0') return false;
    const uint32_t attributes = PlatformFileAttributes(path);
    return attributes != InvalidFileAttributes && (attributes & FileAttributeDirectory) == 0;
}

// An empty value gives the default, as a missing key does: an empty line is
// more likely a value the user is still to fill in than a wish for key 0.
int32_t IniFile::ReadInt(const char* section, const char* key, int32_t fallback) const {
    const KeyReadNote note;
    if (path[0] == '\0') return fallback;
    char text[FloatTextSize];
    if (PlatformProfileString(section, key, "", text, sizeof text, path) == 0) return fallback;
    return int32_t(PlatformProfileInt(section, key, fallback, path));
}

int32_t IniFile::ReadKeyCode(const char* section, const char* key, int32_t fallback) const {
    const KeyReadNote note;
    if (path[0] == '\0') return fallback;
    char text[FloatTextSize];
    if (PlatformProfileString(section, key, "", text, sizeof text, path) == 0) return fallback;
    int32_t named = -1;
    if (ReadKeyName(text, &named)) return named >= 0 ? named : fallback;
    return int32_t(PlatformProfileInt(section, key, fallback, path));
}

float IniFile::ReadFloat(const char* section, const char* key, float fallback) const {
    const KeyReadNote note;
    if (path[0] == '\0') return fallback;
    char text[FloatTextSize];
    if (PlatformProfileString(section, key, "", text, sizeof text, path) == 0) return fallback;
    float value = 0.0f;  // text that does not start with a number gives 0
    ScanFloat(text, &value);
    return value;
}

Vec2 IniFile::ReadVec2(const char* section, const char* key, Vec2 fallback) const {
    const KeyReadNote note;
    if (path[0] == '\0') return fallback;
    char text[Vec2TextSize];
    if (PlatformProfileString(section, key, "", text, sizeof text, path) == 0) return fallback;
    float xy[2];
    if (ScanFloats(text, xy, 2) != 2) return fallback;
    return {xy[0], xy[1]};
}

// The text lists left, top, right, bottom; the record keeps the host's order.
Rect IniFile::ReadRect(const char* section, const char* key, Rect fallback) const {
    const KeyReadNote note;
    if (path[0] == '\0') return fallback;
    char text[RectTextSize];
    if (PlatformProfileString(section, key, "", text, sizeof text, path) == 0) return fallback;
    float edges[4];
    if (ScanFloats(text, edges, 4) != 4) return fallback;
    return {edges[0], edges[3], edges[2], edges[1]};
}

void IniFile::WriteInt(const char* section, const char* key, int32_t value) const {
    if (path[0] == '\0') return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(value));
    PlatformWriteProfileString(section, key, text, path);
}

void IniFile::WriteFloat(const char* section, const char* key, float value) const {
    if (path[0] == '\0') return;
    char text[FloatTextSize];
    FormatFixed2(value, text, sizeof text);
    PlatformWriteProfileString(section, key, text, path);
}

void IniFile::WriteVec2(const char* section, const char* key, Vec2 value) const {
    if (path[0] == '\0') return;
    char x[FloatTextSize];
    char y[FloatTextSize];
    FormatFixed2(value.x, x, sizeof x);
    FormatFixed2(value.y, y, sizeof y);
    char text[Vec2TextSize + 2];
    std::snprintf(text, sizeof text, "%s %s", x, y);
    PlatformWriteProfileString(section, key, text, path);
}

void IniFile::WriteRect(const char* section, const char* key, Rect value) const {
    if (path[0] == '\0') return;
    const float edges[4] = {value.left, value.top, value.right, value.bottom};
    char text[4 * FloatTextSize];
    size_t used = 0;
    for (float edge : edges) {
        if (used > 0) text[used++] = ' ';
        used += FormatFixed2(edge, text + used, sizeof text - used);
    }
    PlatformWriteProfileString(section, key, text, path);
}

// Lines are taken whole, however long: a long line is never cut into pieces
// that would each be judged as a line of its own.
void IniFile::PrependHeader(const char* header, KeyNote note) const {
    if (path[0] == '\0') return;
    ByteBuffer bytes;
    if (!ReadWholeFile(path, &bytes)) return;

    ByteBuffer out;
    ForEachLine(header, header + std::strlen(header),
                [&](const char* begin, const char* end) { AppendLine(out, begin, end); });

    bool firstSection = true;
    char section[NoteNameSize] = "";
    ForEachLine(bytes.data, bytes.data + bytes.size, [&](const char* begin, const char* end) {
        const char first = begin < end ? *begin : '\0';
        // An earlier header or comment is dropped, so headers never pile up.
        if (first == ';' || first == '#') return;
        if (first == '[') {
            if (!firstSection) out.Append("\r\n", 2);
            firstSection = false;
            const char* close = static_cast<const char*>(std::memchr(begin, ']', size_t(end - begin)));
            CopyName(section, begin + 1, close != nullptr ? close : begin + 1);
        } else if (note != nullptr && begin < end) {
            const char* equals = static_cast<const char*>(std::memchr(begin, '=', size_t(end - begin)));
            char key[NoteNameSize];
            char comment[256];
            comment[0] = '\0';
            if (equals != nullptr && CopyName(key, begin, equals))
                note(section, key, comment, sizeof comment);
            if (comment[0] != '\0') AppendLine(out, comment, comment + std::strlen(comment));
        }
        AppendLine(out, begin, end);
    });

    // A file that could not be held whole in memory is left as it is.
    if (out.failed) return;
    std::FILE* file = PlatformOpenFile(path, "wb");
    if (file == nullptr) return;
    if (out.size > 0) std::fwrite(out.data, 1, out.size, file);
    std::fclose(file);
}
