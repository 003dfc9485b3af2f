# Turns the string table source (lines "id<TAB>text", ascending ids) into a C++ array.
# Run as: cmake -DINPUT=<strings> -DOUTPUT=<cpp> -P GenerateStringTable.cmake
# Stops the build with the line number when a line is malformed or out of order.

include(${CMAKE_CURRENT_LIST_DIR}/WriteIfChanged.cmake)

read_resource_lines(lines "${INPUT}")

set(body "")
set(previous 0)
set(count 0)
set(lineNumber 0)
foreach(line IN LISTS lines)
  math(EXPR lineNumber "${lineNumber} + 1")
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(NOT line MATCHES "^([0-9]+)\t(.*)$")
    message(FATAL_ERROR "${INPUT}:${lineNumber}: expected an id, a tab and a text")
  endif()
  set(id "${CMAKE_MATCH_1}")
  set(text "${CMAKE_MATCH_2}")
  if(id LESS_EQUAL previous OR id GREATER 5999)
    message(FATAL_ERROR "${INPUT}:${lineNumber}: id ${id} is out of order or above 5999")
  endif()
  cxx_text(text "${text}" "${INPUT}" ${lineNumber})
  string(APPEND body "    {${id}, \"${text}\"},\n")
  set(previous ${id})
  math(EXPR count "${count} + 1")
endforeach()

set(generated "// Generated from resources/strings at build time; edit that file instead.
#include \"resources/StringTableData.h\"

const StringTableEntry kStringTable[] = {
${body}};

const int kStringTableSize = ${count};
")

write_if_changed("${OUTPUT}" "${generated}")
