// The kinds of record the viewer shows: the tree's nodes in their order, the data menu's
// commands and the band's images. A kind's code is the tree node's item data.
#pragma once

#include <array>

#include "com/types.h"
#include "ui/win_types.h"

enum RecordKindCode : SHORT {
    kCashIncomeSummary = 0,
    kRsvIncome = 1,
    kSell = 2,
    kEvent = 3,
    kBadDebts = 4,
    kStafferUse = 5,
    kUserDetails = 6,
    kUnsettledPrepayments = 7,
    kNormalUserIncome = 8,
    kMemberCashIncome = 9,
    kMemberRsvAdvIncome = 10,
    kOtherIncome = 11,
    kTimeCardSaleIncome = 12,
    kGoodsSaleIncome = 13,
    kBriefRecords = 14,
    kMemberCashWithdrawals = 15,
};

struct RecordKind {
    SHORT code;
    const char* title;
    UINT command;  // of the data menu; 0 none
    int bandImage;
    int treeImage;
    bool underCashIncome;  // a child of the cash-income node
};

// In the tree's order.
inline constexpr std::array<RecordKind, 16> kRecordKinds = {{
    {kBriefRecords, "现金结帐简明记录", 0, 9, 9, false},
    {kCashIncomeSummary, "现金收入记录", 0, 0, 0, false},
    {kNormalUserIncome, "普通用户消费收入", 32775, 8, 1, true},
    {kMemberCashIncome, "会员现金消费收入", 32785, 8, 1, true},
    {kMemberRsvAdvIncome, "会员储值卡预收金收入", 32776, 8, 1, true},
    {kTimeCardSaleIncome, "包时间卡销售收入", 32786, 8, 1, true},
    {kGoodsSaleIncome, "小商品销售(现结)", 32787, 8, 1, true},
    {kOtherIncome, "其他收入", 32777, 8, 1, true},
    {kMemberCashWithdrawals, "会员提取现金", 32788, 8, 1, true},
    {kRsvIncome, "储值卡消费记录", 32778, 1, 2, false},
    {kSell, "小卖部销售记录", 32779, 2, 3, false},
    {kEvent, "事件记录", 32780, 3, 4, false},
    {kBadDebts, "坏帐记录", 32781, 4, 5, false},
    {kStafferUse, "工作人员使用记录", 32782, 5, 6, false},
    {kUserDetails, "用户和机器使用详细记录", 32783, 6, 7, false},
    {kUnsettledPrepayments, "未结帐预付款统计", 32784, 7, 8, false},
}};

// The kind of a code; null for none.
inline const RecordKind* FindRecordKind(SHORT code) {
    for (const RecordKind& kind : kRecordKinds)
        if (kind.code == code) return &kind;
    return nullptr;
}
