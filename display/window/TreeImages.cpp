// Item and node-mark pictures, drawn on a grey that the image lists take as their mask.
#include "display/window/TreeImages.h"

#include <functional>

#include <wx/dcmemory.h>
#include <wx/imaglist.h>

namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 15;
// Pixels left in this grey become transparent when the bitmap is added to an image list.
const wxColour kMask(192, 192, 192);

using Painter = std::function<void(wxDC&)>;

void Add(wxImageList& list, const Painter& paint)
{
    wxBitmap bitmap(kWidth, kHeight);
    {
        // The inner block ends the memory DC before the bitmap is added, because a bitmap should
        // not be used elsewhere while it is selected into a DC.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(kMask));
        dc.Clear();
        // An empty painter leaves the bitmap all mask colour. This blank picture still takes up an
        // index, so the ones after it keep their places.
        if (paint)
            paint(dc);
    }
    list.Add(bitmap, kMask);
}

// The circle reaches radius pixels each way from its centre: radius 6 at (8, 7) covers x 2 to 14
// and y 1 to 13, which fits the 16 by 15 picture.
void Stone(wxDC& dc, int x, int y, int radius, bool black)
{
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(black ? *wxBLACK_BRUSH : *wxWHITE_BRUSH);
    dc.DrawCircle(x, y, radius);
}

void Letter(wxDC& dc, const char* text, const wxColour& colour)
{
    dc.SetTextForeground(colour);
    dc.SetFont(wxFont(wxFontInfo(8).Bold()));
    wxSize size = dc.GetTextExtent(text);
    // The text is centred by its measured size: one of 8 by 13 starts at (4, 1).
    dc.DrawText(text, (kWidth - size.x) / 2, (kHeight - size.y) / 2);
}

void Page(wxDC& dc)
{
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(3, 1, 10, 13);
}

// A vertical line on the left with an arm to the right: level for the first branch, slanting down
// for the others. Blue marks the main line, green the rest.
void Branch(wxDC& dc, bool first, bool mainLine)
{
    dc.SetPen(wxPen(mainLine ? wxColour(0, 0, 160) : wxColour(0, 120, 0), 2));
    dc.DrawLine(3, 2, 3, 12);
    if (first)
        dc.DrawLine(3, 7, 12, 7);
    else
        dc.DrawLine(3, 7, 12, 12);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
}

}  // namespace

wxImageList* MakeTreeImages()
{
    // The caller receives the list from new and has to delete it or hand it to a control that
    // takes ownership.
    auto* list = new wxImageList(kWidth, kHeight, true, 23);
    // The position in this array is the image index, so an unused index needs a nullptr; removing
    // an entry would shift every picture after it.
    const Painter pictures[23] = {
        [](wxDC& dc) { Letter(dc, "a", wxColour(0, 0, 160)); },                 // 0 label
        [](wxDC& dc) { Page(dc); Stone(dc, 8, 7, 3, true); },                  // 1 root
        [](wxDC& dc) { Stone(dc, 8, 7, 6, true); },                            // 2 black move
        [](wxDC& dc) { Stone(dc, 8, 7, 6, false); },                           // 3 white move
        [](wxDC& dc) { Page(dc); dc.DrawLine(5, 4, 11, 4); dc.DrawLine(5, 7, 11, 7); dc.DrawLine(5, 10, 11, 10); },
        [](wxDC& dc) { dc.SetBrush(*wxLIGHT_GREY_BRUSH); dc.SetPen(*wxBLACK_PEN); dc.DrawRectangle(5, 4, 6, 6); },
        nullptr,
        [](wxDC& dc) { dc.SetPen(*wxBLACK_PEN); dc.SetBrush(*wxBLACK_BRUSH); dc.DrawRectangle(3, 3, 4, 4);
                       dc.SetBrush(*wxWHITE_BRUSH); dc.DrawRectangle(9, 8, 4, 4); },  // 7 territory
        nullptr, nullptr, nullptr,
        [](wxDC& dc) { Letter(dc, "A", wxColour(0, 0, 160)); },                 // 11 labels
        nullptr,
        [](wxDC& dc) { Page(dc); Stone(dc, 6, 5, 2, true); Stone(dc, 10, 9, 2, false); },  // 13 diagram
        [](wxDC& dc) { Stone(dc, 5, 7, 4, true); Stone(dc, 11, 7, 4, true); },  // 14 setup black
        [](wxDC& dc) { Stone(dc, 5, 7, 4, false); Stone(dc, 11, 7, 4, false); },  // 15 setup white
        [](wxDC& dc) { Stone(dc, 5, 7, 4, true); Stone(dc, 11, 7, 4, false); },  // 16 both
        [](wxDC& dc) { dc.SetPen(*wxBLACK_PEN); dc.SetBrush(*wxTRANSPARENT_BRUSH); dc.DrawCircle(5, 7, 4); dc.DrawCircle(11, 7, 4); },
        nullptr,
        [](wxDC& dc) { Branch(dc, true, true); },
        [](wxDC& dc) { Branch(dc, false, true); },
        [](wxDC& dc) { Branch(dc, true, false); },
        [](wxDC& dc) { Branch(dc, false, false); },
    };
    for (const Painter& paint : pictures)
        Add(*list, paint);
    return list;
}

wxImageList* MakeMarkImages()
{
    auto* list = new wxImageList(kWidth, kHeight, true, 9);
    // Mark code = CH + 3 x HO: CH gives one to two dots, HO a ring of one or two colours.
    for (int code = 0; code < 9; ++code)
    {
        // Code 7 gives check 1 and hotspot 2: one dot inside an orange ring. Code 0 has neither
        // and stays blank.
        const int check = code % 3;
        const int hotspot = code / 3;
        Add(*list, code == 0 ? Painter() : Painter([check, hotspot](wxDC& dc) {
            if (hotspot > 0)
            {
                dc.SetPen(wxPen(hotspot == 1 ? wxColour(200, 0, 0) : wxColour(230, 140, 0), 2));
                // The ring is not filled, so its inside stays transparent around the dots.
                dc.SetBrush(*wxTRANSPARENT_BRUSH);
                dc.DrawCircle(8, 7, 6);
            }
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxColour(0, 130, 0)));
            // The dots are centred at x 6 and 10 with radius 2, so both lie within the ring, whose
            // centre is 8 and radius 6.
            for (int i = 0; i < check; ++i)
                dc.DrawCircle(6 + 4 * i, 7, 2);
        }));
    }
    return list;
}
