// Annotation commands: move and position annotations, hotspots and checkmarks on the current
// node, the good- and bad-move marks of the board's context menu, the markup style of a game,
// and the check of comment texts against the program's translatable texts. All need a shown
// game (flags 0) and mark the current game's file modified when they change a node.
#pragma once

#include <cstdint>

#include "commands/Command.h"

// Sets or clears an annotation on the current node. value 0 toggles the plain annotation,
// 1 and 2 set that strength (choosing the present strength again removes it). A move
// annotation replaces the node's other move annotation, a position annotation its other
// position annotation. For TE and BM with value 2 (the toolbar button with Shift) the
// strongest mark cycles on to IT or DO and then off.
class AnnotationCmd : public Command
{
public:
    AnnotationCmd(UserInterface* ui, int number, int value);
    bool Perform() override;
    // Move annotations only on a node with a move.
    bool IsEnabled() override;
    bool IsChecked() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override { return WriteName(out, "AnnotationCmd"); }

    void SetAnnotation(int number, int value);

private:
    int m_number;
    int m_value;
};

// Toggles a good-move (TE) or bad-move (BM) mark on the node that placed the stone at a
// point; on an empty point where the player to move may play, the move is added first.
// Beeps and fails when neither applies. Shows a temporary "!" or "?" at the point.
class MarkMoveCmd : public Command
{
public:
    MarkMoveCmd(UserInterface* ui, bool bad, int point);
    bool Perform() override;
    // Refreshes by itself inside Perform.
    void AfterPerform() override {}
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override { return WriteName(out, "MarkMoveCmd"); }

private:
    uint8_t m_bad;
    int m_point;
};

// Sets the options AutoMarkup, MarkupAlternate, MarkupUppercase, ReadMarkup and SaveMarkup,
// the markup style of the tab and the record, and the game root's ST as SaveMarkup asks.
class MarkupStyleCmd : public Command
{
public:
    MarkupStyleCmd(UserInterface* ui, bool autoMarkup, bool alternate, bool uppercase, bool readMarkup, bool saveMarkup);
    // For the enable and check queries only.
    explicit MarkupStyleCmd(UserInterface* ui);
    bool Perform() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override { return WriteName(out, "MarkupStyleCmd"); }

private:
    uint8_t m_auto;
    uint8_t m_alternate;
    uint8_t m_uppercase;
    uint8_t m_read;
    uint8_t m_save;
};

// For translation files kept as game records: marks with a hotspot every comment that is
// none of the program's translatable English texts (string ids 3600 to 3799, their '^'
// placeholders ignored) and counts them in the root's RO; roots without comment get HO 2.
class CheckTranslateTextCmd : public Command
{
public:
    explicit CheckTranslateTextCmd(UserInterface* ui) : Command(ui, CmdFlag::None) {}
    bool Perform() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "CheckTranslateTextCmd"); }
};

// Writes style into the game root's ST when SaveMarkup is on and it differs, or removes ST
// when SaveMarkup is off. Returns whether the root changed.
bool StoreMarkupStyle(Node root, int style);
