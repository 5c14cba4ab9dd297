# libFuzzer targets (clang): one program per reader of outside input, named
# fuzz/<name>.cpp, with its seeds in fuzz/corpus/<name>/ and, where it helps,
# a dictionary fuzz/<name>.dict. tools/fuzz.sh runs every target listed here.
function(jk_add_fuzz_target name)
  add_executable(${name} fuzz/${name}.cpp ${ARGN})
  target_include_directories(${name} PRIVATE ${JK_INCLUDES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  set_property(GLOBAL APPEND PROPERTY JK_FUZZ_TARGETS ${name})
endfunction()

# The tag readers with the Linux OS layer they use.
jk_add_fuzz_target(id3_fuzz
  src/library/id3_tags.cpp
  src/library/library_heap.cpp
  backends/posix/posix_files.cpp
  backends/posix/posix_paths.cpp
  backends/posix/posix_text.cpp)

# The PE image reader of the check command.
jk_add_fuzz_target(pe_fuzz backends/sim/pe_image.cpp)

# The texture dictionary reader and writer: in memory, no OS layer.
jk_add_fuzz_target(txd_fuzz backends/sim/texture_dictionary_format.cpp)

# The list tools/fuzz.sh reads.
get_property(jk_fuzz_targets GLOBAL PROPERTY JK_FUZZ_TARGETS)
string(REPLACE ";" "\n" jk_fuzz_lines "${jk_fuzz_targets}")
file(WRITE ${CMAKE_BINARY_DIR}/fuzz-targets.txt "${jk_fuzz_lines}\n")
