// The column set of a report-style list (games, players, files, translations): which
// property each column shows, under which title and width, in which order, and by which
// properties the list is sorted. A games tab keeps the columns as a layout text (per column
// "title,identifier,width;") and the sort order as a sort text ("+DT-RE"). The list window
// itself is reached through ListColumnControl; without one, nothing changes columns.
// GUI thread only.
#pragma once

#include <vector>

#include "foundation/WideString.h"

// The header of a list window, as the column set needs it. Indexes are the control's own
// column indexes (creation order), not the order the user sees.
class ListColumnControl
{
public:
    virtual ~ListColumnControl() = default;
    // Inserts a left-aligned column before position (a width of -1 leaves the control's
    // default); the index it got, or -1 when it could not.
    virtual int InsertColumn(int position, const WideString& header, int width) = 0;
    virtual bool DeleteColumn(int index) = 0;
    virtual void SetColumnHeader(int index, const WideString& header) = 0;
    // Column indexes in the order the user sees them.
    virtual std::vector<int> ColumnOrder() const = 0;
    virtual int ColumnWidth(int index) const = 0;
};

class ListColumns
{
public:
    static constexpr int MaxColumns = 50;
    // Width of a column whose layout entry gives none.
    static constexpr int DefaultWidth = 100;

    ListColumns() = default;
    ListColumns(const ListColumns&) = delete;
    ListColumns& operator=(const ListColumns&) = delete;

    void SetControl(ListColumnControl* control) { m_control = control; }
    ListColumnControl* Control() const { return m_control; }

    int Count() const { return m_count; }
    // An empty title shows the property's display name. width -1: the control's default.
    void Insert(int position, const WideString& title, int property, int width);
    // Removes the first column showing the property; any removal empties the sort order.
    void Remove(int property);
    int ColumnIdAt(int index) const;
    int IndexOf(int property) const;
    WideString TitleAt(int index) const;
    // ',', ';' and ':' would break the layout text and become '_'.
    void SetTitle(int index, const WideString& text);
    // Sets every header text again (after the interface language changed).
    void RefreshTitles();

    void ToText(WideString& text) const;
    // Replaces every column by those of a layout text; reading stops at a malformed entry.
    void FromText(const WideString& text);
    void SortToText(WideString& text) const;
    void SortFromText(const WideString& text);
    // The property becomes the first sort key, ascending; when it already is, its direction
    // turns.
    void SortBy(int property);
    // Signed property numbers, first key first: negative sorts descending.
    const std::vector<int>& SortKeys() const { return m_sortKeys; }

    // The property an identifier of a layout or sort text names ("DT", "_#", '#', "T:tag"),
    // 0 when none; a bare "T:" takes title as the tag.
    static int PropertyOfIdentifier(const WideString& identifier, const WideString& title);
    // The identifier written for a property: its registered code, or "T:" and the tag.
    static WideString IdentifierOf(int property);

private:
    WideString HeaderText(int index) const;

    ListColumnControl* m_control = nullptr;
    int m_count = 0;
    WideString m_titles[MaxColumns];
    int m_ids[MaxColumns] = {};
    std::vector<int> m_sortKeys;
};
