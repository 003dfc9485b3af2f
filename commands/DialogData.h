// DialogData: what a command handler hands a dialog and gets back from it. Every handler runs
// its dialog the same way: it fills a DialogData of the dialog's own kind with what the dialog
// starts with, calls UserInterface::RunDialog, which runs the dialog modally over the active
// window, and reads the choices from the same object when the answer is OK. The window side
// builds the real dialog from the data; tests answer with a script on HeadlessUserInterface,
// so that the handler's logic runs without a display. Platform-neutral.
#pragma once

// The answers of RunDialog besides the ids a dialog ends with.
namespace DialogAnswer {
enum : int
{
    // This program has no such dialog (yet): nothing was shown.
    Missing = -1,
    Ok = 1,
    Cancel = 2,
};
}

class DialogData
{
public:
    // dialog: the dialog's kind, its template id.
    explicit DialogData(int dialog) : m_dialog(dialog) {}
    virtual ~DialogData() = default;

    int Dialog() const { return m_dialog; }

private:
    int m_dialog;
};

// The data of a dialog kind: DialogDataAs<T>(data) is the object itself when it is a T, else null.
template <class T>
T* DialogDataAs(DialogData& data)
{
    return dynamic_cast<T*>(&data);
}
