// Annotator: the base of the search criteria (a test of one node) and of the record overlays
// (marks drawn on the board). Kind 1 tests or marks by node, 4 by board position, 8 through
// the game record. Null display data asks only whether there is something to show.
#pragma once

#include "records/Node.h"

class GameRecord;
class GoBoard;
class ViewData;

class Annotator
{
public:
    enum Kind
    {
        ByNode = 1,
        ByBoard = 4,
        ByRecord = 8,
    };

    explicit Annotator(int kind) : m_kind(kind) {}
    virtual ~Annotator() = default;
    virtual Annotator* Clone() const = 0;
    virtual const char16_t* GetName() const = 0;
    // Recomputes whatever the annotator keeps; nothing in the base.
    virtual void Begin() {}
    virtual bool MatchesNode(Node node, ViewData* data);
    virtual bool AnnotateNode(GoBoard& board, ViewData* data);
    virtual bool AnnotateRecord(GameRecord& record, ViewData* data);
    // The criterion to use while searching a given game record (the caller owns a result
    // that differs from this); the annotator itself in the base.
    virtual Annotator* ForRecord(GameRecord& record);
    // Whether the annotator looks at the game of root at all; every annotator does.
    virtual bool AcceptsGame(Node root) const;

    int Kind() const { return m_kind; }
    int Index() const { return m_index; }
    void SetIndex(int index) { m_index = index; }

protected:
    Annotator(const Annotator&) = default;
    Annotator& operator=(const Annotator&) = default;

private:
    int m_kind;
    int m_index = -1;
};
