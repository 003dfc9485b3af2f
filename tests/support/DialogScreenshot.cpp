// Pictures of dialogs, read from the X server over the toolkit's own connection.

#include "DialogScreenshot.h"

#include "PointerWindow.h"
#include "WindowTestSupport.h"

#include "display/PixelImage.h"
#include "display/PngFile.h"

#include <bit>
#include <filesystem>

#include <wx/dialog.h>
#include <wx/utils.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The toolkit's display; null when the toolkit does not draw through X.
GdkDisplay* ToolkitGdkDisplay()
{
    static GdkDisplay* const display = []() -> GdkDisplay* {
        GdkDisplay* shown = gdk_display_get_default();
        return GDK_IS_X11_DISPLAY(shown) ? shown : nullptr;
    }();
    return display;
}

// The toolkit's connection to the X server; null when the toolkit does not draw through X.
Display* ToolkitDisplay()
{
    GdkDisplay* display = ToolkitGdkDisplay();
    return display ? gdk_x11_display_get_xdisplay(display) : nullptr;
}

// While it lives, X errors on the toolkit's connection are ignored instead of ending the
// program: another test's window may be gone by the time it is asked about.
class IgnoredXErrors
{
public:
    IgnoredXErrors()
    {
        if (GdkDisplay* display = ToolkitGdkDisplay())
            gdk_x11_display_error_trap_push(display);
    }
    ~IgnoredXErrors()
    {
        if (GdkDisplay* display = ToolkitGdkDisplay())
            gdk_x11_display_error_trap_pop_ignored(display);
    }
    IgnoredXErrors(const IgnoredXErrors&) = delete;
    IgnoredXErrors& operator=(const IgnoredXErrors&) = delete;
};

// The X window of a top-level window, as the toolkit knows it; 0 when unknown.
Window XWindowOf(wxWindow& window)
{
    GdkWindow* gdk = window.GetHandle() ? gtk_widget_get_window(window.GetHandle()) : nullptr;
    return GDK_IS_X11_WINDOW(gdk) ? gdk_x11_window_get_xid(gdk) : 0;
}

// Whether a shown window lies above the dialog over part of it, or the dialog's place among
// the screen's windows is unknown.
bool MayBeCovered(wxDialog& dialog)
{
    Display* display = ToolkitDisplay();
    const Window ours = XWindowOf(dialog);
    if (!display || ours == 0)
        return true;
    const IgnoredXErrors ignored;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return true;
    const wxRect rect = dialog.GetScreenRect();
    bool found = false, covered = false;
    // The children come from the bottom of the stack to its top.
    for (unsigned int i = 0; i < count && !covered; ++i) {
        if (children[i] == ours) {
            found = true;
            continue;
        }
        XWindowAttributes attributes{};
        if (found && XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            covered = rect.Intersects(wxRect(attributes.x, attributes.y, attributes.width, attributes.height));
    }
    if (children)
        XFree(children);
    return covered || !found;
}

// One 8-bit colour channel of a true-colour pixel.
int Channel(unsigned long pixel, unsigned long mask)
{
    return mask == 0 ? 0 : static_cast<int>((pixel & mask) >> std::countr_zero(mask));
}

// The dialog's rectangle as the server shows it. The request goes over the connection the
// toolkit draws through, so the server has carried out every drawing request made before it.
bool ShownPicture(wxDialog& dialog, PixelImage& picture, std::string& problem)
{
    Display* display = ToolkitDisplay();
    if (!display) {
        problem = "the toolkit has no X display";
        return false;
    }
    const Window root = DefaultRootWindow(display);
    const wxRect screen(0, 0, DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display)));
    const wxRect rect = dialog.GetScreenRect().Intersect(screen);
    if (rect.IsEmpty()) {
        problem = "the dialog is off the screen";
        return false;
    }
    const IgnoredXErrors ignored;
    XImage* image = XGetImage(display, root, rect.x, rect.y, static_cast<unsigned>(rect.width),
                              static_cast<unsigned>(rect.height), AllPlanes, ZPixmap);
    if (!image) {
        problem = "the server gave no picture";
        return false;
    }
    picture = PixelImage(rect.width, rect.height);
    for (int y = 0; y < rect.height; ++y)
        for (int x = 0; x < rect.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            picture.At(x, y) = MakePixel(Channel(pixel, image->red_mask), Channel(pixel, image->green_mask),
                                         Channel(pixel, image->blue_mask));
        }
    XDestroyImage(image);
    return true;
}

// Lends the window tests' settling to code outside a test.
class PictureTaker : public WindowTest
{
public:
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
    // The picture is taken until two in a row agree and show the dialog: the toolkit may still
    // paint after a layout, and another test's window may lie over the dialog.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (attempt > 1)
            wxMilliSleep(20);
        if (MayBeCovered(dialog)) {
            const RealInputLock raising;
            dialog.Raise();
        }
        dialog.Refresh();
        dialog.Update();
        PictureTaker::Settle();
        PixelImage picture;
        if (!ShownPicture(dialog, picture, problem))
            continue;
        problem = Unlike(picture, dialog);
        if (problem.empty() && SamePixels(picture, before))
            return WritePng(path, picture) ? std::string() : path + ": the picture could not be written";
        if (problem.empty())
            problem = "the picture changed from the one before";
        before = std::move(picture);
    }
    return path + ": " + problem;
}
