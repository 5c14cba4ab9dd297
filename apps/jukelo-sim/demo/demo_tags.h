#pragma once

// The tag bytes of the demo game's tracks, written by hand so that the demo
// shows each kind of tag the device reads.

#include <string>

struct DemoTagText {
    std::string title;  // UTF-8
    std::string artist;
    std::string album;
};

enum class DemoTagKind {
    Id3v23Latin1,  // ID3v2.3, ISO-8859-1 text
    Id3v23Utf16,   // ID3v2.3, UTF-16 with byte-order mark
    Id3v24,        // ID3v2.4 (synchsafe frame sizes), ISO-8859-1 text
    Id3v1Only,     // only the 128-byte tag at the end of the file
    None,
};

// The bytes that go before the audio and after it for a tag of that kind.
std::string DemoTagPrefix(DemoTagKind kind, const DemoTagText& text);
std::string DemoTagSuffix(DemoTagKind kind, const DemoTagText& text);
