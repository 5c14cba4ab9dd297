#pragma once

#include <cstdint>
#include <cstdio>

struct TrackRecord;

// Fills title, artist and album from the ID3v2 tag at the start of the file
// named by the record's path: every non-empty TIT2, TPE1 and TALB text found
// (TT2, TP1 and TAL in a version 2.2 tag), a later frame replacing an earlier
// one. Extended headers are skipped and unsynchronisation undone; UTF-16 and
// UTF-8 texts are converted to the ANSI code page. Fields stay as they were on
// any failure.
void ReadId3v2Tags(TrackRecord& record);

// Fills those of title, artist and album that are still null or empty from the
// ID3v1 tag in the file's last 128 bytes.
void ReadId3v1Tags(TrackRecord& record);

// The same from a file the caller opened for reading in binary mode, from any
// position; the position is left anywhere.
void ReadId3v2TagsFrom(TrackRecord& record, std::FILE* file);
void ReadId3v1TagsFrom(TrackRecord& record, std::FILE* file);

// A converted text, at most 511 bytes and always NUL-terminated.
struct AnsiText {
    char text[512];
};

// A NUL-terminated UTF-16 text in the system ANSI code page.
AnsiText WideToAnsi(const uint16_t* wide);
