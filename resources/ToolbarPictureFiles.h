// The tool buttons' pictures kept as SVG files in resources/toolbar/, compiled in.
#pragma once

#include <string_view>

// The SVG text of the picture file of that name (without ".svg"); empty when there is none.
std::string_view ToolbarPictureSvg(std::string_view name);
