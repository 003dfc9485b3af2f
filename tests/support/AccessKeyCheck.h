// Presses every access letter a dialog shows on its labels, as a user does (Alt and the letter
// through the X server), and checks where the keyboard goes. A test that uses it sends real
// input: its fixture's name ends in InputTest (scripts/run-tests), and it holds the display's
// RealInputLock.
#pragma once

#include <string>
#include <vector>

class wxDialog;
class wxWindow;

// Call from inside the dialog's modal loop (a DialogDriver's Inspect step). For each label of
// the page (the dialog itself, or a page of a property sheet) whose text marks an access
// letter, the letter pressed with Alt must move the keyboard to the control right after the
// label (the control it names); a group's title must mark none. Answers what went wrong, one
// line each.
std::vector<std::string> PressEveryAccessKey(wxDialog& dialog, wxWindow* page = nullptr);
