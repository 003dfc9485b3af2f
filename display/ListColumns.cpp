/*
 * Keeps the titles and property numbers of a list's columns in two parallel arrays whose indexes
 * match those of the attached control, so adding or removing a column changes both sides together.
 * Layout and sort order travel as text: FromText and SortFromText split it and resolve identifiers
 * through PropertyOfIdentifier, while ToText and SortToText write them with IdentifierOf. The
 * control must be set before FromText, because Insert does nothing without one. Sort keys are
 * merely held here as signed numbers; no rows are reordered.
 */
#include "display/ListColumns.h"

#include <algorithm>
#include <string_view>

#include "records/Property.h"

namespace {

// The one-character column codes and the first of the numbers they stand for ("_+" ...).
constexpr std::u16string_view SingleCharacterCodes = u"+-#=@^$~";
// A code's position in the string is added to this number: '+' is 155, '-' 156 and '#' 157, which
// GamesListModel uses for its row-number column. The order of the string therefore must not
// change.
constexpr int FirstSingleCharacterProperty = 155;

// Borrows the characters without copying them, so the WideString must outlive the view and stay
// unchanged meanwhile.
std::u16string_view View(const WideString& text) { return {text.Data(), static_cast<size_t>(text.Length())}; }

WideString FromView(std::u16string_view text)
{
    WideString out;
    out.Append(text.data(), static_cast<int>(text.size()));
    return out;
}

bool IsSortSign(char16_t c) { return c == u'+' || c == u'-'; }

} // namespace

// Tries the "T:" prefix first, then the one-character codes, then a code of one or two ASCII
// characters. The text readers skip an entry that yields 0.
int ListColumns::PropertyOfIdentifier(const WideString& identifier, const WideString& title)
{
    const std::u16string_view id = View(identifier);
    if (id.starts_with(u"T:"))
    {
        WideString tag = id.size() > 2 ? FromView(id.substr(2)) : title;
        if (tag.IsEmpty())
            return 0;
        // The lookup uses the tag with its closing colon, so "T:abc" and "T:abc:" both look up
        // "abc:". IdentifierOf takes the colon off again.
        if (tag[tag.Length() - 1] != u':')
            tag += u':';
        return FindDynamicProperty(tag);
    }
    if (id.size() == 1)
    {
        const size_t k = SingleCharacterCodes.find(id[0]);
        if (k != std::u16string_view::npos)
            return FirstSingleCharacterProperty + static_cast<int>(k);
    }
    // The casts below keep only the low byte, so characters above 0x7f must stop here: U+0144
    // would otherwise turn into 0x44, the letter D.
    if (id.empty() || id.size() > 2 || id[0] > 0x7f || (id.size() == 2 && id[1] > 0x7f))
        return 0;
    return PropertyFromIdent(static_cast<char>(id[0]), id.size() == 2 ? static_cast<char>(id[1]) : 0);
}

WideString ListColumns::IdentifierOf(int property)
{
    WideString out;
    if (property >= Prop::FirstDynamic)
    {
        WideString tag;
        DynamicPropertyName(property, tag);
        if (!tag.IsEmpty() && tag[tag.Length() - 1] == u':')
            tag.Delete(tag.Length() - 1, 1);
        out = u"T:";
        out += tag;
        return out;
    }
    char id[2] = {0, 0};
    PropertyIdent(property, id);
    AppendShortCode(out, id);
    return out;
}

WideString ListColumns::HeaderText(int index) const
{
    return m_titles[index].IsEmpty() ? PropertyName(m_ids[index]) : m_titles[index];
}

void ListColumns::Insert(int position, const WideString& title, int property, int width)
{
    if (m_control == nullptr || m_count >= MaxColumns)
        return;
    const WideString header = title.IsEmpty() ? PropertyName(property) : title;
    const int index = m_control->InsertColumn(position, header, width);
    // The control chooses the index; one above m_count would leave a gap in the arrays.
    if (index < 0 || index > m_count)
        return;
    // Runs from the end so that no entry is overwritten before it is copied: with three columns
    // and index 1, entry 2 goes to 3, then 1 to 2. The MaxColumns test above leaves room for the
    // extra entry.
    for (int k = m_count; k > index; --k)
    {
        m_titles[k] = m_titles[k - 1];
        m_ids[k] = m_ids[k - 1];
    }
    // The title is stored as given, not as shown: an empty one stays empty, so RefreshTitles can
    // fetch the property's name again in a new language.
    m_titles[index] = title;
    m_ids[index] = property;
    ++m_count;
}

void ListColumns::Remove(int property)
{
    const int index = IndexOf(property);
    if (m_control == nullptr || index < 0)
        return;
    m_control->DeleteColumn(index);
    for (int k = index; k + 1 < m_count; ++k)
    {
        m_titles[k] = m_titles[k + 1];
        m_ids[k] = m_ids[k + 1];
    }
    --m_count;
    m_titles[m_count] = WideString();
    m_ids[m_count] = 0;
    m_sortKeys.clear();
}

int ListColumns::ColumnIdAt(int index) const { return index >= 0 && index < m_count ? m_ids[index] : 0; }

int ListColumns::IndexOf(int property) const
{
    for (int k = 0; k < m_count; ++k)
        if (m_ids[k] == property)
            return k;
    return -1;
}

WideString ListColumns::TitleAt(int index) const
{
    if (index < 0 || index >= m_count)
        return WideString();
    return HeaderText(index);
}

void ListColumns::SetTitle(int index, const WideString& text)
{
    if (index < 0 || index >= m_count)
        return;
    WideString title = text;
    title.Replace(u',', u'_');
    title.Replace(u';', u'_');
    title.Replace(u':', u'_');
    // Stored even without a control. An empty text brings back the property's own name through
    // HeaderText.
    m_titles[index] = title;
    if (m_control != nullptr)
        m_control->SetColumnHeader(index, HeaderText(index));
}

void ListColumns::RefreshTitles()
{
    if (m_control == nullptr)
        return;
    for (int k = 0; k < m_count; ++k)
        m_control->SetColumnHeader(k, HeaderText(k));
}

void ListColumns::ToText(WideString& text) const
{
    text = WideString();
    if (m_control == nullptr)
        return;
    // FromText appends entries in the order they are written, so after a reload the arrangement
    // the user saw becomes the creation order.
    for (int index : m_control->ColumnOrder())
    {
        if (index < 0 || index >= m_count || m_ids[index] == 0)
            continue;
        const int width = m_control->ColumnWidth(index);
        if (width <= 0)
            continue;
        text += m_titles[index];
        text += u',';
        text += IdentifierOf(m_ids[index]);
        text += u',';
        text.AppendInt(width);
        text += u';';
    }
}

void ListColumns::FromText(const WideString& text)
{
    // Deletes from the last column down, so that the indexes still to be deleted do not shift.
    for (int k = m_count - 1; k >= 0; --k)
    {
        if (m_control != nullptr)
            m_control->DeleteColumn(k);
        m_titles[k] = WideString();
        m_ids[k] = 0;
    }
    m_count = 0;

    const std::u16string_view all = View(text);
    size_t pos = 0;
    // One entry per round. In "Date,DT,80;,PB,;" the first two commas are at 4 and 7, the width is
    // 80 and the next round starts at 11, where the title is empty and the missing width becomes
    // 100.
    while (pos < all.size())
    {
        const size_t titleEnd = all.find(u',', pos);
        if (titleEnd == std::u16string_view::npos)
            break;
        const size_t idStart = titleEnd + 1;
        const size_t idEnd = all.find(u',', idStart);
        if (idEnd == std::u16string_view::npos)
            break;
        const WideString title = FromView(all.substr(pos, titleEnd - pos));
        const WideString identifier = FromView(all.substr(idStart, idEnd - idStart));
        int widthPos = static_cast<int>(idEnd + 1);
        int width = 0;
        if (!text.ReadInt(widthPos, width) || width <= 0)
            width = DefaultWidth;
        const int property = PropertyOfIdentifier(identifier, title);
        if (property != 0)
            Insert(m_count, title, property, width);
        const size_t end = all.find(u';', idStart);
        // A last entry without ';' has already been inserted by now; only the reading ends.
        if (end == std::u16string_view::npos)
            break;
        pos = end + 1;
    }
}

void ListColumns::SortToText(WideString& text) const
{
    text = WideString();
    for (int key : m_sortKeys)
    {
        text += key < 0 ? u'-' : u'+';
        text += IdentifierOf(std::abs(key));
    }
}

void ListColumns::SortFromText(const WideString& text)
{
    m_sortKeys.clear();
    const std::u16string_view all = View(text);
    size_t pos = 0;
    while (pos < all.size() && IsSortSign(all[pos]))
    {
        const bool descending = all[pos] == u'-';
        const size_t start = pos + 1;
        // The codes "_+" and "_-" hold a sign themselves, and so does the one-character code
        // of a column: a registered two-character code is taken whole, and an identifier has
        // at least one character before the next sign may end it.
        size_t end = start + 1;
        if (start + 2 <= all.size() && !all.substr(start).starts_with(u"T:") &&
            PropertyOfIdentifier(FromView(all.substr(start, 2)), WideString()) != 0)
            end = start + 2;
        else
            while (end < all.size() && !IsSortSign(all[end]))
                ++end;
        // A sign at the very end of the text puts end one past it; the clamp makes the identifier
        // empty, which resolves to 0 and is skipped.
        end = std::min(end, all.size());
        const int property = PropertyOfIdentifier(FromView(all.substr(start, end - start)), WideString());
        if (property != 0)
            m_sortKeys.push_back(descending ? -property : property);
        pos = end;
    }
}

void ListColumns::SortBy(int property)
{
    if (m_sortKeys.empty())
    {
        m_sortKeys.push_back(property);
        return;
    }
    if (std::abs(m_sortKeys.front()) == property)
    {
        m_sortKeys.front() = -m_sortKeys.front();
        return;
    }
    // Removes the property in either direction before it goes to the front, so it never becomes a
    // second key. With keys DT, -RE, sorting by RE gives RE, DT; sorting by RE again gives -RE,
    // DT.
    std::erase_if(m_sortKeys, [property](int key) { return key == property || key == -property; });
    m_sortKeys.insert(m_sortKeys.begin(), property);
}
