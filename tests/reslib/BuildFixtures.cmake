# Builds the test libraries from the files reslib_make_fixtures writes:
# fixture64.dll (PE32+) and fixture32.dll (PE32).  Needs MAKE_FIXTURES,
# WINDRES, LINKER, PREPROCESSOR, PE32_SCRIPT and WORK_DIR.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(run_step)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "BuildFixtures.cmake: failed (${result}): ${ARGN}")
  endif()
endfunction()

run_step("${MAKE_FIXTURES}" "${WORK_DIR}")
run_step("${WINDRES}" "--preprocessor=${PREPROCESSOR}" -i fixture.rc -O coff -o fixture64.o)
run_step("${LINKER}" --dll -e 0 -s --no-insert-timestamp fixture64.o -o fixture64.dll)
run_step("${WINDRES}" "--preprocessor=${PREPROCESSOR}" --target=pe-i386 -i fixture.rc -O coff -o fixture32.o)
run_step("${LINKER}" -m i386pe -T "${PE32_SCRIPT}" --dll -e 0 -s --no-insert-timestamp fixture32.o -o fixture32.dll)
