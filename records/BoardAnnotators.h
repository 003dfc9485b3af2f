// The two find criteria that have no property of their own: ko points, which mark the board,
// and blunders, a jump of the evaluation stored along the line.
#pragma once

#include "records/Annotator.h"

#include <cstdint>

// Marks every empty point where the player to move may not play because of the ko rule.
class KoPointAnnotator : public Annotator
{
public:
    KoPointAnnotator() : Annotator(ByBoard) {}
    Annotator* Clone() const override { return new KoPointAnnotator(*this); }
    const char16_t* GetName() const override { return u"Ko Captures"; }
    // True when the board has such a point; each one gets the ko mark (flag 16 of its first
    // flag word) in data when data is given.
    bool AnnotateNode(GoBoard& board, ViewData* data) override;
};

// A move after which the value V stored along the line jumps while the three steps before it
// were calm.
class BlunderSearchCriteria : public Annotator
{
public:
    BlunderSearchCriteria() : Annotator(ByNode) {}
    Annotator* Clone() const override { return new BlunderSearchCriteria(*this); }
    const char16_t* GetName() const override { return u"Blunders"; }
    bool MatchesNode(Node node, ViewData* data = nullptr) override;
};

// The view data belongs to the display, a layer above this one: it installs the function that
// ORs bits into a point's first flag word.
using ViewPointMarker = void (*)(ViewData& data, int point, uint32_t flags1);
void SetViewPointMarker(ViewPointMarker marker);
