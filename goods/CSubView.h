// The detail list below the main list: the items of one purchase or one stock-taking.
#pragma once

#include <initializer_list>
#include <utility>

#include "com/types.h"
#include "ui/views.h"

class CSubView : public CListView {
public:
    CSubView();

    void OnInitialUpdate() override;
    void FillStockItemList(LONG stockID);
    void FillCheckItemList(LONG checkID);
    // Every row and every column.
    void ClearList();

private:
    // An empty list with these columns (heading, width).
    void StartList(std::initializer_list<std::pair<const char*, int>> columns);
};
