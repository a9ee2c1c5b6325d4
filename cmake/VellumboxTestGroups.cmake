# CTest runs a test program once per test suite (Suite.*), not once per test: under the
# sanitizers a process costs about half a CPU-second before its first test (shared
# libraries, relocations, shadow memory, the leak check at exit), which over more than a
# thousand tests was a third of the whole test run. The suites still run side by side.
set(VB_TEST_GROUPS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/VellumboxListTestGroups.cmake)

function(vb_add_test_groups target)
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_groups.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:${target}>
            -D TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR} -D CTEST_FILE=${ctest_file}
            -P ${VB_TEST_GROUPS_SCRIPT}
    BYPRODUCTS ${ctest_file}
    VERBATIM)
  # CTest reads the list the last build wrote; before the first build there is none.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  file(WRITE ${include_file} "if(EXISTS \"${ctest_file}\")\n  include(\"${ctest_file}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
