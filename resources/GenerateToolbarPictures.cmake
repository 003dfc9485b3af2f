# Turns the button pictures in resources/toolbar/*.svg into a C++ source: a table of the file
# names (without .svg) and their texts as byte arrays, so that no character needs escaping.
# Run as: cmake -DINPUT_DIR=<folder> -DOUTPUT=<cpp> -P GenerateToolbarPictures.cmake

include(${CMAKE_CURRENT_LIST_DIR}/WriteIfChanged.cmake)

file(GLOB pictures RELATIVE "${INPUT_DIR}" "${INPUT_DIR}/*.svg")
list(SORT pictures)
set(arrays "")
set(entries "")
set(index 0)
foreach(picture IN LISTS pictures)
  file(READ "${INPUT_DIR}/${picture}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REPEAT "0x[0-9a-f][0-9a-f]," 16 sixteenBytes)
  string(REGEX REPLACE "(${sixteenBytes})" "\\1\n    " bytes "${bytes}")
  string(REGEX REPLACE "\\.svg$" "" name "${picture}")
  string(APPEND arrays "const unsigned char kPicture${index}[] = {\n    ${bytes}0};\n")
  string(APPEND entries "    {\"${name}\", kPicture${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()

set(generated "// Generated from resources/toolbar/*.svg at build time; edit those files instead.
#include \"resources/ToolbarPictureFiles.h\"

#include <cstring>

namespace {

${arrays}
struct Entry
{
    const char* name;
    const unsigned char* text;
};

const Entry kEntries[] = {
${entries}};

} // namespace

std::string_view ToolbarPictureSvg(std::string_view name)
{
    for (const Entry& entry : kEntries)
        if (name == entry.name)
            return std::string_view(reinterpret_cast<const char*>(entry.text),
                                    std::strlen(reinterpret_cast<const char*>(entry.text)));
    return {};
}
")
write_if_changed("${OUTPUT}" "${generated}")
