// The form of the member amount dialogs (a top-up, a withdrawal): a group titled "会员 <number>"
// (and the member's name when a Member connection is given) with rows of a label and a shown
// amount or the amount edit, then OK and Cancel; on opening the balance in its labels and the
// edit (at most 8 characters) focused.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "ADODBPtr.h"
#include "SappetaPtr.h"
#include "com/types.h"
#include "ui/win_types.h"

class CDialog;

struct MemberAmountRow {
    const char* label;
    UINT id;
    bool edit = false;  // the amount edit; otherwise a shown amount
};

void BuildMemberAmountForm(CDialog& dialog, UINT groupId,
                           std::initializer_list<MemberAmountRow> rows);
// The group's title, the balance in each of the shown labels given, the edit's limit and focus.
// Without a Member connection the title names the number alone.
void OpenMemberAmountForm(CDialog& dialog, const Ibus_CurrencyCPtr& currency,
                          _Connection* memberConnection, UINT groupId, const std::string& memberID,
                          CY balance, std::initializer_list<UINT> balanceIds, UINT amountId);
// The amount typed so far, read quietly while typing ("-", "12." are on their way to an
// amount; OK validates): empty is 0, a text that is no amount yet gives nothing.
std::optional<std::int64_t> TypedAmount(CDialog& dialog, UINT amountId);
// OK's refusal of less than nothing, with the focus back on the edit; true when refused.
bool RefuseBelowZero(CDialog& dialog, std::int64_t amount, UINT amountId);
