# cmake -DINPUT=table.tsv -DOUTPUT=table.inc -DHEADER="col1<TAB>col2..." -P TsvToCpp.cmake
#
# Turns a tab-separated game table into the rows of a C++ aggregate
# initialiser: whole numbers stay numbers, everything else becomes a raw
# string literal.  The header row must be the one the C++ side expects, so a
# reordered table fails the build instead of filling the wrong members.
file(STRINGS "${INPUT}" lines ENCODING UTF-8)
list(POP_FRONT lines header)
if(NOT header STREQUAL HEADER)
  message(FATAL_ERROR "${INPUT}: the columns are\n  ${header}\nbut the code expects\n  ${HEADER}")
endif()
set(out "// Generated from ${INPUT} at build time; edit the table, not this file.\n")
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  # Semicolons would split CMake lists; the game tables have none.
  if(line MATCHES ";")
    message(FATAL_ERROR "${INPUT}: a semicolon in: ${line}")
  endif()
  string(REPLACE "\t" ";" cells "${line}")
  set(row "")
  foreach(cell IN LISTS cells)
    if(cell MATCHES "^-?[0-9]+$")
      list(APPEND row "${cell}")
    else()
      list(APPEND row "R\"tsv(${cell})tsv\"")
    endif()
  endforeach()
  list(JOIN row ", " row)
  string(APPEND out "{${row}},\n")
endforeach()
file(WRITE "${OUTPUT}.new" "${out}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
