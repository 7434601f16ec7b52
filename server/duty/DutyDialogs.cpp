#include "DutyDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <exception>
#include <filesystem>
#include <iostream>

#include "CServerContext.h"
#include "DeskCalls.h"
#include "YarrickPtr.h"
#include "com/bstr.h"
#include "common_binding/Binding.h"
#include "common_controls/ColorStatic.h"
#include "common_shift/ShiftDataFile.h"
#include "desk/DeskButtons.h"
#include "shell/shell_runner.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/modal_driver.h"
#include "ui/status_bar.h"

namespace {

constexpr COLORREF kStepWaiting = RGB(120, 120, 120);
constexpr COLORREF kStepRunning = RGB(255, 255, 255);
constexpr COLORREF kStepDone = RGB(0, 0, 0);
constexpr COLORREF kNote = RGB(0, 0, 155);
constexpr COLORREF kCashToKeep = RGB(225, 40, 40);
constexpr int kDutyNameChars = 16;
constexpr int kPrincipalChars = 30;
const char* const kNamePrefix = "当前班次：";
const char* const kPrincipalPrefix = "负责人：";

QLabel* GroupIcon(QWidget* parent, QStyle::StandardPixmap icon) {
    auto* label = new QLabel(parent);
    label->setPixmap(QApplication::style()->standardIcon(icon).pixmap(32, 32));
    return label;
}

CColorStatic* Colour(QWidget* parent, int id, const std::string& text = {}) {
    auto* label = new CColorStatic(parent);
    ui::SetControlId(label, id);
    label->SetText(text);
    return label;
}

// The two lists of corvala.cfg into their combo boxes, the first item selected.
void FillDutyLists(CServerContext& context, CComboBox* names, CComboBox* principals) {
    for (const auto& principal : ReadCfgList(context, "Principal", "Principal", kPrincipalChars))
        principals->AddString(principal);
    principals->SetCurSel(0);
    for (const auto& name : ReadCfgList(context, "Duty", "Duty", kDutyNameChars))
        names->AddString(name);
    names->SetCurSel(0);
}

void Open(const std::string& file, const std::string& parameters, const std::string& folder,
          std::intptr_t* result = nullptr) {
    const std::intptr_t started = shell::ShellExecuteRequest({"open", file, parameters, folder});
    if (result) *result = started;
}

}  // namespace

void StatusBarDutyPanes::SetPaneText(int pane, const std::string& text) {
    if (bar_) bar_->SetPaneText(pane, text);
}

HRESULT STDMETHODCALLTYPE CDutyEventSink::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IDutyEvent) {
        *object = static_cast<IDutyEvent*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CDutyEventSink::Release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT STDMETHODCALLTYPE CDutyEventSink::UpdateUI(BSTR DutyName, BSTR Waitress) {
    // A redraw that fails must not reach the control objects in the middle of the exchange.
    try {
        panes_.SetPaneText(kDutyNamePane, com::Utf8FromBstr(DutyName));
        panes_.SetPaneText(kPrincipalPane, com::Utf8FromBstr(Waitress));
    } catch (const std::exception& error) {
        std::cerr << "Corvala: the next duty could not be shown: " << error.what() << "\n";
    }
    return S_OK;
}

CChangeDutyDlg::CChangeDutyDlg(CServerContext& context, DutyPanes& panes, CWnd* parent)
    : CDialog(IDD_CHANGE_DUTY, parent), context_(context), panes_(panes) {
    SetWindowText("更改当前班次名称和负责人");
    auto* layout = new QVBoxLayout(Dialog());
    auto* group = new QGroupBox("当前班次", Dialog());
    auto* grid = new QGridLayout(group);
    names_ = new CComboBox(group, CBS_DROPDOWNLIST);
    ui::SetControlId(names_, IDC_DUTY_NAME);
    principals_ = new CComboBox(group, CBS_DROPDOWN);
    ui::SetControlId(principals_, IDC_DUTY_PRINCIPAL);
    grid->addWidget(GroupIcon(group, QStyle::SP_FileDialogInfoView), 0, 0, 2, 1);
    grid->addWidget(new QLabel("名称：", group), 0, 1);
    grid->addWidget(names_, 0, 2);
    grid->addWidget(new QLabel("负责人：", group), 1, 1);
    grid->addWidget(principals_, 1, 2);
    layout->addWidget(group);
    AddOkCancel(*this, layout);
}

BOOL CChangeDutyDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    principals_->LimitText(kPrincipalChars);
    FillDutyLists(context_, names_, principals_);
    names_->setFocus();
    return FALSE;
}

void CChangeDutyDlg::OnOK() {
    auto duties = CreateForCall<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB);
    const Ibus_CurDutyCPtr& duty = context_.CurDuty;
    if (names_->GetCurSel() >= 0) {
        const std::string name = names_->GetLBText(names_->GetCurSel());
        duty.PutDutyName(name);
        duties.UpdateDutyName(name, context_.ConnBusiness.get());
    }
    const std::string principal = principals_->currentText().toStdString();
    duty.PutPrincipal(principal);
    duties.UpdatePrincipal(principal, context_.ConnBusiness.get());
    // Without a choice the duty keeps its name, and the pane shows the name it keeps.
    panes_.SetPaneText(kDutyNamePane, kNamePrefix + duty.GetDutyName().utf8());
    panes_.SetPaneText(kPrincipalPane, kPrincipalPrefix + principal);
    EndDialog(IDOK);
}

CDutyRemindDlg::CDutyRemindDlg(CServerContext& context, DutyPanes& panes, CWnd* parent)
    : CDialog(IDD_DUTY_REMIND, parent), context_(context), panes_(panes) {
    SetWindowText("提醒");
    auto* layout = new QVBoxLayout(Dialog());
    auto* top = new QHBoxLayout;
    top->addWidget(GroupIcon(Dialog(), QStyle::SP_MessageBoxWarning));
    top->addWidget(new QLabel("当前班次名称或负责人没有指定！", Dialog()));
    layout->addLayout(top);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* now = new QPushButton("立即指定(&N)...", Dialog());
    auto* later = new QPushButton("稍后指定(&M)", Dialog());
    AttachButton(now, IDOK);
    AttachButton(later, IDCANCEL);
    row->addWidget(now);
    row->addWidget(later);
    layout->addLayout(row);
}

void CDutyRemindDlg::OnOK() {
    EndDialog(IDOK);
    CChangeDutyDlg change(context_, panes_);
    change.DoModal();
}

CExchangeDutyDlg::CExchangeDutyDlg(CServerContext& context, DutyPanes& panes, CWnd* parent)
    : CDialog(IDD_EXCHANGE_DUTY, parent), context_(context), panes_(panes) {
    SetWindowText("交接班");
    QWidget* d = Dialog();
    auto* layout = new QVBoxLayout(d);

    auto* accounts = new QGroupBox("查阅现金帐目", d);
    auto* grid = new QGridLayout(accounts);
    grid->addWidget(GroupIcon(accounts, QStyle::SP_FileDialogContentsView), 0, 0, 6, 1);
    const struct {
        const char* label;
        int id;
    } amounts[] = {{"前班留下现金：", IDC_PREV_CASH},
                   {"前班未结帐预付款：", IDC_PREV_ADV_CASH},
                   {"本班现金应收款：", IDC_CASH_DUE},
                   {"本班现金实收款：", IDC_CASH_RECEIVED},
                   {"本班未结帐预付款：", IDC_CUR_ADV_CASH}};
    int line = 0;
    for (const auto& amount : amounts) {
        grid->addWidget(new QLabel(amount.label, accounts), line, 1);
        grid->addWidget(Colour(accounts, amount.id), line, 2);
        ++line;
    }
    grid->addWidget(Colour(accounts, IDC_CASH_TO_KEEP_LABEL, "本班应留存现金："), line, 1);
    grid->addWidget(Colour(accounts, IDC_CASH_TO_KEEP), line, 2);
    grid->addWidget(Colour(accounts, IDC_DUTY_NOTE,
                           " 注：本班留存现金 \n   = 前班留下现金 \n   + 本班现金实收款 \n"
                           "   + 本班未结帐预付款(现金) \n   - 前班未结帐预付款(现金)\n"
                           " (现金实际收款已扣除会员提现)"),
                    0, 3, 6, 1);
    auto* detail = new QPushButton("查看本班详细数据(&D)...", accounts);
    AttachButton(detail, IDC_DUTY_DETAIL);
    grid->addWidget(detail, line + 1, 3);
    layout->addWidget(accounts);

    auto* data = new QGroupBox("填写交接班数据", d);
    auto* form = new QGridLayout(data);
    form->addWidget(GroupIcon(data, QStyle::SP_FileDialogDetailedView), 0, 0, 5, 1);
    auto* fact = new QLineEdit(data);
    ui::SetControlId(fact, IDC_FACT_CASH);
    auto* toNext = new QLineEdit(data);
    ui::SetControlId(toNext, IDC_CASH_TO_NEXT);
    names_ = new CComboBox(data, CBS_DROPDOWN);
    ui::SetControlId(names_, IDC_DUTY_NAME);
    principals_ = new CComboBox(data, CBS_DROPDOWN);
    ui::SetControlId(principals_, IDC_DUTY_PRINCIPAL);
    form->addWidget(new QLabel("实际点得现金：", data), 0, 1);
    form->addWidget(fact, 0, 2);
    form->addWidget(new QLabel("留给下一班现金：", data), 1, 1);
    form->addWidget(toNext, 1, 2);
    form->addWidget(Colour(data, IDC_ENTRY_CASH_LABEL, "入帐现金："), 2, 1);
    form->addWidget(Colour(data, IDC_ENTRY_CASH, "￥0.00"), 2, 2);
    form->addWidget(new QLabel("下一班班次名称：", data), 3, 1);
    form->addWidget(names_, 3, 2);
    form->addWidget(new QLabel("下一班负责人：", data), 4, 1);
    form->addWidget(principals_, 4, 2);
    layout->addWidget(data);

    auto* task = new QGroupBox("执行交接班任务", d);
    auto* steps = new QGridLayout(task);
    steps->addWidget(GroupIcon(task, QStyle::SP_MediaPlay), 0, 0, 4, 1);
    steps->addWidget(Colour(task, IDC_STEP_INIT, ">> 初始化下一班数据..."), 0, 1);
    steps->addWidget(Colour(task, IDC_STEP_EXPORT, ">> 生成交接班数据备份..."), 1, 1);
    steps->addWidget(Colour(task, IDC_STEP_REPORT, ">> 生成交接班报表..."), 2, 1);
    steps->addWidget(Colour(task, IDC_STEP_UPLOAD, ">> 提交汇总数据到远程服务器..."), 3, 1);
    auto* execute = new QPushButton("执行(&E)", task);
    AttachButton(execute, IDC_DUTY_EXECUTE);
    steps->addWidget(execute, 3, 2);
    layout->addWidget(task);

    OnCommandId(IDC_DUTY_DETAIL, [this] { OnDutyDetail(); });
    OnCommandId(IDC_DUTY_EXECUTE, [this] { OnExecute(); });
    OnControlNotify(EN_CHANGE, IDC_FACT_CASH, [this] { OnCashChanged(); });
    OnControlNotify(EN_CHANGE, IDC_CASH_TO_NEXT, [this] { OnCashChanged(); });
}

std::string CExchangeDutyDlg::Money(CY amount) const {
    return "￥" + context_.CurrencyUtil.GetCYString(amount).utf8();
}

void CExchangeDutyDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Currency(pDX, IDC_FACT_CASH, m_FactCashOnHand);
    DDX_Currency(pDX, IDC_CASH_TO_NEXT, m_CashRemainToNextDuty);
    DDX_Text(pDX, IDC_PREV_CASH, m_strPrevCash);
    DDX_Text(pDX, IDC_PREV_ADV_CASH, m_strPrevAdvPaymentCash);
    DDX_Text(pDX, IDC_CASH_RECEIVED, m_strCashReceived);
    DDX_Text(pDX, IDC_CUR_ADV_CASH, m_strCurAdvPaymentCash);
    DDX_Text(pDX, IDC_CASH_DUE, m_strCashDue);
}

BOOL CExchangeDutyDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // No longer than the duty row keeps them, so the exchange cannot fail on a long name.
    names_->LimitText(kDutyNameChars);
    principals_->LimitText(kPrincipalChars);
    for (int id : {IDC_STEP_INIT, IDC_STEP_EXPORT, IDC_STEP_REPORT, IDC_STEP_UPLOAD})
        static_cast<CColorStatic*>(GetDlgItem(id))->SetTextColor(kStepWaiting);
    static_cast<CColorStatic*>(GetDlgItem(IDC_DUTY_NOTE))->SetTextColor(kNote);
    for (int id : {IDC_CASH_TO_KEEP_LABEL, IDC_CASH_TO_KEEP, IDC_ENTRY_CASH, IDC_ENTRY_CASH_LABEL})
        static_cast<CColorStatic*>(GetDlgItem(id))->SetTextColor(kCashToKeep);
    FillDutyLists(context_, names_, principals_);

    const Ibus_CurDutyCPtr& duty = context_.CurDuty;
    m_PrevCash = duty.GetRemainedCash();
    m_PrevAdvPaymentCash = duty.GetRemainedAdvPaymentCash();
    const LONG dutyID = duty.GetDutyID();

    CY cashDue{0};
    auto totals = CreateForCall<Ibus_CashIncomeBPtr>(CLSID_bus_CashIncomeB)
                      .CalcTotalMoneyByDutyID(dutyID, context_.ConnBusiness.get());
    if (totals && totals.GetRecordCount() == 1) {
        auto money = [&](const char* name) {
            com::Variant value = FieldOf(totals, name);
            if (value.vt == VT_NULL) return CY{0};
            if (value.vt != VT_CY) {
                if (HRESULT hr = VariantChangeType(&value, &value, 0, VT_CY); FAILED(hr))
                    com::RaiseError(hr, IID_Field);
            }
            return value.cyVal;
        };
        m_CashReceived = money("TotalFactMoney");
        cashDue = money("TotalResultMoney");
    }

    com::Variant users = context_.NetPub.GetUsers();
    com::ComPtr<IDispatch> table = InterfaceFrom<com::ComPtr<IDispatch>>(users);
    m_CurAdvPaymentCash = duty.CalcAdvPaymentCash(table.get());
    m_CurAdvPaymentRsv = duty.CalcAdvPaymentRsv(table.get());
    m_CashToKeep = duty.CalcCashOnHand(context_.ConnBusiness.get(), table.get());

    m_strPrevCash = Money(m_PrevCash);
    m_strPrevAdvPaymentCash = Money(m_PrevAdvPaymentCash);
    m_strCashReceived = Money(m_CashReceived);
    m_strCurAdvPaymentCash = Money(m_CurAdvPaymentCash);
    m_strCashDue = Money(cashDue);
    SetDlgItemText(IDC_CASH_TO_KEEP, Money(m_CashToKeep));
    m_FactCashOnHand = m_CashToKeep.int64;
    m_CashRemainToNextDuty = m_CashToKeep.int64;
    UpdateData(FALSE);
    auto* fact = static_cast<QLineEdit*>(GetDlgItem(IDC_FACT_CASH));
    fact->setFocus();
    fact->selectAll();
    return FALSE;
}

void CExchangeDutyDlg::OnCashChanged() {
    if (!UpdateData(TRUE)) return;
    const std::int64_t entry = m_FactCashOnHand - m_CashRemainToNextDuty;
    SetDlgItemText(IDC_ENTRY_CASH, Money(CY{entry > 0 ? entry : 0}));
}

void CExchangeDutyDlg::OnDutyDetail() { Open("Shiftglass.exe", "", context_.ProgramFolder); }

void CExchangeDutyDlg::Step(int id, const std::string& text) {
    auto* line = static_cast<CColorStatic*>(GetDlgItem(id));
    line->SetTextColor(kStepDone);
    if (!text.empty()) line->SetText(text);
}

void CExchangeDutyDlg::OnExecute() {
    if (!UpdateData(TRUE)) return;
    const std::string folder = context_.ProgramFolder;
    std::error_code ignored;
    std::filesystem::create_directory(folder + "/BackUp", ignored);

    const Ibus_CurDutyCPtr& duty = context_.CurDuty;
    const std::string dutyName = duty.GetDutyName().utf8();
    const std::string principal = duty.GetPrincipal().utf8();

    m_strNextDutyName = names_->currentText().toStdString();
    if (m_strNextDutyName.empty()) {
        AfxMessageBox("您必须填写下一班次名称！");
        names_->setFocus();
        return;
    }
    if (m_strNextDutyName == dutyName && MessageBox("下一班次“名称”与本班相同，是否重新指定？",
                                                    "警告", MB_YESNO | MB_ICONWARNING) == IDYES) {
        names_->setFocus();
        return;
    }
    m_strNextPrincipal = principals_->currentText().toStdString();
    if (m_strNextPrincipal.empty()) {
        AfxMessageBox("您必须填写下一班次负责人！");
        principals_->setFocus();
        return;
    }
    if (m_strNextPrincipal == principal && MessageBox("下一班次“负责人”与本班相同，是否重新指定？",
                                                      "警告", MB_YESNO | MB_ICONWARNING) == IDYES) {
        principals_->setFocus();
        return;
    }

    // Both names belong to the duty being closed.
    const LONG dutyID = duty.GetDutyID();
    const std::string pubTitle = duty.GetPubTitle().utf8();
    const DATE dutyDate = duty.GetDutyDate();
    const std::string reportBase = shift::DutyBaseName(pubTitle, dutyDate, dutyName);
    const std::string dataBase = shift::DataFileBaseName(pubTitle, dutyDate, dutyName, dutyID);

    // Step 1: the next duty. A failure raised here ends the hand-over; nothing is exported.
    static_cast<CColorStatic*>(GetDlgItem(IDC_STEP_INIT))->SetTextColor(kStepRunning);
    {
        com::ComPtr<IUnknown> sink(static_cast<IDutyEvent*>(new CDutyEventSink(panes_)));
        EventConnection connection(duty.get(), IID_IDutyEvent, sink.get());
        sink.Reset();
        duty.Exchange(m_CashToKeep, CY{m_CashRemainToNextDuty}, m_CurAdvPaymentCash,
                      m_CurAdvPaymentRsv, CY{m_FactCashOnHand}, m_strNextDutyName,
                      m_strNextPrincipal, "", context_.ConnBusiness.get());
    }
    Step(IDC_STEP_INIT, ">> 初始化下一班数据...完成！");

    // Step 2: the closed duty's shift-data file.
    static_cast<CColorStatic*>(GetDlgItem(IDC_STEP_EXPORT))->SetTextColor(kStepRunning);
    const std::string dataPath = folder + "/" + dataBase + ".mdb";
    const bool exported = context_.ExportShift(dutyID, dataPath) != 0;
    Step(IDC_STEP_EXPORT, {});
    if (exported) {
        Step(IDC_STEP_EXPORT, ">> 生成交接班数据备份...完成！");
    } else {
        AfxMessageBox("生成交接班数据备份...失败！");
        Step(IDC_STEP_EXPORT, ">> 生成交接班数据备份...失败！");
    }

    // Step 3: the report, opened whether it was written or not.
    Step(IDC_STEP_REPORT, {});
    auto dutyRows = CreateForCall<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB)
                        .ListByDutyID(dutyID, context_.ConnBusiness.get());
    const std::string reportPath = folder + "/BackUp/" + reportBase + ".htm";
    if (context_.WriteDutyReport(reportBase, dutyRows.get(), reportPath)) {
        Step(IDC_STEP_REPORT, ">> 生成交接班报表...完成！");
    } else {
        AfxMessageBox("生成交接班报表... 失败！");
        Step(IDC_STEP_REPORT, ">> 生成交接班报表... 失败！");
    }
    Open(reportPath, "", "");

    // Step 4: the upload, only of a complete file.
    Step(IDC_STEP_UPLOAD, {});
    std::intptr_t started = 0;
    if (exported) Open("Sendril.exe", "2" + dataPath, folder, &started);
    Step(IDC_STEP_UPLOAD, started > 32 ? ">> 提交汇总数据到远程服务器...完成！"
                                       : ">> 提交汇总数据到远程服务器...失败！");

    std::filesystem::remove(folder + "/PayData.dat", ignored);
    EndDialog(IDOK);
}
