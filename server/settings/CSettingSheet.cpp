#include "CSettingSheet.h"

#include "CServerContext.h"

CSettingSheet::CSettingSheet(CServerContext& context, SettingsFrame frame,
                             const std::string& caption, CWnd* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage),
      serverPage_(context, frame),
      netPage_(context, frame, m_MachinesChanged),
      chargePage_(context),
      clientPage_(context),
      advPage_(context, frame) {
    AddPage(&serverPage_);
    AddPage(&netPage_);
    AddPage(&chargePage_);
    AddPage(&clientPage_);
    AddPage(&advPage_);
}

void CSettingSheet::OnApplyNow() {
    CPropertyPage* page = GetActivePage();
    if (page == nullptr) return;
    page->SetModified(FALSE);
    if (page == &serverPage_) {
        serverPage_.OnApply();
    } else if (page == &chargePage_) {
        // The price page's edits are in its price settings already.
        chargePage_.Setting().SavePriceGeneral();
    } else {
        page->OnApply();
    }
    UpdateApplyButton();
}
