# Windows (mingw-w64 i686): the product jukelo.asi, and the portable tests
# cross-built to run under Wine.

set(JK_STATIC_RUNTIME -static -static-libgcc -static-libstdc++)

add_library(jukelo_win32_files OBJECT backends/win32/platform_win32_files.cpp)
target_include_directories(jukelo_win32_files PUBLIC ${JK_INCLUDES})

add_library(jukelo_win32_host OBJECT
  backends/win32/host_game_win32.cpp
  backends/win32/kit_win32.cpp
  backends/win32/platform_win32_system.cpp)
target_include_directories(jukelo_win32_host PUBLIC ${JK_INCLUDES})

# The product: no exports, static runtime, system imports only.
add_library(jukelo_asi SHARED backends/win32/dll_main.cpp)
target_link_libraries(jukelo_asi PRIVATE jukelo_core jukelo_win32_files jukelo_win32_host)
set_target_properties(jukelo_asi PROPERTIES OUTPUT_NAME jukelo PREFIX "" SUFFIX ".asi")
target_link_options(jukelo_asi PRIVATE ${JK_STATIC_RUNTIME} -Wl,--exclude-all-symbols)

add_test(NAME jukelo_asi_exports_and_imports
  COMMAND ${CMAKE_SOURCE_DIR}/tools/check-asi.sh $<TARGET_FILE:jukelo_asi>)

# GoogleTest from Debian's sources, built with this compiler.
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
target_compile_options(gtest PRIVATE -Wno-error)
target_compile_options(gtest_main PRIVATE -Wno-error)

# The portable tests: the core and the Windows OS layer for files and text,
# the simulated host's in-memory parts for everything else.
file(GLOB JK_TEST_SOURCES CONFIGURE_DEPENDS tests/portable/*.cpp tests/support/*.cpp)
add_executable(jukelo_tests ${JK_TEST_SOURCES})
target_link_libraries(jukelo_tests PRIVATE jukelo_core jukelo_sim jukelo_win32_files gtest gtest_main)
target_link_options(jukelo_tests PRIVATE ${JK_STATIC_RUNTIME})

add_test(NAME portable_tests_under_wine
  COMMAND ${CMAKE_SOURCE_DIR}/tools/run-under-wine.sh $<TARGET_FILE:jukelo_tests>)
set_tests_properties(portable_tests_under_wine PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 3000)
