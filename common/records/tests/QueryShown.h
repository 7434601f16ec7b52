// What a query command's result dialog showed, captured while it runs: its caption, its columns,
// the first cell of each row, the count line and whether it has the report button.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "common_records/CQueryResultBase.h"
#include "common_records/CUserInfoResultDlg.h"
#include "ui/list_ctrl.h"
#include "ui_testing/dialog_script.h"
#include "ui_testing/scripted_modal_driver.h"

namespace records_testing {

struct QueryShown {
    std::string caption;
    int columns = 0;
    std::vector<std::string> first;
    std::string count;
    bool reportButton = false;
};

using Script = std::function<void(ui_testing::DialogScript&)>;

// Queues the condition dialog's script, then 确定, and the capture of the result that follows
// (inResult runs inside it); the caller runs the command.
inline void ExpectQuery(ui_testing::ScriptedModalDriver& driver, const Script& conditions,
                        QueryShown& shown, const Script& inResult = {}) {
    driver.OnNextDialog([conditions](ui_testing::DialogScript& s) {
        if (conditions) conditions(s);
        s.Click(IDOK);
    });
    driver.OnNextDialog([&shown, inResult](ui_testing::DialogScript& s) {
        shown.caption = s.Dialog().Dialog()->windowTitle().toStdString();
        CListCtrl* list = nullptr;
        if (auto* users = dynamic_cast<CUserInfoResultDlg*>(&s.Dialog())) {
            list = &users->GetUserList();
            shown.count = s.Text(IDC_USER_INFO_USERS_CAPTION);
            shown.reportButton = s.Dialog().GetDlgItem(IDC_USER_INFO_REPORT) != nullptr;
        } else {
            list = &dynamic_cast<CQueryResultBase&>(s.Dialog()).GetList();
            shown.count = s.Text(IDC_RESULT_COUNT);
            shown.reportButton = s.Dialog().GetDlgItem(IDC_RESULT_REPORT) != nullptr;
        }
        shown.columns = list->GetColumnCount();
        for (int r = 0; r < list->GetItemCount(); ++r)
            shown.first.push_back(list->GetItemText(r, 0));
        if (inResult) inResult(s);
    });
}

// A duty number typed in the duty-number mode.
inline Script ByDutyNumber(std::string number) {
    return [number](ui_testing::DialogScript& s) {
        s.Click(1012);
        s.Type(1016, number);
    };
}

}  // namespace records_testing
