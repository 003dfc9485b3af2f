# Helpers that keep each area's CMakeLists.txt to a few lines.

# mivorel_area(NAME <name> [DEPS <other areas' targets or libraries>...] [EXCLUDE_DIRS <subfolders>...])
# Builds the static library mivorel_<name> from every .cpp in the calling folder
# (and its subfolders, except those excluded: the window halves that are targets of their own),
# with the project root on the include path.
function(mivorel_area)
  cmake_parse_arguments(A "" "NAME" "DEPS;EXCLUDE_DIRS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(dir IN LISTS A_EXCLUDE_DIRS)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
  endforeach()
  if(sources)
    add_library(mivorel_${A_NAME} STATIC ${sources})
    target_include_directories(mivorel_${A_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(mivorel_${A_NAME} PUBLIC ${A_DEPS} Threads::Threads)
  else()
    # An area with headers only so far.
    add_library(mivorel_${A_NAME} INTERFACE)
    target_include_directories(mivorel_${A_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(mivorel_${A_NAME} INTERFACE ${A_DEPS} Threads::Threads)
  endif()
endfunction()

# mivorel_tests(NAME <name> DEPS <libraries>...)
# One test program per folder of tests/, every .cpp in it, discovered by CTest.
function(mivorel_tests)
  cmake_parse_arguments(A "" "NAME" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(test_${A_NAME} ${sources})
  target_link_libraries(test_${A_NAME} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Test files are compiled eight to a unit: most of a test file's compile time is spent on the
  # headers it shares with its neighbours. Helpers in a test file's anonymous namespace must
  # therefore have names of their own within the test program.
  set_target_properties(test_${A_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # In a unit the test files are included files, so GCC takes their anonymous-namespace
  # fixtures for types declared in a header and warns about every test class built on one.
  target_compile_options(test_${A_NAME} PRIVATE -Wno-subobject-linkage)
  target_compile_definitions(test_${A_NAME} PRIVATE
    MIVOREL_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
    MIVOREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    MIVOREL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # Whole engine games run for minutes under the sanitizers on a two-core machine; the bound
  # only ends a test that hangs.
  gtest_discover_tests(test_${A_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 1200)
endfunction()

# mivorel_bench(NAME <name> DEPS <libraries>...)
function(mivorel_bench)
  cmake_parse_arguments(A "" "NAME" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(bench_${A_NAME} ${sources})
  target_link_libraries(bench_${A_NAME} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
