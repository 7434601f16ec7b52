// Property sheets: pages on tabs with OK, Cancel and Apply.
//
// (1) A page is created, and its OnInitDialog loads it, the first time its tab is shown.
// (2) Leaving a tab validates its page (OnKillActive); a failure keeps the sheet on that tab.
// (3) OK validates the shown page, then runs OnApply of every created page in tab order; a
//     page never shown stores nothing. Cancel stores nothing.
// (4) Apply is enabled while any page is marked modified. Apply is the command ID_APPLY_NOW,
//     so a sheet may give it a handler of its own; by default it validates the shown page and
//     runs OnApply of every created page, and the marks are cleared.
#pragma once

#include <string>
#include <vector>

#include "ui/dialog.h"

class CPropertySheet;
class QTabWidget;

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT templateId = 0, const std::string& caption = {});

    void SetModified(BOOL changed = TRUE);
    bool IsModified() const { return modified_; }
    // Shown at least once in this run of the sheet.
    bool IsCreated() const { return IsInitialised(); }
    CPropertySheet* GetSheet() const { return sheet_; }
    const std::string& Caption() const { return caption_; }

    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    virtual BOOL OnApply();
    virtual void OnReset();

protected:
    // A page's OK and Cancel store or drop its values; they never end the sheet.
    void OnOK() override;
    void OnCancel() override;

private:
    friend class CPropertySheet;
    std::string caption_;
    CPropertySheet* sheet_ = nullptr;
    bool modified_ = false;
    bool firstSetActive_ = true;
};

class CPropertySheet : public CDialog {
public:
    explicit CPropertySheet(const std::string& caption, CWnd* parent = nullptr,
                            UINT selectPage = 0);

    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetActiveIndex() const;
    CPropertyPage* GetActivePage() const;
    // False when the shown page refuses to be left.
    BOOL SetActivePage(int index);
    void UpdateApplyButton();
    bool IsApplyEnabled() const;

    BOOL OnCmdMsg(UINT id, CCmdUI* cmdUI) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // The default of the Apply command (4).
    virtual void OnApplyNow();

private:
    bool ApplyCreatedPages();
    void Activate(int index);

    QTabWidget* tabs_;
    std::vector<CPropertyPage*> pages_;
    UINT startPage_;
    int shownIndex_ = -1;
    bool switching_ = false;
};
