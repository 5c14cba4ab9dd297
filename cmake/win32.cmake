# Windows (mingw-w64 i686): the product jukelo.asi, and the portable tests
# cross-built to run under Wine.

set(JK_STATIC_RUNTIME -static -static-libgcc -static-libstdc++)

add_library(jukelo_win32_files OBJECT backends/win32/platform_win32_files.cpp
  backends/win32/host_path_win32.cpp backends/win32/wide_paths.cpp backends/win32/thread_win32.cpp)
target_include_directories(jukelo_win32_files PUBLIC ${JK_INCLUDES})

add_library(jukelo_win32_host OBJECT
  backends/win32/code_write.cpp
  backends/win32/game_folder_win32.cpp
  backends/win32/host_code_changes.cpp
  backends/win32/host_code_check.cpp
  backends/win32/host_code_writes.cpp
  backends/win32/host_game_win32.cpp
  backends/win32/host_image.cpp
  backends/win32/host_music_gate.cpp
  backends/win32/kit_win32.cpp
  backends/win32/memory_query.cpp
  backends/win32/platform_win32_system.cpp
  backends/win32/plugin_instance.cpp)
target_include_directories(jukelo_win32_host PUBLIC ${JK_INCLUDES})

# The product: no exports, static runtime, system imports only. The version
# resource carries the project's version.
enable_language(RC)
configure_file(backends/win32/version.rc.in ${CMAKE_BINARY_DIR}/jukelo_version.rc @ONLY)
add_library(jukelo_asi SHARED backends/win32/dll_main.cpp backends/win32/terminate_handler.cpp
  ${CMAKE_BINARY_DIR}/jukelo_version.rc)
target_link_libraries(jukelo_asi PRIVATE jukelo_core jukelo_win32_files jukelo_win32_host)
# A plug-in of its era's size: the plug-in's own code is built for size. Its
# frame costs are measured on the Linux build (bench/), and the few hundred
# instructions of a frame do not notice the difference.
# Nothing in it throws (every block comes from malloc, and no container of
# the C++ library is used), so it is built without exceptions, and the
# runtime's unwinder stays out.
foreach(jk_size_target jukelo_core jukelo_win32_files jukelo_win32_host
    jukelo_asi)
  target_compile_options(${jk_size_target} PRIVATE -Os -fno-exceptions)
endforeach()
set_target_properties(jukelo_asi PROPERTIES OUTPUT_NAME jukelo PREFIX "" SUFFIX ".asi")
# Stripped, and without the code nothing reaches.
target_link_options(jukelo_asi PRIVATE ${JK_STATIC_RUNTIME} -Wl,--exclude-all-symbols
  -Wl,--gc-sections -s)

# jukelo-check.exe: the installation check of "jukelo-sim check" for players,
# built from the same check library on the Windows OS layer and the simulated
# host's in-memory parts; linked like the product, so that it runs wherever
# the plug-in does. JSON by the same header-only library as on Linux, taken
# from this machine's headers alone.
find_path(JK_NLOHMANN_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/header-only)
file(CREATE_LINK ${JK_NLOHMANN_INCLUDE}/nlohmann ${CMAKE_BINARY_DIR}/header-only/nlohmann SYMBOLIC)
file(GLOB JK_CHECK_SOURCES CONFIGURE_DEPENDS apps/check/*.cpp)
# jukelo-sim's command line for the check and the Linux disk switch stay out.
list(FILTER JK_CHECK_SOURCES EXCLUDE REGEX "(check_command|check_disk_posix)\\.cpp$")
file(GLOB JK_CHECK_WIN32_SOURCES CONFIGURE_DEPENDS apps/jukelo-check/*.cpp)
add_executable(jukelo-check ${JK_CHECK_WIN32_SOURCES} ${JK_CHECK_SOURCES}
  backends/posix/profile_encoding.cpp backends/posix/profile_lines.cpp backends/posix/utf8_text.cpp)
target_include_directories(jukelo-check PRIVATE ${JK_INCLUDES})
target_include_directories(jukelo-check SYSTEM PRIVATE ${CMAKE_BINARY_DIR}/header-only)
target_link_libraries(jukelo-check PRIVATE jukelo_core jukelo_sim jukelo_formats jukelo_win32_files)
# gcc 12 reports a false overlap inside std::string concatenation at -O3.
target_compile_options(jukelo-check PRIVATE -Wno-restrict)
target_link_options(jukelo-check PRIVATE ${JK_STATIC_RUNTIME} -Wl,--gc-sections -s)

# Every program the zip ships, for the checks of exports and imports.
set(JK_SHIPPED_PROGRAMS $<TARGET_FILE:jukelo_asi> $<TARGET_FILE:jukelo-check>)

add_test(NAME jukelo_asi_exports_and_imports
  COMMAND ${CMAKE_SOURCE_DIR}/tools/check-asi.sh ${JK_SHIPPED_PROGRAMS})

# jukelo-check.exe under Wine on game folders the test makes, its findings
# compared with the Linux check's on the same folders (the Linux build's
# jukelo-sim, or the sanitizer build's).
set(JK_LINUX_SIM "" CACHE FILEPATH "jukelo-sim of a Linux build, for comparing the checks")
add_test(NAME jukelo_check_under_wine
  COMMAND ${CMAKE_SOURCE_DIR}/tools/check-under-wine.sh $<TARGET_FILE:jukelo-check> "${JK_LINUX_SIM}")
set_tests_properties(jukelo_check_under_wine PROPERTIES TIMEOUT 1200)

# GoogleTest from Debian's sources, built with this compiler. The win32-threads
# runtime has no std::mutex, on which one small class of GoogleTest is built:
# our own version of it comes first for every target.
include_directories(BEFORE ${CMAKE_SOURCE_DIR}/tests/win32/gtest_custom)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
target_compile_options(gtest PRIVATE -Wno-error)

# The portable tests: the core and the Windows OS layer for files and text,
# the simulated host's in-memory parts for everything else. Its own entry
# keeps a failing case from ending the run under Wine. They hold the real
# folder watch: GoogleTest is built without threads
# (tests/win32/gtest_custom), since under Wine through qemu-i386 a process
# with a thread waiting on its main thread from the start and a change
# notification failed in every run of tests/win32/wine_repro (its comment
# gives the runs); without the thread, or with it started after the
# notification had seen its change, every run ended with 0.
file(GLOB JK_TEST_SOURCES CONFIGURE_DEPENDS tests/portable/*.cpp tests/support/*.cpp)
add_executable(jukelo_tests ${JK_TEST_SOURCES} tests/win32/portable_tests_main.cpp
  tests/win32/import_hook.cpp)
target_include_directories(jukelo_tests PRIVATE ${JK_INCLUDES})
target_link_libraries(jukelo_tests PRIVATE jukelo_core jukelo_sim jukelo_formats jukelo_win32_files
  gtest)
target_link_options(jukelo_tests PRIVATE ${JK_STATIC_RUNTIME})

add_test(NAME portable_tests_under_wine
  COMMAND ${CMAKE_SOURCE_DIR}/tools/run-under-wine.sh $<TARGET_FILE:jukelo_tests>)

# A program of a few lines, no code of the plug-in's in it: a change
# notification and a thread waiting on the main thread (what GoogleTest built
# thread-safe leaves in every test program), the thread started before or
# after the notification, or none. Its comment says what it did under Wine
# here; it is built to be run by hand (tools/run-under-wine.sh), never as a
# test.
add_executable(watch_thread_exit tests/win32/wine_repro/watch_thread_exit.cpp)
target_link_options(watch_thread_exit PRIVATE ${JK_STATIC_RUNTIME})

# The host harness: an executable that owns the host's address range and lays
# the host out there, its own mss32.dll, and jukelo.asi loaded into it.
add_library(harness_mss32 SHARED tests/win32/harness_mss32.cpp tests/win32/mss32.def)
target_include_directories(harness_mss32 PRIVATE ${JK_INCLUDES})
set_target_properties(harness_mss32 PROPERTIES OUTPUT_NAME mss32 PREFIX "")
target_link_options(harness_mss32 PRIVATE ${JK_STATIC_RUNTIME})

set(JK_HARNESS_SOURCES
  tests/win32/harness_main.cpp
  tests/win32/harness_session.cpp
  tests/win32/plugin_release100_test.cpp
  tests/win32/plugin_beside_others_test.cpp
  tests/win32/plugin_stop_test.cpp
  tests/win32/game_folder_test.cpp
  tests/win32/plugin_playlist_test.cpp
  tests/win32/import_hook.cpp
  tests/win32/keyboard_count.cpp
  tests/win32/code_write_test.cpp
  backends/win32/code_write.cpp
  tests/win32/harness_log.cpp
  tests/win32/host_layout.cpp
  tests/win32/host_functions.cpp
  tests/win32/track_walk.cpp
  tests/win32/game_folder.cpp
  tests/support/mp3_builder.cpp)

# The image starts at `base`; the host's range follows at base + 0x1000 in its
# own section, and the harness's code is moved above it. At 0x400000 the
# host's addresses are real; the second image gives the plug-in a load delta.
function(jk_add_host_harness name base)
  math(EXPR host_range "${base} + 0x1000" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR text_start "${base} + 0x600000" OUTPUT_FORMAT HEXADECIMAL)
  add_executable(${name} ${JK_HARNESS_SOURCES})
  target_include_directories(${name} PRIVATE ${JK_INCLUDES})
  target_link_libraries(${name} PRIVATE gtest)
  # gcc 12 reports a false overlap inside std::string concatenation at -O3.
  target_compile_options(${name} PRIVATE -Wno-restrict)
  target_link_options(${name} PRIVATE ${JK_STATIC_RUNTIME}
    -Wl,--image-base,${base} -Wl,--disable-dynamicbase
    -Wl,--section-start,.hostimg=${host_range} -Wl,--section-start,.text=${text_start})
  add_dependencies(${name} jukelo_asi harness_mss32)
endfunction()

jk_add_host_harness(jukelo_harness 0x400000)
jk_add_host_harness(jukelo_harness_moved 0x1400000)
add_dependencies(jukelo_harness jukelo_harness_moved)

add_test(NAME host_harness_under_wine
  COMMAND ${CMAKE_SOURCE_DIR}/tools/run-under-wine.sh $<TARGET_FILE:jukelo_harness>)
# Under qemu each program takes about a minute; the first run also makes the
# Wine prefix.
set_tests_properties(host_harness_under_wine portable_tests_under_wine PROPERTIES TIMEOUT 1200)

# The device art, packed by the txd tool built for this machine (the
# simulated host is not part of a Windows build).
find_program(JK_HOST_CXX NAMES g++ c++ REQUIRED)
set(JK_TXD_PACKER ${CMAKE_BINARY_DIR}/host-tools/jukelo-txd)
set(JK_TXD_SOURCES
  ${CMAKE_SOURCE_DIR}/apps/jukelo-txd/main.cpp
  ${CMAKE_SOURCE_DIR}/apps/txd-tool/txd_tool.cpp
  ${CMAKE_SOURCE_DIR}/apps/txd-tool/txd_files.cpp
  ${CMAKE_SOURCE_DIR}/formats/png_file.cpp
  ${CMAKE_SOURCE_DIR}/formats/texture_dictionary_format.cpp)
add_custom_command(OUTPUT ${JK_TXD_PACKER}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host-tools
  COMMAND ${JK_HOST_CXX} -std=c++20 -O2 -Wall -Wextra -Werror -I${CMAKE_SOURCE_DIR}
          -o ${JK_TXD_PACKER} ${JK_TXD_SOURCES} -lpng
  DEPENDS ${JK_TXD_SOURCES}
    ${CMAKE_SOURCE_DIR}/apps/txd-tool/txd_tool.h
    ${CMAKE_SOURCE_DIR}/apps/command-line/command_line.h
    ${CMAKE_SOURCE_DIR}/apps/txd-tool/txd_files.h
    ${CMAKE_SOURCE_DIR}/formats/png_file.h
    ${CMAKE_SOURCE_DIR}/formats/texture_dictionary_format.h
    ${CMAKE_SOURCE_DIR}/formats/little_endian.h
  COMMENT "Building jukelo-txd for this machine")
include(cmake/device_art.cmake)
jk_add_device_art(${JK_TXD_PACKER} ${JK_TXD_PACKER})

# The player's package, dist/jukelo-<version>.zip: unpacked into the game
# folder as it is. Texts get Windows line ends.
configure_file(packaging/README.txt ${CMAKE_BINARY_DIR}/package/README.txt
  @ONLY NEWLINE_STYLE CRLF)
configure_file(packaging/mp3_stations/README.txt
  ${CMAKE_BINARY_DIR}/package/mp3_stations/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES $<TARGET_FILE:jukelo_asi> $<TARGET_FILE:jukelo-check> DESTINATION .)
install(FILES ${JK_DEVICE_TXD} DESTINATION models)
install(FILES ${CMAKE_BINARY_DIR}/package/README.txt DESTINATION .)
install(FILES ${CMAKE_BINARY_DIR}/package/mp3_stations/README.txt DESTINATION mp3_stations)
# The settings file is written into scripts\ on the first start; the folder
# must be there for it, so the zip brings it, empty.
install(DIRECTORY DESTINATION scripts)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME jukelo)
set(CPACK_PACKAGE_FILE_NAME jukelo-${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/cpack)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
set(JK_PLAYER_ZIP jukelo-${PROJECT_VERSION}.zip)
add_custom_target(dist
  COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_SOURCE_DIR}/dist
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/cpack/${JK_PLAYER_ZIP} ${CMAKE_SOURCE_DIR}/dist/
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Packing dist/${JK_PLAYER_ZIP}"
  VERBATIM)
add_dependencies(dist jukelo_asi jukelo-check device_art)
