// The resources and commands of the goods program, by the numbers its frame and dialogs use.
#pragma once

#include "ui/win_types.h"

enum GoodsResource : UINT {
    IDR_MAINFRAME = 128,  // the frame's menu and icon; also the goods node's icon
    IDB_TOOLBAR = 130,
    IDB_TOOLBAR_HOT = 131,
    IDR_QUERY_MENU = 134,
    IDR_ACCELERATORS = 146,
    IDR_GOODS_POPUP = 147,
    IDR_DISCOUNT_POPUP = 148,
    IDR_STORAGE_POPUP = 149,
    IDR_STOCK_POPUP = 150,
    IDR_CHECK_POPUP = 151,
    IDR_SELL_POPUP = 152,
    IDI_STOCK = 156,
    IDI_STORAGE = 157,
    IDI_SELL = 158,
    IDI_CHECK = 159,
    IDI_DISCOUNT = 161,
    IDI_VERIFY = 168,
};

enum GoodsCommand : UINT {
    ID_DEFINE_COMMODITY = 32771,
    ID_SET_DISCOUNT = 32772,
    ID_STOCK = 32773,
    ID_STOCK_CHECK = 32774,
    ID_DATA_DELETE = 32775,
    ID_DATA_BACKUP = 32776,
    ID_DATA_RESTORE = 32777,
    ID_DATA_REPORT = 32778,
    ID_QUERY_STOCK = 32779,
    ID_QUERY_SELL = 32780,
    ID_QUERY_CHECK = 32781,
    ID_QUERY = 57355,
};

// The tree's nodes; the number is also the item data and the image of the node.
enum GoodsNode : short {
    kNoNode = -1,
    kNodeGoods = 0,
    kNodeDiscount = 1,
    kNodeStorage = 2,
    kNodeStock = 3,
    kNodeSell = 4,
    kNodeCheck = 5,
};
inline constexpr int kNodeCount = 6;

// The node's tree text and icon resource.
const char* NodeText(int node);
UINT NodeIcon(int node);
