#include "shortcuts/PagePropsDlg.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "shortcuts/DialogButtons.h"
#include "shortcuts/ShortcutBook.h"
#include "ui/data_exchange.h"
#include "ui/file_dialog.h"
#include "ui/qt_text.h"
#include "ui/shell_icons.h"

CPagePropsDlg::CPagePropsDlg(CShortcutBook& book, const std::string& name, CWnd* parent)
    : CDialog(IDD_PAGEPROPS, parent),
      m_strName(name),
      m_strOldName(name),
      book_(book),
      new_(name.empty()) {
    CShortcutBook::Entry* entry = new_ ? nullptr : book.FindPage(name);
    m_strIcon = entry != nullptr ? entry->page->FolderPath() + "/PageIcon.ico"
                                 : book.Root() + "/Default.ico";
    QDialog* window = Dialog();
    SetWindowText("设置快捷方式页面属性");
    auto* grid = new QGridLayout(window);
    grid->addWidget(new QLabel(QStringLiteral("页面名称："), window), 0, 0);
    auto* nameEdit = new QLineEdit(window);
    ui::SetControlId(nameEdit, IDC_PAGE_NAME);
    grid->addWidget(nameEdit, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("页面图标："), window), 1, 0);
    auto* iconEdit = new QLineEdit(window);
    ui::SetControlId(iconEdit, IDC_PAGE_ICON);
    grid->addWidget(iconEdit, 1, 1);
    auto* browse = new QPushButton(QStringLiteral("..."), window);
    AttachButton(browse, IDC_PAGE_ICON_BROWSE);
    grid->addWidget(browse, 1, 2);
    picture_ = new QLabel(window);
    picture_->setFixedSize(32, 32);
    ui::SetControlId(picture_, IDC_PAGE_ICON_PICTURE);
    grid->addWidget(picture_, 2, 1);
    // Read by nothing, as the page has always had it.
    auto* lan = new QCheckBox(QStringLiteral("“局域网”使用方式下是否可用"), window);
    AttachButton(lan, IDC_PAGE_LAN);
    grid->addWidget(lan, 3, 0, 1, 3);
    AddOkCancel(*this, grid, 4, 3);
    OnCommandId(IDC_PAGE_ICON_BROWSE, [this] { OnBrowse(); });
}

BOOL CPagePropsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (new_) SetWindowText("设置新页面属性");
    ShowIcon();
    if (QWidget* name = GetDlgItem(IDC_PAGE_NAME)) name->setFocus();
    return FALSE;
}

void CPagePropsDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_PAGE_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, 30);
    DDX_Text(pDX, IDC_PAGE_ICON, m_strIcon);
    DDV_MaxChars(pDX, m_strIcon, 255);
}

void CPagePropsDlg::ShowIcon() {
    auto icon = ui::ExtractIconFromFile(m_strIcon, 0);
    picture_->setPixmap(icon ? icon->pixmap(32, 32) : QPixmap());
}

void CPagePropsDlg::OnBrowse() {
    if (!UpdateData(TRUE)) return;
    CFileDialog dialog(TRUE, "ico", "", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       "图标文件(*.ico)|*.ico|", this);
    dialog.m_strInitialDir = book_.Root();
    if (dialog.DoModal() != IDOK) return;
    m_strIcon = dialog.GetPathName();
    SetDlgItemText(IDC_PAGE_ICON, m_strIcon);
    ShowIcon();
}

void CPagePropsDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    const char* refusal = nullptr;
    if (m_strName.empty()) {
        refusal = "页面名称不能为空！";
    } else if (m_strName != m_strOldName && book_.FindPage(m_strName) != nullptr) {
        refusal = "页名称重复，请更换其他名称！";
    } else if (!CShortcutBook::IsFolderName(m_strName)) {
        // The name becomes a folder of the program folder, and nothing else.
        refusal = "页面名称不能包含“/”，也不能是“.”或“..”！";
    }
    if (refusal != nullptr) {
        MessageBox(refusal);
        if (QWidget* name = GetDlgItem(IDC_PAGE_NAME)) name->setFocus();
        return;
    }
    EndDialog(IDOK);
}
