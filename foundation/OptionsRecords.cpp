// The compound text options: time controls, engine entries and server entries, and the
// keeping of server passwords in the secret store.
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "foundation/OptionsInternal.h"
#include "platform/SecretStore.h"

#include <string>
#include <vector>

namespace {

// Separates the fields of every compound option here. A reader finds the fields only by position,
// so a stray tab inside one shifts all that follow.
constexpr char16_t Tab = u'\t';

// The password field of a server entry holds this marker and a secret's name instead of the
// password. Nobody types a password that looks like this.
constexpr const char16_t* SecretMarker = u"{secret}";
// Has to equal the number of units in SecretMarker, because LookUpPassword takes the secret's name
// from this index on.
constexpr int SecretMarkerLength = 8;
// Counted from 0, after name, host, port and user.
constexpr int PasswordField = 4;

// What follows the last tab becomes the final field, so there is one field more than there are
// tabs. An empty text gives one empty field, not none.
std::vector<WideString> SplitAtTabs(const WideString& text)
{
    std::vector<WideString> fields;
    WideString rest = text;
    WideString field;
    while (rest.TakeField(Tab, field))
        fields.push_back(field);
    fields.push_back(rest);
    return fields;
}

// The inverse of SplitAtTabs as long as no field contains a tab.
WideString JoinWithTabs(const std::vector<WideString>& fields)
{
    WideString text;
    for (size_t k = 0; k < fields.size(); ++k)
    {
        if (k > 0)
            text += Tab;
        text += fields[k];
    }
    return text;
}

// Entry 3 gives "GoServer3". Passwords already stored are found only under this name, so a change
// here would cut entries off from them.
std::string SecretNameOf(int server)
{
    return "GoServer" + std::to_string(server);
}

// For entry 3 this is "{secret}GoServer3", the exact text that RefersToOwnSecret and
// ProtectServerFields compare with.
WideString ReferenceTo(int server)
{
    WideString reference(SecretMarker);
    reference += WideString(NarrowString(SecretNameOf(server).c_str()), 65001);
    return reference;
}

// True for a reference to any entry's secret, not just the entry's own. An empty field is not a
// reference.
bool IsReference(const WideString& field)
{
    return field.StartsWith(SecretMarker);
}

std::string ToUtf8(const WideString& text)
{
    NarrowString bytes(text, 65001);
    return std::string(bytes.Data(), static_cast<size_t>(bytes.Length()));
}

WideString FromUtf8(const std::string& bytes)
{
    return WideString(NarrowString(bytes.data(), static_cast<int>(bytes.size())), 65001);
}

// The password a reference stands for; false (password empty) when the secret store does not
// have it.
bool LookUpPassword(const WideString& reference, WideString& password)
{
    // This happens before the reference is read, so reference and password must not be the same
    // object.
    password.ClearAndShrink();
    WideString name;
    // SubString takes the index of the last unit, inclusive. In "{secret}GoServer3", 17 units
    // long, units 8 to 16 are the name.
    reference.SubString(SecretMarkerLength, reference.Length() - 1, name);
    std::string secret;
    if (!GetSecretStore().Lookup(ToUtf8(name), secret))
        return false;
    password = FromUtf8(secret);
    return true;
}

// Shortens the longest fields, never the password reference, until the entry fits.
void FitServerEntry(std::vector<WideString>& fields)
{
    // The length of the joined text: one tab fewer than there are fields, plus the fields
    // themselves.
    int length = static_cast<int>(fields.size()) - 1;
    for (const WideString& field : fields)
        length += field.Length();
    while (length > MaxOptionTextLength)
    {
        // The longest field is looked for again after each cut, so long fields shrink towards each
        // other instead of one losing everything.
        int longest = -1;
        for (int k = 0; k < static_cast<int>(fields.size()); ++k)
        {
            // A shortened reference would name another secret or none at all.
            if (k == PasswordField && fields.size() > PasswordField)
                continue;
            // Among fields of equal length the first one is shortened.
            if (longest < 0 || fields[k].Length() > fields[longest].Length())
                longest = k;
        }
        WideString& field = fields[longest];
        if (field.IsEmpty())
            break;  // nothing left to shorten: only tabs
        int cut = 1;
        // Never leave half a surrogate pair behind.
        if (field.Length() >= 2 && field[field.Length() - 1] >= 0xDC00
            && field[field.Length() - 1] <= 0xDFFF && field[field.Length() - 2] >= 0xD800
            && field[field.Length() - 2] <= 0xDBFF)
            cut = 2;
        field.Delete(field.Length() - cut, cut);
        length -= cut;
    }
}

}  // namespace

// ---- Server passwords

namespace {

// Moves a password in clear (or another entry's secret) into entry i's own secret and keeps
// the reference in its place, then fits the entry into MaxOptionTextLength.
WideString ProtectServerFields(int i, std::vector<WideString>& fields)
{
    // An entry with four fields or fewer has no password to protect and is only fitted to the
    // length.
    if (fields.size() > PasswordField)
    {
        WideString& field = fields[PasswordField];
        // An empty password needs no secret, and a reference to the entry's own secret is already
        // in its final form.
        if (!field.IsEmpty() && field != ReferenceTo(i))
        {
            WideString password;
            if (IsReference(field))
                LookUpPassword(field, password);
            else
                password = field;
            // The field is emptied before the store is tried. If the password cannot be looked up
            // or kept, the entry ends up without one rather than with clear text in the options.
            field.ClearAndShrink();
            if (!password.IsEmpty())
            {
                bool kept = GetSecretStore().Store(SecretNameOf(i), ToUtf8(password));
                MIVOREL_REPORT_FAILURE(
                    kept, "SetServerEntry: the password could not be kept in the secret store");
                if (kept)
                    field = ReferenceTo(i);
            }
        }
    }
    FitServerEntry(fields);
    WideString text = JoinWithTabs(fields);
    // FitServerEntry stops once only tabs and the reference remain, so an entry with very many
    // tabs can still be too long here.
    if (text.Length() > MaxOptionTextLength)
        text.Delete(MaxOptionTextLength, text.Length() - MaxOptionTextLength);
    return text;
}

}  // namespace

// For a whole entry text, whose password may be in clear, a reference to another entry's secret or
// already the entry's own reference.
WideString ProtectServerText(int i, const WideString& text)
{
    std::vector<WideString> fields = SplitAtTabs(text);
    return ProtectServerFields(i, fields);
}

// False for an entry too short to have a password field, for an empty password and for any
// reference.
bool HasClearServerPassword(const WideString& text)
{
    std::vector<WideString> fields = SplitAtTabs(text);
    return fields.size() > PasswordField && !fields[PasswordField].IsEmpty()
           && !IsReference(fields[PasswordField]);
}

bool RefersToOwnSecret(int i, const WideString& text)
{
    std::vector<WideString> fields = SplitAtTabs(text);
    return fields.size() > PasswordField && fields[PasswordField] == ReferenceTo(i);
}

// A reference to another entry's secret leaves the store alone, since that entry may still need
// it.
void ForgetServerPassword(int i, const WideString& text)
{
    if (RefersToOwnSecret(i, text))
        GetSecretStore().Remove(SecretNameOf(i));
}

// ---- Time controls

int GetTimeOptionIndex(int level, int boardSize)
{
    // Levels outside 0 to 4 would name other options.
    level = level < 0 ? 0 : level > 4 ? 4 : level;
    // Sizes up to 9 share one set of options, 10 to 13 the next and larger boards the third. Size
    // 13 with level 7 gives Time_13_0 + 4, so the five options of a set have to be consecutive.
    if (boardSize <= 9)
        return Opt::Time_9_0 + level;
    if (boardSize <= 13)
        return Opt::Time_13_0 + level;
    return Opt::Time_19_0 + level;
}

// One position runs through the text, so the three calls must keep the order in which
// SetTimeOption writes. A number that is missing comes out as 0.
void GetTimeOption(int boardSize, int level, int& mainMinutes, int& stones, int& periodMinutes)
{
    const WideString& text = GetStringOption(GetTimeOptionIndex(level, boardSize));
    int pos = 0;
    mainMinutes = text.ParseInt(pos);
    stones = text.ParseInt(pos);
    periodMinutes = text.ParseInt(pos);
}

// 30, 5 and 10 are stored as "30", "5" and "10" with a tab between them.
void SetTimeOption(int boardSize, int level, int mainMinutes, int stones, int periodMinutes)
{
    WideString text;
    text.AppendInt(mainMinutes);
    text += Tab;
    text.AppendInt(stones);
    text += Tab;
    text.AppendInt(periodMinutes);
    SetStringOption(GetTimeOptionIndex(level, boardSize), text);
}

// ---- Engine entries

bool GetEngineEntry(int i, WideString& name, WideString& path, WideString& commandLine)
{
    name.ClearAndShrink();
    path.ClearAndShrink();
    commandLine.ClearAndShrink();
    if (i < 0 || i >= NumEngineEntries)
        return false;
    WideString rest = GetStringOption(Opt::GTPEngine0 + i);
    // Two tabs are required. A text without any, such as SetEngineEntry stores for an empty path,
    // counts as no entry.
    if (!rest.TakeField(Tab, name) || !rest.TakeField(Tab, path))
        return false;
    // All that follows the second tab is the command line, further tabs included.
    commandLine = rest;
    return !name.IsEmpty();
}

void SetEngineEntry(int i, const WideString& name, const WideString& path,
                    const WideString& commandLine)
{
    bool inRange = i >= 0 && i < NumEngineEntries;
    MIVOREL_REPORT_FAILURE(inRange, "SetEngineEntry: no such entry");
    if (!inRange)
        return;
    WideString text = name;
    if (!path.IsEmpty())
    {
        text += Tab;
        text += path;
        text += Tab;
        text += commandLine;
    }
    SetStringOption(Opt::GTPEngine0 + i, text);
}

// ---- Server entries

bool GetServerEntry(int i, WideString& name, WideString& host, WideString& port,
                    WideString& user, WideString& password, WideString& encoding,
                    WideString& field7, bool& flag)
{
    // In the order in which SetServerEntry stores them; the loops below rely on it.
    WideString* fields[] = {&name, &host, &port, &user, &password, &encoding, &field7};
    for (WideString* field : fields)
        field->ClearAndShrink();
    flag = false;
    if (i < 0 || i >= NumServerEntries)
        return false;
    WideString rest = GetStringOption(Opt::GoServer0 + i);
    // The six fields up to encoding must each end in a tab, or the entry is not valid.
    for (int k = 0; k < 6; ++k)
    {
        if (!rest.TakeField(Tab, *fields[k]))
            return false;
    }
    // Without a seventh tab field7 stays empty and flag false, and the entry is still valid.
    if (rest.TakeField(Tab, field7))
        flag = rest.StartsWith(u"1");
    if (IsReference(password))
    {
        // LookUpPassword empties its output first, so it needs a copy of the reference. When the
        // secret is missing, the entry is still returned, with an empty password.
        WideString reference = password;
        LookUpPassword(reference, password);
    }
    return true;
}

// Reads only the first field and so does not touch the secret store.
bool GetServerName(int i, WideString& name)
{
    name.ClearAndShrink();
    if (i < 0 || i >= NumServerEntries)
        return false;
    WideString rest = GetStringOption(Opt::GoServer0 + i);
    return rest.TakeField(Tab, name) && !name.IsEmpty();
}

void SetServerEntry(int i, const WideString& name, const WideString& host,
                    const WideString& port, const WideString& user, const WideString& password,
                    const WideString& encoding, const WideString& field7, bool flag)
{
    bool inRange = i >= 0 && i < NumServerEntries;
    MIVOREL_REPORT_FAILURE(inRange, "SetServerEntry: no such entry");
    if (!inRange)
        return;
    // Stays empty when the name is empty, which clears the entry.
    WideString text;
    if (!name.IsEmpty())
    {
        // Eight fields give seven tabs, the number GetServerEntry needs to read field7 and flag.
        std::vector<WideString> fields = {name, host, port, user, password, encoding, field7,
                                          WideString(flag ? u"1" : u"0")};
        // A tab inside a field would split the entry. The password may hold one: it goes
        // whole to the secret store before the fields are joined.
        for (size_t k = 0; k < fields.size(); ++k)
        {
            if (k != PasswordField)
                fields[k].Replace(Tab, u' ');
        }
        text = ProtectServerFields(i, fields);
    }
    SetStringOption(Opt::GoServer0 + i, text);
}
