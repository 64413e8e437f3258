# One helper makes every library, program and test executable of the project,
# so standard, warnings, sanitizers and aliases are set in one place.

if(CLIENT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

option(CLIENT_TSAN "Build with ThreadSanitizer (not with CLIENT_SANITIZE)" OFF)
if(CLIENT_TSAN)
  if(CLIENT_SANITIZE)
    message(FATAL_ERROR "CLIENT_TSAN and CLIENT_SANITIZE cannot be combined")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(CLIENT_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "CLIENT_BUILD_FUZZERS needs clang (use the 'fuzz' preset)")
  endif()
  # Everything is instrumented for coverage; only the fuzz programs link libFuzzer's main.
  # Undefined behaviour stops the program, so a fuzzer reports it as a crash.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Test programs, and every program of a sanitized build (never shipped), are
# linked at a fixed address: a position-independent program of this size
# spends a second of every start applying millions of relocations (the
# sanitizer's instrumented globals most), and the suite starts thousands of
# processes. The shipped programs stay position-independent.
include(CheckPIESupported)
check_pie_supported()

function(client_link_at_fixed_address target)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
endfunction()

# A file of the game spends about a fifth of its compile time parsing the
# same standard library headers. client_precompile_headers(<target> [header
# ...]) compiles them, and the headers named, once into a precompiled header
# that the target's C++ files take first (CLIENT_PCH, on by default). Building
# it costs as much as four or five files save, so only the targets of
# twenty-five translation units or more use it. The list holds only the
# standard library (and a test program's GoogleTest): a project header there
# would hide a missing include. With a compiler cache, set its sloppiness to
# "pch_defines,time_macros,include_file_mtime,include_file_ctime" or it
# compiles such files without caching them.
option(CLIENT_PCH "Precompile the standard library headers of the largest C++ targets" ON)
set(CLIENT_PCH_HEADERS <algorithm> <deque> <functional> <map> <memory> <mutex> <set> <string>
    <thread> <unordered_map> <vector>)

function(client_precompile_headers target)
  if(CLIENT_PCH)
    foreach(header IN LISTS CLIENT_PCH_HEADERS ARGN)
      target_precompile_headers(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
    endforeach()
  endif()
endfunction()

function(client_apply_settings target)
  target_compile_features(${target} PUBLIC cxx_std_17)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
    if(CLIENT_WARNINGS_AS_ERRORS)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()

# Unity builds (CLIENT_UNITY_BUILD, on by default; the dev preset turns it
# off). A file of ours spends more of its compile time on the engine and game
# headers it includes, and on the inline and template code they bring, than
# on its own lines; compiled eight to a translation unit, a library builds two
# to three times faster. Files of one batch share their anonymous namespace,
# so a file-local name is kept unique within its library (the batches change
# whenever a file is added); a file that does not include what it uses still
# compiles in a batch, which the dev preset's one-file-a-unit build shows.
option(CLIENT_UNITY_BUILD "Compile the libraries and the large test programs as unity batches" ON)
set(CLIENT_UNITY_BATCH_SIZE 8 CACHE STRING "Files a unity translation unit of a library")

# client_add_library(<name> [SOURCES ...] [INCLUDE_DIRS ...] [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# Makes a STATIC library with the alias client::<name>. Sources may also be added
# later by subfolders with target_sources().
function(client_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;INCLUDE_DIRS;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  add_library(client::${name} ALIAS ${name})
  client_apply_settings(${name})
  if(CLIENT_UNITY_BUILD)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${CLIENT_UNITY_BATCH_SIZE})
  endif()
  if(ARG_INCLUDE_DIRS)
    target_include_directories(${name} PUBLIC ${ARG_INCLUDE_DIRS})
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# client_add_executable(<name> SOURCES ... [DEPS ...])
function(client_add_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  client_apply_settings(${name})
  if(CLIENT_SANITIZE)
    client_link_at_fixed_address(${name})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# The environment for plain add_test() runs of programs (GoogleTest programs
# carry theirs compiled in, see below).
set(CLIENT_TEST_ENVIRONMENT
  "CLIENT_GL_BACKEND=headless"
  "ALSOFT_CONF=${CMAKE_SOURCE_DIR}/tests/support/alsoft.conf"
  "LP_NUM_THREADS=0"
  "MESA_SHADER_CACHE_DISABLE=true"
  "GALLIVM_PERF=nopt"
  CACHE INTERNAL "")

# client_add_test_executable(<name> SOURCES ... [DEPS ...] [TIMEOUT s]
#                            [BATCH n] [SOLO suite ...] [PROCESSORS n] [UNITY])
# One GoogleTest program per library or module group. The environment that
# selects headless/null backends and the sanitizer options are compiled into
# each program (tests/support/TestEnvironment.cpp), so a test behaves the same
# under CTest and when run by hand. Tests named DISABLED_* are the bodies of
# child processes other tests start (with --gtest_also_run_disabled_tests);
# they are not registered with CTest.
#
# Before the tests run, CTest lists the program's tests and registers them in
# batches, one process a batch (cmake/GTestBatches.cmake says why and how):
# up to BATCH tests (default 48) and about one and a half seconds of tests by
# the cost table tests/suite-costs.txt. The suites named in SOLO, and every suite when
# BATCH is 1, run one process a test. TIMEOUT is per test; PROCESSORS tells
# CTest how many processors each test keeps busy (a test that runs other
# programs beside itself).
#
# UNITY compiles the program's files eight to a translation unit (when
# CLIENT_UNITY_BUILD is on, the default): a test file spends most of its
# compile time parsing and instantiating the same engine, game and GoogleTest
# headers, so the large test programs build several times faster this way.
# Files of one batch share their anonymous namespace and their using-
# directives, so a test file whose helpers would meet another file's names
# keeps them in a namespace named after the file (nested in its kit's
# namespace instead of a using-directive for the kit).
set(CLIENT_GTEST_BATCHES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/GTestBatches.cmake" CACHE INTERNAL "")
set(CLIENT_TEST_COSTS "${CMAKE_SOURCE_DIR}/tests/suite-costs.txt" CACHE INTERNAL "")

function(client_add_test_executable name)
  cmake_parse_arguments(ARG "UNITY" "TIMEOUT;BATCH;PROCESSORS" "SOURCES;DEPS;SOLO" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 60)
  endif()
  if(NOT ARG_BATCH)
    set(ARG_BATCH 48)
  endif()
  if(NOT ARG_PROCESSORS)
    set(ARG_PROCESSORS 1)
  endif()
  add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/TestEnvironment.cpp)
  client_apply_settings(${name})
  client_link_at_fixed_address(${name})
  target_compile_definitions(${name} PRIVATE
    CLIENT_TEST_ALSOFT_CONF="${CMAKE_SOURCE_DIR}/tests/support/alsoft.conf")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} client::test_support GTest::gmock GTest::gtest_main)
  if(ARG_UNITY AND CLIENT_UNITY_BUILD)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # A test file included into a batch counts as a header to GCC, which then
    # warns of every test whose fixture lives in the file's anonymous namespace.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()

  # Listing a large sanitized test program can take seconds on a loaded
  # machine, hence the generous discovery time-out.
  set(tests_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_tests.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  string(CONCAT include_content
    "if(EXISTS [==[$<TARGET_FILE:${name}>]==])\n"
    "  if(NOT EXISTS [==[${tests_file}]==] OR\n"
    "     NOT [==[${tests_file}]==] IS_NEWER_THAN [==[$<TARGET_FILE:${name}>]==] OR\n"
    "     NOT [==[${tests_file}]==] IS_NEWER_THAN [==[${CLIENT_GTEST_BATCHES_SCRIPT}]==] OR\n"
    "     NOT [==[${tests_file}]==] IS_NEWER_THAN [==[${CLIENT_TEST_COSTS}]==] OR\n"
    "     NOT [==[${tests_file}]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
    "    set(EXECUTABLE [==[$<TARGET_FILE:${name}>]==])\n"
    "    set(CTEST_FILE [==[${tests_file}]==])\n"
    "    set(FILTER [==[-*.DISABLED_*:DISABLED_*.*]==])\n"
    "    set(BATCH ${ARG_BATCH})\n"
    "    set(SOLO [==[${ARG_SOLO}]==])\n"
    "    set(PROGRAM [==[${name}]==])\n"
    "    set(COSTS [==[${CLIENT_TEST_COSTS}]==])\n"
    "    set(BUDGET 1500)\n"
    "    set(TIMEOUT ${ARG_TIMEOUT})\n"
    "    set(PROCESSORS ${ARG_PROCESSORS})\n"
    "    set(DISCOVERY_TIMEOUT 120)\n"
    "    include([==[${CLIENT_GTEST_BATCHES_SCRIPT}]==])\n"
    "  endif()\n"
    "  include([==[${tests_file}]==])\n"
    "else()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT "${include_file}" CONTENT "${include_content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
