# Linux: the OS layer, the simulated host's media parts, the previewer, tests.

find_package(PkgConfig REQUIRED)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
find_package(PNG REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
find_package(GTest REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
file(GLOB JK_POSIX_SOURCES CONFIGURE_DEPENDS backends/posix/*.cpp)
add_library(jukelo_posix OBJECT ${JK_POSIX_SOURCES})
target_include_directories(jukelo_posix PUBLIC ${JK_INCLUDES})

add_library(jukelo_png OBJECT formats/png_file.cpp)
target_include_directories(jukelo_png PUBLIC ${JK_INCLUDES})
target_link_libraries(jukelo_png PUBLIC PNG::PNG)

file(GLOB JK_SIM_MEDIA_SOURCES CONFIGURE_DEPENDS backends/sim/media/*.cpp)
# Everything a program of the simulated host links: the plug-in and its host.
# (Object libraries hand their objects only to targets that link them directly.)
set(JK_SIM_HOST jukelo_core jukelo_sim jukelo_posix jukelo_formats)
if(JK_SIM_MEDIA_SOURCES)
  add_library(jukelo_sim_media OBJECT ${JK_SIM_MEDIA_SOURCES})
  target_include_directories(jukelo_sim_media PUBLIC ${JK_INCLUDES})
  target_link_libraries(jukelo_sim_media PUBLIC
    PkgConfig::SNDFILE PkgConfig::MPG123 PkgConfig::FREETYPE)
  list(APPEND JK_SIM_HOST jukelo_sim_media jukelo_png)
endif()

# The txd command as a library: jukelo-sim's "txd" and jukelo-txd both run it.
add_library(jukelo_txd_tool OBJECT apps/txd-tool/txd_tool.cpp apps/txd-tool/txd_files.cpp)
target_include_directories(jukelo_txd_tool PUBLIC ${JK_INCLUDES})

# The installation check as a library: jukelo-sim's "check" here, and
# jukelo-check.exe in the Windows build, run it.
file(GLOB JK_CHECK_SOURCES CONFIGURE_DEPENDS apps/check/*.cpp)
add_library(jukelo_check OBJECT ${JK_CHECK_SOURCES})
target_include_directories(jukelo_check PUBLIC ${JK_INCLUDES})
target_link_libraries(jukelo_check PUBLIC nlohmann_json::nlohmann_json)

# The previewer and its commands, one folder each under apps/jukelo-sim/.
file(GLOB_RECURSE JK_APP_SOURCES CONFIGURE_DEPENDS apps/jukelo-sim/*.cpp)
add_executable(jukelo-sim ${JK_APP_SOURCES})
target_link_libraries(jukelo-sim PRIVATE ${JK_SIM_HOST} jukelo_txd_tool jukelo_check
  PkgConfig::SDL2 nlohmann_json::nlohmann_json)

# The device art, packed by the previewer's own "txd pack"; the demo game
# installs exactly this file.
include(cmake/device_art.cmake)
jk_add_device_art("$<TARGET_FILE:jukelo-sim>;txd" jukelo-sim)
target_compile_definitions(jukelo-sim PRIVATE JUKELO_DEVICE_TXD="${JK_DEVICE_TXD}")

file(GLOB JK_TEST_SOURCES CONFIGURE_DEPENDS
  tests/portable/*.cpp tests/support/*.cpp tests/linux/*.cpp)
add_executable(jukelo_tests ${JK_TEST_SOURCES})
# The tests read the previewer's JSON back with a strict parser.
target_link_libraries(jukelo_tests PRIVATE ${JK_SIM_HOST} GTest::gtest GTest::gtest_main
  nlohmann_json::nlohmann_json)
target_compile_definitions(jukelo_tests PRIVATE
  JUKELO_SIM_BINARY="$<TARGET_FILE:jukelo-sim>"
  JUKELO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  JUKELO_DEVICE_TXD="${JK_DEVICE_TXD}")
add_dependencies(jukelo_tests device_art)
# The tests run in shards: a shard is one process over every eighth test, and
# ctest runs as many shards at once as it is given. A process per test spent
# more on starting (most of all under the sanitizer) than on testing. A
# failing shard's output names the failing tests, and tools/test.sh names the
# skipped ones.
set(JK_TEST_SHARDS 8)
math(EXPR JK_LAST_SHARD "${JK_TEST_SHARDS} - 1")
foreach(shard RANGE ${JK_LAST_SHARD})
  add_test(NAME jukelo_tests_shard_${shard} COMMAND jukelo_tests)
  set_tests_properties(jukelo_tests_shard_${shard} PROPERTIES
    ENVIRONMENT "GTEST_TOTAL_SHARDS=${JK_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}")
endforeach()

# Benchmarks (Google Benchmark): one program per file in bench/; the target
# `bench` builds and runs them all. tools/bench.sh prints their ratios in one
# table.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  file(GLOB JK_BENCH_SOURCES CONFIGURE_DEPENDS bench/*.cpp)
  set(JK_BENCH_RUNS)
  foreach(source ${JK_BENCH_SOURCES})
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${JK_SIM_HOST} benchmark::benchmark)
    list(APPEND JK_BENCH_RUNS COMMAND ${name})
  endforeach()
  # The tag and the MP3 length benchmarks build their files with the tests'
  # builders (the length benchmark encodes real MP3 files) and, where TagLib
  # is installed (a benchmark-only dependency), measure it beside ours.
  if(TARGET mp3_length_bench)
    target_sources(mp3_length_bench PRIVATE tests/linux/mp3_encoder.cpp)
  endif()
  pkg_check_modules(TAGLIB QUIET IMPORTED_TARGET taglib)
  foreach(taglib_peer tag_read_bench mp3_length_bench)
    if(TARGET ${taglib_peer})
      target_sources(${taglib_peer} PRIVATE tests/support/id3_builder.cpp)
      if(TAGLIB_FOUND)
        target_link_libraries(${taglib_peer} PRIVATE PkgConfig::TAGLIB)
        target_compile_definitions(${taglib_peer} PRIVATE JUKELO_BENCH_TAGLIB)
      else()
        message(STATUS "TagLib not found: ${taglib_peer} runs without it")
      endif()
    endif()
  endforeach()
  # The display benchmark also draws the device art the build makes.
  if(TARGET display_bench)
    target_compile_definitions(display_bench PRIVATE JUKELO_DEVICE_TXD="${JK_DEVICE_TXD}")
    add_dependencies(display_bench device_art)
  endif()
  if(JK_BENCH_SOURCES)
    add_custom_target(bench ${JK_BENCH_RUNS} USES_TERMINAL)
  endif()
endif()

# The instructions of a frame on the null host (the simulated host without its
# media parts: no renderer, no decoder), counted under callgrind by
# tools/bench.sh.
include(CheckIncludeFileCXX)
check_include_file_cxx(valgrind/callgrind.h JK_HAVE_CALLGRIND_H)
if(JK_HAVE_CALLGRIND_H)
  add_executable(frame_instructions bench/instructions/frame_instructions.cpp)
  target_link_libraries(frame_instructions PRIVATE jukelo_core jukelo_sim jukelo_posix jukelo_formats)
endif()

# A whole play session of the previewer under valgrind memcheck (not in the
# sanitizer build: valgrind cannot run a program built with AddressSanitizer).
find_program(VALGRIND valgrind)
if(VALGRIND AND NOT JUKELO_SANITIZE)
  add_test(NAME memcheck_session
    COMMAND ${CMAKE_SOURCE_DIR}/tools/memcheck-session.sh $<TARGET_FILE:jukelo-sim>
            ${CMAKE_BINARY_DIR}/memcheck-session)
  set_tests_properties(memcheck_session PROPERTIES TIMEOUT 900)
endif()
