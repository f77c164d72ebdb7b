# The one way the reference tables in tools/reference/ become code: typed rows
# of C++ generated at build time, so the program reads the game's facts from
# the same files as the tools and there is no second copy to keep in step.
#
#   vandrel_reference_table(TARGET TABLE COLUMNS column:type[:member] ...)
#
# names every column of tools/reference/TABLE.tsv in order, and the build
# fails, naming the table, the line and the column, when the header differs
# or a cell does not hold its column's type.  The call adds to TARGET (an
# interface library) the header "reference/TABLE.h":
#
#   namespace vandrel::reference {
#   struct TableRow { /* one member per column, in order, each {} by default */ };
#   inline constexpr TableRow Table[] = { /* the rows, in order */ };
#   }
#
# where Table is the table's name in CamelCase (item_cursor_sizes:
# ItemCursorSizes) and each member is the column's name in camelCase
# (icon_frame: iconFrame) unless the column names its own member (needed for
# a column named like a C++ keyword: enum:text:enumName).  The types:
#
#   int    a whole number                    std::int32_t
#   int?   a whole number, or empty          std::optional<std::int32_t>
#   hex    0x and one to eight hex digits    std::uint32_t
#   text   anything, empty too               std::string_view
#
# The members' defaults let a test write a row of its own with the members
# it needs by name: {.value = 3, .game = "both"}.
#
# Run as a script (cmake -P) the same file writes one header; the build does
# that through the function.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
  # Arguments: -DTABLE=path.tsv -DOUTPUT=path.h -DNAME=table "-DCOLUMNS=a:int,b:text"
  string(REPLACE "," ";" columns "${COLUMNS}")

  # snake_case to camelCase; CamelCase when `upper_first` is set.
  function(camel out text upper_first)
    string(REGEX MATCHALL "[^_]+" parts "${text}")
    set(result "")
    set(capital ${upper_first})
    foreach(part IN LISTS parts)
      if(capital)
        string(SUBSTRING "${part}" 0 1 first)
        string(SUBSTRING "${part}" 1 -1 rest)
        string(TOUPPER "${first}" first)
        set(part "${first}${rest}")
      endif()
      string(APPEND result "${part}")
      set(capital TRUE)
    endforeach()
    set(${out} "${result}" PARENT_SCOPE)
  endfunction()

  set(keywords alignas alignof and asm auto bool break case catch char class const constexpr continue default
      delete do double else enum explicit export extern false float for friend goto if inline int long mutable
      namespace new noexcept not nullptr operator or private protected public register return short signed
      sizeof static struct switch template this throw true try typedef typeid typename union unsigned using
      virtual void volatile while)

  set(names "")
  set(types "")
  set(fields "")
  foreach(column IN LISTS columns)
    string(REPLACE ":" ";" pieces "${column}")
    list(LENGTH pieces n)
    list(GET pieces 0 name)
    if(n LESS 2 OR n GREATER 3)
      message(FATAL_ERROR "${TABLE}: the column \"${column}\" is not written column:type or column:type:member")
    endif()
    list(GET pieces 1 type)
    if(NOT type MATCHES "^(int|int\\?|hex|text)$")
      message(FATAL_ERROR "${TABLE}: the column ${name} has the type \"${type}\"; the types are int, int?, hex and text")
    endif()
    if(n EQUAL 3)
      list(GET pieces 2 member)
    else()
      camel(member "${name}" FALSE)
    endif()
    if(NOT member MATCHES "^[A-Za-z_][A-Za-z0-9_]*$" OR member IN_LIST keywords)
      message(FATAL_ERROR "${TABLE}: the column ${name} cannot be the member \"${member}\"; name one: ${name}:${type}:member")
    endif()
    if(type STREQUAL "int")
      set(cpp "std::int32_t")
    elseif(type STREQUAL "int?")
      set(cpp "std::optional<std::int32_t>")
    elseif(type STREQUAL "hex")
      set(cpp "std::uint32_t")
    else()
      set(cpp "std::string_view")
    endif()
    string(APPEND fields "    ${cpp} ${member}{};\n")
    list(APPEND names "${name}")
    list(APPEND types "${type}")
  endforeach()
  list(LENGTH names width)

  # A cell may hold any text.  CMake lists split at ";" (not after "\" and
  # not inside "[...]"), so those four are stood in for by control characters
  # while the lines are cut into cells, and put back in the generated code.
  string(ASCII 1 semicolon_mark)
  string(ASCII 2 open_mark)
  string(ASCII 3 close_mark)
  string(ASCII 4 backslash_mark)
  set(marks "${semicolon_mark}" "${open_mark}" "${close_mark}" "${backslash_mark}")
  macro(unmark var)
    string(REPLACE "${semicolon_mark}" ";" ${var} "${${var}}")
    string(REPLACE "${open_mark}" "[" ${var} "${${var}}")
    string(REPLACE "${close_mark}" "]" ${var} "${${var}}")
    string(REPLACE "${backslash_mark}" "\\" ${var} "${${var}}")
  endmacro()
  file(READ "${TABLE}" content)
  foreach(mark IN LISTS marks)
    string(FIND "${content}" "${mark}" found)
    if(NOT found EQUAL -1)
      message(FATAL_ERROR "${TABLE}: holds a control character")
    endif()
  endforeach()
  string(FIND "${content}" ")tsv\"" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "${TABLE}: holds the text ')tsv\"', which would end a string of the generated code")
  endif()
  string(REPLACE "\r" "" content "${content}")
  string(REGEX REPLACE "\n+$" "" content "${content}")
  string(REPLACE "\\" "${backslash_mark}" content "${content}")
  string(REPLACE ";" "${semicolon_mark}" content "${content}")
  string(REPLACE "[" "${open_mark}" content "${content}")
  string(REPLACE "]" "${close_mark}" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")

  list(POP_FRONT lines header)
  string(REPLACE "\t" ";" header_cells "${header}")
  if(NOT header_cells STREQUAL names)
    list(JOIN header_cells " " found)
    list(JOIN names " " expected)
    message(FATAL_ERROR "${TABLE}: the columns are\n  ${found}\nbut the code expects\n  ${expected}\n"
                        "Change the columns of its vandrel_reference_table() call and the code that reads them.")
  endif()

  camel(row_type "${NAME}" TRUE)
  set(body "")
  set(line_number 1)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    string(REPLACE "\t" ";" cells "${line}")
    list(LENGTH cells count)
    if(NOT count EQUAL width)
      message(FATAL_ERROR "${TABLE}:${line_number}: ${count} cells, the header has ${width}")
    endif()
    set(row "")
    foreach(i RANGE 1 ${width})
      math(EXPR at "${i} - 1")
      list(GET cells ${at} cell)
      list(GET types ${at} type)
      list(GET names ${at} name)
      if(type STREQUAL "int?" AND cell STREQUAL "")
        list(APPEND row "std::nullopt")
      elseif(type MATCHES "^int" AND cell MATCHES "^-?[0-9]+$")
        list(APPEND row "${cell}")
      elseif(type STREQUAL "hex" AND cell MATCHES "^0x[0-9A-Fa-f]+$")
        string(LENGTH "${cell}" digits)
        if(digits GREATER 10)
          message(FATAL_ERROR "${TABLE}:${line_number}: ${name} holds \"${cell}\", more than 32 bits")
        endif()
        list(APPEND row "${cell}u")
      elseif(type STREQUAL "text")
        list(APPEND row "R\"tsv(${cell})tsv\"")
      else()
        unmark(cell)
        message(FATAL_ERROR "${TABLE}:${line_number}: ${name} holds \"${cell}\", not of the type ${type}")
      endif()
    endforeach()
    list(JOIN row ", " row)
    string(APPEND body "    {${row}},\n")
  endforeach()
  unmark(body)

  get_filename_component(source "${TABLE}" NAME)
  file(WRITE "${OUTPUT}.new"
    "// Generated from tools/reference/${source} by cmake/ReferenceTable.cmake: edit the table, not this file.\n"
    "#pragma once\n\n#include <cstdint>\n#include <optional>\n#include <string_view>\n\n"
    "namespace vandrel::reference {\n\n"
    "struct ${row_type}Row {\n${fields}};\n\n"
    "inline constexpr ${row_type}Row ${row_type}[] = {\n${body}};\n\n"
    "} // namespace vandrel::reference\n")
  file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUTPUT}.new")
  return()
endif()

set(VANDREL_REFERENCE_TABLES ${PROJECT_SOURCE_DIR}/tools/reference)
set(VANDREL_REFERENCE_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(vandrel_reference_table target table)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "COLUMNS")
  if(NOT arg_COLUMNS OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vandrel_reference_table(${target} ${table} COLUMNS column:type ...)")
  endif()
  set(generated ${CMAKE_BINARY_DIR}/generated)
  set(tsv ${VANDREL_REFERENCE_TABLES}/${table}.tsv)
  set(header ${generated}/reference/${table}.h)
  list(JOIN arg_COLUMNS "," columns)
  # The header is rewritten only when it changes, so that what includes it is
  # not built again for nothing; the stamp says the table has been read.
  add_custom_command(
    OUTPUT ${header}.stamp
    BYPRODUCTS ${header}
    COMMAND ${CMAKE_COMMAND} -DTABLE=${tsv} -DOUTPUT=${header} -DNAME=${table} "-DCOLUMNS=${columns}"
            -P ${VANDREL_REFERENCE_SCRIPT}
    COMMAND ${CMAKE_COMMAND} -E touch ${header}.stamp
    DEPENDS ${tsv} ${VANDREL_REFERENCE_SCRIPT}
    COMMENT "Turning ${table}.tsv into code"
    VERBATIM)
  target_sources(${target} PRIVATE ${header}.stamp)
  target_include_directories(${target} INTERFACE ${generated})
endfunction()
