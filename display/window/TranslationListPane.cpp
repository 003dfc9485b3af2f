// The translation list: cells, colours, Enter and double click.
#include "display/window/TranslationListPane.h"

namespace {

// Edit Translation.
constexpr int kEditTranslation = 4825;

} // namespace

// The ReportListPane base is complete by the time the model gets a reference to it.
TranslationListPane::TranslationListPane(wxWindow* parent, std::function<TranslationTable*()> table)
    : ReportListPane(parent, "Translation", 0),
      m_model(std::make_unique<TranslationListModel>(*this, std::move(table)))
{
    Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { EditSelected(); });
}

TranslationListPane::~TranslationListPane()
{
    SetEvtHandlerEnabled(false);
}

void TranslationListPane::GetRowText(int property, int row, WideString& out) const
{
    m_model->GetCellText(property, row, out);
}

bool TranslationListPane::OnListKey(const wxKeyEvent& event)
{
    if (event.GetKeyCode() != WXK_RETURN && event.GetKeyCode() != WXK_NUMPAD_ENTER)
        return false;
    // Returning true afterwards keeps the key from the control, which could otherwise report an
    // activation for it and run the command a second time.
    EditSelected();
    return true;
}

wxItemAttr* TranslationListPane::OnGetItemAttr(long item) const
{
    uint32_t rgb = 0;
    if (!m_model->GetCellColour(0, Columns().ColumnIdAt(0), static_cast<int>(item), rgb))
        return nullptr;
    // The red part is in the lowest byte: 0x0000FF gives pure red and 0x00FF00 pure green. One
    // attribute object serves all rows, so the returned pointer describes this row only until the
    // next call.
    m_colourAttr.SetTextColour(wxColour(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
    return &m_colourAttr;
}

void TranslationListPane::EditSelected()
{
    if (m_commandRunner)
        m_commandRunner(kEditTranslation);
}
