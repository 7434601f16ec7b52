// The administrator's page "磁盘保护": the drives to hide (a list with check boxes) and the
// read-only folders with their writable exceptions (a tree), committed into [Filter] and handed
// to the disk guard at once.
#pragma once

#include <memory>
#include <string>

#include "ui/image_list.h"
#include "ui/list_ctrl.h"
#include "ui/property_sheet.h"
#include "ui/tree_ctrl.h"

class QPushButton;

enum DiskGuardPageId : UINT {
    IDD_DISKGUARD_PAGE = 144,
    IDC_DRIVE_LIST = 1020,
    IDC_DIR_TREE = 1021,
    IDC_ADD_READONLY = 1025,
    IDC_ADD_WRITABLE = 1023,
    IDC_DELETE_DIR = 1024,
};

class CDiskGuardPage : public CPropertyPage {
public:
    explicit CDiskGuardPage(std::string settingsPath);

    CListCtrl& Drives() { return *drives_; }
    CTreeCtrl& Tree() { return *tree_; }
    HTREEITEM Root() const { return root_; }

    void AddReadOnlyDir();
    void AddWritableDir();
    void DeleteDir();
    // path: a Windows-form folder ("C:\GAMES", "D:\").
    void InsertReadOnlyDir(const std::string& path);
    void Commit();

    // The Windows-form path of a local folder through the drive table; empty when on none.
    static std::string WindowsPathOf(const std::string& local);

protected:
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void OnOK() override;

private:
    void OnSelChanged(HTREEITEM item);
    // The chosen folder in Windows form, or empty.
    std::string BrowseFolder(const std::string& title, const std::string& rootWindowsPath);
    // A duplicate of an entry under parent (either text the beginning of the other).
    bool IsDuplicate(HTREEITEM parent, const std::string& path, HTREEITEM* before);
    void SwitchBack(bool wereOn);

    std::string settingsPath_;
    CListCtrl* drives_ = nullptr;
    CTreeCtrl* tree_ = nullptr;
    QPushButton* addReadOnly_ = nullptr;
    QPushButton* addWritable_ = nullptr;
    QPushButton* delete_ = nullptr;
    std::unique_ptr<CImageList> driveIcons_;
    HTREEITEM root_ = nullptr;
    bool initialising_ = false;
};
