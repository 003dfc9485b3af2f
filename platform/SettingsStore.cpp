#include "platform/SettingsStore.h"

#include "platform/AtomicFile.h"
#include "platform/HexDigits.h"
#include "platform/Folders.h"
#include "platform/PlatformFailure.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <unordered_map>
#include <unordered_set>

// The file is plain text, one item per line, each line but the first and the last followed by
// a tab and the CRC-32 of the line before it (8 hex digits):
//   Mivorel settings 2
//   [Software\Brackwin\Mivorel2\Settings]<tab>1c291ca3
//   i BoardSize=19<tab>...
//   s LanguageFile=x<tab>...
//   end <bytes before this line> <CRC-32 of those bytes, 8 hex digits>
// Names and texts escape '%', '=', '[', ']', control bytes and DEL as %HH, so a line holds no
// tab of its own. The end line makes a truncated or altered file recognisable; the check of
// each line tells which of its records can still be trusted. Files of the first format
// ("Mivorel settings 1") have no line checks: altered, they give nothing.
// Keys and values are found through hash indexes, so loading and flushing grow linearly.

namespace {

constexpr std::string_view kHeader = "Mivorel settings 2\n";
constexpr std::string_view kFirstHeader = "Mivorel settings 1\n";
constexpr size_t kLineCheckSize = 9; // a tab and 8 hex digits
constexpr size_t kMaxFileSize = 64u << 20;

const std::array<uint32_t, 256>& CrcTable()
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

uint32_t Crc32(std::string_view bytes)
{
    const std::array<uint32_t, 256>& table = CrcTable();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

// "\A\\B\" and "A\B" name the same key.
std::string NormalKeyPath(std::string_view path)
{
    std::string normal;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start) {
            if (!normal.empty())
                normal += '\\';
            normal.append(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return normal;
}

// The part of key below parent ("" when key is not below it).
std::string_view BelowKey(std::string_view key, std::string_view parent)
{
    if (parent.empty())
        return key;
    if (key.size() <= parent.size() + 1 || key[parent.size()] != '\\' ||
        !SameName(key.substr(0, parent.size()), parent))
        return {};
    return key.substr(parent.size() + 1);
}

bool NeedsEscape(unsigned char c)
{
    return c < 0x20 || c == 0x7F || c == '%' || c == '=' || c == '[' || c == ']';
}

void AppendEscaped(std::string& out, std::string_view text)
{
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : text) {
        if (NeedsEscape(c)) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
}

bool Unescape(std::string_view text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            if (i + 2 >= text.size())
                return false;
            const int high = HexDigitValue(text[i + 1]);
            const int low = HexDigitValue(text[i + 2]);
            if (high < 0 || low < 0)
                return false;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else if (NeedsEscape(c)) {
            return false;
        } else {
            out += static_cast<char>(c);
        }
    }
    return true;
}

bool ParseInt32(std::string_view text, int32_t& value)
{
    if (text.empty() || text[0] == '+')
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The form of a key path or value name that compares equal for every spelling of it.
std::string Folded(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        c = LowerAscii(c);
    return folded;
}

// Holds an exclusive lock on "<store>.lock" while a flush reads, merges and writes. The lock
// is tried without blocking until the deadline: a process that hangs while holding it must
// not hang us too. Without a lock file to open the flush goes ahead unlocked.
class FlushLock
{
public:
    explicit FlushLock(const std::string& storePath)
    {
        m_fd = open((storePath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
    }
    ~FlushLock()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    FlushLock(const FlushLock&) = delete;
    FlushLock& operator=(const FlushLock&) = delete;

    // False when another process still holds the lock at the deadline.
    bool Take(uint32_t timeoutMs)
    {
        if (m_fd < 0)
            return true;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (flock(m_fd, LOCK_EX | LOCK_NB) == 0)
                return true;
            if (errno != EWOULDBLOCK && errno != EINTR)
                return true; // a file system without locks: go ahead as before locks existed
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

private:
    int m_fd = -1;
};

// True when the key path names a key; a path of separators only names none.
bool IsKeyPath(std::string_view normalPath)
{
    return !normalPath.empty();
}

} // namespace

struct SettingsStore::Table
{
    std::vector<Key> keys;
    std::unordered_map<std::string, size_t> keyAt;                // folded path: index in keys
    std::vector<std::unordered_map<std::string, size_t>> valueAt; // per key, folded name: index

    void Assign(std::vector<Key> newKeys)
    {
        keys = std::move(newKeys);
        keyAt.clear();
        valueAt.assign(keys.size(), {});
        for (size_t k = 0; k < keys.size(); ++k) {
            keyAt.emplace(Folded(keys[k].path), k);
            IndexValues(k);
        }
    }

    void IndexValues(size_t k)
    {
        valueAt[k].clear();
        for (size_t v = 0; v < keys[k].values.size(); ++v)
            valueAt[k].emplace(Folded(keys[k].values[v].name), v);
    }

    // The index of the key with that path, or npos.
    size_t FindKey(std::string_view path) const
    {
        const auto found = keyAt.find(Folded(path));
        return found == keyAt.end() ? std::string::npos : found->second;
    }

    SettingValue* FindValue(size_t k, std::string_view name)
    {
        const auto found = valueAt[k].find(Folded(name));
        return found == valueAt[k].end() ? nullptr : &keys[k].values[found->second];
    }

    SettingValue* FindValue(std::string_view path, std::string_view name)
    {
        const size_t k = FindKey(path);
        return k == std::string::npos ? nullptr : FindValue(k, name);
    }

    // Requires: no key of that path yet.
    size_t AddKey(std::string path)
    {
        keyAt.emplace(Folded(path), keys.size());
        keys.push_back({std::move(path), {}});
        valueAt.emplace_back();
        return keys.size() - 1;
    }

    // Requires: no value of that name in key k yet.
    void AddValue(size_t k, SettingValue value)
    {
        valueAt[k].emplace(Folded(value.name), keys[k].values.size());
        keys[k].values.push_back(std::move(value));
    }

    std::vector<Key> TakeKeys()
    {
        std::vector<Key> taken = std::move(keys);
        Assign({});
        return taken;
    }
};

namespace {

// The value of that name and type under the key; NotFound or WrongType, out unset, otherwise.
SettingsStatus FindTypedValue(SettingsStore::Table& table, std::string_view path,
                              std::string_view name, SettingType type, const SettingValue*& out)
{
    const SettingValue* entry = table.FindValue(path, name);
    if (!entry)
        return SettingsStatus::NotFound;
    if (entry->type != type)
        return SettingsStatus::WrongType;
    out = entry;
    return SettingsStatus::Ok;
}

// Reads one value line ("i name=123", "s name=text"); false when it is malformed.
bool ParseValueLine(std::string_view line, SettingValue& value)
{
    const size_t equals = line.find('=');
    if (line.size() < 2 || line[1] != ' ' || equals == std::string_view::npos || equals < 2)
        return false;
    if (!Unescape(line.substr(2, equals - 2), value.name))
        return false;
    const std::string_view data = line.substr(equals + 1);
    if (line[0] == 'i') {
        value.type = SettingType::Integer;
        return ParseInt32(data, value.number);
    }
    if (line[0] == 's') {
        value.type = SettingType::String;
        return Unescape(data, value.text);
    }
    return false;
}

} // namespace

SettingsStore::SettingsStore(std::string path)
    : m_path(std::move(path)), m_table(std::make_unique<Table>())
{
}

SettingsStore::~SettingsStore()
{
    // A flush that fails tells the user why itself.
    if (HasPendingChanges())
        Flush();
}

SettingsStore& SettingsStore::User()
{
    static SettingsStore store(ConfigFolder() + "/" + kFileName);
    return store;
}

namespace {

// Ends the line that starts at lineStart with its check and a line break.
void EndCheckedLine(std::string& text, size_t lineStart)
{
    char check[16];
    std::snprintf(check, sizeof check, "\t%08x\n", Crc32(std::string_view(text).substr(lineStart)));
    text += check;
}

// The line without its check; false when the check is missing or does not match.
bool TakeLineCheck(std::string_view& line)
{
    if (line.size() < kLineCheckSize || line[line.size() - kLineCheckSize] != '\t')
        return false;
    const std::string_view content = line.substr(0, line.size() - kLineCheckSize);
    char check[16];
    std::snprintf(check, sizeof check, "%08x", Crc32(content));
    if (line.substr(line.size() - 8) != check)
        return false;
    line = content;
    return true;
}

} // namespace

std::string SettingsStore::Format(const std::vector<Key>& keys)
{
    std::string text(kHeader);
    for (const auto& key : keys) {
        size_t lineStart = text.size();
        text += '[';
        AppendEscaped(text, key.path);
        text += ']';
        EndCheckedLine(text, lineStart);
        for (const auto& value : key.values) {
            lineStart = text.size();
            text += value.type == SettingType::Integer ? "i " : "s ";
            AppendEscaped(text, value.name);
            text += '=';
            if (value.type == SettingType::Integer)
                text += std::to_string(value.number);
            else
                AppendEscaped(text, value.text);
            EndCheckedLine(text, lineStart);
        }
    }
    char end[40];
    std::snprintf(end, sizeof end, "end %zu %08x\n", text.size(), Crc32(text));
    return text + end;
}

namespace {

// A line break changed into another byte joins a line to the next: the first of them still
// ends in its check. The length of that first line with its check, or npos.
size_t JoinedLineEnd(std::string_view line)
{
    // Names and texts hold no tab of their own: the first tab starts the first line's check.
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos || tab + kLineCheckSize >= line.size())
        return std::string_view::npos;
    std::string_view first = line.substr(0, tab + kLineCheckSize);
    return TakeLineCheck(first) ? tab + kLineCheckSize : std::string_view::npos;
}

// Lines longer than this are not repaired: the check tells a few changed bits apart from any
// other change only in lines of a few hundred bytes, and key paths are far shorter.
constexpr size_t kMostRepairedLine = 256;
// The changed bits a key line may have and still be repaired.
constexpr int kMostRepairedBits = 2;
constexpr size_t kNoBit = ~size_t{0};

int BitsBetween(unsigned char a, unsigned char b)
{
    // Counted in place: the repair asks this for every bit of a line.
    unsigned bits = a ^ b;
    bits = bits - ((bits >> 1) & 0x55u);
    bits = (bits & 0x33u) + ((bits >> 2) & 0x33u);
    return static_cast<int>((bits + (bits >> 4)) & 0x0Fu);
}

bool OneBitFromLineBreak(unsigned char c)
{
    return BitsBetween(c, '\n') == 1;
}

// Whether a key path may hold the byte as written (an escape's '%' among them).
bool PathByte(unsigned char c)
{
    return c == '%' || !NeedsEscape(c);
}

// Whether the byte may be a digit of a line's check as Format writes it.
bool CheckDigit(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// How near a line that failed its check lies to a key line. The counts are the fewest changed
// bits that can have turned a key line, or its first part, into the text: each byte that the
// place cannot hold counts one bit, so they never count too many.
class KeyLineDistance
{
public:
    explicit KeyLineDistance(std::string_view line) : m_line(line), m_foreignBefore(line.size() + 1, 0)
    {
        for (size_t at = 1; at < line.size(); ++at)
            m_foreignBefore[at + 1] = m_foreignBefore[at] + !PathByte(static_cast<unsigned char>(line[at]));
    }

    // From a whole key line to the first length bytes: '[', the path, ']', the tab and the
    // check's eight digits.
    int ToWholeLine(size_t length) const
    {
        if (length < kLineCheckSize + 2)
            return kFar;
        const size_t close = length - kLineCheckSize - 1;
        int bits = ToStart(close) + BitsBetween(m_line[close], ']') + BitsBetween(m_line[close + 1], '\t');
        for (size_t at = close + 2; at < length; ++at)
            bits += !CheckDigit(static_cast<unsigned char>(m_line[at]));
        return bits;
    }

    // From the start of a key line ('[' and bytes of the path) to the first length bytes.
    int ToStart(size_t length) const
    {
        if (length == 0)
            return kFar;
        return BitsBetween(m_line[0], '[') + m_foreignBefore[length];
    }

private:
    static constexpr int kFar = 1 << 20;
    std::string_view m_line;
    // For each length, the bytes after the first that a path cannot hold.
    std::vector<int> m_foreignBefore;
};

// Whether a line that failed its check may have been a key line with at most two changed bits:
// whole; as the first part of a key line that a byte changed into a line break split (the
// break is one of the bits); or joined to the next line by its own line break changed into
// another byte. Values after such a line may belong to another key than the one before it.
// A value line with one changed bit never looks so: its 'i' or 's', its '=' and the byte
// before its check are at least four bits from a key line's.
bool MayBeKeyLine(std::string_view line)
{
    const KeyLineDistance distance(line);
    if (distance.ToWholeLine(line.size()) <= kMostRepairedBits || distance.ToStart(line.size()) < kMostRepairedBits)
        return true;
    for (size_t at = 1; at < line.size(); ++at)
        if (OneBitFromLineBreak(static_cast<unsigned char>(line[at])) && distance.ToWholeLine(at) < kMostRepairedBits)
            return true;
    return false;
}

// A line split in two by a byte changed into a line break: the line as it was written, without
// its check, when exactly one of the bytes one bit from a line break joins the two parts into a
// line that passes its check.
bool RejoinSplitLine(std::string_view first, std::string_view second, std::string& rejoined)
{
    int found = 0;
    for (int bit = 0; bit < 8; ++bit) {
        std::string candidate(first);
        candidate += static_cast<char>('\n' ^ (1 << bit));
        candidate += second;
        std::string_view content = candidate;
        if (TakeLineCheck(content)) {
            rejoined.assign(content);
            ++found;
        }
    }
    return found == 1;
}

// The key path of a key line's content ("[Software\\Brackwin]"); false when it is none.
bool ReadKeyLine(std::string_view content, std::string& path)
{
    if (content.size() < 2 || content.front() != '[' || content.back() != ']' ||
        !Unescape(content.substr(1, content.size() - 2), path))
        return false;
    path = NormalKeyPath(path);
    return IsKeyPath(path);
}

// The change of the CRC-32 of a text of length bytes that changing each of its bits makes
// (bit b of byte i at 8 i + b). The check is linear: the change of a bit goes through the
// bytes after it as a change of the register does through zero bytes, and changes add up.
std::vector<uint32_t> BitChanges(size_t length)
{
    const std::array<uint32_t, 256>& table = CrcTable();
    std::vector<uint32_t> changes(8 * length);
    std::array<uint32_t, 8> change;
    for (int bit = 0; bit < 8; ++bit)
        change[bit] = table[1u << bit];
    for (size_t at = length; at-- > 0;) {
        for (int bit = 0; bit < 8; ++bit) {
            changes[8 * at + bit] = change[bit];
            change[bit] = table[change[bit] & 0xFF] ^ (change[bit] >> 8);
        }
    }
    return changes;
}

// The bits in which a line's tab and check differ from those that the CRC-32 crc would give.
int CheckBits(std::string_view written, uint32_t crc)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    int bits = BitsBetween(written[0], '\t');
    for (int digit = 0; digit < 8; ++digit)
        bits += BitsBetween(written[1 + digit], kDigits[(crc >> (28 - 4 * digit)) & 15]);
    return bits;
}

// A key line with at most bits changed bits (also one split in two by a byte changed into a
// line break: line then holds both parts, joined by that line break): the key line as it was
// written, without its check, when exactly one key line lies that near. Every way of spending
// the bits is tried: all in the check, one in the text and the rest in the check, or two in
// the text with the check as written. A CRC-32 tells apart any two texts of a key line's length
// that differ in at most four bits, so two of them cannot share a check: a second key line that
// near can only come with a changed check, and then nothing is repaired.
bool RepairKeyLine(std::string_view line, std::string& repaired, int bits = kMostRepairedBits)
{
    if (line.size() > kMostRepairedLine || line.size() < kLineCheckSize + 2)
        return false;
    const std::string_view content = line.substr(0, line.size() - kLineCheckSize);
    const std::string_view check = line.substr(content.size());
    const uint32_t crc = Crc32(content);
    const std::vector<uint32_t> changes = BitChanges(content.size());
    std::vector<std::string> found;
    auto consider = [&](std::initializer_list<size_t> bits) {
        std::string candidate(content);
        for (size_t bit : bits)
            candidate[bit / 8] = static_cast<char>(candidate[bit / 8] ^ (1 << (bit % 8)));
        std::string path;
        if (found.size() < 2 && ReadKeyLine(candidate, path) &&
            std::find(found.begin(), found.end(), candidate) == found.end())
            found.push_back(std::move(candidate));
    };
    if (CheckBits(check, crc) <= bits)
        consider({});
    for (size_t bit = 0; bit < changes.size(); ++bit)
        if (CheckBits(check, crc ^ changes[bit]) < bits)
            consider({bit});
    uint32_t written = 0;
    if (bits >= 2 && check[0] == '\t' && std::all_of(check.begin() + 1, check.end(), [](char c) { return CheckDigit(c); }) &&
        std::from_chars(check.data() + 1, check.data() + check.size(), written, 16).ec == std::errc()) {
        // Two bits whose changes together make up the difference, looked up by their change
        // in an open-addressed table (changes of different bits are never equal).
        size_t slots = 1;
        while (slots < 2 * changes.size())
            slots *= 2;
        std::vector<size_t> bitOf(slots, kNoBit);
        const auto slot = [&](uint32_t change) { return (change * 0x9E3779B1u) & (slots - 1); };
        for (size_t bit = 0; bit < changes.size(); ++bit) {
            size_t at = slot(changes[bit]);
            while (bitOf[at] != kNoBit)
                at = (at + 1) & (slots - 1);
            bitOf[at] = bit;
        }
        const uint32_t difference = crc ^ written;
        for (size_t bit = 0; bit < changes.size(); ++bit) {
            const uint32_t wanted = difference ^ changes[bit];
            for (size_t at = slot(wanted); bitOf[at] != kNoBit; at = (at + 1) & (slots - 1))
                if (changes[bitOf[at]] == wanted && bitOf[at] > bit)
                    consider({bit, bitOf[at]});
        }
    }
    if (found.size() != 1)
        return false;
    repaired = std::move(found.front());
    return true;
}

// A key line with one changed bit whose own line break was the second bit, changed into another
// byte, which joined it to the next line: the key line as it was written, without its check,
// and its length in line, when exactly one place and one key line fit; npos otherwise.
size_t RepairJoinedKeyLine(std::string_view line, std::string& repaired)
{
    size_t found = std::string_view::npos;
    std::string candidate;
    const KeyLineDistance distance(line);
    for (size_t at = kLineCheckSize + 2; at < line.size() && at <= kMostRepairedLine; ++at) {
        // Only where a key line with one changed bit may end is it worth a search.
        if (!OneBitFromLineBreak(static_cast<unsigned char>(line[at])) || distance.ToWholeLine(at) > 1 ||
            !RepairKeyLine(line.substr(0, at), candidate, 1))
            continue;
        if (found != std::string_view::npos)
            return std::string_view::npos;
        found = at;
        repaired = candidate;
    }
    return found;
}

} // namespace

bool SettingsStore::Parse(std::string_view text, std::vector<Key>& keys,
                          std::vector<size_t>* skippedLines)
{
    keys.clear();
    if (skippedLines)
        skippedLines->clear();
    const bool firstFormat = text.starts_with(kFirstHeader);
    const bool knownHeader = firstFormat || text.starts_with(kHeader);
    // A header of neither format is read as the current one, whose lines carry their own
    // checks: a damaged header then costs nothing, and a text of another format gives no line
    // that passes. Such a text is never whole.
    const bool checkedLines = !firstFormat;
    static_assert(kHeader.size() == kFirstHeader.size());
    if (text.size() < kHeader.size())
        return false;
    // The seal: the end line, which must match all that comes before it.
    bool sealed = false;
    std::string_view body = text;
    if (knownHeader && text.back() == '\n') {
        const size_t endStart = text.rfind('\n', text.size() - 2);
        if (endStart != std::string_view::npos) {
            char expected[40];
            std::snprintf(expected, sizeof expected, "end %zu %08x\n", endStart + 1,
                          Crc32(text.substr(0, endStart + 1)));
            sealed = text.substr(endStart + 1) == expected;
            if (sealed)
                body = text.substr(0, endStart + 1);
        }
    }
    // An altered file of the first format cannot tell its good records from its damaged ones.
    if (!sealed && !checkedLines)
        return false;
    // Without the seal only whole lines are read, each of which must pass its own check.
    body = body.substr(0, body.rfind('\n') + 1);

    // Sealed, the file is as some writer meant it, and a line that still does not read (an
    // older writer's fault) costs that line only; unsealed, so does a line that fails its check.
    Table parsed;
    size_t current = std::string::npos; // the key that value lines go to; npos after a bad key
    std::string path;
    std::string repaired;
    size_t lineNumber = 1;
    size_t start = kHeader.size();
    while (start < body.size()) {
        const size_t lineStart = start;
        const size_t end = body.find('\n', start);
        std::string_view line = body.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (checkedLines && !TakeLineCheck(line)) {
            const size_t joined = JoinedLineEnd(line);
            const size_t nextEnd = body.find('\n', start);
            const std::string_view next =
                nextEnd == std::string_view::npos ? std::string_view() : body.substr(start, nextEnd - start);
            if (joined != std::string_view::npos) {
                // The first line is read now and the second, behind the changed byte, next.
                line = line.substr(0, joined);
                TakeLineCheck(line);
                start = lineStart + joined + 1;
            } else if (nextEnd != std::string_view::npos && RejoinSplitLine(line, next, repaired)) {
                line = repaired;
                start = nextEnd + 1;
                ++lineNumber;
            } else if (!MayBeKeyLine(line)) {
                // A damaged value line costs that value.
                if (skippedLines)
                    skippedLines->push_back(lineNumber);
                continue;
            } else if (RepairKeyLine(line, repaired)) {
                line = repaired;
            } else if (nextEnd != std::string_view::npos &&
                       RepairKeyLine(body.substr(lineStart, nextEnd - lineStart), repaired)) {
                line = repaired;
                start = nextEnd + 1;
                ++lineNumber;
            } else if (const size_t keyEnd = RepairJoinedKeyLine(line, repaired); keyEnd != std::string_view::npos) {
                // The rest of the line, behind the changed line break, is read next.
                line = repaired;
                start = lineStart + keyEnd + 1;
            } else {
                // Values after a key line that cannot be read would go to the key before it:
                // they wait for the next key line.
                current = std::string::npos;
                if (skippedLines)
                    skippedLines->push_back(lineNumber);
                continue;
            }
        }
        bool good;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            good = ReadKeyLine(line, path);
            current = std::string::npos;
            if (good) {
                // A key written twice gathers the values of both.
                current = parsed.FindKey(path);
                if (current == std::string::npos)
                    current = parsed.AddKey(path);
            }
        } else {
            SettingValue value;
            good = current != std::string::npos && ParseValueLine(line, value) &&
                   !parsed.FindValue(current, value.name);
            if (good)
                parsed.AddValue(current, std::move(value));
        }
        if (!good && skippedLines)
            skippedLines->push_back(lineNumber);
    }
    keys = parsed.TakeKeys();
    return sealed;
}

void SettingsStore::MoveDamagedFileAside(const std::vector<Key>& kept)
{
    size_t values = 0;
    for (const Key& key : kept)
        values += key.values.size();
    std::string copy;
    std::string why;
    if (::MoveDamagedFileAside(m_path, copy, &why))
        ReportPlatformNotice(kDamagedSetAside, {m_path, std::to_string(values), copy});
    else
        ReportPlatformNotice(kDamagedLeftAlone, {m_path, std::to_string(values), why});
}

SettingsStore::FileState SettingsStore::ReadFile(Table& table, bool atLoad)
{
    table.Assign({});
    std::string text;
    std::string why;
    struct stat info;
    if (stat(m_path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return FileState::Read; // no file yet: an empty store
    if (!ReadWholeFile(m_path, text, kMaxFileSize, &why)) {
        // Not damage but a file we may not or cannot read: it stays for the user to mend.
        if (!m_reportedUnreadable) {
            m_reportedUnreadable = true;
            ReportPlatformNotice(kUnreadable, {m_path, why});
        }
        return FileState::Unreadable;
    }
    m_reportedUnreadable = false;
    std::vector<Key> keys;
    std::vector<size_t> skipped;
    if (!Parse(text, keys, &skipped)) {
        // The copy keeps everything for the user; the records that passed their checks are
        // kept here too, and will be saved in a whole file of their own.
        MoveDamagedFileAside(keys);
        table.Assign(std::move(keys));
        return FileState::Damaged;
    }
    if (!skipped.empty() && atLoad)
        ReportPlatformNotice(kLinesLeftOut, {m_path, std::to_string(skipped.size()),
                                             std::to_string(skipped.front())});
    table.Assign(std::move(keys));
    return FileState::Read;
}

void SettingsStore::LoadIfNeeded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    if (ReadFile(*m_table, true) != FileState::Damaged)
        return;
    // The damaged file is gone from its place: the records kept from it are saved again with
    // the next flush, as changes, so that they are not lost to what the flush reads on disk.
    for (const Key& key : m_table->keys)
        for (const SettingValue& value : key.values)
            m_pending.push_back({Change::SetValue, key.path, value});
}

void SettingsStore::Apply(const Change& change, Table& table)
{
    switch (change.kind) {
    case Change::SetValue: {
        size_t k = table.FindKey(change.key);
        if (k == std::string::npos)
            k = table.AddKey(change.key);
        if (SettingValue* value = table.FindValue(k, change.value.name)) {
            value->type = change.value.type;
            value->number = change.value.number;
            value->text = change.value.text;
        } else {
            table.AddValue(k, change.value);
        }
        break;
    }
    case Change::RemoveValue: {
        const size_t k = table.FindKey(change.key);
        if (k == std::string::npos || !table.FindValue(k, change.value.name))
            break;
        std::erase_if(table.keys[k].values, [&](const SettingValue& value) {
            return SameName(value.name, change.value.name);
        });
        table.IndexValues(k);
        break;
    }
    case Change::RemoveKey: {
        std::vector<Key> kept = table.TakeKeys();
        std::erase_if(kept, [&](const Key& key) {
            return SameName(key.path, change.key) || !BelowKey(key.path, change.key).empty();
        });
        table.Assign(std::move(kept));
        break;
    }
    }
}

void SettingsStore::Record(Change change)
{
    LoadIfNeeded();
    Apply(change, *m_table);
    m_pending.push_back(std::move(change));
}

SettingsStatus SettingsStore::GetInt(std::string_view key, std::string_view name, int32_t& value)
{
    std::lock_guard guard(m_lock);
    LoadIfNeeded();
    const SettingValue* entry = nullptr;
    const SettingsStatus status =
        FindTypedValue(*m_table, NormalKeyPath(key), name, SettingType::Integer, entry);
    if (status == SettingsStatus::Ok)
        value = entry->number;
    return status;
}

SettingsStatus SettingsStore::GetString(std::string_view key, std::string_view name,
                                        std::string& value)
{
    std::lock_guard guard(m_lock);
    LoadIfNeeded();
    const SettingValue* entry = nullptr;
    const SettingsStatus status =
        FindTypedValue(*m_table, NormalKeyPath(key), name, SettingType::String, entry);
    if (status == SettingsStatus::Ok)
        value = entry->text;
    return status;
}

bool SettingsStore::SetValue(std::string_view key, SettingValue value)
{
    std::string path = NormalKeyPath(key);
    if (!IsKeyPath(path)) {
        // The file has no line for a key without a name: refused here rather than written
        // as a line the next start cannot read.
        const std::string message = "SettingsStore: the value \"" + value.name +
                                    "\" is not set: its key path names no key";
        PLATFORM_FAILURE(message.c_str());
        return false;
    }
    std::lock_guard guard(m_lock);
    Record({Change::SetValue, std::move(path), std::move(value)});
    return true;
}

void SettingsStore::SetInt(std::string_view key, std::string_view name, int32_t value)
{
    SetValue(key, {std::string(name), SettingType::Integer, value, {}});
}

void SettingsStore::SetString(std::string_view key, std::string_view name, std::string_view value)
{
    SetValue(key, {std::string(name), SettingType::String, 0, std::string(value)});
}

SettingsStatus SettingsStore::DeleteValue(std::string_view key, std::string_view name)
{
    std::lock_guard guard(m_lock);
    LoadIfNeeded();
    const std::string path = NormalKeyPath(key);
    if (!m_table->FindValue(path, name))
        return SettingsStatus::NotFound;
    Record({Change::RemoveValue, path, {std::string(name), SettingType::Integer, 0, {}}});
    return SettingsStatus::Ok;
}

SettingsStatus SettingsStore::DeleteKey(std::string_view key)
{
    std::lock_guard guard(m_lock);
    LoadIfNeeded();
    const std::string path = NormalKeyPath(key);
    bool exists = false;
    for (const auto& each : m_table->keys)
        exists = exists || SameName(each.path, path) || !BelowKey(each.path, path).empty();
    if (path.empty() || !exists)
        return SettingsStatus::NotFound;
    Record({Change::RemoveKey, path, {}});
    return SettingsStatus::Ok;
}

std::vector<SettingValue> SettingsStore::EnumerateValues(std::string_view key)
{
    std::lock_guard guard(m_lock);
    LoadIfNeeded();
    const size_t k = m_table->FindKey(NormalKeyPath(key));
    return k == std::string::npos ? std::vector<SettingValue>{} : m_table->keys[k].values;
}

std::vector<std::string> SettingsStore::EnumerateSubKeys(std::string_view key)
{
    std::lock_guard guard(m_lock);
    LoadIfNeeded();
    const std::string parent = NormalKeyPath(key);
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (const auto& each : m_table->keys) {
        const std::string_view below = BelowKey(each.path, parent);
        if (below.empty())
            continue;
        const std::string_view child = below.substr(0, below.find('\\'));
        if (seen.insert(Folded(child)).second)
            names.emplace_back(child);
    }
    return names;
}

bool SettingsStore::HasPendingChanges()
{
    std::lock_guard guard(m_lock);
    return !m_pending.empty();
}

SettingsStatus SettingsStore::Flush()
{
    std::lock_guard guard(m_lock);
    if (m_pending.empty())
        return SettingsStatus::Ok;
    const size_t slash = m_path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !EnsureFolder(m_path.substr(0, slash), 0700)) {
        // A file standing where the folder should be gives "exists", which says nothing here.
        TellWriteFailure(std::strerror(errno == EEXIST ? ENOTDIR : errno));
        return SettingsStatus::WriteFailed;
    }

    FlushLock lock(m_path);
    if (!lock.Take(m_lockTimeoutMs)) {
        const std::string message = "SettingsStore: the settings file " + m_path +
                                    " stays locked by another process; the changes are kept "
                                    "for the next save";
        PLATFORM_FAILURE(message.c_str());
        return SettingsStatus::WriteFailed;
    }
    // Merge into what is on disk now: another instance may have saved since we loaded.
    auto merged = std::make_unique<Table>();
    if (ReadFile(*merged, false) == FileState::Unreadable)
        return SettingsStatus::WriteFailed; // never replace what the user may still mend
    for (const auto& change : m_pending)
        Apply(change, *merged);
    std::string why;
    if (!SaveFileAtomically(m_path, Format(merged->keys), &why, 0600)) {
        TellWriteFailure(why);
        return SettingsStatus::WriteFailed;
    }
    m_table = std::move(merged);
    m_pending.clear();
    m_toldWriteFailure = false;
    return SettingsStatus::Ok;
}

void SettingsStore::TellWriteFailure(const std::string& why)
{
    // A folder the user cannot write to, or a full disk, stays so for the whole run: told once.
    if (m_toldWriteFailure)
        return;
    m_toldWriteFailure = true;
    ReportPlatformNotice(kCannotSave, {m_path, why});
}
