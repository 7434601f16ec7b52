// The steps the single check-outs (ordinary and member) take alike.
#pragma once

#include <string>

#include "CBeginFixedTmDlg.h"
#include "SappetaPtr.h"

class CDialog;
class QBoxLayout;
class CServerContext;
class DeskServices;

// "结帐(&P)" (default), "作为坏帐(&B)", "包时段(&F)...", "详细(&D)..." and "取消" in a row,
// with the ids of both check-outs (1142, 1271, 1143).
void AddCheckOutButtons(CDialog& dialog, QBoxLayout* layout);

// The logged-on user of that number; gone: "该用户不存在！" and the dialog ends as cancelled.
Ibus_UserCPtr UserOrGone(CDialog& dialog, CServerContext& context, const std::string& userID);
// Converts the user into the confirmed package with the settlement the package was shown; the
// conversion fires no user event, so the row is redrawn here.
void ConvertToFixedTm(CServerContext& context, DeskServices& services, Ibus_UserCPtr& user,
                      const CBeginFixedTmDlg::Settlement& amounts, const CBeginFixedTmDlg& package);
// The calculator on the actual amount; the focus returns to the amount's edit.
void ShowCashCalculator(CDialog& dialog, CServerContext& context, CY amount, UINT factId);
