# Helpers shared by every folder of the tree.
#
# A subsystem folder holds its sources (*.cpp, *.h) at the top or in topic folders below it
# (rpg/core/files, rpg/core/objects, ...). The subsystem folder and each topic folder may have
#   tests/   GoogleTest sources, linked into one executable per subsystem, registered with CTest
#   bench/   Google Benchmark sources, one executable per subsystem, built but not run by CI
#   fuzz/    one libFuzzer target per source file, each with a seed corpus in fuzz/corpus/<name>/
#            and a line that states its largest input (`fuzz_max_len`)
# Helpers that the tests of several topic folders share live in the subsystem's own tests/.
#
# Linking. Every subsystem is an object library, and every subsystem belongs to a unit: the
# subsystems of one program (all of rpg/, all of racing/, setup/) form one unit, and each
# platform layer is a unit of its own. Subsystems of a unit may call each other in any direction,
# so whatever links one subsystem links the object files of its whole unit, and of every unit
# that a member names in DEPS. Object files are linked as they are, never picked from an
# archive, so classes that only register themselves at start-up are always kept and nothing
# depends on link order. The units are resolved once every folder is added (`link_units`).

set(SUBSYSTEM_TEST_FOLDERS "tests|bench|fuzz|data")

# Adds every child folder of `parent` (relative to the project root) that has a CMakeLists.txt,
# recursing through folders that only group others.
function(add_child_folders parent)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${parent}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${child})
      continue()
    endif()
    get_filename_component(leaf ${child} NAME)
    if(leaf MATCHES "^(${SUBSYSTEM_TEST_FOLDERS})$")
      continue()
    endif()
    if(EXISTS ${PROJECT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${PROJECT_SOURCE_DIR}/${child} ${PROJECT_BINARY_DIR}/${child})
    else()
      add_child_folders(${child})
    endif()
  endforeach()
endfunction()

# The topic folders of the subsystem in `folder`, itself included: every folder below it but
# tests, benchmarks, fuzz targets and folders that have a CMakeLists.txt of their own (another
# subsystem or a driver with its own target).
function(collect_topic_folders folder out)
  set(folders ${folder})
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${folder}/*)
  foreach(child IN LISTS children)
    get_filename_component(leaf ${child} NAME)
    if(IS_DIRECTORY ${child} AND NOT leaf MATCHES "^(${SUBSYSTEM_TEST_FOLDERS})$"
       AND NOT EXISTS ${child}/CMakeLists.txt)
      collect_topic_folders(${child} nested)
      list(APPEND folders ${nested})
    endif()
  endforeach()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# link_subsystems(<executable> <subsystems>...): the executable gets the object files of the
# subsystems' units and of every unit they depend on (resolved by `link_units`).
function(link_subsystems target)
  set_property(TARGET ${target} APPEND PROPERTY REQUESTED_SUBSYSTEMS ${ARGN})
  set_property(GLOBAL APPEND PROPERTY SUBSYSTEM_CONSUMERS ${target})
endfunction()

# Tests and fuzz targets compile at -O0 in every build type: test code is most of the source,
# and its speed matters little.
function(mark_as_test_code target)
  target_compile_options(${target} PRIVATE -O0)
endfunction()

# A build that only checks the tree (CHECK_TEST_CODE_ONLY) runs the compiler's front end over the
# tests' and benchmarks' sources, with every warning it gives, and makes no objects of them: it
# links only the programs. Their precompiled header is still made, as the front end reads it.
function(check_only_when_asked target)
  if(CHECK_TEST_CODE_ONLY)
    target_compile_options(${target} PRIVATE -fsyntax-only)
  endif()
endfunction()

# The test sources' common headers, compiled once and reused by every test executable: most of
# a test file's compile time is GoogleTest's headers.
function(use_test_precompiled_headers target)
  if(NOT TARGET test_precompiled_headers)
    set(source ${PROJECT_BINARY_DIR}/test_precompiled_headers.cpp)
    if(NOT EXISTS ${source})
      file(WRITE ${source} "")
    endif()
    add_library(test_precompiled_headers OBJECT ${source})
    mark_as_test_code(test_precompiled_headers)
    target_link_libraries(test_precompiled_headers PRIVATE GTest::gtest GTest::gmock)
    # No time stamp in the header, so that ccache can cache what is compiled with it.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      target_compile_options(test_precompiled_headers PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    endif()
    target_precompile_headers(test_precompiled_headers PRIVATE
      <gtest/gtest.h> <gmock/gmock.h> <algorithm> <cstdint> <cstring> <filesystem> <fstream>
      <functional> <map> <memory> <string> <vector>)
  endif()
  target_precompile_headers(${target} REUSE_FROM test_precompiled_headers)
endfunction()

# add_subsystem(<name> [UNIT <unit>] [IN_EXECUTABLE] [DEPS <targets>...] [TEST_DEPS <targets>...]
#               [BENCH_DEPS <libraries>...] [BENCH_INCLUDES <folders>...])
# Makes the object library <name> from the folder's sources and topic folders, and the tests,
# benchmarks and fuzz targets of each of those folders. UNIT defaults to the variable
# SUBSYSTEM_UNIT (set by a program's folder for all below it), else to <name>. DEPS name what
# the subsystem uses outside its unit: other units' subsystems and external libraries.
# BENCH_DEPS and BENCH_INCLUDES reach the benchmark executable only (reference libraries that
# the benchmarks compare against; the programs never link them). IN_EXECUTABLE keeps the
# subsystem's object files out of its unit's shared library in the test build and links them
# into each executable instead: a replacement of the global operator new and delete takes
# effect only there (the sanitizers' runtime, in the executable, defines them too).
function(add_subsystem name)
  cmake_parse_arguments(ARG "IN_EXECUTABLE" "UNIT" "DEPS;TEST_DEPS;BENCH_DEPS;BENCH_INCLUDES" ${ARGN})
  if(NOT ARG_UNIT)
    if(SUBSYSTEM_UNIT)
      set(ARG_UNIT ${SUBSYSTEM_UNIT})
    else()
      set(ARG_UNIT ${name})
    endif()
  endif()

  collect_topic_folders(${CMAKE_CURRENT_SOURCE_DIR} folders)
  set(sources "")
  foreach(folder IN LISTS folders)
    file(GLOB found CONFIGURE_DEPENDS ${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} OBJECT ${sources})
  if(LINK_UNITS_SHARED)
    set_property(TARGET ${name} PROPERTY POSITION_INDEPENDENT_CODE ON)
  endif()
  # Sanitized code at -O1, as the sanitizers advise, cuts the end-to-end entries' time by about a
  # third; the tests and fuzz drivers stay at -O0 (`mark_as_test_code`).
  if(ENABLE_SANITIZERS)
    target_compile_options(${name} PRIVATE -O1)
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(TARGET ${name} PROPERTY SUBSYSTEM_UNIT ${ARG_UNIT})
  set_property(TARGET ${name} PROPERTY SUBSYSTEM_DEPS ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY UNIT_MEMBERS_${ARG_UNIT} ${name})
  if(ARG_IN_EXECUTABLE)
    set_property(GLOBAL APPEND PROPERTY UNIT_EXECUTABLE_MEMBERS_${ARG_UNIT} ${name})
  endif()

  set(tests "")
  set(benches "")
  set(fuzzers "")
  foreach(folder IN LISTS folders)
    file(GLOB found CONFIGURE_DEPENDS ${folder}/tests/*.cpp)
    list(APPEND tests ${found})
    file(GLOB found CONFIGURE_DEPENDS ${folder}/bench/*.cpp)
    list(APPEND benches ${found})
    file(GLOB found CONFIGURE_DEPENDS ${folder}/fuzz/*.cpp)
    list(APPEND fuzzers ${found})
  endforeach()

  # One test executable and one CTest entry per subsystem: a process per test case costs more
  # than most cases do, and a link of the whole unit per topic folder more than its tests.
  if(ENABLE_TESTS AND tests)
    add_executable(${name}_tests ${tests})
    mark_as_test_code(${name}_tests)
    check_only_when_asked(${name}_tests)
    use_test_precompiled_headers(${name}_tests)
    link_subsystems(${name}_tests ${name})
    target_link_libraries(${name}_tests PRIVATE ${ARG_TEST_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    # Where the tests find their committed data (__FILE__ may be relative under ccache).
    target_compile_definitions(${name}_tests PRIVATE SUBSYSTEM_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
    add_test(NAME ${name} COMMAND ${name}_tests WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    # The leak checker is told not to track thread-local blocks of libraries loaded at run time
    # (Mesa's OpenGL driver and the LLVM it loads): clang 14's runtime takes the 16 bytes before
    # such a block for a header of glibc's that no longer exists, and when the block (which glibc
    # now gets from malloc, so from the sanitizer's own heap) starts 16 bytes into a page it reads
    # its own chunk header there, and its tracer crashes at exit scanning the nonsense range that
    # makes ("Tracer caught signal 11"; about one run in 25 of a test that draws with OpenGL).
    # Nothing goes unscanned: the checker already scans every block the loader allocates.
    set_tests_properties(${name} PROPERTIES LABELS unit TIMEOUT 900
                         ENVIRONMENT "PLATFORM_BACKEND=headless"
                         ENVIRONMENT_MODIFICATION "LSAN_OPTIONS=path_list_append:intercept_tls_get_addr=0")
  endif()

  if(ENABLE_BENCHMARKS AND benches)
    add_executable(${name}_bench ${benches})
    check_only_when_asked(${name}_bench)
    link_subsystems(${name}_bench ${name})
    target_link_libraries(${name}_bench PRIVATE ${ARG_BENCH_DEPS} benchmark::benchmark benchmark::benchmark_main)
    target_include_directories(${name}_bench SYSTEM PRIVATE ${ARG_BENCH_INCLUDES})
  endif()

  if(ENABLE_FUZZING)
    foreach(source IN LISTS fuzzers)
      add_fuzz_target(${name} ${source})
    endforeach()
  endif()
endfunction()

# The largest input a fuzz target takes (libFuzzer's -max_len), from the line of its source
# that says "// Inputs up to <n> bytes|KiB|MiB". Every target states its own, fitted to its
# format: without it libFuzzer stops at the larger of 4 KiB and the largest seed, below what
# most files need.
function(fuzz_max_len source out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(STRINGS ${source} lines REGEX "^// Inputs up to [0-9]+ (bytes|KiB|MiB)")
  if(NOT lines)
    message(FATAL_ERROR "${source}: a fuzz target says how large its inputs may be, "
                        "in a line \"// Inputs up to <n> bytes|KiB|MiB: why\"")
  endif()
  list(GET lines 0 line)
  string(REGEX MATCH "^// Inputs up to ([0-9]+) (bytes|KiB|MiB)" found "${line}")
  set(bytes ${CMAKE_MATCH_1})
  if(CMAKE_MATCH_2 STREQUAL "KiB")
    math(EXPR bytes "${bytes} * 1024")
  elseif(CMAKE_MATCH_2 STREQUAL "MiB")
    math(EXPR bytes "${bytes} * 1048576")
  endif()
  set(${out} ${bytes} PARENT_SCOPE)
endfunction()

# One libFuzzer target of subsystem <name>, with its CTest entry: the committed seeds in
# fuzz/corpus/<target>/ are replayed, then the target fuzzes for FUZZ_SECONDS with inputs up to
# its own -max_len. New inputs go to the first folder (a scratch one in the build tree), so the
# committed corpus is never written. The fixed seed makes every run walk the same inputs, so a
# failure replays.
function(add_fuzz_target name source)
  get_filename_component(fuzzer ${source} NAME_WE)
  get_filename_component(folder ${source} DIRECTORY)
  set(target ${name}_fuzz_${fuzzer})
  fuzz_max_len(${source} max_len)
  add_executable(${target} ${source})
  mark_as_test_code(${target})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  link_subsystems(${target} ${name})
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/fuzz-${fuzzer})
  file(MAKE_DIRECTORY ${scratch})
  add_test(NAME fuzz.${name}.${fuzzer}
           COMMAND $<TARGET_FILE:${target}> -seed=1 -max_total_time=${FUZZ_SECONDS} -max_len=${max_len}
                   -timeout=10 -rss_limit_mb=2048 -artifact_prefix=${scratch}/ ${scratch} ${folder}/corpus/${fuzzer})
  set_tests_properties(fuzz.${name}.${fuzzer} PROPERTIES LABELS fuzz TIMEOUT 600
                       ENVIRONMENT "PLATFORM_BACKEND=headless")
endfunction()

# Resolves every `link_subsystems` request: called once, after every folder is added.
function(link_units)
  get_property(consumers GLOBAL PROPERTY SUBSYSTEM_CONSUMERS)
  list(REMOVE_DUPLICATES consumers)
  foreach(consumer IN LISTS consumers)
    get_property(pending TARGET ${consumer} PROPERTY REQUESTED_SUBSYSTEMS)
    set(linked "")
    while(pending)
      list(POP_FRONT pending subsystem)
      if(subsystem IN_LIST linked)
        continue()
      endif()
      list(APPEND linked ${subsystem})
      get_property(unit TARGET ${subsystem} PROPERTY SUBSYSTEM_UNIT)
      get_property(members GLOBAL PROPERTY UNIT_MEMBERS_${unit})
      get_property(deps TARGET ${subsystem} PROPERTY SUBSYSTEM_DEPS)
      foreach(next IN LISTS members deps)
        if(TARGET ${next})
          get_property(next_unit TARGET ${next} PROPERTY SUBSYSTEM_UNIT)
          if(next_unit)
            list(APPEND pending ${next})
          endif()
        endif()
      endforeach()
    endwhile()
    if(LINK_UNITS_SHARED)
      set(libraries "")
      foreach(subsystem IN LISTS linked)
        get_property(unit TARGET ${subsystem} PROPERTY SUBSYSTEM_UNIT)
        shared_unit_library(${unit} library)
        get_property(in_executable GLOBAL PROPERTY UNIT_EXECUTABLE_MEMBERS_${unit})
        list(APPEND libraries ${library} ${in_executable})
      endforeach()
      list(REMOVE_DUPLICATES libraries)
      target_link_libraries(${consumer} PRIVATE ${libraries})
    else()
      target_link_libraries(${consumer} PRIVATE ${linked})
    endif()
  endforeach()
endfunction()

# The test build links each unit once, as a shared library of its object files, which every
# test, fuzz target, benchmark and program of the build then loads: some 250 executables that
# each held a copy of their whole instrumented unit took over 15 GB of disk. Every object file
# of a unit is still in its library (or, IN_EXECUTABLE, in each executable), so start-up
# registrations are kept as before. Sets `out` to the library's target, made on first use along
# with those of the units it depends on.
function(shared_unit_library unit out)
  set(library ${unit}_unit)
  set(${out} ${library} PARENT_SCOPE)
  if(TARGET ${library})
    return()
  endif()
  get_property(members GLOBAL PROPERTY UNIT_MEMBERS_${unit})
  get_property(in_executable GLOBAL PROPERTY UNIT_EXECUTABLE_MEMBERS_${unit})
  if(in_executable)
    list(REMOVE_ITEM members ${in_executable})
  endif()
  add_library(${library} SHARED)
  # PUBLIC: consumers get the members' include folders and libraries; object files reach only
  # the target that links an object library directly, so they stay in this one.
  target_link_libraries(${library} PUBLIC ${members})
  set(needed "")
  foreach(member IN LISTS members)
    get_property(deps TARGET ${member} PROPERTY SUBSYSTEM_DEPS)
    foreach(dep IN LISTS deps)
      if(TARGET ${dep})
        get_property(dep_unit TARGET ${dep} PROPERTY SUBSYSTEM_UNIT)
        if(dep_unit AND NOT dep_unit STREQUAL unit)
          shared_unit_library(${dep_unit} dep_library)
          list(APPEND needed ${dep_library})
        endif()
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES needed)
  target_link_libraries(${library} PUBLIC ${needed})
endfunction()
