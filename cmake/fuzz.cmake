# libFuzzer targets (clang): the tag readers with the Linux OS layer they use.
add_executable(id3_fuzz
  fuzz/id3_fuzz.cpp
  src/library/id3_tags.cpp
  src/library/library_heap.cpp
  backends/posix/posix_files.cpp
  backends/posix/posix_paths.cpp
  backends/posix/posix_text.cpp)
target_include_directories(id3_fuzz PRIVATE ${JK_INCLUDES})
target_compile_options(id3_fuzz PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
target_link_options(id3_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
