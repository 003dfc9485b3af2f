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
