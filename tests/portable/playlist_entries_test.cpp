/*
 * Feeds playlist texts held in memory to WalkPlaylist and checks what it reports, so the playlists
 * themselves need no file on disk. A walk answers in two ways: it calls Collect for each entry it
 * meets, and it returns a summary with the counts, the text encoding and whether the input was
 * binary or too long. Walk bundles both into one Walked, which the tests compare with tables of
 * expected results. The last test covers the step before a walk, where a file's name tells whether
 * it is a playlist and in which text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/playlist_entries.h"

namespace {

// Holds one reported entry. The path is a std::string, so it is still there to compare once the
// walk has returned.
struct Seen {
    int32_t line;
    PlaylistEntryKind kind;
    std::string path;
};

// The context is the vector whose address Walk hands over, so the cast must name exactly that
// type. Entries are appended in the order of the calls, which lets the tests check them by index.
void Collect(void* context, const PlaylistEntry& entry) {
    static_cast<std::vector<Seen>*>(context)->push_back({entry.lineNumber, entry.kind, entry.path});
}

struct Walked {
    PlaylistWalk walk;
    std::vector<Seen> entries;
};

// `folder` in both texts; `utf8Folder` where its UTF-8 form differs.
Walked Walk(const std::string& text, const char* folder = "C:\\Game\\mp3_stations",
            PlaylistText encoding = PlaylistText::CodePage, const char* utf8Folder = nullptr) {
    Walked result;
    // The length goes along with the pointer, so a NUL inside the text doesn't end it early; the
    // binary cases depend on that.
    result.walk = WalkPlaylist(text.data(), text.size(),
                               PlaylistFolder{folder, utf8Folder ? utf8Folder : folder}, encoding,
                               Collect, &result.entries);
    return result;
}

// One line and what must come of it. An empty path goes with the kinds that resolve to no path;
// NotMp3 still carries its resolved path.
struct LineCase {
    const char* folder;
    std::string line;
    PlaylistEntryKind kind;
    const char* path;
};

// Relative lines join the folder, a leading backslash starts at the folder's root, and ".." stops
// at that root. From C:\Game\mp3_stations, four ".." climb two folders and then stay at C:\,
// giving C:\d.mp3. For a network path the root is \\nas\share, so ".." can't remove the share. A
// single letter before "://" is a drive and not a URL scheme.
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
        {game, "HTTP://RADIO.EXAMPLE/STREAM.MP3", PlaylistEntryKind::Url, ""},
        {game, "Http://radio.example/stream.mp3", PlaylistEntryKind::Url, ""},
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
        // One case has a line of over a megabyte, and the cut keeps it out of the failure message.
        SCOPED_TRACE(c.line.substr(0, 60));
        const Walked walked = Walk(c.line + "\r\n", c.folder);
        // Stops the test here if no entry came, because the checks below index the first one.
        ASSERT_EQ(walked.entries.size(), 1u);
        EXPECT_EQ(walked.entries[0].kind, c.kind);
        EXPECT_EQ(walked.entries[0].path, c.path);
        // An entry counts as a track or as skipped, so the two numbers add up to the one line
        // given.
        EXPECT_EQ(walked.walk.tracks, c.kind == PlaylistEntryKind::Track ? 1 : 0);
        EXPECT_EQ(walked.walk.skipped, c.kind == PlaylistEntryKind::Track ? 0 : 1);
    }
}

// Comments and blank lines are no entries, but they count as lines, so the
// check can point at the line of a bad entry; every kind of line end counts
// once.
TEST(PlaylistEntries, CommentsAreSkippedAndLinesCountedAcrossLineEnds) {
    for (const char* end : {"\r\n", "\n", "\r"}) {
        // Names the line end by its first character's code: "13+" for CR LF, "10" for LF, "13" for
        // CR. Reading end[1] is in range for the short ones too, since it is their terminator.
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
    // Without the mark, the same bytes are taken in the encoding the caller names.
    EXPECT_TRUE(Walk(name, "C:\\M", PlaylistText::Utf8).walk.utf8);
    EXPECT_FALSE(Walk(name, "C:\\M", PlaylistText::CodePage).walk.utf8);
}

// UTF-16 as `text` spells it, with its mark, in either byte order.
std::string Utf16(const std::u16string& text, bool bigEndian) {
    // The mark is U+FEFF in the byte order of the text that follows.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        // Splitting by value gives the same bytes on every machine: U+00E9 becomes E9 00 in
        // little-endian and 00 E9 in big-endian. Units are written one by one, so half a surrogate
        // pair passes through unchanged.
        const char low = char(unit & 0xFF), high = char(unit >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// A file the bound cuts inside the line of "cut.mp3": the lines before it
// are read whole, the cut line is none.
std::string PastTheBound() {
    std::string text = "a.mp3\r\n";
    // The first line takes 7 bytes and the comment with its CR LF fills up to one byte below the
    // bound. So just the "c" of "cut.mp3" lies inside it.
    text += std::string(PlaylistMaxBytes - text.size() - 3, '#') + "\r\n";
    return text + "cut.mp3\r\nlater.mp3\r\n";
}

// A file of exactly the bound's size, and one whose last line ends exactly
// at the bound, its line end just past it.
std::string FillTo(size_t size, const std::string& tail) {
    return std::string(size - tail.size() - 1, '#') + "\n" + tail;
}

struct FileCase {
    const char* what;
    std::string bytes;
    PlaylistText text;
    std::vector<Seen> entries;
    bool utf8;
    // Counted from 1, which leaves 0 free to mean none.
    size_t binaryByte;  // 0: a text file
    bool pastBound;
    const char* notice;  // for "Mix.m3u8"
};

// Whole files as editors save them: the mark decides the text, a NUL makes
// a file no playlist, and the bound cuts a file at its last whole line. Each
// says so in one notice with the playlist's name.
TEST(PlaylistEntries, WholeFilesInEveryTextTheirBoundAndBinaryFiles) {
    // The literal is split before the "e" because a hex escape takes in every hex digit that
    // follows it. The closing backslash lets the expected paths be built by appending.
    const std::string m =
        "C:\\Spiele Gr\xF6\xDF"
        "e\\mp3_stations\\";  // the code page's
    const std::string u =
        "C:\\Spiele Gr\xC3\xB6\xC3\x9F"
        "e\\mp3_stations\\";  // UTF-8
    const std::u16string notepad = u"#EXTM3U\r\nA\\Caf\u00E9.mp3\r\n\r\n\U0001F3B5\u66F2.mp3\r\n";
    const std::vector<Seen> notepadEntries = {
        {2, PlaylistEntryKind::Track, u + "A\\Caf\xC3\xA9.mp3"},
        {4, PlaylistEntryKind::Track, u + "\xF0\x9F\x8E\xB5\xE6\x9B\xB2.mp3"}};
    // Byte 19 of the UTF-16 case is 2 for the mark, 14 for "a.mp3" with CR LF and 2 for "b", then
    // the NUL. Its complete first line is not reported either. At the bound, one CR beyond it is
    // enough to set pastBound, yet "end.mp3" is kept because that CR shows the line was whole.
    const FileCase cases[] = {
        {"code page",
         "A\\Caf\xE9.mp3\n",
         PlaylistText::CodePage,
         {{1, PlaylistEntryKind::Track, m + "A\\Caf\xE9.mp3"}},
         false,
         0,
         false,
         ""},
        {"UTF-8 by its name: the folder joins in UTF-8 too",
         "A\\Caf\xC3\xA9.mp3\n",
         PlaylistText::Utf8,
         {{1, PlaylistEntryKind::Track, u + "A\\Caf\xC3\xA9.mp3"}},
         true,
         0,
         false,
         ""},
        {"UTF-16 LE with its mark", Utf16(notepad, false), PlaylistText::CodePage, notepadEntries,
         true, 0, false, ""},
        {"UTF-16 BE with its mark", Utf16(notepad, true), PlaylistText::Utf8, notepadEntries, true,
         0, false, ""},
        {"UTF-16, lone CR and LF line ends, a half pair",
         Utf16(u"a.mp3\rb.mp3\n\xD800x.mp3", false),
         PlaylistText::CodePage,
         {{1, PlaylistEntryKind::Track, u + "a.mp3"},
          {2, PlaylistEntryKind::Track, u + "b.mp3"},
          {3, PlaylistEntryKind::Track, u + "\xEF\xBF\xBDx.mp3"}},
         true,
         0,
         false,
         ""},
        {"UTF-16 with a NUL character",
         Utf16(u"a.mp3\r\nb", false) + std::string("\0\0c", 3),
         PlaylistText::CodePage,
         {},
         true,
         19,
         false,
         "Mix.m3u8 is no text playlist: its UTF-16 character at byte 19 is 0, which no text "
         "holds, so none of its lines is read"},
        {"an MP3 file named as a playlist",
         std::string("ID3\x04\0\0\0\x10", 8) + "a.mp3\n",
         PlaylistText::Utf8,
         {},
         true,
         5,
         false,
         "Mix.m3u8 is no text playlist: its byte 5 is 0, which no text holds, so none of its "
         "lines is read"},
        {"past the bound",
         PastTheBound().substr(0, PlaylistMaxBytes + 1),
         PlaylistText::CodePage,
         {{1, PlaylistEntryKind::Track, m + "a.mp3"}},
         false,
         0,
         true,
         "Mix.m3u8 passes the 4 MB a playlist may hold: only its first 2 lines are read"},
        {"its last line ending at the bound",
         FillTo(PlaylistMaxBytes, "end.mp3") + "\r",
         PlaylistText::CodePage,
         {{2, PlaylistEntryKind::Track, m + "end.mp3"}},
         false,
         0,
         true,
         "Mix.m3u8 passes the 4 MB a playlist may hold: only its first 2 lines are read"},
        {"exactly the bound",
         FillTo(PlaylistMaxBytes, "end.mp3"),
         PlaylistText::CodePage,
         {{2, PlaylistEntryKind::Track, m + "end.mp3"}},
         false,
         0,
         false,
         ""},
    };
    // WalkPlaylist gets its folder without the closing backslash, as in the other tests.
    const std::string folder = m.substr(0, m.size() - 1), utf8Folder = u.substr(0, u.size() - 1);
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both spellings of the folder go in each time; the encoding the walk settles on decides
        // which one the paths start with.
        const Walked walked = Walk(c.bytes, folder.c_str(), c.text, utf8Folder.c_str());
        ASSERT_EQ(walked.entries.size(), c.entries.size());
        for (size_t i = 0; i < c.entries.size(); ++i) {
            EXPECT_EQ(walked.entries[i].line, c.entries[i].line);
            EXPECT_EQ(walked.entries[i].kind, c.entries[i].kind);
            EXPECT_EQ(walked.entries[i].path, c.entries[i].path);
        }
        EXPECT_EQ(walked.walk.utf8, c.utf8);
        EXPECT_EQ(walked.walk.binary, c.binaryByte != 0);
        EXPECT_EQ(walked.walk.binaryByte, c.binaryByte);
        EXPECT_EQ(walked.walk.pastBound, c.pastBound);
        // Holds because the tables list just tracks; a case with a skipped entry would need its
        // own count.
        EXPECT_EQ(walked.walk.tracks, int32_t(c.entries.size()));
        // Left without a value, so the cases that expect an empty notice also check that the
        // function writes one.
        char notice[256];
        PlaylistFileNotice("Mix.m3u8", walked.walk, notice, sizeof notice);
        EXPECT_STREQ(notice, c.notice);
    }
}

// Ten thousand entries all play; the one after them is counted, not taken.
TEST(PlaylistEntries, TracksPastTheBoundAreCountedNotTaken) {
    std::string text;
    // The "<=" makes one line more than the limit: t0 to t10000, 10001 in all. At about 11 bytes a
    // line the text stays far below the size bound, so only the track limit acts.
    for (int i = 0; i <= PlaylistMaxTracks; ++i) {
        text += 't';
        text += std::to_string(i);
        text += ".mp3\n";
    }
    const Walked walked = Walk(text);
    EXPECT_EQ(walked.walk.tracks, PlaylistMaxTracks);
    EXPECT_EQ(walked.walk.skipped, 1);
    // The refused entry is still reported, as the last one, with its own kind.
    ASSERT_EQ(walked.entries.size(), size_t(PlaylistMaxTracks) + 1);
    EXPECT_EQ(walked.entries.back().kind, PlaylistEntryKind::PastLimit);
    EXPECT_EQ(walked.entries[PlaylistMaxTracks - 1].path, "C:\\Game\\mp3_stations\\t9999.mp3");
}

// The last extension decides, without regard to case: "list.m3u.bak" is none, and neither is
// ".m3u", which has nothing before the extension.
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
        // For other names the text is left unchecked, so their value in the table has no effect.
        if (c.playlist) {
            EXPECT_EQ(text, c.text);
        }
    }
}

}  // namespace
