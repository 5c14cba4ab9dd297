# libFuzzer targets (clang): one program per reader of outside input, named
# fuzz/<name>.cpp, with its seeds in fuzz/corpus/<name>/ and, where it helps,
# a dictionary fuzz/<name>.dict. tools/fuzz.sh runs every target listed here.
function(jk_add_fuzz_target name)
  add_executable(${name} fuzz/${name}.cpp ${ARGN})
  target_include_directories(${name} PRIVATE ${JK_INCLUDES})
  # Undefined behaviour stops the run like a crash, so a find cannot scroll by.
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=all)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  set_property(GLOBAL APPEND PROPERTY JK_FUZZ_TARGETS ${name})
endfunction()

# The Linux OS layer's files and text, for the readers that open files.
set(JK_FUZZ_POSIX_FILES
  backends/posix/posix_files.cpp
  backends/posix/posix_open.cpp
  backends/posix/posix_paths.cpp
  backends/posix/posix_short_names.cpp
  backends/posix/posix_text.cpp
  backends/posix/utf8_text.cpp)

# The tag readers.
jk_add_fuzz_target(id3_fuzz
  src/library/id3_tags.cpp
  src/library/library_heap.cpp
  ${JK_FUZZ_POSIX_FILES})

# The MP3 frame reader, in memory and on an open file; its path entry needs the
# Linux OS layer to link.
jk_add_fuzz_target(mp3_frames_fuzz
  src/library/mp3_frames.cpp
  ${JK_FUZZ_POSIX_FILES})

# The PE image reader of the check command.
jk_add_fuzz_target(pe_fuzz formats/pe_image.cpp)

# The settings load and save with the Linux profile functions they go through.
jk_add_fuzz_target(ini_fuzz
  src/config/file_digest.cpp
  src/config/ini_file.cpp
  src/config/ini_settings.cpp
  src/config/settings_notes.cpp
  src/controls/key_label.cpp
  src/config/number_text.cpp
  src/config/settings.cpp
  src/config/settings_lines.cpp
  src/config/settings_reload.cpp
  backends/posix/posix_files.cpp
  backends/posix/posix_open.cpp
  backends/posix/posix_paths.cpp
  backends/posix/posix_short_names.cpp
  backends/posix/posix_profile.cpp
  backends/posix/posix_text.cpp
  backends/posix/profile_encoding.cpp
  backends/posix/profile_lines.cpp
  backends/posix/utf8_text.cpp)

# The playlist reader: text in memory, no OS layer.
jk_add_fuzz_target(playlist_fuzz src/library/playlist_entries.cpp)

# The track cache reader and writer: in memory, no OS layer.
jk_add_fuzz_target(track_cache_fuzz
  src/library/track_cache_format.cpp
  src/library/library_heap.cpp)

# The texture dictionary reader and writer: in memory, no OS layer.
jk_add_fuzz_target(txd_fuzz formats/texture_dictionary_format.cpp)

# The list tools/fuzz.sh reads.
get_property(jk_fuzz_targets GLOBAL PROPERTY JK_FUZZ_TARGETS)
string(REPLACE ";" "\n" jk_fuzz_lines "${jk_fuzz_targets}")
file(WRITE ${CMAKE_BINARY_DIR}/fuzz-targets.txt "${jk_fuzz_lines}\n")
