// The administrator's page "快捷方式": the pages and their shortcuts, each change on disk at
// once. The page fills the book's tabs into its own tab control; the frame's tabs follow each
// page added, deleted or renamed, and the frame's list shows its page again when the sheet
// closes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/property_sheet.h"

class CListCtrl;
class CShortcutBook;
class CShortcutPage;
class CSysUtility;
class CTabCtrl;
class QCheckBox;

enum ShortcutSettingPageId : UINT {
    IDD_SHORTCUT_SETTING = 147,
    IDC_SC_DELETE = 1018,
    IDC_SC_TABS = 1028,
    IDC_SC_LIST = 1029,
    IDC_SC_ADD_DESKTOP = 1030,
    IDC_SC_ADD_PROGRAMS = 1031,
    IDC_SC_ADD_PAGE = 1032,
    IDC_SC_DELETE_PAGE = 1033,
    IDC_SC_ADD_ANYWHERE = 1036,
    IDC_SC_ENVIRONMENT = 1037,
    IDC_SC_PAGE_PROPS = 1038,
    IDC_SC_SCREENPROP = 1133,
};

class CShortcutSettingPage : public CPropertyPage {
public:
    // book: the frame's, or none for a book of the page's own over the program folder;
    // frameTabs: the frame's tab control, or none; rebind: shows the frame's page again.
    CShortcutSettingPage(CSysUtility& utility, CShortcutBook* book = nullptr,
                         CTabCtrl* frameTabs = nullptr, std::function<void()> rebind = {});
    ~CShortcutSettingPage() override;

    CShortcutBook& Book() { return *book_; }
    CTabCtrl& Tabs() { return *tabs_; }
    CListCtrl& List() { return *list_; }
    // The page of the current tab, or none.
    CShortcutPage* CurrentPage();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnReset() override;

private:
    void ShowCurrentPage();
    void AddShortcuts(const std::string& folder);
    void DeleteShortcuts();
    void EditEnvironment();
    void AddPage();
    void DeletePage();
    void EditPage();
    std::string CurrentTabText() const;

    CSysUtility& utility_;
    std::unique_ptr<CShortcutBook> ownBook_;
    CShortcutBook* book_;
    CTabCtrl* frameTabs_;
    std::function<void()> rebind_;
    CTabCtrl* tabs_ = nullptr;
    CListCtrl* list_ = nullptr;
    QCheckBox* screenProp_ = nullptr;
};
