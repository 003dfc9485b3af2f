// IGSPlayerInfo: the statistics keys and the words of the defaults value.
#include "net/IGSPlayerInfo.h"

#include "net/ServerText.h"

namespace {

constexpr int MaxCount = 100000000;

int ServerNumber(const WideString& text)
{
    int pos = 0, value = 0;
    ReadBoundedNumber(text, pos, MaxCount, value);
    return value;
}

// The numbers of a defaults value "time 90, size 19, byo-yomi time 10, byo-yomi stones 25";
// reading stops at the first word that does not fit, keeping what was read.
void ReadDefaults(const WideString& value, IGSPlayerInfo& info)
{
    int pos = 0;
    WideString word;
    // Both lambdas move the same pos, so the calls below must follow the order of the words in the
    // value; && stops at the first mismatch and leaves the later fields as they were.
    auto expect = [&](const char16_t* text) {
        return value.ReadToken(pos, word) && word == text;
    };
    auto number = [&](int& out) {
        return ReadBoundedNumber(value, pos, MaxCount, out);
    };
    if (!expect(u"time") || !number(info.defaultMainTime))
        return;
    if (!expect(u"size") || !number(info.defaultBoardSize))
        return;
    if (!expect(u"byo-yomi") || !expect(u"time") || !number(info.defaultOvertime))
        return;
    if (expect(u"byo-yomi") && expect(u"stones"))
        number(info.defaultOvertimeStones);
}

} // namespace

void IGSPlayerInfo::ReadLine(const WideString& key, const WideString& value)
{
    struct TextKey { const char16_t* key; WideString IGSPlayerInfo::*field; };
    // The keys start with "9 " because the caller cuts the key from the whole line, number
    // included. No key in the two tables or "9 Defaults" begins with another, so their order does
    // not matter; a new key that extends an existing one must be tested before it.
    static const TextKey textKeys[] = {
        {u"9 Player", &IGSPlayerInfo::name},
        {u"9 Language", &IGSPlayerInfo::language},
        {u"9 Rating", &IGSPlayerInfo::rating},
        {u"9 Rank", &IGSPlayerInfo::rank},
        {u"9 Idle", &IGSPlayerInfo::idleTime},
        {u"9 Last Access(GMT)", &IGSPlayerInfo::lastAccessGMT},
        {u"9 Last Access(local)", &IGSPlayerInfo::lastAccessLocal},
        {u"9 Address", &IGSPlayerInfo::address},
        {u"9 Country", &IGSPlayerInfo::country},
        {u"9 Reg date", &IGSPlayerInfo::registrationDate},
        {u"9 Info", &IGSPlayerInfo::information},
    };
    // Only the start is compared because the key arrives untrimmed: "9 Wins  " with blanks before
    // the colon still finds its field.
    for (const TextKey& entry : textKeys)
        if (key.StartsWith(entry.key))
        {
            this->*entry.field = value;
            return;
        }
    struct NumberKey { const char16_t* key; int IGSPlayerInfo::*field; };
    static const NumberKey numberKeys[] = {
        {u"9 Rated Games", &IGSPlayerInfo::ratedGames},
        {u"9 Wins", &IGSPlayerInfo::wins},
        {u"9 Losses", &IGSPlayerInfo::losses},
    };
    for (const NumberKey& entry : numberKeys)
        if (key.StartsWith(entry.key))
        {
            this->*entry.field = ServerNumber(value);
            return;
        }
    if (key.StartsWith(u"9 Defaults"))
    {
        // The whole text is kept beside the parsed numbers, so wording that ReadDefaults stops at
        // is still available.
        defaults = value;
        ReadDefaults(value, *this);
    }
}
