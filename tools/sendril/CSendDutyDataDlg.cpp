#include "CSendDutyDataDlg.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "CFtpSender.h"
#include "ftp/windows_pattern.h"
#include "ui/list_ctrl.h"

namespace fs = std::filesystem;

namespace {

// The list's small icon: a sheet of data.
QPixmap DataIcon() {
    QPixmap icon(16, 16);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setPen(QColor(0, 0, 128));
    painter.setBrush(QColor(255, 255, 224));
    painter.drawRect(2, 1, 11, 13);
    for (int y = 4; y <= 10; y += 3) painter.drawLine(4, y, 11, y);
    return icon;
}

}  // namespace

CSendDutyDataDlg::CSendDutyDataDlg(std::string programFolder, CWnd* parent)
    : CDialog(IDD, parent), programFolder_(std::move(programFolder)) {
    QDialog* window = Dialog();
    SetWindowText("发送交接班数据");
    auto* column = new QVBoxLayout(window);
    auto* buttons = new QHBoxLayout;
    auto* send = new QPushButton("立即发送(&S)", window);
    AttachButton(send, IDC_SEND_NOW);
    // It has no action yet: what deleting a waiting file should mean is not settled.
    auto* remove = new QPushButton("删除(&D)", window);
    AttachButton(remove, IDC_DELETE_FILE);
    buttons->addWidget(send);
    buttons->addWidget(remove);
    buttons->addStretch();
    column->addLayout(buttons);
    list_ = new CListCtrl(window);
    ui::SetControlId(list_, IDC_DUTY_FILES);
    list_->setMinimumSize(300, 200);
    column->addWidget(list_);
    OnCommandId(IDC_SEND_NOW, [this] { OnSendNow(); });
    OnCommandId(IDC_DELETE_FILE, [] {});
    // No OK or Cancel: the close box ends it.
    SetDefID(0);
}

BOOL CSendDutyDataDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    list_->SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    if (!icons_.IsCreated()) {
        icons_.Create(16, 16, 0, 1, 1);
        icons_.Add(DataIcon());
    }
    list_->SetImageList(&icons_, LVSIL_SMALL);
    list_->InsertColumn(0, "数据", LVCFMT_LEFT, 280);
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(programFolder_, error))
        if (entry.is_regular_file() &&
            ftp::MatchesWindowsPattern(entry.path().filename().string(), "*.mdb"))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());  // the folder's order is the names'
    for (const auto& file : files) {
        const std::string title = file.stem().string();
        const auto at = title.find('@');
        if (at == std::string::npos || at == 0) continue;
        const int row = list_->InsertItem(list_->GetItemCount(), title.substr(0, at), 0);
        list_->SetItemData(row, static_cast<DWORD_PTR>(std::atoi(title.c_str() + at + 1)));
    }
    return TRUE;
}

void CSendDutyDataDlg::OnSendNow() {
    CFtpSender sender(programFolder_);
    const int space = sender.SpaceKB();
    if (list_->GetItemCount() == 0) {
        MessageBox("请先选择发送的数据！", "Sendril", MB_OK);
        return;
    }
    int ticked = 0;
    for (int row = 0; row < list_->GetItemCount(); ++row) {
        if (!list_->GetCheck(row)) continue;
        ++ticked;
        const std::string text = list_->GetItemText(row, 0);
        const std::string path = programFolder_ + "/" + text + "@" +
                                 std::to_string(static_cast<int>(list_->GetItemData(row))) + ".mdb";
        std::ifstream file(path, std::ios::binary | std::ios::ate);
        if (!file) {
            MessageBox("文件不存在，此文件无法发送！", text, MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        const auto size = static_cast<long long>(file.tellg());
        file.close();
        if (size / 1024 > space) {
            MessageBox("文件大小超过最大容量，此文件无法发送！", text, MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        if (sender.SendFile(path) == 0) MessageBox("发送数据失败", text, MB_OK | MB_ICONSTOP);
    }
    MessageBox(ticked > 0 ? "发送数据完成！" : "请先选择发送的数据！", "Sendril", MB_OK);
}
