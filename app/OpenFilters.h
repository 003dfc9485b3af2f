// The rows of the Open dialog's file-type list, in their order: a label (string id) and the
// patterns the row shows. The first row is "All Files"; the chosen row is kept in option
// FileOpenFilterIndex for the next time.
#pragma once

#include <span>

struct OpenFilterRow
{
    int labelId;
    const char* patterns;
};

inline std::span<const OpenFilterRow> OpenDialogFilters()
{
    static constexpr OpenFilterRow rows[] = {
        {3270, "*.*"},
        {3271, "*.sgf;*.mwc;*.mwd;*.mgt;*.go;*.prb;*.ugf;*.ugi;*.ugz;*.ngf"},
        {3096, "*.sgf"},
        {3272, "*.mwc"},
        {3274, "*.ugf;*.ugi;*.ugz"},
        {3293, "*.ngf"},
        {3275, "*.go"},
        {3276, "*.prb"},
        {3277, "lv*.*"},
    };
    return rows;
}
