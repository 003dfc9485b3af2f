// The option table: registration, values, saving and resetting, options as text.
#include "foundation/Options.h"

#include "foundation/Failure.h"
#include "foundation/OptionRanges.h"
#include "foundation/OptionsInternal.h"
#include "platform/Folders.h"

#include <atomic>
#include <climits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// One slot of the table, found by option number. isText decides which half counts: text and
// textDefault, or value, intDefault and the range. dirty marks a value that the store does not
// hold yet.
struct OptionEntry
{
    NarrowString key;
    WideString text;
    WideString textDefault;
    // Worker threads read integer options while the GUI thread may set them.
    std::atomic<int> value{0};
    int intDefault = 0;
    // Until SetOptionRange narrows it, the range admits every int.
    int minValue = INT_MIN;
    int maxValue = INT_MAX;
    bool registered = false;
    bool isText = false;
    bool dirty = false;
};

OptionEntry g_options[NumOptions];
bool g_wasReset = false;
// The store behind the table. While it is null, registration takes the defaults and
// SaveChangedOptions does nothing.
Options* g_optionsObject = nullptr;

bool IsRegistered(int n)
{
    return n >= 0 && n < NumOptions && g_options[n].registered;
}

// A false result makes the registering function return before it touches the table, so a bad
// number never becomes an index.
bool CheckRegistration(int n, const char* key)
{
    bool ok = n >= 0 && n < NumOptions && key != nullptr && key[0] != 0;
    MIVOREL_REPORT_FAILURE(ok, "RegisterOption: bad option number or key");
    return ok;
}

// The escaped form of a text option: every tab as a backslash and a t.
void EscapeTabs(const WideString& text, WideString& out)
{
    out = text;
    out.ReplaceAll(u"\t", u"\\t");
}

bool OptionText(int n, bool defaultValue, WideString& out)
{
    // Emptied first, so a caller that ignores a false result holds no leftover text.
    out.ClearAndShrink();
    if (!IsRegistered(n))
        return false;
    const OptionEntry& e = g_options[n];
    if (e.isText)
        EscapeTabs(defaultValue ? e.textDefault : e.text, out);
    else
        out.AppendInt(defaultValue ? e.intDefault : e.value.load(std::memory_order_relaxed));
    return true;
}

OptionMachineFacts MachineFactsFromEnvironment()
{
    OptionMachineFacts facts;
    facts.homeFolder = WideString(NarrowString(HomeFolder().c_str()), 65001);
    facts.programFolder = WideString(NarrowString(ProgramFolder().c_str()), 65001);
    unsigned processors = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown; one processor is assumed then.
    facts.processorCount = processors == 0 ? 1 : static_cast<int>(processors);
    return facts;
}

OptionMachineFacts& MachineFacts()
{
    // Filled from the environment on the first call. The reference is to the one shared object, so
    // what the setters write is what later readers get.
    static OptionMachineFacts facts = MachineFactsFromEnvironment();
    return facts;
}

}  // namespace

// ---- Options

Options::~Options() = default;

// Tries every changed option even after one fails, and returns true when there was nothing to
// save. An option whose write fails stays dirty for the next call; only the first failing key is
// named in the report.
bool Options::SaveChanged()
{
    std::string failedKey;
    std::vector<int> written;
    for (int n = 0; n < NumOptions; ++n)
    {
        OptionEntry& e = g_options[n];
        if (!e.registered || !e.dirty)
            continue;
        bool ok = e.isText ? WriteString(e.key, e.text)
                           : WriteInt(e.key, e.value.load(std::memory_order_relaxed));
        if (ok)
        {
            // Cleared as soon as the write is accepted, but only provisionally: the numbers in
            // written let a failed Flush set the mark again.
            e.dirty = false;
            written.push_back(n);
        }
        else if (failedKey.empty())
            failedKey = e.key.Data();
    }
    bool flushed = true;
    if (!written.empty() && !Flush())
    {
        // Nothing of this round reached the store: all of it is tried again next time. A
        // store that cannot be written (a read-only folder, a full disk) is the user's to
        // mend, and the store has told the user so in words: no failure report of ours.
        for (int n : written)
            g_options[n].dirty = true;
        flushed = false;
    }
    // A refused write makes the result false even if the flush of the others succeeded.
    if (failedKey.empty())
        return flushed;
    std::string message = "Options::SaveChanged: could not write " + failedKey;
    MIVOREL_REPORT_FAILURE(false, message.c_str());
    return false;
}

bool Options::Flush()
{
    // The default for a store with no separate step to complete its writes; SaveChanged takes it
    // as success.
    return true;
}

// Brings the options back to their defaults by emptying the store and registering everything
// again. The order matters: passwords are dropped while the server texts are still there, and
// stored values are deleted while the entries still have their keys.
void Options::ResetAll()
{
    for (int i = 0; i < NumServerEntries; ++i)
        ForgetServerPassword(i, GetStringOption(Opt::GoServer0 + i));
    for (int n = 0; n < NumOptions; ++n)
    {
        OptionEntry& e = g_options[n];
        if (e.registered && !IsProtected(n))
            DeleteValue(e.key);
    }
    // A store that cannot be written tells the user itself.
    Flush();
    for (OptionEntry& e : g_options)
    {
        e.key.ClearAndShrink();
        e.text.ClearAndShrink();
        e.textDefault.ClearAndShrink();
        e.registered = false;
        e.dirty = false;
    }
    // Registration reads the store again. The deleted keys now yield defaults, while a protected
    // option gets its stored value back.
    RegisterAll();
    g_wasReset = true;
}

bool Options::IsProtected(int n)
{
    return n == Opt::ExecutablePathPlayer;
}

Options* GetOptionsObject()
{
    return g_optionsObject;
}

void SaveChangedOptions()
{
    if (g_optionsObject)
        g_optionsObject->SaveChanged();
}

bool OptionsWereReset()
{
    return g_wasReset;
}

const OptionMachineFacts& GetOptionMachineFacts()
{
    return MachineFacts();
}

void SetOptionMachineFacts(const OptionMachineFacts& facts)
{
    MachineFacts() = facts;
}

// Gives the window's width and height options the screen size as their default, once that size is
// known.
void SetOptionScreenSize(int width, int height)
{
    MachineFacts().screenWidth = width;
    MachineFacts().screenHeight = height;
    for (auto [n, size] : {std::pair{Opt::WindowW, width}, std::pair{Opt::WindowH, height}})
    {
        // A dirty value was set in this run and is not saved yet; reading the store again would
        // lose it.
        if (!IsRegistered(n) || g_options[n].dirty)
            continue;
        OptionEntry& e = g_options[n];
        e.intDefault = size;
        // The value was read with the old default: it is read again, and kept to the range.
        int value = g_optionsObject ? g_optionsObject->ReadInt(e.key, size) : size;
        if (value < e.minValue || value > e.maxValue)
            value = size;
        e.value.store(value, std::memory_order_relaxed);
    }
}

// Has to be called before the options are registered, since registration reads each stored value
// through this pointer.
void SetOptionsObject(Options* options)
{
    g_optionsObject = options;
}

// ---- Registration

void RegisterIntOption(int n, const char* key, int defaultValue)
{
    if (!CheckRegistration(n, key))
        return;
    OptionEntry& e = g_options[n];
    e.key = key;
    e.isText = false;
    e.intDefault = defaultValue;
    // Registering opens the range again, so SetOptionRange has to come after it, and again after
    // each new registration.
    e.minValue = INT_MIN;
    e.maxValue = INT_MAX;
    int value = g_optionsObject ? g_optionsObject->ReadInt(e.key, defaultValue) : defaultValue;
    e.value.store(value, std::memory_order_relaxed);
    // A value just read from the store, or a default, is no change to save.
    e.dirty = false;
    e.registered = true;
}

void RegisterStringOption(int n, const char* key, const WideString& defaultText)
{
    if (!CheckRegistration(n, key))
        return;
    OptionEntry& e = g_options[n];
    e.key = key;
    e.isText = true;
    e.textDefault = defaultText;
    if (g_optionsObject)
        g_optionsObject->ReadString(e.key, e.text, defaultText);
    else
        e.text = defaultText;
    e.dirty = false;
    e.registered = true;
    // A password that an older version kept in clear moves to the secret store now; the
    // entry is saved with the reference at the next save.
    int server = n - Opt::GoServer0;
    if (server >= 0 && server < NumServerEntries && HasClearServerPassword(e.text))
    {
        e.text = ProtectServerText(server, e.text);
        e.dirty = true;
    }
}

// ---- Values

int GetOption(int n)
{
    // Requires n inside the table, registered or not; GetOptionInRange is the reader that checks.
    // Relaxed order is enough for a single number, but it says nothing about other data written
    // alongside it.
    return g_options[n].value.load(std::memory_order_relaxed);
}

// Setting the present value leaves dirty alone, so it causes no write. The range is not applied
// here: a caller with an unchecked number goes through SetOptionFromText.
void SetOption(int n, int value)
{
    OptionEntry& e = g_options[n];
    if (e.value.load(std::memory_order_relaxed) == value)
        return;
    e.value.store(value, std::memory_order_relaxed);
    e.dirty = true;
}

// The reference is to the table's own string, so it shows later changes and is emptied by
// ResetAll. CopyStringOption gives the caller a string of its own.
const WideString& GetStringOption(int n)
{
    return g_options[n].text;
}

void CopyStringOption(int n, WideString& out)
{
    out = g_options[n].text;
}

void SetStringOption(int n, const WideString& text)
{
    OptionEntry& e = g_options[n];
    if (text.Length() > MaxStoredOptionTextLength)
    {
        std::string message = "SetStringOption: the text for " + std::string(e.key.Data()) + " is longer than " +
                              std::to_string(MaxStoredOptionTextLength) + " characters; the old value is kept";
        MIVOREL_REPORT_FAILURE(false, message.c_str());
        return;
    }
    int server = n - Opt::GoServer0;
    if (server >= 0 && server < NumServerEntries)
    {
        // The table keeps the form that ProtectServerText returns, so the comparison with the old
        // entry has to use that form as well.
        WideString kept = ProtectServerText(server, text);
        if (kept == e.text)
            return;
        // The old entry's password is dropped only when the new text no longer refers to this
        // server's own secret. This has to come before the assignment, because it needs the old
        // text.
        if (!RefersToOwnSecret(server, kept))
            ForgetServerPassword(server, e.text);
        e.text = kept;
        e.dirty = true;
        return;
    }
    if (e.text == text)
        return;
    e.text = text;
    e.dirty = true;
}

double GetDoubleOption(int n)
{
    // Fractional options are kept as text and parsed on each call, so their range is not covered
    // by minValue and maxValue.
    return g_options[n].text.ParseDouble();
}

void SetDoubleOption(int n, int decimals, double value)
{
    WideString text;
    text.AppendDouble(value, decimals);
    // The comparison is made on the formatted text, so a difference beyond the given decimals does
    // not count as a change.
    SetStringOption(n, text);
}

int GetOptionDefault(int n)
{
    return g_options[n].intDefault;
}

double GetDoubleOptionDefault(int n)
{
    return g_options[n].textDefault.ParseDouble();
}

// ---- Options as text

int FindOption(const NarrowString& key)
{
    // Case is ignored, and if two options shared a key the lower number would be found.
    for (int n = 0; n < NumOptions; ++n)
    {
        if (g_options[n].registered && g_options[n].key.EqualsNoCase(key))
            return n;
    }
    return -1;
}

bool IsDefaultOption(int n)
{
    if (!IsRegistered(n))
        return false;
    const OptionEntry& e = g_options[n];
    return e.isText ? e.text == e.textDefault
                    : e.value.load(std::memory_order_relaxed) == e.intDefault;
}

bool GetOptionText(int n, WideString& out)
{
    return OptionText(n, false, out);
}

bool GetOptionDefaultText(int n, WideString& out)
{
    return OptionText(n, true, out);
}

namespace {

// A whole number with blanks around it and an optional sign; false for anything else, and for
// a number beyond 64 bits' worth of digits checking.
bool ReadWholeNumber(const WideString& text, long long& value)
{
    // Reads in one pass: blanks, sign, digits, blanks. " -12 " gives -12; "- 5" fails because no
    // digit follows the sign.
    const char16_t* p = text.Data();
    const char16_t* end = p + text.Length();
    while (p < end && *p == u' ')
        ++p;
    const bool negative = p < end && *p == u'-';
    if (p < end && (*p == u'-' || *p == u'+'))
        ++p;
    const char16_t* digits = p;
    long long magnitude = 0;
    for (; p < end && *p >= u'0' && *p <= u'9'; ++p)
    {
        // Tested before multiplying, so the next step cannot overflow: the largest magnitude let
        // through is 922337203685477579, which with a last digit 9 still stays below LLONG_MAX.
        if (magnitude > (LLONG_MAX - 9) / 10)
            return false;
        magnitude = magnitude * 10 + (*p - u'0');
    }
    // Refuses an empty text, blanks alone and a sign alone.
    if (p == digits)
        return false;
    while (p < end && *p == u' ')
        ++p;
    // Set even when characters remain, as in "12a", which stores 12 but returns false. Use value
    // only after a true result.
    value = negative ? -magnitude : magnitude;
    return p == end;
}

}  // namespace

void SetOptionRange(int n, int minValue, int maxValue)
{
    // The default has to lie inside because it replaces values that do not.
    const bool ok = IsRegistered(n) && !g_options[n].isText && minValue <= maxValue &&
                    g_options[n].intDefault >= minValue && g_options[n].intDefault <= maxValue;
    MIVOREL_REPORT_FAILURE(ok, "SetOptionRange: not an integer option, or its default is outside the range");
    if (!ok)
        return;
    OptionEntry& e = g_options[n];
    e.minValue = minValue;
    e.maxValue = maxValue;
    const int value = e.value.load(std::memory_order_relaxed);
    // With the range 22 to 62, a stored 80 becomes the default. dirty stays as it was, so this
    // replacement alone does not cause a write to the store.
    if (value < minValue || value > maxValue)
        e.value.store(e.intDefault, std::memory_order_relaxed);
}

void GetOptionRange(int n, int& minValue, int& maxValue)
{
    minValue = IsRegistered(n) ? g_options[n].minValue : INT_MIN;
    maxValue = IsRegistered(n) ? g_options[n].maxValue : INT_MAX;
}

int GetOptionInRange(int n)
{
    if (!IsRegistered(n))
        return 0;
    const OptionEntry& e = g_options[n];
    const int value = e.value.load(std::memory_order_relaxed);
    // Takes the nearest limit instead of the default: with the range 22 to 62, 80 gives 62 and 5
    // gives 22.
    return value < e.minValue ? e.minValue : value > e.maxValue ? e.maxValue : value;
}

OptionTextCheck CheckOptionText(int n, const WideString& text)
{
    if (!IsRegistered(n))
        return OptionTextCheck::NotAnOption;
    const OptionEntry& e = g_options[n];
    if (e.isText)
    {
        WideString value = text;
        // The length that counts is the one to be stored: a typed backslash and t become one tab,
        // so four typed characters may count as three.
        value.ReplaceAll(u"\\t", u"\t");
        return value.Length() > MaxStoredOptionTextLength ? OptionTextCheck::TooLong : OptionTextCheck::Fits;
    }
    long long value = 0;
    if (!ReadWholeNumber(text, value))
        return OptionTextCheck::NotANumber;
    // Compared as long long, so 3000000000 is found out of range instead of wrapping into an int.
    return value < e.minValue || value > e.maxValue ? OptionTextCheck::OutOfRange : OptionTextCheck::Fits;
}

WideString OptionTextCheckMessage(int n, OptionTextCheck check)
{
    constexpr int kNumberRange = 5984;
    constexpr int kTextLength = 5985;
    // This also keeps a number outside the table from being used as an index below.
    if (check == OptionTextCheck::Fits || check == OptionTextCheck::NotAnOption)
        return WideString();
    const OptionEntry& e = g_options[n];
    // NotANumber and OutOfRange share the message that names the range, since both are mended by
    // typing a number within it.
    WideString message(check == OptionTextCheck::TooLong ? kTextLength : kNumberRange);
    message.FillPlaceholder(u'^', WideString(e.key, 65001));
    if (check == OptionTextCheck::TooLong)
        message.FillPlaceholder(u'^', MaxStoredOptionTextLength);
    else
    {
        // The order of the calls decides which number lands where: key first, then smallest, then
        // largest.
        message.FillPlaceholder(u'^', e.minValue);
        message.FillPlaceholder(u'^', e.maxValue);
    }
    return message;
}

bool SetOptionFromText(int n, const WideString& text)
{
    // The check comes first, so a refused text leaves the option as it was.
    if (CheckOptionText(n, text) != OptionTextCheck::Fits)
        return false;
    if (!g_options[n].isText)
    {
        long long value = 0;
        // The result can be ignored because CheckOptionText has already read this text. The cast
        // below loses nothing, as the value lies between two int limits.
        ReadWholeNumber(text, value);
        SetOption(n, static_cast<int>(value));
        return true;
    }
    WideString value = text;
    value.ReplaceAll(u"\\t", u"\t");
    // Goes through SetStringOption so that a typed server entry also passes ProtectServerText.
    SetStringOption(n, value);
    return true;
}

const char* GetOptionKey(int n)
{
    // The pointer is into the table's key, which ResetAll clears; do not keep it across a reset.
    return IsRegistered(n) ? g_options[n].key.Data() : nullptr;
}

bool DescribeChangedOption(int n, WideString& out)
{
    if (!IsRegistered(n) || g_options[n].isText || IsDefaultOption(n))
        return false;
    // Appends without clearing out, so calls for successive options build up a list, one line
    // each.
    out += WideString(g_options[n].key, 65001);
    out += u" = ";
    out.AppendInt(GetOption(n));
    out += u"\r\n";
    return true;
}

// ---- Small readers

int GetMarkupFlags()
{
    int flags = 0;
    if (GetOption(Opt::MarkupAlternate) != 0)
        flags |= 1;
    // This bit is inverted: it is set when AutoMarkup is off. With MarkupAlternate on and the
    // other two off, the result is 1 + 2 = 3.
    if (GetOption(Opt::AutoMarkup) == 0)
        flags |= 2;
    if (GetOption(Opt::MarkupUppercase) != 0)
        flags |= 4;
    return flags;
}

bool IsMaximized() { return GetOption(Opt::IsMaximized) != 0; }
bool PlatformCheck() { return GetOption(Opt::PlatformCheck) != 0; }
bool PlayerUsesLibrary() { return GetOption(Opt::PlayerUsesLibrary) != 0; }
bool ShowEndOfGame() { return GetOption(Opt::ShowEndOfGame) != 0; }
// Like the other text readers here, it returns a reference into the table, under the same limits
// as GetStringOption.
const WideString& TourneyProgram() { return GetStringOption(Opt::TourneyProgram); }
const WideString& TourneyOpponent() { return GetStringOption(Opt::TourneyOpponent); }
int TourneyNumGames() { return GetOption(Opt::TourneyNumGames); }
double TourneyTimeFactor() { return GetDoubleOption(Opt::TourneyTimeFactor); }
const WideString& TourneyStartPos() { return GetStringOption(Opt::TourneyStartPos); }
const WideString& TourneyComment() { return GetStringOption(Opt::TourneyComment); }
bool TourneySwapColors() { return GetOption(Opt::TourneySwapColors) != 0; }
