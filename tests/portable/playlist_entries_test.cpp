#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/playlist_entries.h"

namespace {

struct Seen {
    int32_t line;
    PlaylistEntryKind kind;
    std::string path;
};

void Collect(void* context, const PlaylistEntry& entry) {
    static_cast<std::vector<Seen>*>(context)->push_back({entry.lineNumber, entry.kind, entry.path});
}

struct Walked {
    PlaylistWalk walk;
    std::vector<Seen> entries;
};

Walked Walk(const std::string& text, const char* folder = "C:\\Game\\mp3_stations",
            PlaylistText encoding = PlaylistText::CodePage) {
    Walked result;
    result.walk =
        WalkPlaylist(text.data(), text.size(), folder, encoding, Collect, &result.entries);
    return result;
}

struct LineCase {
    const char* folder;
    std::string line;
    PlaylistEntryKind kind;
    const char* path;
};

TEST(PlaylistEntries, EachLineResolvesAgainstThePlaylistsFolder) {
    const char* game = "C:\\Game\\mp3_stations";
    const LineCase cases[] = {
        {game, "a.mp3", PlaylistEntryKind::Track, "C:\\Game\\mp3_stations\\a.mp3"},
        {game, "sub/b.MP3", PlaylistEntryKind::Track, "C:\\Game\\mp3_stations\\sub\\b.MP3"},
        {game, "..\\Music\\c.mp3", PlaylistEntryKind::Track, "C:\\Game\\Music\\c.mp3"},
        {game, "./x/./y.mp3", PlaylistEntryKind::Track, "C:\\Game\\mp3_stations\\x\\y.mp3"},
        {game, "..\\..\\..\\..\\d.mp3", PlaylistEntryKind::Track, "C:\\d.mp3"},
        {game, "D:\\Music\\e.mp3", PlaylistEntryKind::Track, "D:\\Music\\e.mp3"},
        {game, "d:/Music//e.mp3", PlaylistEntryKind::Track, "d:\\Music\\e.mp3"},
        {game, "\\Music\\f.mp3", PlaylistEntryKind::Track, "C:\\Music\\f.mp3"},
        {game, "\\\\nas\\share\\g.mp3", PlaylistEntryKind::Track, "\\\\nas\\share\\g.mp3"},
        {game, "\\\\nas\\share\\..\\..\\h.mp3", PlaylistEntryKind::Track, "\\\\nas\\share\\h.mp3"},
        {game, "  spaced name.mp3\t ", PlaylistEntryKind::Track,
         "C:\\Game\\mp3_stations\\spaced name.mp3"},
        {"\\\\nas\\share\\lists", "\\x.mp3", PlaylistEntryKind::Track, "\\\\nas\\share\\x.mp3"},
        {"\\\\nas\\share\\lists", "y.mp3", PlaylistEntryKind::Track,
         "\\\\nas\\share\\lists\\y.mp3"},
        {"/home/p/game/mp3_stations", "../m/a.mp3", PlaylistEntryKind::Track,
         "\\home\\p\\game\\m\\a.mp3"},
        {game, "http://radio.example/stream.mp3", PlaylistEntryKind::Url, ""},
        {game, "file:///C:/Music/a.mp3", PlaylistEntryKind::Url, ""},
        {game, "C://Music/a.mp3", PlaylistEntryKind::Track, "C:\\Music\\a.mp3"},
        {game, "notes.txt", PlaylistEntryKind::NotMp3, "C:\\Game\\mp3_stations\\notes.txt"},
        {game, "song.mp3.wav", PlaylistEntryKind::NotMp3, "C:\\Game\\mp3_stations\\song.mp3.wav"},
        {game, "Music\\", PlaylistEntryKind::NotMp3, "C:\\Game\\mp3_stations\\Music"},
        {game, "C:song.mp3", PlaylistEntryKind::BadPath, ""},
        {game, "\\\\nas", PlaylistEntryKind::BadPath, ""},
        {game, std::string(1024 * 1024, 'x') + ".mp3", PlaylistEntryKind::TooLong, ""},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 60));
        const Walked walked = Walk(c.line + "\r\n", c.folder);
        ASSERT_EQ(walked.entries.size(), 1u);
        EXPECT_EQ(walked.entries[0].kind, c.kind);
        EXPECT_EQ(walked.entries[0].path, c.path);
        EXPECT_EQ(walked.walk.tracks, c.kind == PlaylistEntryKind::Track ? 1 : 0);
        EXPECT_EQ(walked.walk.skipped, c.kind == PlaylistEntryKind::Track ? 0 : 1);
    }
}

// Comments and blank lines are no entries, but they count as lines, so the
// check can point at the line of a bad entry; every kind of line end counts
// once.
TEST(PlaylistEntries, CommentsAreSkippedAndLinesCountedAcrossLineEnds) {
    for (const char* end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(testing::Message() << "line end " << int(end[0]) << (end[1] ? "+" : ""));
        const std::string e = end;
        const Walked walked = Walk("#EXTM3U" + e + "#EXTINF:215,Artist - Title" + e + "a.mp3" + e +
                                   e + "   # indented comment" + e + "b.mp3");
        ASSERT_EQ(walked.entries.size(), 2u);
        EXPECT_EQ(walked.entries[0].line, 3);
        EXPECT_EQ(walked.entries[0].path, "C:\\Game\\mp3_stations\\a.mp3");
        EXPECT_EQ(walked.entries[1].line, 6);
        EXPECT_EQ(walked.entries[1].path, "C:\\Game\\mp3_stations\\b.mp3");
    }
}

// The mark is no part of the first entry's name, and it makes the file UTF-8
// whatever its extension says.
TEST(PlaylistEntries, AUtf8MarkIsDroppedAndReadsTheFileAsUtf8) {
    const std::string name = "\xE6\x97\xA5\xE6\x9C\xAC.mp3";  // a Japanese name
    for (PlaylistText text : {PlaylistText::CodePage, PlaylistText::Utf8}) {
        const Walked marked = Walk("\xEF\xBB\xBF" + name + "\n", "C:\\M", text);
        ASSERT_EQ(marked.entries.size(), 1u);
        EXPECT_EQ(marked.entries[0].path, "C:\\M\\" + name);
        EXPECT_TRUE(marked.walk.utf8);
    }
    EXPECT_TRUE(Walk(name, "C:\\M", PlaylistText::Utf8).walk.utf8);
    EXPECT_FALSE(Walk(name, "C:\\M", PlaylistText::CodePage).walk.utf8);
}

TEST(PlaylistEntries, ABinaryFileGivesNoEntries) {
    std::string bytes = "ID3\x04";
    bytes += std::string("\0\0\0\x10", 4);
    bytes += "a.mp3\nb.mp3\n";
    const Walked walked = Walk(bytes);
    EXPECT_TRUE(walked.walk.binary);
    EXPECT_TRUE(walked.entries.empty());
    EXPECT_EQ(walked.walk.tracks, 0);
}

// Ten thousand entries all play; the one after them is counted, not taken.
TEST(PlaylistEntries, TracksPastTheBoundAreCountedNotTaken) {
    std::string text;
    for (int i = 0; i <= PlaylistMaxTracks; ++i) {
        text += 't';
        text += std::to_string(i);
        text += ".mp3\n";
    }
    const Walked walked = Walk(text);
    EXPECT_EQ(walked.walk.tracks, PlaylistMaxTracks);
    EXPECT_EQ(walked.walk.skipped, 1);
    ASSERT_EQ(walked.entries.size(), size_t(PlaylistMaxTracks) + 1);
    EXPECT_EQ(walked.entries.back().kind, PlaylistEntryKind::PastLimit);
    EXPECT_EQ(walked.entries[PlaylistMaxTracks - 1].path, "C:\\Game\\mp3_stations\\t9999.mp3");
}

// A file larger than the size bound is read up to it: what lies past it is
// never seen.
TEST(PlaylistEntries, BytesPastTheSizeBoundAreNotRead) {
    std::string text(PlaylistMaxBytes - 6, '#');
    text += "\na.mp3\nb.mp3\n";  // a.mp3 ends exactly at the bound
    const Walked walked = Walk(text);
    ASSERT_EQ(walked.entries.size(), 1u);
    EXPECT_EQ(walked.entries[0].path, "C:\\Game\\mp3_stations\\a.mp3");
}

TEST(PlaylistEntries, PlaylistNamesAndTheirText) {
    struct NameCase {
        const char* name;
        bool playlist;
        PlaylistText text;
    };
    const NameCase cases[] = {
        {"Road trip.m3u", true, PlaylistText::CodePage},
        {"ROAD.M3U8", true, PlaylistText::Utf8},
        {".m3u", false, PlaylistText::CodePage},
        {"list.m3u.bak", false, PlaylistText::CodePage},
        {"song.mp3", false, PlaylistText::CodePage},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlaylistText text = PlaylistText::CodePage;
        EXPECT_EQ(IsPlaylistName(c.name, &text), c.playlist);
        if (c.playlist) {
            EXPECT_EQ(text, c.text);
        }
    }
}

}  // namespace
