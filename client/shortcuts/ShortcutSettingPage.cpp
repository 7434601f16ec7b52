#include "shortcuts/ShortcutSettingPage.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

#include "profile/private_profile.h"
#include "shortcuts/PagePropsDlg.h"
#include "shortcuts/RunEnviDlg.h"
#include "shortcuts/ShortcutBook.h"
#include "system/disk.h"
#include "system/drive_table.h"
#include "ui/file_dialog.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui/tab_ctrl.h"
#include "ui/wait_cursor.h"
#include "utility/SysUtility.h"

namespace {

constexpr UINT WM_SHOWFIRSTPAGE = WM_USER + 4097;

// A special folder of the customer as a local path; empty for none (My Computer).
std::string SpecialFolder(CSysUtility& utility, int csidl) {
    const std::string windows = utility.GetSpecialFolder(csidl);
    if (windows.empty()) return {};
    return pcsystem::CurrentDriveTable().LocalPath(windows).value_or(std::string());
}

}  // namespace

CShortcutSettingPage::CShortcutSettingPage(CSysUtility& utility, CShortcutBook* book,
                                           CTabCtrl* frameTabs, std::function<void()> rebind)
    : CPropertyPage(IDD_SHORTCUT_SETTING, "快捷方式"),
      utility_(utility),
      book_(book),
      frameTabs_(frameTabs),
      rebind_(std::move(rebind)) {
    if (book_ == nullptr) {
        ownBook_ = std::make_unique<CShortcutBook>(utility.m_strProgramFolder, nullptr);
        book_ = ownBook_.get();
    }
    QDialog* window = Dialog();
    auto* grid = new QGridLayout(window);
    tabs_ = new CTabCtrl(window);
    ui::SetControlId(tabs_, IDC_SC_TABS);
    list_ = new CListCtrl(window);
    ui::SetControlId(list_, IDC_SC_LIST);
    list_->setMinimumSize(360, 240);
    grid->addWidget(tabs_, 0, 0);
    grid->addWidget(list_, 1, 0);
    auto* buttons = new QVBoxLayout;
    const struct {
        UINT id;
        const char* text;
    } kButtons[] = {{IDC_SC_ADD_DESKTOP, "从桌面添加"},      {IDC_SC_ADD_PROGRAMS, "从程序组添加"},
                    {IDC_SC_ADD_ANYWHERE, "从任意位置添加"}, {IDC_SC_DELETE, "删除"},
                    {IDC_SC_ENVIRONMENT, "环境参数"},        {IDC_SC_ADD_PAGE, "添加新页"},
                    {IDC_SC_DELETE_PAGE, "删除本页"},        {IDC_SC_PAGE_PROPS, "设置页属性"}};
    for (const auto& b : kButtons) {
        auto* button = new QPushButton(QString::fromUtf8(b.text), window);
        AttachButton(button, b.id);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    grid->addLayout(buttons, 0, 1, 2, 1);
    screenProp_ = new QCheckBox(QStringLiteral("启用自动调整分辨率"), window);
    AttachButton(screenProp_, IDC_SC_SCREENPROP);
    grid->addWidget(screenProp_, 2, 0, 1, 2);

    OnCommandId(IDC_SC_ADD_DESKTOP,
                [this] { AddShortcuts(SpecialFolder(utility_, CSIDL_DESKTOPDIRECTORY)); });
    OnCommandId(IDC_SC_ADD_PROGRAMS,
                [this] { AddShortcuts(SpecialFolder(utility_, CSIDL_PROGRAMS)); });
    OnCommandId(IDC_SC_ADD_ANYWHERE,
                [this] { AddShortcuts(SpecialFolder(utility_, CSIDL_DRIVES)); });
    OnCommandId(IDC_SC_DELETE, [this] { DeleteShortcuts(); });
    OnCommandId(IDC_SC_ENVIRONMENT, [this] { EditEnvironment(); });
    OnCommandId(IDC_SC_ADD_PAGE, [this] { AddPage(); });
    OnCommandId(IDC_SC_DELETE_PAGE, [this] { DeletePage(); });
    OnCommandId(IDC_SC_PAGE_PROPS, [this] { EditPage(); });
    OnCommandId(IDC_SC_SCREENPROP, [this] {
        utility_.m_nScreenProp = screenProp_->isChecked() ? 1 : 0;
        WritePrivateProfileString("ScreenProp", "ScreenProp", utility_.m_nScreenProp ? "1" : "0",
                                  utility_.SettingsPath().c_str());
    });
    OnMessage(WM_SHOWFIRSTPAGE, [this](WPARAM, LPARAM) -> LRESULT {
        ShowCurrentPage();
        return 0;
    });
    tabs_->onSelChange = [this] { ShowCurrentPage(); };
}

CShortcutSettingPage::~CShortcutSettingPage() {
    // The book outlives the page: it never keeps the page's tabs.
    if (book_->Tabs() == tabs_) book_->BindTabs(frameTabs_);
}

BOOL CShortcutSettingPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    const bool fewColours = utility_.m_SavedScreen[0] != 0 && utility_.m_SavedScreen[0] < 16;
    list_->SetView(LV_VIEW_ICON);
    list_->SetBkColor(fewColours ? 0x808000 : 0xA56E3A);
    list_->SetTextBkColor(0xA56E3A);
    list_->SetTextColor(0xFFFFFF);
    tabs_->DeleteAllItems();
    book_->BindTabs(tabs_);
    book_->LoadAll();
    tabs_->SetCurSel(0);
    screenProp_->setChecked(utility_.m_nScreenProp != 0);
    PostMessage(WM_SHOWFIRSTPAGE);
    return TRUE;
}

std::string CShortcutSettingPage::CurrentTabText() const {
    const int current = tabs_->GetCurSel();
    if (current < 0) return {};
    TCITEM item;
    item.mask = TCIF_TEXT;
    tabs_->GetItem(current, &item);
    return item.pszText.substr(0, 31);
}

CShortcutPage* CShortcutSettingPage::CurrentPage() {
    CShortcutBook::Entry* entry = book_->FindPage(CurrentTabText());
    return entry != nullptr ? entry->page.get() : nullptr;
}

void CShortcutSettingPage::ShowCurrentPage() {
    CWaitCursor wait;
    book_->ShowPage(CurrentTabText(), list_);
}

void CShortcutSettingPage::AddShortcuts(const std::string& folder) {
    CShortcutPage* page = CurrentPage();
    if (page == nullptr) return;
    // Desktop entries are taken too, and stored as links.
    CFileDialog dialog(TRUE, "", "",
                       OFN_ALLOWMULTISELECT | OFN_ENABLESIZING | OFN_NODEREFERENCELINKS |
                           OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER,
                       "允许作联接的文件类型(*.lnk;*.exe;*.url;*.bat;*.com;*.pif)|"
                       "*.lnk;*.exe;*.url;*.bat;*.com;*.pif;*.desktop|",
                       this);
    dialog.m_strTitle = "选择快捷方式(窗口可以放大！)";
    dialog.m_strInitialDir = folder;
    if (dialog.DoModal() != IDOK) return;
    for (POSITION at = dialog.GetStartPosition(); at != 0;) {
        const std::string path = dialog.GetNextPathName(at);
        CWaitCursor wait;
        const std::string name = std::filesystem::path(path).stem().string();
        if (!page->AddShortcut(path, name))
            MessageBox(name + "的快捷方式已经存在！", ui::kCaptionNotice, MB_ICONEXCLAMATION);
    }
}

void CShortcutSettingPage::DeleteShortcuts() {
    CShortcutPage* page = CurrentPage();
    if (list_->GetSelectedCount() == 0 || page == nullptr) {
        MessageBox("请先选择删除的对象", ui::kCaptionNotice, MB_ICONINFORMATION);
        return;
    }
    if (MessageBox("真的要删除选择的快捷方式吗？", ui::kCaptionWarning, MB_YESNO) != IDYES) return;
    std::vector<std::string> names;
    for (int row = list_->GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = list_->GetNextItem(row, LVNI_SELECTED))
        names.push_back(list_->GetItemText(row, 0));
    for (const std::string& name : names) page->DeleteShortcut(name);
    list_->viewport()->update();
}

void CShortcutSettingPage::EditEnvironment() {
    CShortcutPage* page = CurrentPage();
    const int selected = list_->GetSelectedCount();
    if (selected >= 2) {
        MessageBox("一次只能修改一个快捷方式的运行环境属性！", ui::kCaptionWarning, MB_OK);
        return;
    }
    if (selected == 0 || page == nullptr) {
        MessageBox("请先选择捷方式", ui::kCaptionNotice, MB_OK);
        return;
    }
    const std::string name = list_->GetItemText(list_->GetNextItem(-1, LVNI_SELECTED), 0);
    CRunEnviDlg dialog(name, page->FindEnviProps(name),
                       SpecialFolder(utility_, CSIDL_DESKTOPDIRECTORY), this);
    if (dialog.DoModal() != IDOK) return;
    page->SetEnviProps(name, dialog.m_bEnabled ? &dialog.m_Record : nullptr, dialog.m_bIconChanged);
}

void CShortcutSettingPage::AddPage() {
    CPagePropsDlg dialog(*book_, {}, this);
    if (dialog.DoModal() != IDOK) return;
    CShortcutBook::Entry* entry = book_->AddPage(dialog.m_strName, dialog.m_strIcon, list_);
    if (entry != nullptr && frameTabs_ != nullptr)
        frameTabs_->InsertItem(frameTabs_->GetItemCount(), dialog.m_strName, entry->image);
}

void CShortcutSettingPage::DeletePage() {
    if (tabs_->GetItemCount() <= 1) {
        MessageBox("最后一页不能删除！", ui::kCaptionWarning, MB_OK);
        return;
    }
    if (MessageBox("真的要删除本页吗？", ui::kCaptionQuestion, MB_YESNO) != IDYES) return;
    const int position = tabs_->GetCurSel();
    book_->DeletePage(CurrentTabText(), list_);
    if (frameTabs_ != nullptr) frameTabs_->DeleteItem(position);
}

void CShortcutSettingPage::EditPage() {
    const std::string old = CurrentTabText();
    if (book_->FindPage(old) == nullptr) return;
    CPagePropsDlg dialog(*book_, old, this);
    if (dialog.DoModal() != IDOK) return;
    book_->SetPageProps(old, dialog.m_strName, dialog.m_strIcon);
    if (frameTabs_ == nullptr) return;
    CShortcutBook::Entry* entry = book_->FindPage(dialog.m_strName);
    for (int tab = 0; tab < frameTabs_->GetItemCount(); ++tab) {
        TCITEM item;
        item.mask = TCIF_TEXT;
        frameTabs_->GetItem(tab, &item);
        if (item.pszText != old) continue;
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        item.pszText = dialog.m_strName;
        item.iImage = entry != nullptr ? entry->image : -1;
        frameTabs_->SetItem(tab, &item);
        break;
    }
}

void CShortcutSettingPage::OnOK() {
    if (rebind_) rebind_();
    CPropertyPage::OnOK();
}

void CShortcutSettingPage::OnReset() {
    if (rebind_) rebind_();
    CPropertyPage::OnReset();
}
