// What a report-style list shows: its headings with their widths and its cells, row by row.
#pragma once

#include <string>
#include <vector>

#include "ui/list_ctrl.h"

namespace records_testing {

using Rows = std::vector<std::vector<std::string>>;
// Compares title and width together, so a test on headings also notices a changed width.
struct Heading {
    std::string title;
    int width;
    bool operator==(const Heading&) const = default;
};
using Headings = std::vector<Heading>;

inline Headings HeadingsOf(const CListCtrl& list) {
    Headings headings;
    for (int c = 0; c < list.GetHeaderCtrl()->GetItemCount(); ++c) {
        HDITEM item;
        // The mask tells GetItem which members to fill; both the text and the width are read
        // below.
        item.mask = HDI_TEXT | HDI_WIDTH;
        list.GetHeaderCtrl()->GetItem(c, &item);
        headings.push_back({item.pszText, item.cxy});
    }
    return headings;
}

inline Rows RowsOf(const CListCtrl& list) {
    Rows rows;
    for (int r = 0; r < list.GetItemCount(); ++r) {
        rows.emplace_back();
        // Takes a cell for each column, even an empty one, so all rows have the same length.
        for (int c = 0; c < list.GetColumnCount(); ++c)
            rows.back().push_back(list.GetItemText(r, c));
    }
    return rows;
}

// Each cell is followed by a bar, the last one too: a row of "a" and "b" prints as "a | b | " and
// a line break.
inline std::string Printed(const Rows& rows) {
    std::string text;
    for (const auto& row : rows) {
        for (const auto& cell : row) text += cell + " | ";
        text += "\n";
    }
    return text;
}

}  // namespace records_testing
