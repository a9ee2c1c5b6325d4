# One library per module: every .cpp/.c under the module's folder is part of it,
# headers sit beside their sources and are included as "<Module>/<path>.h"
# relative to Sources/. A module without sources yet is an interface library.
function(vb_add_module name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/Sources)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/Sources)
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# One GoogleTest executable per module, every .cpp in the test folder; none while the
# folder has no tests yet. With SOURCES, a program of only those files that CTest does not
# run (scripts/test starts it itself).
function(vb_add_test_suite name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main GTest::gmock)
  vb_precompile_headers(${name} plain gtest)
  # Shared test helpers, included as "Support/...".
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/Tests)
  target_compile_definitions(${name} PRIVATE
    VB_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/Tests/Fixtures"
    VB_BUILD_DIR="${PROJECT_BINARY_DIR}")
  if(NOT ARG_SOURCES)
    vb_add_test_groups(${name})
  endif()
endfunction()
