// The dialog templates, compiled from resources/dialogs: each dialog's controls in tab order
// with their kinds, styles and English texts. Positions are the run-time layout's business.
#pragma once

enum class ControlKind
{
    Button,
    DefaultButton,
    CheckBox,
    RadioButton,
    GroupFrame,
    Label,
    Link,
    Edit,
    ComboBox,
    DropDownList,
    ListView,
    Slider,
    ProgressBar,
    Line,
};

namespace ControlStyle {
enum : int
{
    Group = 1,       // starts a new radio group
    ReadOnly = 2,
    Border = 4,
    MultiLine = 8,
    Sort = 16,
    Number = 32,     // digits only
    Password = 64,   // typed characters shown masked
};
}

struct DialogControlTemplate
{
    int id;
    ControlKind kind;
    int style;
    const char* text;  // UTF-8
};

struct DialogTemplate
{
    int id;
    const char* title;  // UTF-8; the translation of string id `id` replaces it
    const DialogControlTemplate* controls;
    int controlCount;
};

// Null for an id without a template.
const DialogTemplate* FindDialogTemplate(int id);
