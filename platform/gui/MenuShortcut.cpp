// A menu entry's shortcut drawn beside its label, through the toolkit's own label widget.

#include "platform/gui/MenuShortcut.h"

#include <string>

#include <wx/menuitem.h>

#include <gtk/gtk.h>

namespace {

constexpr const char* kShortcutKey = "mivorel-menu-shortcut";
// The toolkit's menus draw the keys they bind at this opacity.
constexpr double kShortcutAlpha = 0.55;

// The entry's label widget (the toolkit's accelerator label); null when it has none.
GtkWidget* LabelOf(const wxMenuItem& item)
{
    GtkWidget* entry = item.GetMenuItem();
    if (!entry || !GTK_IS_BIN(entry))
        return nullptr;
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(entry));
    return label && GTK_IS_LABEL(label) ? label : nullptr;
}

const std::string* ShortcutOf(GtkWidget* label)
{
    return static_cast<const std::string*>(g_object_get_data(G_OBJECT(label), kShortcutKey));
}

// The shortcut's width and height in the label's font.
void ShortcutSize(GtkWidget* label, const std::string& text, int& width, int& height)
{
    PangoLayout* layout = gtk_widget_create_pango_layout(label, text.c_str());
    pango_layout_get_pixel_size(layout, &width, &height);
    g_object_unref(layout);
}

// The label asks for the room of its own text, a gap of two lines' height and the shortcut.
void FitLabel(GtkWidget* label)
{
    const std::string* text = ShortcutOf(label);
    gtk_widget_set_size_request(label, -1, -1);
    if (!text || text->empty())
        return;
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_width(label, &minimum, &natural);
    int width = 0, height = 0;
    ShortcutSize(label, *text, width, height);
    gtk_widget_set_size_request(label, natural + 2 * height + width, -1);
}

void OnLabelChanged(GtkWidget* label, GParamSpec*, gpointer)
{
    FitLabel(label);
}

void OnStyleChanged(GtkWidget* label, gpointer)
{
    FitLabel(label);
}

gboolean OnDraw(GtkWidget* label, cairo_t* cairo, gpointer)
{
    const std::string* text = ShortcutOf(label);
    if (!text || text->empty())
        return FALSE;
    // At the right end, centred in height; the label's state (a disabled entry) gives the colour.
    PangoLayout* layout = gtk_widget_create_pango_layout(label, text->c_str());
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    cairo_push_group(cairo);
    gtk_render_layout(gtk_widget_get_style_context(label), cairo, gtk_widget_get_allocated_width(label) - width,
                      (gtk_widget_get_allocated_height(label) - height) / 2, layout);
    cairo_pop_group_to_source(cairo);
    cairo_paint_with_alpha(cairo, kShortcutAlpha);
    g_object_unref(layout);
    return FALSE;
}

void DeleteShortcut(gpointer data)
{
    delete static_cast<std::string*>(data);
}

} // namespace

bool SetMenuShortcut(wxMenuItem& item, const wxString& shortcut)
{
    GtkWidget* label = LabelOf(item);
    if (!label)
        return false;
    if (!ShortcutOf(label)) {
        // Drawn after the label has drawn itself.
        g_signal_connect_after(label, "draw", G_CALLBACK(&OnDraw), nullptr);
        g_signal_connect(label, "notify::label", G_CALLBACK(&OnLabelChanged), nullptr);
        g_signal_connect(label, "style-updated", G_CALLBACK(&OnStyleChanged), nullptr);
    }
    g_object_set_data_full(G_OBJECT(label), kShortcutKey, new std::string(shortcut.utf8_string()), &DeleteShortcut);
    FitLabel(label);
    return true;
}

wxString MenuShortcut(const wxMenuItem& item)
{
    GtkWidget* label = LabelOf(item);
    const std::string* text = label ? ShortcutOf(label) : nullptr;
    return text ? wxString::FromUTF8(*text) : wxString();
}
