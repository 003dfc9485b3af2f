// Wrapped labels on the real toolkit, on a dialog and on an option page (a panel): every line
// fits the width, Chinese, Japanese and Korean text breaks between its characters as well as
// at blanks (closing marks stay on the line before), Latin text at its blanks only, and no
// character is lost.

#include "WindowTestSupport.h"

#include "dialogs/DialogControls.h"
#include "dialogs/WrappedLabels.h"
#include "dialogs/WxLayoutSurface.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <memory>

namespace {

constexpr int kLabelId = 5400;

struct WrapCase
{
    const char* name;
    const char* text;
    int widthDU;
    bool blanksOnly; // the text may end a line only at a blank
};

const WrapCase kCases[] = {
    {"japanese", "Mivorel は長方形の碁盤に対応していません。このファイルの碁盤のサイズは、このバージョンの Mivorel "
                 "が扱える大きさを超えています。最大サイズの外にある点は無視されます。",
     120, false},
    {"chinese", "此文件的棋盘大小超过了本版本Mivorel所能处理的大小。超出最大尺寸的点将被忽略。", 100, false},
    {"korean", "이 파일의 바둑판 크기는 이 버전의 Mivorel 이 처리할 수 있는 크기를 넘습니다. 최대 크기 밖의 점은 "
               "무시됩니다.",
     120, false},
    {"english", "The board size of this file is larger than this version of Mivorel can handle. Points outside "
                "the largest size are ignored.",
     120, true},
};

class WrappedLabelsTest : public WindowTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(WrappedLabelsTest, LinesFitTheWidthAndBreakWhereTheScriptAllows)
{
    const bool onPage = GetParam();
    auto dialog = std::make_unique<wxDialog>(nullptr, wxID_ANY, "wrap");
    wxWindow* holder = dialog.get();
    if (onPage)
        holder = new wxPanel(dialog.get());
    for (const WrapCase& wrapCase : kCases) {
        SCOPED_TRACE(wrapCase.name);
        const wxString text = wxString::FromUTF8(wrapCase.text);
        auto* label = new wxStaticText(holder, ToWxId(kLabelId), text);
        WrapLabel(*holder, kLabelId, wrapCase.widthDU);
        const int width = wrapCase.widthDU * WxLayoutSurface(*holder).GetBaseUnits().baseX / 4;
        const wxArrayString lines = wxSplit(label->GetLabel(), '\n', 0);
        EXPECT_GT(lines.size(), 2u) << label->GetLabel().utf8_string();
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(label->GetTextExtent(lines[i]).x, width) << lines[i].utf8_string();
            EXPECT_FALSE(lines[i].empty());
            if (i > 0 && !wrapCase.blanksOnly) {
                EXPECT_EQ(wxString::FromUTF8("、。，").Find(lines[i][0]), wxNOT_FOUND)
                    << "a closing mark starts line " << i << ": " << lines[i].utf8_string();
            }
        }
        if (wrapCase.blanksOnly) {
            EXPECT_EQ(wxJoin(lines, ' ', 0).utf8_string(), wrapCase.text);
        } else {
            // A line broken at a blank loses the blank, nothing else.
            wxString joined = wxJoin(lines, ' ', 0);
            wxString original = text;
            joined.Replace(" ", "");
            original.Replace(" ", "");
            EXPECT_EQ(joined.utf8_string(), original.utf8_string());
        }
        label->Destroy();
    }
}

INSTANTIATE_TEST_SUITE_P(OnADialogAndOnAPage, WrappedLabelsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Page" : "Dialog"; });

} // namespace
