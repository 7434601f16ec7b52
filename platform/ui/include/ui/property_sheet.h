// Property sheets: pages on tabs with OK, Cancel and Apply.
//
// (1) A page is created, and its OnInitDialog loads it, the first time its tab is shown.
// (2) Leaving a tab validates its page (OnKillActive); a failure keeps the sheet on that tab.
// (3) OK validates the shown page, then runs OnOK of every created page in tab order: each
//     stores what its OK stores. A page never shown stores nothing. Cancel stores nothing
//     more; what an Apply stored stays.
// (4) Apply is enabled while any page is marked modified. Apply is the command ID_APPLY_NOW;
//     its handler OnApplyNow, which a sheet may replace, clears the shown page's mark and runs
//     that page's OnApply only (by default: validate, then OnOK). Other pages keep their marks
//     and store at OK.
//
// Wizard mode (SetWizardMode before DoModal): the pages are steps without tabs, and Back,
// Next, Finish and Cancel take the place of OK and Apply.
// (W1) SetWizardButtons sets which of Back, Next and Finish the operator may press: Finish
//      (enabled, or shown disabled with PSWIZB_DISABLEDFINISH) takes the place of Next. The
//      buttons stay as they were set last, whichever page is shown.
// (W2) Next and Back ask the shown page first (OnWizardNext, OnWizardBack): -1 keeps the page,
//      0 goes to the next or previous page, a template id to that page. Leaving the page then
//      validates it (2); a failure keeps it.
// (W3) Finish asks the shown page (OnWizardFinish) and ends the run with ID_WIZFINISH without
//      validating. Cancel and Escape end it with IDCANCEL.
// (W4) Each page is created once per run, when first shown; a run of the wizard may start
//      inside a page of another sheet.
#pragma once

#include <string>
#include <vector>

#include "ui/dialog.h"

class CPropertySheet;
class QLabel;
class QTabWidget;

inline constexpr DWORD PSWIZB_BACK = 0x00000001;
inline constexpr DWORD PSWIZB_NEXT = 0x00000002;
inline constexpr DWORD PSWIZB_FINISH = 0x00000004;
inline constexpr DWORD PSWIZB_DISABLEDFINISH = 0x00000008;

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT templateId = 0, const std::string& caption = {});
    // Leaves its sheet, whichever of the two goes first.
    ~CPropertyPage() override;

    void SetModified(BOOL changed = TRUE);
    bool IsModified() const { return modified_; }
    // Shown at least once in this run of the sheet.
    bool IsCreated() const { return IsInitialised(); }
    CPropertySheet* GetSheet() const { return sheet_; }
    const std::string& Caption() const { return caption_; }

    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    // (4): what Apply stores; FALSE when the page refused.
    virtual BOOL OnApply();
    virtual void OnReset();
    // (W2), (W3)
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    virtual BOOL OnWizardFinish();

protected:
    // A page's OK and Cancel store or drop its values (3); they never end the sheet.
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
    // The pages outlive the sheet with their controls: a page may serve the next run.
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetActiveIndex() const;
    CPropertyPage* GetActivePage() const;
    // False when the shown page refuses to be left. Before the run, the page it opens on.
    BOOL SetActivePage(int index);
    void UpdateApplyButton();
    bool IsApplyEnabled() const;

    void SetWizardMode();
    bool IsWizardMode() const { return wizard_; }
    // (W1): PSWIZB_ flags.
    void SetWizardButtons(DWORD flags);
    DWORD GetWizardButtons() const { return wizardButtons_; }
    // The page of a template id, -1 for none.
    int GetPageIndexOfTemplate(UINT templateId) const;

    BOOL OnCmdMsg(UINT id, CCmdUI* cmdUI) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // The handler of the Apply command (4).
    virtual void OnApplyNow();
    // The pages that were created end with the sheet.
    void EndOfRun() override;

private:
    friend class CPropertyPage;
    void Forget(CPropertyPage* page);
    void Activate(int index);
    void WizardStep(bool forward);
    void WizardFinish();

    QTabWidget* tabs_;
    QLabel* stepTitle_;
    bool wizard_ = false;
    DWORD wizardButtons_ = PSWIZB_BACK | PSWIZB_NEXT;
    std::vector<CPropertyPage*> pages_;
    UINT startPage_;
    int shownIndex_ = -1;
    bool switching_ = false;
};
