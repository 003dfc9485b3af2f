# Turns the dialog templates (resources/dialogs) into C++ tables.
# Run as: cmake -DINPUT=<dialogs> -DOUTPUT=<cpp> -P GenerateDialogTemplates.cmake
# Stops the build with the line number when a line is malformed.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/WriteIfChanged.cmake)

read_resource_lines(lines "${INPUT}")

set(kinds Button DefaultButton CheckBox RadioButton GroupFrame Label Link Edit ComboBox DropDownList
    ListView Slider ProgressBar Line)
set(styles Group ReadOnly Border MultiLine Sort Number Password)

set(controls "")
set(dialogs "")
set(dialog "")
set(lineNumber 0)

macro(close_dialog)
  if(NOT dialog STREQUAL "")
    string(APPEND controls "const DialogControlTemplate kControls${dialog}[] = {\n${dialogControls}};\n\n")
    string(APPEND dialogs "    {${dialog}, \"${dialogTitle}\", kControls${dialog}, ${dialogCount}},\n")
  endif()
endmacro()

foreach(line IN LISTS lines)
  math(EXPR lineNumber "${lineNumber} + 1")
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(line MATCHES "^dialog\t([0-9]+)\t(.*)$")
    close_dialog()
    set(dialog "${CMAKE_MATCH_1}")
    set(dialogTitle "${CMAKE_MATCH_2}")
    set(dialogControls "")
    set(dialogCount 0)
    continue()
  endif()
  if(NOT line MATCHES "^\t([0-9]+)\t([A-Za-z]+)\t([A-Za-z|]*)\t(.*)$" OR dialog STREQUAL "")
    message(FATAL_ERROR "${INPUT}:${lineNumber}: expected a dialog line or a control line under one")
  endif()
  set(id "${CMAKE_MATCH_1}")
  set(kind "${CMAKE_MATCH_2}")
  set(styleWords "${CMAKE_MATCH_3}")
  set(text "${CMAKE_MATCH_4}")
  if(NOT kind IN_LIST kinds)
    message(FATAL_ERROR "${INPUT}:${lineNumber}: unknown control kind ${kind}")
  endif()
  set(styleCode "0")
  if(NOT styleWords STREQUAL "")
    string(REPLACE "|" "${kSemicolon}" styleList "${styleWords}")
    string(REPLACE "${kSemicolon}" ";" styleList "${styleList}")
    foreach(word IN LISTS styleList)
      if(NOT word IN_LIST styles)
        message(FATAL_ERROR "${INPUT}:${lineNumber}: unknown style ${word}")
      endif()
      string(APPEND styleCode " | ControlStyle::${word}")
    endforeach()
  endif()
  cxx_text(text "${text}" "${INPUT}" ${lineNumber})
  string(APPEND dialogControls "    {${id}, ControlKind::${kind}, ${styleCode}, \"${text}\"},\n")
  math(EXPR dialogCount "${dialogCount} + 1")
endforeach()
close_dialog()

set(generated "// Generated from resources/dialogs at build time; edit that file instead.
#include \"resources/DialogTemplates.h\"

namespace {

${controls}const DialogTemplate kDialogTemplates[] = {
${dialogs}};

} // namespace

const DialogTemplate* FindDialogTemplate(int id)
{
    for (const DialogTemplate& dialog : kDialogTemplates)
        if (dialog.id == id)
            return &dialog;
    return nullptr;
}
")

write_if_changed("${OUTPUT}" "${generated}")
