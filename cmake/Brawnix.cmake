# Build helpers shared by every folder.
include_guard(GLOBAL)

# brawnix_platform_module(<name> [DEPS targets...])
# A static library platform_<name> from every .cpp under platform/<name>/.
function(brawnix_platform_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(sources)
    add_library(platform_${name} STATIC ${sources})
    target_include_directories(platform_${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(platform_${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(platform_${name} INTERFACE)
    target_include_directories(platform_${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(platform_${name} INTERFACE ${ARG_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY BRAWNIX_PLATFORM_MODULES platform_${name})
endfunction()

# brawnix_test(<name> SOURCES files... LIBS targets... [LABELS labels...])
# A GoogleTest executable whose cases become separate CTest tests, so ctest -j spreads them. Every case is
# also labelled with its suite, the folder under tests/ it lives in (platform, game, app, ...), and the
# target suite_<suite> builds the executables of one suite (scripts/test-sanitize --suite).
function(brawnix_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE BRAWNIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  file(RELATIVE_PATH below_tests ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT below_tests MATCHES "^\\.\\.")
    string(REGEX REPLACE "/.*" "" suite "${below_tests}")
    list(APPEND ARG_LABELS ${suite})
    list(REMOVE_DUPLICATES ARG_LABELS)
    set_property(GLOBAL APPEND PROPERTY BRAWNIX_SUITES ${suite})
    set_property(GLOBAL APPEND PROPERTY BRAWNIX_SUITE_${suite} ${name})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  # Labels go on after discovery: handed through PROPERTIES, a list of them loses all but its first.
  set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(WRITE ${labels_file}
       "if(DEFINED ${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
endfunction()

# The build targets suite_<suite>, one per suite of brawnix_test; called once every test is added.
function(brawnix_add_suite_targets)
  get_property(suites GLOBAL PROPERTY BRAWNIX_SUITES)
  list(REMOVE_DUPLICATES suites)
  foreach(suite ${suites})
    get_property(targets GLOBAL PROPERTY BRAWNIX_SUITE_${suite})
    add_custom_target(suite_${suite})
    add_dependencies(suite_${suite} ${targets})
  endforeach()
endfunction()

# brawnix_bench(<name> SOURCES files... LIBS targets...)
function(brawnix_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE BRAWNIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt.
function(brawnix_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
