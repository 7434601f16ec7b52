#include "CheckOutSteps.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include "CServerContext.h"
#include "DeskCalls.h"
#include "desk/CCashCalcDlg.h"
#include "desk/DeskAmounts.h"
#include "ui/dialog.h"
#include "ui/modal_driver.h"

void AddCheckOutButtons(CDialog& dialog, QBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    auto button = [&](const char* text, UINT id) {
        auto* widget = new QPushButton(text, dialog.Dialog());
        dialog.AttachButton(widget, id);
        row->addWidget(widget);
        return widget;
    };
    button("结帐(&P)", IDOK)->setDefault(true);
    button("作为坏帐(&B)", 1142);
    button("包时段(&F)...", 1271);
    button("详细(&D)...", 1143);
    button("取消", IDCANCEL);
    layout->addLayout(row);
}

Ibus_UserCPtr UserOrGone(CDialog& dialog, CServerContext& context, const std::string& userID) {
    auto user = FindDeskUser(context, userID);
    if (user) return user;
    AfxMessageBox("该用户不存在！");
    dialog.EndDialog(IDCANCEL);
    return user;
}

void ConvertToFixedTm(CServerContext& context, DeskServices& services, Ibus_UserCPtr& user,
                      const CBeginFixedTmDlg::Settlement& amounts,
                      const CBeginFixedTmDlg& package) {
    user.ToFixedTm(context.CurDuty.get(), context.ConnControl.get(), context.ConnBusiness.get(),
                   context.ConnCommodity.get(), context.ConnMember.get(), amounts[0], amounts[1],
                   amounts[2], amounts[3], amounts[4], amounts[5], amounts[6], amounts[7],
                   package.m_cyCashPart, package.m_cyRsvPart, desk::MinutesUntil(package.m_EndTm),
                   0);
    services.RefreshUser(user.GetUserID().utf8());
}

void ShowCashCalculator(CDialog& dialog, CServerContext& context, CY amount, UINT factId) {
    CCashCalcDlg calculator(context.CurrencyUtil, amount, &dialog);
    calculator.DoModal();
    dialog.GetDlgItem(factId)->setFocus();
}
