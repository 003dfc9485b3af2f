// Pictures of dialogs.

#include "DialogScreenshot.h"

#include "PointerWindow.h"
#include "WindowTestSupport.h"

#include "display/PixelImage.h"
#include "display/PngFile.h"

#include <filesystem>

#include <wx/dialog.h>
#include <wx/utils.h>

namespace {

// Lends the window tests' picture taking to code outside a test.
class PictureTaker : public WindowTest
{
public:
    using WindowTest::Screenshot;
    using WindowTest::Settle;

private:
    void TestBody() override {}
};

uint32_t Rgb(uint32_t pixel)
{
    return pixel & 0xFFFFFF;
}

// What keeps the picture from showing the dialog; empty when it does.
std::string Unlike(const PixelImage& picture, wxDialog& dialog)
{
    const wxSize size = dialog.GetSize();
    if (picture.Width() != size.x || picture.Height() != size.y)
        return "the picture is " + std::to_string(picture.Width()) + "x" + std::to_string(picture.Height()) +
               ", the dialog " + std::to_string(size.x) + "x" + std::to_string(size.y);
    const wxColour face = dialog.GetBackgroundColour();
    const uint32_t background = Rgb(MakePixel(face.Red(), face.Green(), face.Blue()));
    const int right = picture.Width() - 1;
    const int bottom = picture.Height() - 1;
    for (const auto& [x, y] : {std::pair{0, 0}, {right, 0}, {0, bottom}, {right, bottom}})
        if (Rgb(picture.At(x, y)) != background)
            return "a corner is not the dialog's background";
    for (int y = 0; y <= bottom; ++y)
        for (int x = 0; x <= right; ++x)
            if (Rgb(picture.At(x, y)) != background)
                return std::string();
    return "nothing is drawn on the dialog";
}

bool SamePixels(const PixelImage& a, const PixelImage& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (Rgb(a.At(x, y)) != Rgb(b.At(x, y)))
                return false;
    return true;
}

} // namespace

std::string DialogPicturePath(const std::string& name)
{
    return (std::filesystem::path(MIVOREL_BINARY_DIR) / ("dialog-" + name + ".png")).string();
}

std::string ShootDialog(wxDialog& dialog, const std::string& name)
{
    const std::string path = DialogPicturePath(name);
    std::string problem = "no picture was taken";
    PixelImage before;
    const RealInputLock raising;
    for (int attempt = 0; attempt < 30; ++attempt) {
        if (attempt > 0)
            wxMilliSleep(50);
        dialog.Raise();
        dialog.Refresh();
        dialog.Update();
        PictureTaker::Settle();
        PixelImage picture;
        std::string error;
        if (!PictureTaker::Screenshot(dialog, path) || !ReadPng(path, picture, error)) {
            problem = "import failed " + error;
            continue;
        }
        problem = Unlike(picture, dialog);
        if (problem.empty() && SamePixels(picture, before))
            return std::string();
        if (problem.empty())
            problem = "the picture changed from the one before";
        before = std::move(picture);
    }
    return path + ": " + problem;
}
