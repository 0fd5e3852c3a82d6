# Helpers shared by every folder of the tree.
#
# A subsystem folder holds its sources (*.cpp, *.h) at the top, and optionally
#   tests/   GoogleTest sources, one executable per folder, registered with CTest
#   bench/   Google Benchmark sources, one executable per folder, built but not run by CI
#   fuzz/    one libFuzzer target per source file, each with a seed corpus in fuzz/corpus/<name>/

# Adds every child folder of `parent` (relative to the project root) that has a CMakeLists.txt,
# recursing through folders that only group others.
function(add_child_folders parent)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${parent}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${child})
      continue()
    endif()
    get_filename_component(leaf ${child} NAME)
    if(leaf MATCHES "^(tests|bench|fuzz|data)$")
      continue()
    endif()
    if(EXISTS ${PROJECT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${PROJECT_SOURCE_DIR}/${child} ${PROJECT_BINARY_DIR}/${child})
    else()
      add_child_folders(${child})
    endif()
  endforeach()
endfunction()

# Links static subsystem libraries whole, so that objects which only register themselves
# at static initialisation (class registrars, blit types) are kept by the linker.
function(target_link_whole target)
  foreach(lib IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()

# add_subsystem(<name> [DEPS <libraries>...] [TEST_DEPS <libraries>...])
# Makes the static library <name> from the folder's sources, and its tests, benchmarks
# and fuzz targets from tests/, bench/ and fuzz/.
function(add_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})

  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(ENABLE_TESTS AND tests)
    add_executable(${name}_tests ${tests})
    target_link_whole(${name}_tests ${name})
    target_link_libraries(${name}_tests PRIVATE ${ARG_TEST_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    # One CTest entry per executable: a process per test case costs more than most cases do.
    add_test(NAME ${name} COMMAND ${name}_tests WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES LABELS unit TIMEOUT 900)
  endif()

  file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
  if(ENABLE_BENCHMARKS AND benches)
    add_executable(${name}_bench ${benches})
    target_link_whole(${name}_bench ${name})
    target_link_libraries(${name}_bench PRIVATE benchmark::benchmark benchmark::benchmark_main)
  endif()

  file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp)
  if(ENABLE_FUZZING)
    foreach(source IN LISTS fuzzers)
      get_filename_component(fuzzer ${source} NAME_WE)
      set(target ${name}_fuzz_${fuzzer})
      add_executable(${target} ${source})
      target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
      target_link_options(${target} PRIVATE -fsanitize=fuzzer)
      target_link_whole(${target} ${name})
      set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${fuzzer})
      # A short, bounded run over the committed seeds. New inputs go to the first folder
      # (a scratch one in the build tree), so the committed corpus is never written. The fixed
      # seed makes every run walk the same inputs, so a failure can be replayed and a longer
      # local run vouches for the short one.
      set(scratch ${CMAKE_CURRENT_BINARY_DIR}/fuzz-${fuzzer})
      file(MAKE_DIRECTORY ${scratch})
      add_test(NAME fuzz.${name}.${fuzzer}
               COMMAND $<TARGET_FILE:${target}> -seed=1 -max_total_time=${FUZZ_SECONDS} -timeout=10
                       -rss_limit_mb=2048 -artifact_prefix=${scratch}/ ${scratch} ${corpus})
      set_tests_properties(fuzz.${name}.${fuzzer} PROPERTIES LABELS fuzz TIMEOUT 600)
    endforeach()
  endif()
endfunction()
