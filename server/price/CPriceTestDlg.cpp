/*
 * Computes what a customer of a chosen type would pay for a list of made-up use records. The
 * operator collects them in a list control, whose four text columns are their only store, and
 * OnTest hands them to RunPriceTest. That function writes them to the database as rows of the user
 * kPriceTestUserID, has PriceStandard price them there and rounds the amount, while a TestUserRows
 * object clears that user's rows before and after. The prices are those of the context's
 * PriceStandard; no CPriceSetting takes part.
 */
#include "CPriceTestDlg.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <iostream>

#include "CServerContext.h"
#include "PriceDialogParts.h"
#include "SettingsRecords.h"
#include "StringTable.h"
#include "TessalyPtr.h"
#include "clock/clock.h"
#include "common_binding/Binding.h"
#include "common_controls/ColorStatic.h"
#include "common_settings/CorvalaConfig.h"
#include "text/ole_date.h"
#include "ui/combo_box.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui/top_level_errors.h"

using namespace price_ui;

std::string FormatUseRecordTime(DATE time) { return text::FormatDate(time, kUseRecordTimeFormat); }

// Exactly six conversions must succeed. The closing %c catches anything after the seconds: a text
// ending in 8:30:00x gives seven and is refused, as is a trailing space, while one ending in 8:30
// gives five. Whether the numbers form a date is left to PartsToDate. When the scan fails, time
// keeps its value.
bool ParseUseRecordTime(const std::string& text, DATE& time) {
    text::DateParts parts{};
    char rest = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &parts.year, &parts.month, &parts.day,
                    &parts.hour, &parts.minute, &parts.second, &rest) != 6)
        return false;
    return text::PartsToDate(parts, &time);
}

namespace {

// The control id is what lets the handlers find the box again through GetDlgItem and cast it back
// to CComboBox.
CComboBox* Combo(int id, QWidget* parent) {
    auto* combo = new CComboBox(parent);
    ui::SetControlId(combo, id);
    return combo;
}

// The names of the readable records "<section>0" .. of a list of corvala.cfg.
template <class Record>
std::vector<std::string> ListNames(const std::string& cfgPath, const char* section) {
    const CorvalaConfig file(cfgPath);
    std::vector<std::string> names;
    // A section without Count gives an empty list. An unreadable record is skipped: with three
    // records and number 1 unreadable, the names of 0 and 2 come back as entries 0 and 1, so an
    // index in the result is not a record number.
    const int count = file.ReadInt(section, "Count", 0);
    for (int i = 0; i < count; ++i)
        if (auto item = file.ReadRecord<Record>(section, (section + std::to_string(i)).c_str()))
            names.push_back(item->Name);
    return names;
}

}  // namespace

CAddUseRecordDlg::CAddUseRecordDlg(const CServerContext& context, CWnd* parent)
    : CDialog(IDD_ADD_USE_RECORD, parent), context_(context) {
    // Both times start at the same moment, so a use gets a length only when the operator edits one
    // of them.
    m_BeginTm = m_EndTm = timekeeping::NowDate();
    SetWindowText("添加用户使用记录");
    auto* layout = new QVBoxLayout(Dialog());
    auto* group = new QGroupBox("使用记录", Dialog());
    auto* grid = new QGridLayout(group);
    const std::pair<const char*, QWidget*> rows[] = {
        {"机器类型：", Combo(IDC_RECORD_MACHINE_TYPE, group)},
        {"使用方式：", Combo(IDC_RECORD_USE_MODE, group)},
        {"开始时间：", Edit(*this, IDC_RECORD_BEGIN, group)},
        {"结束时间：", Edit(*this, IDC_RECORD_END, group)}};
    int row = 0;
    for (const auto& [label, field] : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), group), row, 0);
        grid->addWidget(field, row++, 1);
    }
    layout->addWidget(group);
    layout->addLayout(OkCancelRow(*this));
}

BOOL CAddUseRecordDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* machines = static_cast<CComboBox*>(GetDlgItem(IDC_RECORD_MACHINE_TYPE));
    for (const std::string& name : ListNames<MachineTypeItem>(context_.GetCfgPath(), "MachineType"))
        machines->AddString(name);
    machines->SetCurSel(0);
    auto* modes = static_cast<CComboBox*>(GetDlgItem(IDC_RECORD_USE_MODE));
    // These texts are more than labels: the chosen one travels through the record list to
    // GetUseModeCode, so it has to stay a name which that function knows.
    modes->AddString(LoadResourceString(IDS_USEMODE_LAN));
    modes->AddString(LoadResourceString(IDS_USEMODE_INTERNET));
    modes->SetCurSel(0);
    SetDlgItemText(IDC_RECORD_BEGIN, FormatUseRecordTime(m_BeginTm));
    SetDlgItemText(IDC_RECORD_END, FormatUseRecordTime(m_EndTm));
    return TRUE;
}

void CAddUseRecordDlg::OnOK() {
    // Both times are parsed before anything else is taken, and the first bad field keeps the
    // dialog open with the focus on it. CPriceTestDlg goes on with the texts and not with the DATE
    // members, so RunPriceTest parses them a second time.
    for (const auto& [id, time] :
         {std::pair{IDC_RECORD_BEGIN, &m_BeginTm}, std::pair{IDC_RECORD_END, &m_EndTm}}) {
        if (!ParseUseRecordTime(GetDlgItemText(id), *time)) {
            AfxMessageBox("请输入一个日期和时间。", MB_ICONEXCLAMATION);
            GetDlgItem(id)->setFocus();
            return;
        }
    }
    auto* machines = static_cast<CComboBox*>(GetDlgItem(IDC_RECORD_MACHINE_TYPE));
    auto* modes = static_cast<CComboBox*>(GetDlgItem(IDC_RECORD_USE_MODE));
    // GetCurSel is negative when the configuration gave no names; the record then carries an empty
    // machine type.
    m_MachineType = machines->GetCurSel() >= 0 ? machines->GetLBText(machines->GetCurSel()) : "";
    m_UseMode = modes->GetCurSel() >= 0 ? modes->GetLBText(modes->GetCurSel()) : "";
    m_BeginText = GetDlgItemText(IDC_RECORD_BEGIN);
    m_EndText = GetDlgItemText(IDC_RECORD_END);
    EndDialog(IDOK);
}

CPriceTestDlg::CPriceTestDlg(CServerContext& context, CWnd* parent)
    : CDialog(IDD_PRICE_TEST, parent), context_(context) {
    SetWindowText("测试价格设置");
    auto* layout = new QVBoxLayout(Dialog());
    auto* data = new QGroupBox("模拟数据", Dialog());
    auto* dataGrid = new QGridLayout(data);
    dataGrid->addWidget(new QLabel("用户类型：", data), 0, 0);
    dataGrid->addWidget(Combo(IDC_TEST_USER_TYPE, data), 0, 1);
    dataGrid->addWidget(new QLabel("用户使用记录：", data), 1, 0);
    list_ = List(*this, IDC_USE_RECORDS, data);
    dataGrid->addWidget(list_, 2, 0, 1, 3);
    dataGrid->addWidget(Button(*this, IDC_ADD_USE_RECORD, "添加使用记录", data), 3, 1);
    dataGrid->addWidget(Button(*this, IDC_DELETE_USE_RECORD, "删除", data), 3, 2);
    layout->addWidget(data);

    auto* result = new QGroupBox("测试结果", Dialog());
    auto* resultRow = new QHBoxLayout(result);
    QPushButton* test = Button(*this, IDC_RUN_TEST, "", result);
    test->setIcon(Icon(PriceIcon::Test));
    resultRow->addWidget(test);
    result_ = new CColorStatic(result);
    ui::SetControlId(result_, IDC_TEST_RESULT);
    resultRow->addWidget(result_, 1);
    layout->addWidget(result);

    auto* hint = new QGroupBox("提示", Dialog());
    auto* hintLayout = new QVBoxLayout(hint);
    auto* hintText = new QLabel(
        "算法按用户类型、机器类型和使用方式匹配价格方案。实际使用中，顾客可能因调换机器或更改使用"
        "方式而使计费标准发生变化。这种情况可以通过添加使用记录来模拟。算法将分析所有使用记录并统"
        "筹计算。在实际使用时，整个过程都是自动的。\n\n如果您设计的计费方法比较复杂，或对算法有什"
        "么疑问，请与我们公司联系！",
        hint);
    hintText->setWordWrap(true);
    hintLayout->addWidget(hintText);
    layout->addWidget(hint);
    layout->addWidget(Button(*this, IDCANCEL, "关闭"));

    OnCommandId(IDC_ADD_USE_RECORD, [this] { OnAddUseRecord(); });
    OnCommandId(IDC_DELETE_USE_RECORD, [this] { OnDelete(); });
    OnCommandId(IDC_RUN_TEST, [this] { OnTest(); });
}

BOOL CPriceTestDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    GiveIcon(list_, PriceIcon::UseRecord);
    list_->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list_->InsertColumn(0, "机器类型", LVCFMT_LEFT, 70);
    list_->InsertColumn(1, "使用方式", LVCFMT_LEFT, 70);
    list_->InsertColumn(2, "开始时间", LVCFMT_LEFT, 119);
    list_->InsertColumn(3, "结束时间", LVCFMT_LEFT, 119);
    auto* types = static_cast<CComboBox*>(GetDlgItem(IDC_TEST_USER_TYPE));
    for (const std::string& name : ListNames<UserTypeItem>(context_.GetCfgPath(), "UserType"))
        types->AddString(name);
    types->SetCurSel(0);
    result_->SetFontSize(25);
    result_->SetTextColor(RGB(225, 65, 65));
    return TRUE;
}

void CPriceTestDlg::OnAddUseRecord() {
    CAddUseRecordDlg dialog(context_);
    if (dialog.DoModal() != IDOK) return;
    // The column order is a contract with OnTest, which builds each PriceTestRecord from columns 0
    // to 3 by position: machine type, use mode, begin, end.
    const int row = list_->InsertItem(list_->GetItemCount(), dialog.m_MachineType, 0);
    list_->SetItemText(row, 1, dialog.m_UseMode);
    list_->SetItemText(row, 2, dialog.m_BeginText);
    list_->SetItemText(row, 3, dialog.m_EndText);
}

void CPriceTestDlg::OnDelete() {
    if (list_->GetNextItem(-1, LVNI_SELECTED) < 0) {
        MessageBox("请选择想要删除的项目！", "提示", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Several rows may be selected. Going from the end keeps the indices still to come valid: with
    // rows 1 and 2 selected, an ascending loop would delete 1 and then step past the old 2, which
    // has moved to 1.
    for (int i = list_->GetItemCount() - 1; i >= 0; --i)
        if (list_->GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) list_->DeleteItem(i);
}

void CPriceTestDlg::OnTest() {
    // (1): the number may belong to a customer at a machine right now.
    auto users = InterfaceFrom<Ibus_UsersCPtr>(context_.NetPub.GetUsers());
    // Has to come before RunPriceTest, whose first step deletes the user and history rows of this
    // number.
    if (InterfaceFrom<Ibus_UserCPtr>(users.GetByUserID(kPriceTestUserID))) {
        MessageBox("用户“000”正在使用，不能测试！", "提示", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    auto* types = static_cast<CComboBox*>(GetDlgItem(IDC_TEST_USER_TYPE));
    const std::string userType =
        types->GetCurSel() >= 0 ? types->GetLBText(types->GetCurSel()) : "";
    // Emptied first, so that after a failed run no earlier amount stands there as if it were the
    // result.
    result_->SetText("");
    std::vector<PriceTestRecord> records;
    for (int i = 0; i < list_->GetItemCount(); ++i)
        records.push_back({list_->GetItemText(i, 0), list_->GetItemText(i, 1),
                           list_->GetItemText(i, 2), list_->GetItemText(i, 3)});
    try {
        // If this throws, the test rows have had their removal tried before the handler below
        // reports the error, because unwinding destroys TestUserRows first.
        const CY result = RunPriceTest(context_, userType, records);
        result_->SetText("￥" + context_.CurrencyUtil.GetCYString(result).utf8());
    } catch (const std::exception& error) {
        ui::ReportEscapedError(error);
    }
}

namespace {

// (2): removes the test user's rows when the test ends, however it ends.
class TestUserRows {
public:
    TestUserRows(Idb_UserPropCPtr& userProp, Idb_UseHistoryCPtr& history, _Connection* conn)
        : userProp_(userProp), history_(history), conn_(conn) {
        // Rows left over from an earlier run would mix with the new records, so a failure to
        // remove them stops the test. The destructor does not run after such a throw, which loses
        // nothing, as no row has been added yet.
        Clear(true);
    }
    // May run while an exception is already under way, and a destructor that throws would end the
    // program, so failures are not passed on here.
    ~TestUserRows() { Clear(false); }
    TestUserRows(const TestUserRows&) = delete;
    TestUserRows& operator=(const TestUserRows&) = delete;

private:
    // Before the test a failure stops it; afterwards each removal is tried on its own and a
    // failure is logged, since the test's own error is the one the operator sees.
    void Clear(bool raise) {
        // The try stands inside the loop so that, with raise false, a failed removal of the user
        // row does not keep the history rows from being tried. With raise true the first failure
        // ends the loop.
        for (int step = 0; step < 2; ++step) {
            try {
                if (step == 0)
                    userProp_.Remove(kPriceTestUserID, conn_);
                else
                    history_.RemoveByUserID(kPriceTestUserID, conn_);
            } catch (const std::exception& error) {
                if (raise) throw;
                std::cerr << "Corvala: the price test's rows of user 000 stay: " << error.what()
                          << "\n";
            }
        }
    }

    // Held by reference, so both objects must outlive this one. RunPriceTest declares them first,
    // and locals are destroyed in reverse order.
    Idb_UserPropCPtr& userProp_;
    Idb_UseHistoryCPtr& history_;
    _Connection* conn_;
};

}  // namespace

CY RunPriceTest(CServerContext& context, const std::string& userType,
                const std::vector<PriceTestRecord>& records) {
    auto userProp = CreateForCall<Idb_UserPropCPtr>(CLSID_db_UserPropC);
    auto history = CreateForCall<Idb_UseHistoryCPtr>(CLSID_db_UseHistoryC);
    _Connection* conn = context.ConnControl.get();
    // Must be a named local: a temporary would already do its final clearing at the end of this
    // statement, before any row is added.
    const TestUserRows rows(userProp, history, conn);
    userProp.Add(kPriceTestUserID, "DEFAULT", "", 0.0, 0, 0, CY{0}, CY{0}, 0, "", 0, conn);
    for (const PriceTestRecord& record : records) {
        DATE begin = 0, end = 0;
        // The results are not tested, because the record dialog accepts only texts that parse.
        // Records from another source have to be checked before they get here.
        ParseUseRecordTime(record.BeginText, begin);
        ParseUseRecordTime(record.EndText, end);
        history.Add(kPriceTestUserID, userType, begin, context.GetUseModeCode(record.UseMode), "",
                    context.GetMachineTypeCode(record.MachineType), "", conn);
        // The call names the user and not the row, so each record gets its end time before the
        // next one is added.
        history.UpdateEndTm(kPriceTestUserID, end, conn);
    }
    // Works on the rows written above, so it comes after the last record and before rows goes out
    // of scope.
    const CY amount = context.PriceStandard.CalcComputerConsumeInDB(kPriceTestUserID, conn);
    const SHORT carry = context.PriceStandard.GetCarryAmount();
    // The precision degree depends on the user type, while the carry amount is shared. Any type
    // other than NormalUserTypeName, an empty one included, takes the member degree.
    const SHORT degree = userType == context.NormalUserTypeName
                             ? context.PriceStandard.GetPrecisionDegree()
                             : context.PriceStandard.GetPrecisionDegreeMember();
    return context.CurrencyUtil.GetResultCY(amount, degree, carry);
}
