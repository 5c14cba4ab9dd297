#pragma once

// Builds the bytes of ID3 tags for tests: ID3v2 tags of any version with any
// frames, encodings, sizes and flags, and ID3v1 tags with raw field bytes.
// Everything is returned as a byte string to be put around audio bytes.

#include <cstdint>
#include <string>

namespace id3 {

std::string Synchsafe(uint32_t value);
std::string BigEndian32(uint32_t value);

// A frame as a tag of `version` lays it out: versions 3 and 4 (and anything
// but 2) have a four-character identifier, a size (synchsafe in version 4,
// big-endian otherwise) and two flag bytes; version 2 has a three-character
// identifier and a three-byte size.
std::string Frame(int version, const std::string& id, const std::string& data, uint16_t flags = 0);
// A frame with a size field of our choosing, whatever the data holds.
std::string FrameWithSize(int version, const std::string& id, uint32_t size,
                          const std::string& data);

// Text frame data: the encoding byte followed by the text bytes.
std::string Text(uint8_t encoding, const std::string& bytes);
// UTF-16 code units, with or without a byte-order mark.
std::string Utf16Le(const std::u16string& text, bool withMark = true);
std::string Utf16Be(const std::u16string& text, bool withMark = true);

// `bytes` unsynchronised the simple way: a 00 after every FF.
std::string Unsynchronise(const std::string& bytes);

// A whole tag: the ten-byte header announcing the body's size plus `padding`
// zero bytes, the body and the padding.
std::string Tag(int version, const std::string& body, uint8_t flags = 0, size_t padding = 0);
// A header that announces `declaredSize` body bytes, followed by `body`.
std::string TagWithDeclaredSize(int version, uint32_t declaredSize, const std::string& body,
                                uint8_t flags = 0);

// An ID3v1 tag: "TAG", then the title, artist and album fields of 30 bytes
// each (shorter texts are filled up with `filler`), then 35 bytes of year,
// comment and genre.
std::string V1(const std::string& title, const std::string& artist, const std::string& album,
               char filler = '\0');

// Bytes standing in for audio where no decoder looks at them: no tag marker
// and no MPEG sync.
std::string FakeAudio(size_t size);

}  // namespace id3
