// The administrator's page "安全策略": the policy options as a tree whose items are switched by
// selecting them (mouse or keys), restore-defaults, and the commit into CSecurityPolicy.
#pragma once

#include <functional>
#include <string>

#include "policy/SecurityPolicy.h"
#include "ui/property_sheet.h"
#include "ui/tree_ctrl.h"

class QPushButton;

enum SecurityPageId : UINT {
    IDD_SECURITY_PAGE = 142,
    IDC_POLICY_TREE = 1009,
    IDC_RESTORE_DEFAULTS = 1003,
};

class CSecurityPage : public CPropertyPage {
public:
    // showAutoLogon opens the automatic log-on dialog (option 61237 switched on).
    CSecurityPage(CSecurityPolicy& policy, std::string settingsPath, bool nt = true,
                  std::function<void()> showAutoLogon = {});

    CTreeCtrl& Tree() { return *tree_; }
    void OnRestoreDefaults();
    // The page's options into the policy, applied and saved.
    void Commit();

protected:
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void OnOK() override;

private:
    void Fill(bool defaults);
    void OnSelChanged(HTREEITEM item);

    CSecurityPolicy& policy_;
    std::string settingsPath_;
    bool nt_;
    std::function<void()> showAutoLogon_;
    CTreeCtrl* tree_ = nullptr;
    QPushButton* restore_ = nullptr;
    HTREEITEM groups_[3] = {};
    bool selecting_ = false;  // a selection the page makes itself
};
