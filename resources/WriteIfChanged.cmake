# write_if_changed(<path> <text>): writes the text only when the file does not hold it already,
# so that an untouched source does not make its generated file recompile.
function(write_if_changed path text)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${text}")
endfunction()

# cxx_text(<var> <text> <source> <line>): the text of a resource line as the inside of a C++
# string literal. The line's own escapes are C++ escapes already; any other backslash stops the
# build at the line. Semicolons and brackets arrive as the stand-ins below, which keep CMake's
# list handling away from them.
string(ASCII 1 kSemicolon)
string(ASCII 2 kOpenBracket)
string(ASCII 3 kCloseBracket)
function(cxx_text var text source line)
  string(REGEX REPLACE "\\\\[nt\\\\]" "" stripped "${text}")
  if(stripped MATCHES "\\\\")
    message(FATAL_ERROR "${source}:${line}: unknown escape (only \\n, \\t and \\\\ are known)")
  endif()
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "${kSemicolon}" ";" text "${text}")
  string(REPLACE "${kOpenBracket}" "[" text "${text}")
  string(REPLACE "${kCloseBracket}" "]" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# read_resource_lines(<var> <path>): the file's lines as a list, with semicolons and brackets
# parked on the stand-ins above (CMake lists split at semicolons and treat brackets specially;
# those control codes cannot occur in a resource file) and carriage returns dropped.
function(read_resource_lines var path)
  file(READ "${path}" content)
  string(REPLACE ";" "${kSemicolon}" content "${content}")
  string(REPLACE "[" "${kOpenBracket}" content "${content}")
  string(REPLACE "]" "${kCloseBracket}" content "${content}")
  string(REPLACE "\r" "" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(${var} "${lines}" PARENT_SCOPE)
endfunction()
