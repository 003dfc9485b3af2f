// A menu entry's shortcut drawn beside its label, through the toolkit's own label widget.

#include "platform/gui/MenuShortcut.h"

#include <dlfcn.h>

#include <string>

#include <wx/menuitem.h>

namespace {

using Callback = void (*)();
using DestroyNotify = void (*)(void* data);

struct ToolkitCalls
{
    void* (*childOf)(void* bin) = nullptr;
    unsigned long (*labelType)() = nullptr;
    int (*isA)(void* instance, unsigned long type) = nullptr;
    void (*setData)(void* object, const char* key, void* data, DestroyNotify destroy) = nullptr;
    void* (*getData)(void* object, const char* key) = nullptr;
    unsigned long (*connect)(void* instance, const char* signal, Callback handler, void* data, void* destroy,
                             int flags) = nullptr;
    void* (*createLayout)(void* widget, const char* text) = nullptr;
    void (*layoutSize)(void* layout, int* width, int* height) = nullptr;
    void (*release)(void* object) = nullptr;
    int (*allocatedWidth)(void* widget) = nullptr;
    int (*allocatedHeight)(void* widget) = nullptr;
    void* (*styleContext)(void* widget) = nullptr;
    void (*renderLayout)(void* context, void* cairo, double x, double y, void* layout) = nullptr;
    void (*pushGroup)(void* cairo) = nullptr;
    void (*popGroupToSource)(void* cairo) = nullptr;
    void (*paintWithAlpha)(void* cairo, double alpha) = nullptr;
    void (*setSizeRequest)(void* widget, int width, int height) = nullptr;
    void (*preferredWidth)(void* widget, int* minimum, int* natural) = nullptr;

    bool Complete() const
    {
        return childOf && labelType && isA && setData && getData && connect && createLayout && layoutSize &&
               release && allocatedWidth && allocatedHeight && styleContext && renderLayout && pushGroup &&
               popGroupToSource && paintWithAlpha && setSizeRequest && preferredWidth;
    }
};

template <typename Call>
void Find(Call& call, const char* name)
{
    call = reinterpret_cast<Call>(dlsym(RTLD_DEFAULT, name));
}

const ToolkitCalls& Calls()
{
    static const ToolkitCalls calls = [] {
        ToolkitCalls c;
        Find(c.childOf, "gtk_bin_get_child");
        Find(c.labelType, "gtk_label_get_type");
        Find(c.isA, "g_type_check_instance_is_a");
        Find(c.setData, "g_object_set_data_full");
        Find(c.getData, "g_object_get_data");
        Find(c.connect, "g_signal_connect_data");
        Find(c.createLayout, "gtk_widget_create_pango_layout");
        Find(c.layoutSize, "pango_layout_get_pixel_size");
        Find(c.release, "g_object_unref");
        Find(c.allocatedWidth, "gtk_widget_get_allocated_width");
        Find(c.allocatedHeight, "gtk_widget_get_allocated_height");
        Find(c.styleContext, "gtk_widget_get_style_context");
        Find(c.renderLayout, "gtk_render_layout");
        Find(c.pushGroup, "cairo_push_group");
        Find(c.popGroupToSource, "cairo_pop_group_to_source");
        Find(c.paintWithAlpha, "cairo_paint_with_alpha");
        Find(c.setSizeRequest, "gtk_widget_set_size_request");
        Find(c.preferredWidth, "gtk_widget_get_preferred_width");
        return c;
    }();
    return calls;
}

constexpr const char* kShortcutKey = "mivorel-menu-shortcut";
// The signal connection runs the handler after the label has drawn itself.
constexpr int kConnectAfter = 1;
// The toolkit's menus draw the keys they bind at this opacity.
constexpr double kShortcutAlpha = 0.55;

// The entry's label widget (the toolkit's accelerator label); null when it has none.
void* LabelOf(const wxMenuItem& item)
{
    const ToolkitCalls& gtk = Calls();
    void* entry = item.GetMenuItem();
    if (!gtk.Complete() || !entry)
        return nullptr;
    void* label = gtk.childOf(entry);
    return label && gtk.isA(label, gtk.labelType()) ? label : nullptr;
}

const std::string* ShortcutOf(void* label)
{
    return static_cast<const std::string*>(Calls().getData(label, kShortcutKey));
}

// The shortcut's width and height in the label's font.
void ShortcutSize(void* label, const std::string& text, int& width, int& height)
{
    const ToolkitCalls& gtk = Calls();
    void* layout = gtk.createLayout(label, text.c_str());
    gtk.layoutSize(layout, &width, &height);
    gtk.release(layout);
}

// The label asks for the room of its own text, a gap of two lines' height and the shortcut.
void FitLabel(void* label)
{
    const ToolkitCalls& gtk = Calls();
    const std::string* text = ShortcutOf(label);
    gtk.setSizeRequest(label, -1, -1);
    if (!text || text->empty())
        return;
    int minimum = 0, natural = 0;
    gtk.preferredWidth(label, &minimum, &natural);
    int width = 0, height = 0;
    ShortcutSize(label, *text, width, height);
    gtk.setSizeRequest(label, natural + 2 * height + width, -1);
}

void OnLabelChanged(void* label, void*, void*)
{
    FitLabel(label);
}

void OnStyleChanged(void* label, void*)
{
    FitLabel(label);
}

int OnDraw(void* label, void* cairo, void*)
{
    const ToolkitCalls& gtk = Calls();
    const std::string* text = ShortcutOf(label);
    if (!text || text->empty())
        return 0;
    // At the right end, centred in height; the label's state (a disabled entry) gives the colour.
    void* layout = gtk.createLayout(label, text->c_str());
    int width = 0, height = 0;
    gtk.layoutSize(layout, &width, &height);
    gtk.pushGroup(cairo);
    gtk.renderLayout(gtk.styleContext(label), cairo, gtk.allocatedWidth(label) - width,
                     (gtk.allocatedHeight(label) - height) / 2, layout);
    gtk.popGroupToSource(cairo);
    gtk.paintWithAlpha(cairo, kShortcutAlpha);
    gtk.release(layout);
    return 0;
}

void DeleteShortcut(void* data)
{
    delete static_cast<std::string*>(data);
}

} // namespace

bool SetMenuShortcut(wxMenuItem& item, const wxString& shortcut)
{
    void* label = LabelOf(item);
    if (!label)
        return false;
    const ToolkitCalls& gtk = Calls();
    if (!ShortcutOf(label)) {
        gtk.connect(label, "draw", reinterpret_cast<Callback>(&OnDraw), nullptr, nullptr, kConnectAfter);
        gtk.connect(label, "notify::label", reinterpret_cast<Callback>(&OnLabelChanged), nullptr, nullptr, 0);
        gtk.connect(label, "style-updated", reinterpret_cast<Callback>(&OnStyleChanged), nullptr, nullptr, 0);
    }
    gtk.setData(label, kShortcutKey, new std::string(shortcut.utf8_string()), &DeleteShortcut);
    FitLabel(label);
    return true;
}

wxString MenuShortcut(const wxMenuItem& item)
{
    void* label = LabelOf(item);
    const std::string* text = label ? ShortcutOf(label) : nullptr;
    return text ? wxString::FromUTF8(*text) : wxString();
}
