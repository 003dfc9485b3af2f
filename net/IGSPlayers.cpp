// IGSConnection: the who and user answers into the server tab's player list. Players join
// unsorted and unannounced; the end of the answer filters, sorts and announces the list once,
// so an answer of thousands of players costs time in proportion to its length.
#include "net/IGSConnection.h"

#include "foundation/NarrowString.h"
#include "library/PlayerArray.h"
#include "net/ServerText.h"

namespace {

constexpr int MaxPlayerCount = 10000000;

// At most the first bytes of a short field, as the player record keeps them.
std::string Field(const WideString& text)
{
    return NarrowString(text, 65001).Data();
}

WideString Cut(const WideString& text, int first, int count)
{
    if (first >= text.Length())
        return WideString();
    WideString part(text.Data() + first, std::min(count, text.Length() - first));
    part.TrimLeft();
    part.TrimRight();
    return part;
}

// A game number of the user list, "-" for none.
int ReadGameColumn(const WideString& text, int& pos)
{
    int number = -1;
    WideString token;
    int start = pos;
    if (ReadBoundedNumber(text, pos, MaxPlayerCount, number))
        return number;
    pos = start;
    text.ReadToken(pos, token);
    return -1;
}

} // namespace

int IGSConnection::HandleUserLine(const WideString& line)
{
    m_userListAsked = false;
    int pos = 3;
    WideString name;
    if (!line.ReadToken(pos, name))
        return 0;
    if (name == u"Name" || name == u"********" || !m_players)
        return 3;
    // The columns count bytes of the server's code page: a wide character takes two.
    std::string bytes = EncodeServerText(m_codePage, line);
    if (bytes.size() < 31)
        return 0;
    WideString info = DecodeServerText(m_codePage, bytes.substr(15, 15));
    info.TrimLeft();
    info.TrimRight();
    WideString rest = DecodeServerText(m_codePage, bytes.substr(31));
    WideString country = Cut(rest, 0, 7);
    int at = std::min(7, rest.Length());
    WideString rank, idle, flags, language;
    int won = 0, lost = 0;
    if (!rest.ReadPatternToken(at, rank) || !ReadBoundedNumber(rest, at, MaxPlayerCount, won)
        || !rest.SkipPast(at, u'/') || !ReadBoundedNumber(rest, at, MaxPlayerCount, lost))
        return 0;
    int observed = ReadGameColumn(rest, at);
    int played = ReadGameColumn(rest, at);
    rest.ReadToken(at, idle);
    rest.ReadWord(at, flags);
    rest.ReadToken(at, language);
    if (m_listedPlayers++ == 0)
        m_players->Clear(true);
    m_players->SetServerPlayer(name, Field(flags).c_str(), Field(idle).c_str(), Field(rank).c_str(), info,
                               Field(country).c_str(), Field(language).c_str(), won, lost, played, observed, false);
    if (name == m_user)
        m_availability = flags.Contains(u"!") ? 2 : (!flags.Contains(u"X") && played < 0) ? 3 : 1;
    return 3;
}

int IGSConnection::HandleWhoLine(const WideString& line)
{
    if (!m_players)
        return 3;
    int start = 4;
    for (int half = 0; half < 2 && start < line.Length(); ++half)
    {
        WideString flags = Cut(line, start, 2);
        if (flags == u"In")
        {
            m_players->Clear(true);
            return 3;
        }
        int pos = start + 11;
        WideString name, idle, rank;
        if (pos > line.Length() || !line.ReadToken(pos, name) || name == u"********")
            return 3;
        line.ReadToken(pos, idle);
        line.ReadPatternToken(pos, rank);
        m_players->SetServerPlayer(name, Field(flags).c_str(), Field(idle).c_str(), Field(rank).c_str(),
                                   WideString(), "", "", 0, 0, -1, -1, false);
        int bar = line.Find(u'|');
        if (bar < 0)
            break;
        start = bar + 3;
    }
    return 3;
}
