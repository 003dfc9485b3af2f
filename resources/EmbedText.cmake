# Turns a text file into a C++ source that defines its bytes as an array, closed by a zero.
# Run as: cmake -DINPUT=<file> -DOUTPUT=<cpp> -DNAME=<array name> -DHEADER=<header> -P EmbedText.cmake
# The bytes are written as numbers, so that no character of the text needs escaping.

include(${CMAKE_CURRENT_LIST_DIR}/WriteIfChanged.cmake)

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Break the array into lines of 16 bytes, to keep the compiler's lines short.
# CMake's expressions know no counted repetition, so the pattern is spelt out.
string(REPEAT "0x[0-9a-f][0-9a-f]," 16 sixteenBytes)
string(REGEX REPLACE "(${sixteenBytes})" "\\1\n    " bytes "${bytes}")

get_filename_component(inputName "${INPUT}" NAME)
set(generated "// Generated from resources/${inputName} at build time; edit that file instead.
#include \"${HEADER}\"

extern const unsigned char ${NAME}[] = {
    ${bytes}0};
extern const unsigned long ${NAME}Size = ${size};
")

write_if_changed("${OUTPUT}" "${generated}")
