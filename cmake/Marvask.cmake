# Helpers that turn a folder into a library, a test program or a benchmark.

set(MARVASK_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)

# The heavy headers nearly every file includes (the standard library, GLM and the engine's object
# model) are compiled once for the whole build instead of once per file: one precompiled header for
# the libraries, programs and tools, one more (with GoogleTest) for the test programs. A precompiled
# header serves only files compiled with the same macros, so SDL's _REENTRANT is set for every file.
option(MARVASK_PCH "Precompile the common headers" ON)
set(MARVASK_PCH_HEADERS
  <algorithm> <array> <cmath> <cstdint> <filesystem> <fstream> <functional> <map> <memory> <optional> <set>
  <sstream> <string> <string_view> <unordered_map> <utility> <vector>
  "${PROJECT_SOURCE_DIR}/engine/math/Math.h" "${PROJECT_SOURCE_DIR}/engine/core/GameObject.h"
  "${PROJECT_SOURCE_DIR}/engine/core/Behaviour.h" "${PROJECT_SOURCE_DIR}/engine/core/Transform.h")
# ccache keeps builds that use precompiled headers only when told to ignore their defines and times.
if(MARVASK_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CMAKE_CXX_COMPILER_LAUNCHER})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fpch-preprocess)
  endif()
endif()
if(MARVASK_PCH)
  add_compile_definitions(_REENTRANT)
  # Written only when missing or different, so a new configure does not rebuild it.
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/pch/Precompiled.cpp
       CONTENT "// The file the shared precompiled headers are made with.\n")
endif()
# marvask_precompiled_headers(NAME [LIBS target...] [HEADERS header...]): the target others reuse.
function(marvask_precompiled_headers name)
  cmake_parse_arguments(ARG "" "" "LIBS;HEADERS" ${ARGN})
  add_library(${name} STATIC ${PROJECT_BINARY_DIR}/pch/Precompiled.cpp)
  target_compile_options(${name} PRIVATE ${MARVASK_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE glm::glm ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${MARVASK_PCH_HEADERS} ${ARG_HEADERS})
endfunction()
if(MARVASK_PCH)
  marvask_precompiled_headers(marvask_pch)
endif()
# Unity builds: the files of a target are compiled together in batches of MARVASK_UNITY_BATCH (0: the
# whole target at once), so the headers they share are read, and their templates and inline functions
# compiled, once per batch instead of once per file. A file-local helper must therefore have a name no
# other file of its target uses. -DMARVASK_UNITY=OFF compiles file by file (quicker after editing one file).
option(MARVASK_UNITY "Compile the files of each target together (unity build)" ON)
set(MARVASK_UNITY_BATCH 16 CACHE STRING "Files compiled together in one unity batch (0: a whole target)")
if(MARVASK_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${MARVASK_UNITY_BATCH})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A type of one file that holds a type of another file's anonymous namespace is fine in one batch.
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
endif()

# lld links the many programs (the game, the tests, tools, benchmarks) several times faster than the
# default linker; without it (-DMARVASK_LLD=OFF, or not installed) the default linker is used.
option(MARVASK_LLD "Link with lld when it is installed" ON)
if(MARVASK_LLD AND NOT EMSCRIPTEN)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld MARVASK_HAVE_LLD)
  if(MARVASK_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Uses the shared precompiled headers (`kind` is marvask_pch, or marvask_test_pch for tests).
function(marvask_precompile target)
  set(kind marvask_pch)
  if(ARGN)
    set(kind ${ARGN})
  endif()
  if(MARVASK_PCH)
    target_precompile_headers(${target} REUSE_FROM ${kind})
  endif()
endfunction()

# Adds every direct subfolder of ROOT that has a CMakeLists.txt.
function(marvask_add_folders root)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${root} ${CMAKE_CURRENT_SOURCE_DIR}/${root}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${root}/${child}/CMakeLists.txt)
      add_subdirectory(${root}/${child})
    endif()
  endforeach()
endfunction()

# marvask_library(NAME [DEPS target...]): a static library of every .cpp under the
# current folder; headers are included as "engine/<module>/X.h" or "game/<subsystem>/X.h".
function(marvask_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # Header-only for now: an interface target with the same name.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${MARVASK_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  marvask_precompile(${name})
endfunction()

# marvask_test(NAME DEPS target... [SOURCES ...]): a GoogleTest program registered with CTest.
function(marvask_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB_RECURSE ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT ARG_SOURCES)
    message(STATUS "${name}: no sources yet, skipped")
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES} $<TARGET_OBJECTS:marvask_testenvironment>)
  target_compile_options(${name} PRIVATE ${MARVASK_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} marvask_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  marvask_precompile(${name} marvask_test_pch)
  target_compile_definitions(${name} PRIVATE
    MARVASK_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    MARVASK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# marvask_bench(NAME DEPS target...): a Google Benchmark program built from the given sources.
function(marvask_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${MARVASK_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  marvask_precompile(${name})
endfunction()
