# Draws the pictures and links them into a resource-only Windows module.
# Run with cmake -P; needs MAKEDLL, WINDRES, LINKER, PREPROCESSOR, ITEMS,
# SPELLS, WORK_DIR and OUTPUT.  The same inputs give the same bytes: the
# drawing uses integers only and the link stamps no time.
foreach(var MAKEDLL WINDRES LINKER PREPROCESSOR ITEMS SPELLS WORK_DIR OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "BuildDll.cmake: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${output_dir}")

function(run_step)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "BuildDll.cmake: failed (${result}): ${ARGN}")
  endif()
endfunction()

run_step("${MAKEDLL}" "${ITEMS}" "${SPELLS}" "${WORK_DIR}")
run_step("${WINDRES}" "--preprocessor=${PREPROCESSOR}" -i Vandrel.rc -O coff -o Vandrel.res.o)
run_step("${LINKER}" --dll -e 0 -s --no-insert-timestamp Vandrel.res.o -o "${OUTPUT}")

# For the test that two builds give the same bytes.
if(DEFINED COMPARE_WITH)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUTPUT}" "${COMPARE_WITH}" RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${OUTPUT} differs from ${COMPARE_WITH}")
  endif()
endif()
