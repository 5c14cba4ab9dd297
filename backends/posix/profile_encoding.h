#pragma once

// The encodings a profile file may be saved in, as the Windows profile
// functions tell them apart: a UTF-16 byte-order mark makes the file Unicode,
// anything else makes it ANSI. A UTF-8 mark is no mark to them: its three
// bytes are the start of the first line, which then is no section line, so
// the keys under it belong to no section. (Wine takes the UTF-8 mark as
// Unicode; Windows, where the plug-in runs, does not.) The reader works on
// the file's text in one form: ANSI bytes for an ANSI file, UTF-8 for the
// others.

#include <string>
#include <string_view>

enum class ProfileEncoding { Ansi, Utf16Le, Utf16Be };

// The three bytes an editor puts first in a file it saves "as UTF-8 with BOM".
inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

struct ProfileText {
    ProfileEncoding encoding = ProfileEncoding::Ansi;
    std::string text;
};

// The file's bytes as text, its byte-order mark taken off.
ProfileText DecodeProfileFile(const std::string& bytes);
// The text as the file's bytes again, in the encoding it was read in.
std::string EncodeProfileFile(ProfileEncoding encoding, std::string_view text);

// The plug-in's ANSI (Windows-1252) text in the file's form, and back. A
// character Windows-1252 cannot hold, or a byte sequence that is no UTF-8,
// reads as "?".
std::string AnsiToProfileText(ProfileEncoding encoding, std::string_view ansi);
std::string ProfileTextToAnsi(ProfileEncoding encoding, std::string_view text);
