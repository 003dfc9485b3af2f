// "Find": what to look for in the game tree (a text, a move number or a property), how and
// where. The caller fills the fields from the find options and the property menu, and on
// "Find Next" (answer 1) builds the find from them.
#pragma once

#include <cstdint>
#include <vector>

#include "dialogs/MivorelDialog.h"

class FindDialog : public MivorelDialogImpl<FindDialog>
{
public:
    static constexpr int IDD = 204;
    static constexpr int FindNextButton = 1126;
    static constexpr int MaxMoveNumber = 9999;

    explicit FindDialog(UserInterface& owner) : MivorelDialogImpl(owner) {}

    int matchCase = 0;
    int matchEmphasis = 0;
    int emphasisIndex = 0;     // 0 single, 1 double
    int moveAnnotationsNext = 0;
    int mainLineOnly = 0;
    int variationsOnly = 0;
    int limitRange = 0;
    int fromMove = 0;
    int toMove = 0;
    int variationsFirst = 0;
    int allGames = 0;
    WideString findText;
    uint8_t allGamesEnabled = 0;
    // The texts of the property menu's items from its second item on, an empty text for a
    // separator; the list offers each as "<text>" ("-" for a separator).
    std::vector<WideString> propertyItems;

protected:
    bool OnInitDialog() override;
    void LayoutDialog() override;
    void FillControls() override;
    void EnableControls() override;
    void Exchange(ExchangeList& list) override;

private:
    bool IsTicked(int controlId);
    void OnScopeClick(int controlId);
};
