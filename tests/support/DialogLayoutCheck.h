// The check every dialog's layout passes under a display: no two sibling controls overlap
// (group frames aside, which hold others), every control lies inside the client area and has
// at least the toolkit's best size, the members of each left-edge group start at one x, and
// every list's column headers and cells show their whole texts (a cell only where the list has
// no more room to give, its tooltip showing the text).
// Answers the problems found, each naming the controls; empty when the layout is sound.
#pragma once

#include <string>
#include <vector>

class wxWindow;

std::vector<std::string> CheckDialogLayout(wxWindow& dialog, const std::vector<std::vector<int>>& leftEdgeGroups = {});
