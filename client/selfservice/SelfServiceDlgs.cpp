#include "selfservice/SelfServiceDlgs.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cstring>
#include <fstream>

#include "clock/clock.h"
#include "com/types.h"
#include "common_cards/CardTables.h"
#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"
#include "common_net/RequestBodies.h"
#include "common_net/RequestResults.h"
#include "res/Resource.h"
#include "res/StringTable.h"
#include "text/gbk.h"
#include "text/ole_date.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/image_list.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui/qt_text.h"
#include "ui/resources.h"
#include "utility/SysUtility.h"

namespace {

QLabel* AddLabel(QWidget* parent, const std::string& text, int id = 0) {
    auto* label = new QLabel(ui::ToQString(text), parent);
    if (id != 0) ui::SetControlId(label, id);
    return label;
}

QLineEdit* AddEdit(QWidget* parent, int id, bool password = false) {
    auto* edit = new QLineEdit(parent);
    if (password) edit->setEchoMode(QLineEdit::Password);
    ui::SetControlId(edit, id);
    return edit;
}

// OK and Cancel at the bottom right.
void AddButtons(CDialog& dialog, QGridLayout* grid, int row, int columns,
                const std::string& okText = "确定", bool cancel = true) {
    QDialog* window = dialog.Dialog();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(ui::ToQString(okText), window);
    dialog.AttachButton(ok, IDOK);
    buttons->addWidget(ok);
    if (cancel) {
        auto* no = new QPushButton(ui::ToQString(LoadClientString(IDS_CANCEL)), window);
        dialog.AttachButton(no, IDCANCEL);
        buttons->addWidget(no);
    }
    grid->addLayout(buttons, row, 0, 1, columns);
}

void CentreOnScreen(QWidget* window) {
    window->adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }
}

// The text as the server can take it: a character without a GBK code becomes "?".
std::string Sendable(const std::string& utf8) {
    return text::Utf8FromGbk(GbkOrQuestionMarks(utf8));
}

}  // namespace

std::string GbkOrQuestionMarks(const std::string& utf8) {
    if (auto gbk = text::TryGbkFromUtf8(utf8)) return *gbk;
    std::string gbk;
    for (QChar c : QString::fromStdString(utf8)) {
        // Pairs of surrogates have no GBK code either.
        auto one = text::TryGbkFromUtf16(std::u16string(1, c.unicode()));
        if (c.isLowSurrogate()) continue;
        gbk += one && !c.isHighSurrogate() ? *one : std::string("?");
    }
    return gbk;
}

// ---- Consumption information

CConsumeInfoDlg::CConsumeInfoDlg(CSysUtility&, const requestbody::ConsumeInfo& info, int mode,
                                 CWnd* parent)
    : CDialog(IDD_CONSUMEINFO, parent) {
    QDialog* window = Dialog();
    SetWindowText("查看消费信息");
    auto* grid = new QGridLayout(window);
    const char* labels[] = {"开始时间：", "上网费用：", "储值余额：", "应付现金："};
    const int ids[] = {IDC_CONSUME_START, IDC_CONSUME_FEE, IDC_CONSUME_BALANCE, IDC_CONSUME_CASH};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(AddLabel(window, labels[i]), i, 0);
        grid->addWidget(AddLabel(window, "", ids[i]), i, 1);
    }
    auto* group = new QGroupBox(QStringLiteral("积点信息"), window);
    auto* box = new QVBoxLayout(group);
    QLabel* points = AddLabel(group, "", IDC_CONSUME_POINTS);
    points->setWordWrap(true);
    box->addWidget(points);
    grid->addWidget(group, 4, 0, 1, 2);
    AddButtons(*this, grid, 5, 2, mode == kCheckOut ? "结帐" : "确定");
    GetDlgItem(IDCANCEL)->setEnabled(mode == kCheckOut);

    Set(IDC_CONSUME_START, text::FormatDate(info.BeginTm, "%Y/%m/%d %H:%M"));
    Set(IDC_CONSUME_FEE, "￥" + CSysUtility::FormatMoney(info.UsageFee.ToCY()));
    Set(IDC_CONSUME_BALANCE, "￥" + CSysUtility::FormatMoney(info.RsvLeft.ToCY()));
    Set(IDC_CONSUME_CASH, "￥" + CSysUtility::FormatMoney(info.CashDue.ToCY()));
    Set(IDC_CONSUME_POINTS, info.Points);
}

void CConsumeInfoDlg::Set(int id, const std::string& text) { SetDlgItemText(id, text); }

// ---- The member's password

CChangePswdDlg::CChangePswdDlg(CSysUtility& utility, CWnd* parent)
    : CDialog(IDD_CHANGEPSWD, parent), utility_(utility) {
    QDialog* window = Dialog();
    SetWindowText("更改会员口令");
    auto* grid = new QGridLayout(window);
    const char* labels[] = {"原口令：", "新口令：", "确认新口令："};
    const int ids[] = {IDC_PSWD_OLD, IDC_PSWD_NEW, IDC_PSWD_REPEAT};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(AddLabel(window, labels[i]), i, 0);
        grid->addWidget(AddEdit(window, ids[i], true), i, 1);
    }
    AddButtons(*this, grid, 3, 2);
}

BOOL CChangePswdDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    GetDlgItem(IDC_PSWD_OLD)->setFocus();
    return FALSE;
}

void CChangePswdDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_PSWD_OLD, m_strOld);
    DDV_MaxChars(pDX, m_strOld, 10);
    DDX_Text(pDX, IDC_PSWD_NEW, m_strNew);
    DDV_MaxChars(pDX, m_strNew, 10);
    DDX_Text(pDX, IDC_PSWD_REPEAT, m_strRepeat);
    DDV_MaxChars(pDX, m_strRepeat, 10);
}

void CChangePswdDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (m_strNew != m_strRepeat) {
        MessageBox("两次输入的新口令不符，请重新输入！", ui::kCaptionNotice, MB_ICONEXCLAMATION);
        GetDlgItem(IDC_PSWD_NEW)->setFocus();
        return;
    }
    const auto reply = utility_.ReplyOf<requestbody::ShortReply>(PacketOf(
        CmdChangeMemberPswd, requestbody::MemberPasswords{Sendable(m_strOld), Sendable(m_strNew)}));
    if (!reply) {
        MessageBox("无法与服务器连接！", ui::kCaptionNotice, MB_ICONSTOP);
        return;
    }
    switch (reply->Value) {
        case memberpswd::kOldPasswordWrong:
            MessageBox("原口令不正确，请重新输入！", ui::kCaptionNotice, MB_ICONEXCLAMATION);
            GetDlgItem(IDC_PSWD_OLD)->setFocus();
            return;
        case memberpswd::kChanged:
            MessageBox("口令修改成功！", ui::kCaptionNotice, MB_ICONINFORMATION);
            break;
        case memberpswd::kRefused:
            MessageBox("口令修改失败！", ui::kCaptionNotice, MB_ICONEXCLAMATION);
            break;
        case memberpswd::kNotAMember:
            MessageBox("非会员用户不能使用此功能！", ui::kCaptionNotice, MB_ICONEXCLAMATION);
            break;
        case 5:
            MessageBox("该用户不存在！", ui::kCaptionNotice, MB_ICONEXCLAMATION);
            break;
        default:
            break;
    }
    EndDialog(IDOK);
}

// ---- The use mode

CChangeUseModeDlg::CChangeUseModeDlg(CSysUtility& utility, CWnd* parent)
    : CDialog(IDD_CHANGEUSEMODE, parent), utility_(utility) {
    QDialog* window = Dialog();
    SetWindowText("更改使用方式");
    auto* grid = new QGridLayout(window);
    grid->addWidget(AddLabel(window, "当前使用方式："), 0, 0);
    grid->addWidget(AddLabel(window, "", IDC_MODE_CURRENT), 0, 1);
    grid->addWidget(AddLabel(window, "更改为："), 1, 0);
    grid->addWidget(AddLabel(window, "", IDC_MODE_NEW), 1, 1);
    QLabel* note = AddLabel(window,
                            "注意：使用方式更改后计费标准将随之更改；“局域网”使用方式将无法连接"
                            "互联网。",
                            IDC_MODE_NOTE);
    note->setWordWrap(true);
    grid->addWidget(note, 2, 0, 1, 2);
    AddButtons(*this, grid, 3, 2);
}

BOOL CChangeUseModeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const int mode = utility_.m_nUseMode;
    if (mode != 1 && mode != 2) {
        MessageBox("当前无法使用！", ui::kCaptionNotice, MB_ICONEXCLAMATION);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    SetDlgItemText(IDC_MODE_CURRENT, CSysUtility::UseModeText(mode));
    SetDlgItemText(IDC_MODE_NEW, CSysUtility::UseModeText(mode == 1 ? 2 : 1));
    return TRUE;
}

void CChangeUseModeDlg::OnOK() {
    const std::int16_t next = utility_.m_nUseMode == 1 ? 2 : 1;
    const auto answer = utility_.ReplyOf<requestbody::ShortReply>(
        PacketOf(CmdChangeUseMode, requestbody::UseMode{next}));
    const std::int16_t reply = answer ? answer->Value : 0;
    if (!answer) {
        MessageBox("无法与服务器连接，更改失败！", ui::kCaptionNotice, MB_ICONSTOP);
    } else if (reply == usemode::UseModeChangeRefused) {
        MessageBox("客户机不允许更改使用方式！", ui::kCaptionNotice, MB_ICONEXCLAMATION);
    } else if (reply == usemode::UseModeChangedTooOften) {
        MessageBox("已经超过允许更改使用方式的最大次数！", ui::kCaptionNotice, MB_ICONEXCLAMATION);
    } else if (reply == usemode::UseModeSame) {
        MessageBox("和原来使用方式没有变化，修改不成功！", ui::kCaptionNotice, MB_ICONEXCLAMATION);
    } else if (reply == usemode::UseModeChanged) {
        MessageBox("更改成功！", ui::kCaptionNotice, MB_ICONINFORMATION);
        utility_.SetInternetRoute(next == 2);
        utility_.m_nUseMode = next;
    } else if (reply == usemode::UseModeChangedMustRegister) {
        // The server keeps the internet route open whatever the new mode.
        utility_.SetInternetRoute(TRUE);
        utility_.m_nUseMode = next;
    }
    EndDialog(IDOK);
}

// ---- The identity registration

CClientRegisterDlg::CClientRegisterDlg(CSysUtility& utility, CWnd* parent)
    : CDialog(IDD_CLIENTREGISTER, parent), utility_(utility) {
    QDialog* window = Dialog();
    SetWindowText("身份登记");
    auto* grid = new QGridLayout(window);
    struct Row {
        const char* label;
        const char* english;
        int id;
    };
    const Row rows[] = {{"姓名：", "(Name)", IDC_REGISTER_NAME},
                        {"证件类型：", "(Certificate Type)", IDC_REGISTER_CERT_TYPE},
                        {"证件号码：", "(Certificate ID)", IDC_REGISTER_CERT_ID},
                        {"国籍：", "(Contry)", IDC_REGISTER_COUNTRY},
                        {"工作单位：", "(Company)", IDC_REGISTER_COMPANY},
                        {"详细信息：", "(Detail)", IDC_REGISTER_DETAIL}};
    int row = 0;
    for (const Row& r : rows) {
        grid->addWidget(AddLabel(window, r.label), row, 0);
        grid->addWidget(AddLabel(window, r.english), row, 2);
        if (r.id == IDC_REGISTER_CERT_TYPE || r.id == IDC_REGISTER_COUNTRY) {
            auto* combo = new CComboBox(
                window, r.id == IDC_REGISTER_COUNTRY ? CBS_DROPDOWN : CBS_DROPDOWNLIST);
            ui::SetControlId(combo, r.id);
            grid->addWidget(combo, row, 1);
        } else {
            grid->addWidget(AddEdit(window, r.id), row, 1);
        }
        ++row;
    }
    grid->addWidget(AddLabel(window, "注意：请认真填写以上信息，然后提交服务员验证。"), row++, 0, 1,
                    3);
    AddButtons(*this, grid, row, 3, "提交");
}

BOOL CClientRegisterDlg::OnInitDialog() {
    auto* types = static_cast<CComboBox*>(GetDlgItem(IDC_REGISTER_CERT_TYPE));
    for (const std::string& type : cards::PersonCertificateTypeNames()) types->AddString(type);
    types->SetCurSel(0);
    auto* country = static_cast<CComboBox*>(GetDlgItem(IDC_REGISTER_COUNTRY));
    country->AddString("中国");
    country->SetCurSel(0);
    country->LimitText(10);
    CDialog::OnInitDialog();
    CentreOnScreen(Dialog());
    GetDlgItem(IDC_REGISTER_NAME)->setFocus();
    return FALSE;
}

void CClientRegisterDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_REGISTER_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, 30);
    DDX_CBString(pDX, IDC_REGISTER_CERT_TYPE, m_strCertType);
    DDX_Text(pDX, IDC_REGISTER_CERT_ID, m_strCertId);
    DDV_MaxChars(pDX, m_strCertId, 18);
    DDX_CBString(pDX, IDC_REGISTER_COUNTRY, m_strCountry);
    DDX_Text(pDX, IDC_REGISTER_COMPANY, m_strCompany);
    DDV_MaxChars(pDX, m_strCompany, 10);
    DDX_Text(pDX, IDC_REGISTER_DETAIL, m_strDetail);
}

requestbody::RegisterInfoClient CClientRegisterDlg::BuildRegisterInfo(
    const std::string& name, const std::string& certType, const std::string& certId,
    const std::string& company, const std::string& country, const std::string& detail) {
    return {Sendable(name),    CSysUtility::CertificateCode(certType),
            Sendable(certId),  Sendable(company),
            Sendable(country), Sendable(detail)};
}

void CClientRegisterDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    const auto body = BuildRegisterInfo(m_strName, m_strCertType, m_strCertId, m_strCompany,
                                        m_strCountry, m_strDetail);
    if (utility_.RequestServer(PacketOf(CmdSubmitRegisterInfo, body)) != 0) {
        MessageBox("无法连接服务器！", ui::kCaptionNotice, MB_ICONSTOP);
        return;
    }
    MessageBox("提交成功！", ui::kCaptionNotice, MB_ICONINFORMATION);
    EndDialog(IDOK);
}

// ---- Short messages

namespace {

// The lines of a GBK file, each cut to maxBytes at a character boundary, in UTF-8.
std::vector<std::string> ReadGbkLines(const std::string& path, std::size_t maxBytes) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line = text::CutGbk(line, maxBytes);
        if (auto utf8 = text::TryUtf8FromGbk(line)) lines.push_back(*utf8);
    }
    return lines;
}

}  // namespace

CClientMsgDlg::CClientMsgDlg(CSysUtility& utility, CWnd* parent)
    : CDialog(IDD_CLIENTMSG, parent), utility_(utility) {
    QDialog* window = Dialog();
    SetWindowText("短消息");
    auto* grid = new QGridLayout(window);
    list_ = new CListCtrl(window);
    list_->ModifyStyle(0, LVS_REPORT | LVS_NOCOLUMNHEADER);
    list_->InsertColumn(0, "", LVCFMT_LEFT, 259);
    ui::SetControlId(list_, IDC_MSG_LIST);
    grid->addWidget(list_, 0, 0, 1, 2);
    texts_ = new CComboBox(window, CBS_DROPDOWN | CBS_SORT);
    texts_->LimitText(163);
    ui::SetControlId(texts_, IDC_MSG_TEXT);
    grid->addWidget(texts_, 1, 0);
    auto* send = new QPushButton(QStringLiteral("发送(&S)"), window);
    AttachButton(send, IDC_MSG_SEND);
    grid->addWidget(send, 1, 1);
    auto* close = new QPushButton(QStringLiteral("关闭"), window);
    AttachButton(close, IDCANCEL);
    grid->addWidget(close, 2, 1);
    OnCommandId(IDC_MSG_SEND, [this] { OnSend(); });
    SetDefID(IDC_MSG_SEND);
}

BOOL CClientMsgDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    static CImageList images;
    if (!images.IsCreated()) {
        images.Create(16, 16, 0, 1, 1);
        if (auto icon = ui::LoadIconResource(IDI_SHORTMSG)) images.Add(*icon);
    }
    list_->SetImageList(&images, LVSIL_SMALL);
    list_->DeleteAllItems();
    for (const std::string& line : ReadGbkLines(utility_.ShortMsgPath(), 99))
        if (!line.empty()) AddLine(line);
    texts_->ResetContent();
    for (const std::string& line : ReadGbkLines(utility_.ShortMsgDefPath(), 253))
        texts_->AddString(line);
    utility_.m_pShortMsgDlg = this;
    texts_->SetCurSel(0);
    texts_->setFocus();
    return FALSE;
}

void CClientMsgDlg::AddLine(const std::string& line) {
    list_->InsertItem(list_->GetItemCount(), line, 0);
}

void CClientMsgDlg::OnDestroy() {
    if (utility_.m_pShortMsgDlg == this) utility_.m_pShortMsgDlg = nullptr;
    CDialog::OnDestroy();
}

void CClientMsgDlg::OnSend() {
    const std::string server = utility_.ServerAddress();
    if (server.empty()) {
        MessageBox(LoadClientString(IDS_SERVER_UNREACHABLE), ui::kCaptionNotice, MB_ICONSTOP);
        return;
    }
    char body[NetPacket::kBodySize] = {};
    text::WriteSlot(body, sizeof body, GbkOrQuestionMarks(texts_->currentText().toStdString()));
    utility_.SendToServer(CmdShortMsg, server.c_str(), body, static_cast<int>(sizeof body));
    MessageBox("消息已经发出！", ui::kCaptionNotice, MB_ICONINFORMATION);
    texts_->setFocus();
}

// ---- The reminders

CReminderDlg::CReminderDlg(UINT templateId, const std::string& caption, const std::string& text,
                           bool centred, CWnd* parent)
    : CDialog(templateId, parent), centred_(centred) {
    QDialog* window = Dialog();
    SetWindowText(caption);
    auto* grid = new QGridLayout(window);
    QLabel* label = AddLabel(window, text, IDC_NOTICE_TEXT);
    label->setWordWrap(true);
    grid->addWidget(label, 0, 0);
    AddButtons(*this, grid, 1, 1, "确定", false);
}

BOOL CReminderDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (centred_) CentreOnScreen(Dialog());
    KeepOnTop();
    if (centred_) Dialog()->activateWindow();
    SetTimer(kTopmostTimer, 1000);
    return TRUE;
}

void CReminderDlg::OnTimer(UINT_PTR id) {
    if (id == kTopmostTimer) return KeepOnTop();
    CDialog::OnTimer(id);
}

void CReminderDlg::KeepOnTop() {
    SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

CTimeUpDlg::CTimeUpDlg(CWnd* parent)
    : CReminderDlg(IDD_TIMEUP, "定时到",
                   "亲爱的用户：\n\n您的定时已到，请到服务台结帐；如果您想继续使用，请和服务员"
                   "联系！",
                   true, parent) {}

CBalanceLowDlg::CBalanceLowDlg(CWnd* parent)
    : CReminderDlg(IDD_BALANCELOW, "金额快不足了",
                   "亲爱的用户：\n\n您的预付款已经不足或定时时间快到了，请做好下机准备，如果您"
                   "想继续使用请及时与服务员联系！",
                   false, parent) {}

// ---- The use state

std::string CUseStateDlg::UsedTimeText(long long minutes) {
    if (minutes < 0) minutes = 0;
    if (minutes < 60) return std::to_string(minutes) + "分钟";
    return std::to_string(minutes / 60) + "小时" + std::to_string(minutes % 60) + "分钟";
}

CUseStateDlg::CUseStateDlg(CSysUtility& utility, CWnd* parent) : CDialog(IDD_USESTATE, parent) {
    QDialog* window = Dialog();
    SetWindowText("使用状态");
    auto* grid = new QGridLayout(window);
    const bool normal = utility.m_nClientState == CSysUtility::kNormalUse;
    const char* labels[] = {"用户编号：", "使用方式：", "开始时间：", "已用时间：", "使用状态："};
    const int ids[] = {IDC_STATE_USER, IDC_STATE_MODE, IDC_STATE_START, IDC_STATE_USED,
                       IDC_STATE_STATE};
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(AddLabel(window, labels[i]), i, 0);
        grid->addWidget(AddLabel(window, "", ids[i]), i, 1);
    }
    if (normal) {
        SetDlgItemText(IDC_STATE_USER, utility.m_strUserNo);
        SetDlgItemText(IDC_STATE_MODE, CSysUtility::UseModeText(utility.m_nUseMode));
    }
    char start[32] = {};
    std::tm local{};
    const std::time_t begun = utility.m_StartTime;
    localtime_r(&begun, &local);
    std::strftime(start, sizeof start, "%Y/%m/%d %H:%M:%S", &local);
    SetDlgItemText(IDC_STATE_START, start);
    SetDlgItemText(IDC_STATE_USED, UsedTimeText((timekeeping::Now() - begun) / 60));
    SetDlgItemText(IDC_STATE_STATE, CSysUtility::UseStateText(utility.m_nClientState));
    AddButtons(*this, grid, 5, 2, "确定", false);
}
