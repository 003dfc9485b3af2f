// Delete Properties: lists the properties that occur in a set of nodes (the current game,
// every shown game, or the current search's matches) with their counts and optionally their
// size in SGF text, and deletes the checked ones, one DeletePropsCmd per row. Deletions are
// done at once; OK stores the dialog's choices in the options, Escape leaves the options alone
// (the deletions made stay).
#pragma once

#include "dialogs/MivorelDialog.h"
#include "foundation/CellList.h"
#include "records/Node.h"

class DeletePropsDialog : public MivorelDialogImpl<DeletePropsDialog>
{
public:
    static constexpr int IDD = 257;
    explicit DeletePropsDialog(UserInterface& owner);

    int allGames;
    int nodesKind;
    int listAllProps;
    int listSizes;
    CellList nodes;

    // The property numbers of the rows, top to bottom.
    std::vector<int> RowProperties();

protected:
    bool OnInitDialog() override;
    void LayoutDialog() override;
    void Exchange(ExchangeList& list) override;
    bool Apply() override;

private:
    // The list's check boxes and columns, before the layout.
    void SetUpList();
    void CollectNodes();
    void Refresh();
    void FillList();
    void AddRow(int number);
    void UpdateControls();
    void OnDelete();

    PropertyCounts m_counts;
};
