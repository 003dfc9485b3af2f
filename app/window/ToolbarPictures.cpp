// Toolbar pictures drawn in code.

#include "app/window/ToolbarPictures.h"

#include "app/ButtonStates.h"
#include "app/CommandIds.h"
#include "app/CommandTables.h"
#include "foundation/WideString.h"
#include "records/Property.h"
#include "platform/gui/WxText.h"

#include "resources/ToolbarPictureFiles.h"

#include <wx/artprov.h>
#include <wx/bmpbndl.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <cstring>
#include <memory>

namespace {

// Makes button pictures as RGBA bytes from a command id. The drawing starts on a transparent
// wxImage; DrawPicture takes a ready icon through LoadPicture if there is one, else draws a stone,
// captured stones, an arrow or a lettered tile, and ToRgba converts the result.
// DrawToolStatePicture adds a badge on top. A graphics context made on a wxImage copies its
// drawing back when it is destroyed, so each context must end before the image is read or another
// context is made on it.
enum class Glyph
{
    None, First, BackTen, Back, Forward, ForwardTen, Last, Up, Down, BranchBack, BranchForward,
};

// Commands that move in the same direction share a glyph, as the previous move and the previous
// search result do. None sends DrawPicture on to the lettered tile.
Glyph NavigationGlyph(int id)
{
    switch (id) {
    case CommandId::StartOfGame: case CommandId::BackToStartOfProblem: return Glyph::First;
    case CommandId::BackTenMoves: return Glyph::BackTen;
    case CommandId::PreviousMove: case CommandId::FindPrevious: case CommandId::FindPreviousDiagram:
        return Glyph::Back;
    case CommandId::NextMove: case CommandId::FindNext: case CommandId::FindNextDiagram:
        return Glyph::Forward;
    case CommandId::ForwardTenMoves: return Glyph::ForwardTen;
    case CommandId::EndOfCurrentLineOfPlay: case CommandId::EndOfMainLineOfPlay: return Glyph::Last;
    case CommandId::MainLineOfPlay: case CommandId::PreviousAlternative: return Glyph::Up;
    case CommandId::NextAlternative: return Glyph::Down;
    case CommandId::BackToPreviousBranch: return Glyph::BranchBack;
    case CommandId::ForwardToNextBranch: return Glyph::BranchForward;
    default: return Glyph::None;
    }
}

// The tile colour of a command's family.
wxColour FamilyColour(int id)
{
    // The tests go by the numeric order of the ids and the first match wins. A new command gets
    // its colour from where its number falls, and the first test takes whatever lies at or above
    // NewGame.
    if (id >= CommandId::NewGame || (id >= CommandId::CloseFile && id <= CommandId::ScoreMode))
        return wxColour(70, 110, 170);    // files and editing
    if (id >= CommandId::GoodMoveButton && id <= CommandId::DoubleCheckmark)
        return wxColour(200, 120, 40);    // annotations
    if (id >= CommandId::AddRemoveTextLabels && id <= CommandId::MarkSelected)
        return wxColour(130, 80, 160);    // board marks
    if (id >= CommandId::PaneFiles && id <= CommandId::PaneLookahead)
        return wxColour(60, 140, 110);    // panes
    if (id >= CommandId::GamesFileBand && id <= CommandId::EngineBand)
        return wxColour(90, 130, 90);     // tool bands
    if (id >= CommandId::GamesColumnOvertime && id <= CommandId::TabColorDarkGreen)
        return wxColour(150, 90, 90);     // lists, library and server
    return wxColour(100, 100, 120);
}

// Up to two initials of the label's words.
wxString Initials(int id)
{
    WideString label(id);
    // Only the first line of the label counts; the line feed and what follows are cut off.
    const int lineFeed = label.Find(u'\n');
    if (lineFeed >= 0)
        label.Delete(lineFeed, label.Length() - lineFeed);
    label.ApplyMnemonicSuffix(true);
    // The question mark stays when no initial is found, and the result is then one character long.
    char16_t initials[2] = {u'?', 0};
    size_t count = 0;
    bool wordStart = true;
    for (int i = 0; i < label.Length() && count < 2; ++i) {
        const char16_t c = label[i];
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        if (letter && wordStart)
            initials[count++] = c;
        // An apostrophe does not start a new word, so "Don't Move" gives "DM" and not "Dt". Other
        // characters outside the ASCII letters and digits do separate words.
        wordStart = !letter && c != u'\'';
    }
    return ToWx(std::u16string_view(initials, count == 0 ? 1 : count));
}

// x, y, w and h give the box that the triangle fills, with its tip halfway down the right or left
// side. The path is filled with the brush the caller has set; the pen plays no part.
void DrawTriangle(wxGraphicsContext& gc, double x, double y, double w, double h, bool pointRight)
{
    wxGraphicsPath path = gc.CreatePath();
    if (pointRight) {
        path.MoveToPoint(x, y);
        path.AddLineToPoint(x + w, y + h / 2);
        path.AddLineToPoint(x, y + h);
    } else {
        path.MoveToPoint(x + w, y);
        path.AddLineToPoint(x, y + h / 2);
        path.AddLineToPoint(x + w, y + h);
    }
    path.CloseSubpath();
    gc.FillPath(path);
}

void DrawNavigation(wxGraphicsContext& gc, Glyph glyph, double s)
{
    gc.SetBrush(wxBrush(wxColour(40, 90, 160)));
    gc.SetPen(*wxTRANSPARENT_PEN);
    // The margin is a fifth of the side, which leaves three fifths for the glyph: at s = 20, m is
    // 4 and h is 12. The shapes below scale with these values.
    const double m = s * 0.2;
    const double h = s - 2 * m;
    switch (glyph) {
    case Glyph::First:
        gc.DrawRectangle(m, m, s * 0.12, h);
        DrawTriangle(gc, m + s * 0.15, m, h * 0.8, h, false);
        break;
    case Glyph::Last:
        DrawTriangle(gc, m, m, h * 0.8, h, true);
        gc.DrawRectangle(s - m - s * 0.12, m, s * 0.12, h);
        break;
    case Glyph::Back:
        // A width of 0.7 h with 0.15 h on either side centres the single arrow.
        DrawTriangle(gc, m + h * 0.15, m, h * 0.7, h, false);
        break;
    case Glyph::Forward:
        DrawTriangle(gc, m + h * 0.15, m, h * 0.7, h, true);
        break;
    case Glyph::BackTen:
        // Two triangles of half the width stand side by side, so the double arrow fills the same
        // square.
        DrawTriangle(gc, m, m, h / 2, h, false);
        DrawTriangle(gc, m + h / 2, m, h / 2, h, false);
        break;
    case Glyph::ForwardTen:
        DrawTriangle(gc, m, m, h / 2, h, true);
        DrawTriangle(gc, m + h / 2, m, h / 2, h, true);
        break;
    case Glyph::Up:
    case Glyph::Down: {
        wxGraphicsPath path = gc.CreatePath();
        const bool up = glyph == Glyph::Up;
        path.MoveToPoint(m, up ? s - m : m);
        path.AddLineToPoint(s - m, up ? s - m : m);
        path.AddLineToPoint(s / 2, up ? m : s - m);
        path.CloseSubpath();
        gc.FillPath(path);
        break;
    }
    case Glyph::BranchBack:
    case Glyph::BranchForward: {
        const bool forward = glyph == Glyph::BranchForward;
        DrawTriangle(gc, m + h * 0.1, m, h * 0.6, h * 0.7, forward);
        // The pen is set after the triangle is filled and is for the fork below it: a stem down
        // the middle and a line that leaves it at 0.7 s towards the side of the movement. The
        // width never falls under one pixel, which matters below s = 12.
        gc.SetPen(wxPen(wxColour(40, 90, 160), std::max(1.0, s / 12)));
        gc.StrokeLine(s / 2, s * 0.55, s / 2, s - m);
        gc.StrokeLine(s / 2, s * 0.7, forward ? s - m : m, s - m);
        break;
    }
    case Glyph::None:
        break;
    }
}

void DrawStone(wxGraphicsContext& gc, double s, bool black, bool plus)
{
    const double m = s * 0.12;
    gc.SetPen(wxPen(wxColour(30, 30, 30), std::max(1.0, s / 20)));
    gc.SetBrush(wxBrush(black ? wxColour(20, 20, 20) : wxColour(250, 250, 250)));
    gc.DrawEllipse(m, m, s - 2 * m, s - 2 * m);
    if (plus) {
        // The plus sign takes the opposite colour, or it would vanish against the stone.
        gc.SetPen(wxPen(black ? *wxWHITE : *wxBLACK, std::max(1.0, s / 10)));
        gc.StrokeLine(s / 2, s * 0.3, s / 2, s * 0.7);
        gc.StrokeLine(s * 0.3, s / 2, s * 0.7, s / 2);
    }
}

// The stones a colour has captured: two stones of the other colour, one behind the other.
void DrawCaptures(wxGraphicsContext& gc, double s, bool capturedBlack)
{
    gc.SetPen(wxPen(wxColour(30, 30, 30), std::max(1.0, s / 24)));
    gc.SetBrush(wxBrush(capturedBlack ? wxColour(20, 20, 20) : wxColour(250, 250, 250)));
    // The circles span 0.08 s to 0.64 s and 0.36 s to 0.92 s, so they overlap around the middle
    // and keep equal margins. The second is drawn over the first.
    const double d = s * 0.56;
    gc.DrawEllipse(s * 0.08, s * 0.08, d, d);
    gc.DrawEllipse(s * 0.36, s * 0.36, d, d);
}

void DrawTile(wxGraphicsContext& gc, int id, double s)
{
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(wxBrush(FamilyColour(id)));
    gc.DrawRoundedRectangle(1, 1, s - 2, s - 2, s / 5);
    const wxString text = Initials(id);
    // Two initials get a smaller font than one, to fit the width of the tile.
    wxFont font(wxFontInfo(s * (text.length() > 1 ? 0.38 : 0.5)).Bold().Family(wxFONTFAMILY_SWISS));
    gc.SetFont(font, *wxWHITE);
    double w = 0, h = 0;
    // The extent is measured with the font set above, so SetFont has to come first; the text is
    // then centred by it.
    gc.GetTextExtent(text, &w, &h);
    gc.DrawText(text, (s - w) / 2, (s - h) / 2);
}

// The command that selects the marking mode shown by a picture index of the marking buttons;
// 0 when none does.
int CommandOfMarkImage(int image)
{
    // Searches the range of marking commands by id. Commands with no mouse mode are passed over,
    // and when several modes share a picture the lowest id is returned.
    for (int id = CommandId::AddRemoveTextLabels; id <= CommandId::LadderTactics; ++id) {
        const int mode = GetCommandMouseMode(id);
        if (mode > 0 && GetMarkModeImage(mode) == image)
            return id;
    }
    return 0;
}

// A few letters naming the state of a button's picture; empty for the plain state.
wxString StateBadge(int id, int image)
{
    switch (id) {
    case CommandId::PartialBoard: return image == 19 ? "+" : "";
    case CommandId::DeleteMarksOrLastMove: return image == 12 ? "M" : "";
    case CommandId::BlackToPlay: case CommandId::WhiteToPlay: {
        // The two low bits choose the letter and the bit of value 4 adds an S: image 6 is 4 + 2
        // and gives "CS", image 5 gives just "S".
        wxString badge = (image & 3) == 2 ? "C" : (image & 3) == 3 ? "E" : "";
        return (image & 4) != 0 ? badge + "S" : badge;
    }
    case CommandId::GoodMoveButton: return image == 8 ? "2" : image == 9 ? "!?" : "";
    case CommandId::BadMoveButton: return image == 11 ? "2" : image == 10 ? "?!" : "";
    case CommandId::GoodForBlackButton: case CommandId::GoodForWhiteButton:
    case CommandId::EvenPositionButton: case CommandId::UnclearPositionButton: case CommandId::HotspotButton:
    case CommandId::CheckmarkButton: return image >= 12 ? "2" : "";
    case CommandId::PropertyToSearchFor: {
        const int property = FindPropertyOfImage(image);
        // An image that belongs to no property leaves the name empty, so no badge is drawn;
        // otherwise at most the first two characters are used.
        const WideString name = property > 0 ? PropertyName(property) : WideString();
        return ToWx(std::u16string_view(name.Data(), static_cast<size_t>(std::min(name.Length(), 2))));
    }
    case CommandId::WhereToSearch: {
        // The remainder by 3 chooses the letter and images from 6 on add the number sign: 7 gives
        // "M#", 6 gives "#" alone.
        wxString badge = image % 3 == 1 ? "M" : image % 3 == 2 ? "V" : "";
        return image >= 6 ? badge + "#" : badge;
    }
    case CommandId::MarkMovesWithLetters: return image == 7 ? "G" : image == 6 ? "A" : "";
    // The number shown counts from image 8, which itself has no badge: image 11 shows "3".
    case CommandId::ShowMoveNumber: return image > 8 ? wxString::Format("%d", image - 8) : "";
    case CommandId::ConnectToGoServer: return image == 8 ? "on" : "";
    case CommandId::JosekiMatchingCornerArea: {
        static const char* const areas[] = {"TL", "TR", "BL", "BR", "N", "S"};
        // The range test keeps the index inside the array: 8 is "TL" and 13 is "S". Adding an area
        // means widening the test as well.
        return image >= 8 && image <= 13 ? areas[image - 8] : "";
    }
    case CommandId::ProblemStatus: {
        static const char* const states[] = {"B", "W", "OK", "X"};
        return image >= 6 && image <= 9 ? states[image - 6] : "";
    }
    default: return "";
    }
}

void DrawBadge(wxGraphicsContext& gc, const wxString& badge, double s)
{
    wxFont font(wxFontInfo(s * 0.36).Bold().Family(wxFONTFAMILY_SWISS));
    gc.SetFont(font, *wxWHITE);
    double w = 0, h = 0;
    // The badge is sized by its text, so the extent is needed before the rectangle. The box ends
    // at the right and bottom edges of the picture, and the text sits 1.5 pixels in from its
    // sides.
    gc.GetTextExtent(badge, &w, &h);
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(wxBrush(wxColour(200, 40, 40)));
    gc.DrawRoundedRectangle(s - w - 3, s - h - 1, w + 3, h + 1, 2);
    gc.DrawText(badge, s - w - 1.5, s - h - 0.5);
}

wxImage NewPicture(int size)
{
    wxImage image(size, size);
    image.InitAlpha();
    // The alpha is cleared to fully transparent, so whatever the drawing leaves untouched does not
    // cover the button.
    std::memset(image.GetAlpha(), 0, static_cast<size_t>(size) * size);
    return image;
}

std::vector<uint8_t> ToRgba(const wxImage& image, int size)
{
    // wxImage keeps colour and alpha in separate arrays, which are interleaved here: pixel 2 reads
    // colour bytes 6 to 8 and alpha byte 2 and fills bytes 8 to 11. The image must be size x size
    // and have alpha, as NewPicture and LoadPicture see to.
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.GetAlpha();
    for (int i = 0; i < size * size; ++i) {
        rgba[4 * i] = rgb[3 * i];
        rgba[4 * i + 1] = rgb[3 * i + 1];
        rgba[4 * i + 2] = rgb[3 * i + 2];
        rgba[4 * i + 3] = alpha[i];
    }
    return rgba;
}

// The desktop's icon for the common actions that its icon theme has pictures of.
wxArtID DesktopArt(int id)
{
    // An empty id means that the command has no desktop icon, and LoadPicture goes straight to the
    // SVG file.
    switch (id) {
    case CommandId::NewGame: case CommandId::NewFile: return wxART_NEW;
    case CommandId::Open: return wxART_FILE_OPEN;
    case CommandId::Save: return wxART_FILE_SAVE;
    case CommandId::UndoPreviousMove: return wxART_UNDO;
    case CommandId::FindBand: case CommandId::FindText: return wxART_FIND;
    case CommandId::SaveTranslation: return wxART_FILE_SAVE;
    case CommandId::NewTextElement: return wxART_NEW;
    case CommandId::DeleteTextElement: return wxART_DELETE;
    default: return wxArtID();
    }
}

// The picture of the command from its SVG file in resources/toolbar/ or from the desktop's
// icon theme, at size x size; false when it has neither.
bool LoadPicture(wxImage& image, int id, int size)
{
    wxBitmap bitmap;
    if (const wxArtID art = DesktopArt(id); !art.empty())
        bitmap = wxArtProvider::GetBitmapBundle(art, wxART_TOOLBAR, wxSize(size, size)).GetBitmap(wxSize(size, size));
    // This is reached with no bitmap both when the command has no desktop icon and when the theme
    // could not supply one, so the SVG file also backs up the theme.
    if (!bitmap.IsOk()) {
        const char* name = CommandIdName(id);
        const std::string_view svg = name ? ToolbarPictureSvg(name) : std::string_view();
        if (svg.empty())
            return false;
        bitmap = wxBitmapBundle::FromSVG(reinterpret_cast<const wxByte*>(svg.data()), svg.size(), wxSize(size, size))
                     .GetBitmap(wxSize(size, size));
    }
    if (!bitmap.IsOk())
        return false;
    wxImage picture = bitmap.ConvertToImage();
    // The bitmap may come in another size than asked for. ToRgba reads size * size pixels and an
    // alpha array, so both are made certain here.
    if (picture.GetWidth() != size || picture.GetHeight() != size)
        picture.Rescale(size, size, wxIMAGE_QUALITY_HIGH);
    if (!picture.HasAlpha())
        picture.InitAlpha();
    // The caller's image is replaced only on success. After false it is still the blank picture,
    // on which DrawPicture goes on to draw.
    image = picture;
    return true;
}

void DrawPicture(wxImage& image, int id, int size)
{
    // A ready picture wins over the drawn ones, even for the stone and arrow commands.
    if (LoadPicture(image, id, size))
        return;
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
    if (!gc)
        return;
    gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    const double s = size;
    const Glyph glyph = NavigationGlyph(id);
    if (id == CommandId::BlackToPlay || id == CommandId::WhiteToPlay)
        DrawStone(*gc, s, id == CommandId::BlackToPlay, false);
    else if (id == CommandId::BlackCaptures || id == CommandId::WhiteCaptures)
        DrawCaptures(*gc, s, id == CommandId::WhiteCaptures);
    else if (id == CommandId::AddRemoveBlackStones || id == CommandId::AddRemoveWhiteStones)
        DrawStone(*gc, s, id == CommandId::AddRemoveBlackStones, true);
    else if (glyph != Glyph::None)
        DrawNavigation(*gc, glyph, s);
    else
        DrawTile(*gc, id, s);
}

} // namespace

// For the two marking buttons the picture is that of the mode's own command, or the button's own
// when no mode has this image. The badge still goes by the button's id, because the image index
// belongs to that button.
std::vector<uint8_t> DrawToolStatePicture(int id, int image, int size)
{
    int shown = id;
    if (id == CommandId::MarkBoardPoints || id == CommandId::MarkTerritory)
        if (const int mode = CommandOfMarkImage(image))
            shown = mode;
    wxImage picture = NewPicture(size);
    DrawPicture(picture, shown, size);
    if (const wxString badge = StateBadge(id, image); !badge.empty()) {
        // The context starts from the finished picture, so the badge lies on top; leaving this
        // block writes it back before ToRgba reads the pixels.
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(picture));
        if (gc)
            DrawBadge(*gc, badge, size);
    }
    return ToRgba(picture, size);
}

// Goes past DrawPicture, so a command gets its tile here even when it has an icon or a glyph. The
// context lives in the if statement and has written the tile back by the time the pixels are
// converted. Without a context the result is fully transparent.
std::vector<uint8_t> DrawLetteredToolTile(int id, int size)
{
    wxImage picture = NewPicture(size);
    if (std::unique_ptr<wxGraphicsContext> gc{wxGraphicsContext::Create(picture)}) {
        gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        DrawTile(*gc, id, size);
    }
    return ToRgba(picture, size);
}

// The plain picture, without a badge or the change of command that the marking buttons make.
std::vector<uint8_t> DrawToolPicture(int id, int size)
{
    wxImage picture = NewPicture(size);
    DrawPicture(picture, id, size);
    return ToRgba(picture, size);
}
