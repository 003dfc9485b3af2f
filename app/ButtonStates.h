// ButtonStates: the pictures and texts of the tool buttons that follow the game and the
// program's modes: the mouse mode, the annotation marks of the current node, the find and its
// scope, the matching area, problem solving, guessing, scoring and playing. A picture is given
// as the index of the state's picture in the button's band (the window draws the pictures).
// Platform-neutral: the window asks and writes the answers into its buttons. GUI thread only.
#pragma once

#include <span>

#include "foundation/WideString.h"

class UserInterface;

// A button whose picture follows a state, on the band that holds it.
struct StateButton
{
    int band;
    int id;
};

// Every button whose picture the pass may change, in the order of the pass.
std::span<const StateButton> StateImageButtons();

// What only the window knows about the pictures.
struct ButtonStateFacts
{
    // The board view shows the position with the colours swapped (a library match seen from
    // the other side).
    bool coloursSwapped = false;
};

// The picture index of a state button now; -1 when the pass leaves the button alone (the
// annotation buttons without a current node, the problem button outside a problems tab, any
// id that is not a state button). The find button's picture (PropertyToSearchFor) comes from
// FindButtonImage.
int GetButtonImage(UserInterface& ui, const ButtonStateFacts& facts, int id);

// The find button's picture for the current find property. A property without a picture
// resets the find: the find options with no property and no text become current; then 0.
int FindButtonImage(UserInterface& ui);

// The first find property that the find button shows with the picture; 0 for none.
int FindPropertyOfImage(int image);

// The text of a status field that follows the modes (the problem, guess, matching, scoring,
// playing, move-number and find fields); false when the pass leaves the field alone now.
bool GetStatusFieldText(UserInterface& ui, int id, WideString& text);

// Whether a button that only some play modes show is shown now (the territory marks while
// scoring, the computer lookahead while playing); false when the pass leaves it alone.
bool GetModeButtonShown(UserInterface& ui, int id, bool& shown);

// A guess-statistics field: the count (option GuessShowCount) and its share of total in
// percent (option GuessShowPercent; in parentheses after a count, left out for a count of 0).
WideString GuessFieldText(int count, int total);
