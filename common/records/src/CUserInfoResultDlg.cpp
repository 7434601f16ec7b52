/*
 * Shows queried user records in an upper list and, on a click, the machine use of the chosen
 * check-out in a lower one. The constructor builds both lists; OnInitDialog sets their columns and
 * fills the upper one from the recordset the dialog keeps. A click takes the check-out number from
 * the row's first cell, and FillUseHistoryList reads that check-out's periods through the holder.
 * The report is written from the same kept recordset, without running the query again.
 */
#include "common_records/CUserInfoResultDlg.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <vector>

#include "common_records/ListRows.h"
#include "common_records/RecordRows.h"
#include "common_records/RecordsHolder.h"
#include "common_reports/CHtmlReport.h"
#include "common_reports/ReportRun.h"
#include "ui/list_ctrl.h"
#include "ui/wait_cursor.h"

namespace {

// The id must belong to a QLabel of this dialog, since the cast does not check it.
void SetLabel(const CDialog& dialog, int id, const std::string& text) {
    static_cast<QLabel*>(dialog.GetDlgItem(id))->setText(QString::fromStdString(text));
}

CListCtrl* AddList(QWidget* parent, int id) {
    auto* list = new CListCtrl(parent);
    ui::SetControlId(list, id);
    list->ModifyStyle(0, LVS_REPORT | LVS_NOSORTHEADER);
    return list;
}

}  // namespace

CUserInfoResultDlg::CUserInfoResultDlg(_RecordsetPtr records, const IRecordsHolder& holder,
                                       bool reportButton, CWnd* parent)
    : CDialog(IDD_USER_INFO_RESULT, parent), m_pRecordset(std::move(records)), holder_(holder) {
    SetWindowText("用户详细记录查询结果");
    QDialog* window = Dialog();
    window->resize(712, 541);
    auto* layout = new QVBoxLayout(window);
    auto* top = new QHBoxLayout;
    // The number in this caption is replaced once FillUserList has run.
    auto* usersCaption = new QLabel("用户详细记录(100条)：", window);
    ui::SetControlId(usersCaption, IDC_USER_INFO_USERS_CAPTION);
    top->addWidget(usersCaption, 1);
    if (reportButton) {
        auto* report = new QPushButton("查询结果存为报表(&R)", window);
        AttachButton(report, IDC_USER_INFO_REPORT);
        top->addWidget(report);
        // The command is bound only together with its button.
        OnCommandId(IDC_USER_INFO_REPORT, [this] { OnReport(); });
    }
    layout->addLayout(top);
    CListCtrl* users = AddList(window, IDC_USER_INFO_USERS);
    // 154 here and 144 below are stretch factors: the two lists share the free height in that
    // ratio, whatever the window's size.
    layout->addWidget(users, 154);
    auto* usesCaption = new QLabel("用户使用机器历史记录", window);
    ui::SetControlId(usesCaption, IDC_USER_INFO_USES_CAPTION);
    layout->addWidget(usesCaption);
    layout->addWidget(AddList(window, IDC_USER_INFO_USES), 144);
    // (2) a click of the mouse, not a change of the selection.
    users->onClick = [this](int) { OnClickUserList(); };
}

CUserInfoResultDlg::~CUserInfoResultDlg() = default;

CListCtrl& CUserInfoResultDlg::GetUserList() const {
    return *static_cast<CListCtrl*>(GetDlgItem(IDC_USER_INFO_USERS));
}

CListCtrl& CUserInfoResultDlg::GetUseList() const {
    return *static_cast<CListCtrl*>(GetDlgItem(IDC_USER_INFO_USES));
}

BOOL CUserInfoResultDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (CListCtrl* list : {&GetUserList(), &GetUseList()})
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
    // The columns are set once, here; a click later replaces rows only.
    records::InsertUseHistoryColumns(GetUseList());
    // The true must match the one given to UserInfoCells in FillUserList: it adds the duty date
    // and the cafe, so heading and cells stay the same length.
    records::InsertUserInfoColumns(GetUserList(), true);
    FillUserList();
    return TRUE;
}

void CUserInfoResultDlg::FillUserList() {
    if (!m_pRecordset) com::RaiseError(E_POINTER, IID__Recordset);
    CWaitCursor wait;
    CListCtrl& list = GetUserList();
    // The fields are looked up once before the loop; Read then fills the cells from whichever
    // record is current.
    const records::UserInfoCells user(m_pRecordset, holder_, true);
    std::vector<std::string> cells;
    for (; !m_pRecordset.GetEOF(); m_pRecordset.MoveNext()) {
        user.Read(cells);
        list.InsertItem(list.GetItemCount(), cells);
    }
    SetLabel(*this, IDC_USER_INFO_USERS_CAPTION,
             "用户详细记录(" + std::to_string(m_pRecordset.GetRecordCount()) + ")条");
}

void CUserInfoResultDlg::OnClickUserList() {
    CListCtrl& list = GetUserList();
    const int row = list.GetNextItem(-1, LVNI_SELECTED);
    // With no row selected the lower list and its caption keep what they show.
    if (row < 0) return;
    // The number is read back from the list's text, so column 0 must remain the check-out number;
    // a text without leading digits would give 0.
    const LONG checkOutID = std::strtol(list.GetItemText(row, 0).c_str(), nullptr, 10);
    SetLabel(*this, IDC_USER_INFO_USES_CAPTION,
             "“" + std::to_string(checkOutID) + "”用户使用机器历史记录");
    FillUseHistoryList(checkOutID);
}

void CUserInfoResultDlg::FillUseHistoryList(LONG checkOutID) {
    CWaitCursor wait;
    CListCtrl& list = GetUseList();
    // The old rows go before the new ones are read, so a failed read leaves the list empty rather
    // than showing another user's periods under the new caption.
    list.DeleteAllItems();
    records::AddUseHistoryRows(list, holder_, checkOutID);
}

void CUserInfoResultDlg::OnReport() {
    const reports::ReportRun run{holder_.ProgramFolder(), "", reports::kFailedCaption};
    // The report object lives for this one call and borrows the recordset; the dialog keeps its
    // own reference.
    reports::RunReport(this, run, [this](const std::string& path) {
        CHtmlReport report(holder_.Currency(), holder_.BusinessConnection(),
                           holder_.ProgramFolder());
        return report.WriteUserInfo(m_pRecordset.get(), path);
    });
}
