#include "CShortMsgDlg.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

#include "CServerContext.h"
#include "FrameServices.h"
#include "SmallDialogs.h"
#include "profile/private_profile.h"
#include "text/ole_date.h"
#include "ui/combo_box.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui/status_bar.h"
#include "ui/tab_ctrl.h"

namespace {

QIcon EnvelopeIcon() {
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QColor(120, 80, 0));
    painter.setBrush(QColor(250, 220, 120));
    painter.drawRect(1, 3, 14, 10);
    painter.drawLine(1, 3, 8, 9);
    painter.drawLine(15, 3, 8, 9);
    return QIcon(image);
}

}  // namespace

CShortMsgDlg::CShortMsgDlg(CServerContext& context, ClientManagerService* clientManager,
                           CWnd* parent, CStatusBar* statusBar)
    : CDialog(IDD_SHORT_MSG, parent),
      context_(context),
      clientManager_(clientManager),
      statusBar_(statusBar) {
    SetWindowText("短消息");
    auto* layout = new QVBoxLayout(Dialog());
    tabs_ = new CTabCtrl(Dialog());
    ui::SetControlId(tabs_, IDC_MSG_TABS);
    layout->addWidget(tabs_);
    list_ = new CListCtrl(Dialog());
    ui::SetControlId(list_, IDC_MSG_LIST);
    layout->addWidget(list_);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel("对象：", Dialog()), 0, 0);
    to_ = new CComboBox(Dialog(), CBS_DROPDOWN);
    ui::SetControlId(to_, IDC_MSG_TO);
    fields->addWidget(to_, 0, 1);
    fields->addWidget(new QLabel("消息：", Dialog()), 1, 0);
    text_ = new CComboBox(Dialog(), CBS_DROPDOWN);
    ui::SetControlId(text_, IDC_MSG_TEXT);
    fields->addWidget(text_, 1, 1);
    layout->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    const std::pair<UINT, const char*> entries[] = {
        {IDC_MSG_CHOOSE, "选择(C)..."}, {IDC_MSG_SEND, "发送(&S)"},   {IDC_MSG_REPLY, "回复(&A)"},
        {IDC_MSG_FORWARD, "转发(&F)"},  {IDC_MSG_DELETE, "删除(&D)"}, {IDC_MSG_CLEAR, "清空(&R)"}};
    for (const auto& [id, caption] : entries) {
        auto* button = new QPushButton(QString::fromUtf8(caption), Dialog());
        AttachButton(button, id);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    // No OK or Cancel: Enter sends nothing and ends the dialog like its close box.
    OnCommandId(IDC_MSG_CHOOSE, [this] { OnChoose(); });
    OnCommandId(IDC_MSG_SEND, [this] { OnSend(); });
    OnCommandId(IDC_MSG_REPLY, [this] { OnReply(); });
    OnCommandId(IDC_MSG_FORWARD, [this] { OnForward(); });
    OnCommandId(IDC_MSG_DELETE, [this] { OnDelete(); });
    OnCommandId(IDC_MSG_CLEAR, [this] { OnClear(); });
    OnMessage(WM_NEWSHORTMSG, [this](WPARAM wParam, LPARAM) {
        const auto* record = reinterpret_cast<const ShortMsgRecord*>(wParam);
        if (record && tabs_->GetCurSel() == 0) AddRow(*record);
        return LRESULT{0};
    });
    tabs_->onSelChange = [this] { ShowTab(tabs_->GetCurSel()); };
}

CShortMsgDlg::~CShortMsgDlg() {
    if (context_.OpenShortMsgDlg == this) context_.OpenShortMsgDlg = nullptr;
}

std::string CShortMsgDlg::NewPath() const { return context_.ProgramFolder + "/NewMsg.dat"; }
std::string CShortMsgDlg::HistoryPath() const { return context_.ProgramFolder + "/HistoryMsg.dat"; }

BOOL CShortMsgDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const std::string cfg = context_.GetCfgPath();
    const int count = GetPrivateProfileInt("Msg", "Count", 0, cfg.c_str());
    for (int i = 0; i < count; ++i) {
        const std::string key = "Msg" + std::to_string(i);
        const std::string text = GetPrivateProfileString("Msg", key.c_str(), "", 31, cfg.c_str());
        if (!text.empty()) text_->AddString(text);
    }
    tabs_->InsertItem(0, "最新消息");
    tabs_->InsertItem(1, "历史消息");
    tabs_->SetCurSel(0);
    list_->InsertColumn(0, "用户编号", LVCFMT_LEFT, 77);
    list_->InsertColumn(1, "接收时间", LVCFMT_LEFT, 105);
    list_->InsertColumn(2, "内容", LVCFMT_LEFT, 245);
    images_.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    images_.Add(EnvelopeIcon());
    list_->SetImageList(&images_, LVSIL_SMALL);
    list_->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    std::string recipients;
    for (const auto& id : m_RecipientList) recipients += (recipients.empty() ? "" : ",") + id;
    to_->setEditText(QString::fromStdString(recipients));
    ShowTab(0);
    context_.OpenShortMsgDlg = this;
    text_->setFocus();
    return FALSE;
}

void CShortMsgDlg::AddRow(const ShortMsgRecord& record) {
    const int row = list_->InsertItem(list_->GetItemCount(), record.UserID, 0);
    list_->SetItemText(row, 1, text::FormatDate(record.Tm, "%m/%d %H:%M:%S"));
    list_->SetItemText(row, 2, record.Msg);
    rows_.push_back(record);
}

void CShortMsgDlg::ShowTab(int tab) {
    list_->DeleteAllItems();
    rows_.clear();
    const bool history = tab == 1;
    GetDlgItem(IDC_MSG_DELETE)->setEnabled(history);
    GetDlgItem(IDC_MSG_CLEAR)->setEnabled(history);
    list_->SetTextColor(history ? RGB(52, 0, 0) : RGB(0, 0, 255));
    for (const auto& record : ReadShortMsgFile(history ? HistoryPath() : NewPath())) AddRow(record);
}

void CShortMsgDlg::OnReply() {
    const int row = list_->GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        AfxMessageBox("请先选择消息！");
        return;
    }
    to_->setEditText(QString::fromStdString(list_->GetItemText(row, 0)));
    text_->setFocus();
}

void CShortMsgDlg::OnForward() {
    const int row = list_->GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        AfxMessageBox("请先选择消息！");
        return;
    }
    text_->setEditText(QString::fromStdString(list_->GetItemText(row, 2)));
    to_->setFocus();
}

void CShortMsgDlg::OnChoose() {
    CSelectMsgUserDlg dialog(context_, this);
    if (dialog.DoModal() != IDOK) return;
    std::string recipients;
    for (const auto& id : dialog.m_UserList) recipients += (recipients.empty() ? "" : ",") + id;
    to_->setEditText(QString::fromStdString(recipients));
}

void CShortMsgDlg::OnSend() {
    m_RecipientList.clear();
    const std::string recipients = to_->currentText().toStdString();
    std::size_t start = 0;
    while (start <= recipients.size()) {
        const auto comma = recipients.find(',', start);
        const std::string part = recipients.substr(
            start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!part.empty()) m_RecipientList.push_back(part);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (m_RecipientList.empty()) {
        AfxMessageBox("没有指定发送的用户！");
        to_->setFocus();
        return;
    }
    const std::string text = text_->currentText().toStdString();
    auto users = InterfaceFrom<Ibus_UsersCPtr>(context_.NetPub.GetUsers());
    for (const auto& id : m_RecipientList) {
        auto user = InterfaceFrom<Ibus_UserCPtr>(users.GetByUserID(id));
        if (!user) continue;
        const std::string machine = user.GetMachineID().utf8();
        if (!machine.empty() && clientManager_) clientManager_->SendShortMsg(machine, text);
    }
    AfxMessageBox("消息已经发出！");
}

void CShortMsgDlg::OnDelete() {
    if (list_->GetNextItem(-1, LVNI_SELECTED) < 0) {
        MessageBox("请选择想要删除的消息！", "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    if (MessageBox("真的要删除这些消息吗？", "询问", MB_YESNO | MB_ICONQUESTION) == IDYES) {
        for (int row = list_->GetItemCount() - 1; row >= 0; --row) {
            if (list_->GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) {
                list_->DeleteItem(row);
                rows_.erase(rows_.begin() + row);
            }
        }
    }
    WriteShortMsgFile(HistoryPath(), rows_);
}

void CShortMsgDlg::OnClear() {
    if (MessageBox("真的要删除所有历史消息吗？", "询问", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    list_->DeleteAllItems();
    rows_.clear();
    std::error_code error;
    std::filesystem::remove(HistoryPath(), error);
}

void CShortMsgDlg::OnClose() {
    const std::string newPath = NewPath();
    if (std::filesystem::exists(newPath)) {
        const auto unread = ReadShortMsgFile(newPath);
        if (AppendShortMsgFile(HistoryPath(), unread)) {
            std::error_code error;
            std::filesystem::remove(newPath, error);
        }
    }
    if (statusBar_) statusBar_->SetPaneText(4, "无新消息");
    context_.OpenShortMsgDlg = nullptr;
}

void CShortMsgDlg::OnOK() {
    OnClose();
    EndDialog(IDOK);
}

void CShortMsgDlg::OnCancel() {
    OnClose();
    EndDialog(IDCANCEL);
}
