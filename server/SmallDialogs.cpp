#include "SmallDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "CServerContext.h"
#include "ui/data_exchange.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"

namespace {

QHBoxLayout* OkCancelRow(CDialog& dialog, bool withCancel = true) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton("确定", dialog.Dialog());
    dialog.AttachButton(ok, IDOK);
    row->addWidget(ok);
    if (withCancel) {
        auto* cancel = new QPushButton("取消", dialog.Dialog());
        dialog.AttachButton(cancel, IDCANCEL);
        row->addWidget(cancel);
    }
    return row;
}

QLineEdit* Edit(CDialog& dialog, int id) {
    auto* edit = new QLineEdit(dialog.Dialog());
    ui::SetControlId(edit, id);
    return edit;
}

}  // namespace

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD_ABOUTBOX, parent) {
    SetWindowText("关于 Corvala");
    auto* layout = new QGridLayout(Dialog());
    auto* icon = new QLabel(Dialog());
    icon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    layout->addWidget(icon, 0, 0);
    layout->addWidget(
        new QLabel(QString::fromUtf8("Nestiva4 服务版(版本号：") + kServerVersion + ")", Dialog()),
        0, 1);
    layout->addLayout(OkCancelRow(*this, false), 1, 0, 1, 2);
}

CSelectMsgUserDlg::CSelectMsgUserDlg(CServerContext& context, CWnd* parent)
    : CDialog(IDD_SELECT_MSG_USER, parent), context_(context) {
    SetWindowText("选择接收消息的用户");
    auto* layout = new QVBoxLayout(Dialog());
    list_ = new CListCtrl(Dialog());
    ui::SetControlId(list_, IDC_MSG_USER_LIST);
    layout->addWidget(list_);
    layout->addLayout(OkCancelRow(*this));
    // A double click ends the dialog as OK does.
    list_->onDoubleClick = [this](int) { OnOK(); };
}

BOOL CSelectMsgUserDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    list_->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list_->InsertColumn(0, "用户编号", LVCFMT_LEFT, 91);
    list_->InsertColumn(1, "机器编号", LVCFMT_LEFT, 70);
    // Normal users, members and staff, as the desk's own list marks them.
    const QIcon images[] = {QApplication::style()->standardIcon(QStyle::SP_FileIcon),
                            QApplication::style()->standardIcon(QStyle::SP_DirIcon),
                            QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon)};
    auto users = InterfaceFrom<Ibus_UsersCPtr>(context_.NetPub.GetUsers());
    const LONG count = users.GetCount();
    for (LONG i = 1; i <= count; ++i) {
        auto user = InterfaceFrom<Ibus_UserCPtr>(users.GetItem(i));
        const std::string type = user.GetUserType().utf8();
        const int image = type == context_.NormalUserTypeName    ? 0
                          : type == context_.StafferUserTypeName ? 2
                                                                 : 1;
        const int row = list_->InsertItem(list_->GetItemCount(), user.GetUserID().utf8());
        list_->SetItemText(row, 1, user.GetMachineID().utf8());
        list_->topLevelItem(row)->setIcon(0, images[image]);
    }
    return TRUE;
}

void CSelectMsgUserDlg::OnOK() {
    for (int i = list_->GetNextItem(-1, LVNI_SELECTED); i >= 0;
         i = list_->GetNextItem(i, LVNI_SELECTED))
        m_UserList.push_back(list_->GetItemText(i, 0));
    EndDialog(IDOK);
}

CRunTaskDlg::CRunTaskDlg(CWnd* parent) : CDialog(IDD_RUN_TASK, parent) {
    SetWindowText("任务");
    auto* layout = new QVBoxLayout(Dialog());
    layout->addWidget(new QLabel("执行程序路径：", Dialog()));
    layout->addWidget(Edit(*this, IDC_TASK_PATH));
    layout->addWidget(
        new QLabel("提示：执行程序可以位于本地也可以位于网络；\n"
                   "本地路径举例：C:\\WINDOWS\\DEFRAG.EXE(磁盘整理)\n"
                   "网络路径举例：\\\\machine1\\share\\Update.exe",
                   Dialog()));
    layout->addLayout(OkCancelRow(*this));
}

void CRunTaskDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_TASK_PATH, m_strPath);
    DDV_MaxChars(pDX, m_strPath, 128);
}

void CRunTaskDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (m_strPath.empty()) {
        GetDlgItem(IDC_TASK_PATH)->setFocus();
        AfxMessageBox("必须指定执行程序路径！");
        return;
    }
    EndDialog(IDOK);
}

CSendFileDlg::CSendFileDlg(CWnd* parent) : CDialog(IDD_SEND_FILE, parent) {
    SetWindowText("传送文件");
    auto* layout = new QVBoxLayout(Dialog());
    layout->addWidget(
        new QLabel("源文件(必须位于共享目录下，例：\\\\machine1\\share\\file1.txt):", Dialog()));
    layout->addWidget(Edit(*this, IDC_SOURCE_FILE));
    layout->addWidget(
        new QLabel("目标文件名(位于客户机本地目录，例：D:\\TempDir\\file1.txt):", Dialog()));
    layout->addWidget(Edit(*this, IDC_TARGET_FILE));
    layout->addLayout(OkCancelRow(*this));
}

void CSendFileDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_SOURCE_FILE, m_strSource);
    DDV_MaxChars(pDX, m_strSource, 128);
    DDX_Text(pDX, IDC_TARGET_FILE, m_strTarget);
    DDV_MaxChars(pDX, m_strTarget, 128);
}

void CSendFileDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (m_strSource.empty()) {
        GetDlgItem(IDC_SOURCE_FILE)->setFocus();
        AfxMessageBox("必须指定源文件！");
        return;
    }
    if (m_strTarget.empty()) {
        GetDlgItem(IDC_TARGET_FILE)->setFocus();
        AfxMessageBox("必须指定目标目录！");
        return;
    }
    EndDialog(IDOK);
}
