// The settings sheet "系统设置": the settings pages in tab order, Apply by the shown tab, and
// the machines-changed mark the opener reads after the run to rebuild the machine table.
//
// (1) OK stores every page shown in this run, each its OK set, in tab order.
// (2) Apply stores the shown page only, its Apply set, and clears that page's mark.
// (3) Cancel stores nothing more; an earlier Apply stays.
#pragma once

#include <cstdint>
#include <memory>

#include "CAdvSettingPage.h"
#include "CChargeSettingPage.h"
#include "CClientSettingPage.h"
#include "CNetSettingPage.h"
#include "CServerSettingPage.h"
#include "SettingsFrame.h"
#include "ui/property_sheet.h"

class CServerContext;

class CSettingSheet : public CPropertySheet {
public:
    CSettingSheet(CServerContext& context, SettingsFrame frame,
                  const std::string& caption = "系统设置", CWnd* parent = nullptr,
                  UINT selectPage = 0);

    // 1 once machines were added, changed or deleted on the network page.
    std::int32_t m_MachinesChanged = 0;

    CServerSettingPage& ServerPage() { return serverPage_; }
    CNetSettingPage& NetPage() { return netPage_; }
    CChargeSettingPage& ChargePage() { return chargePage_; }
    CClientSettingPage& ClientPage() { return clientPage_; }
    CAdvSettingPage& AdvPage() { return advPage_; }

protected:
    void OnApplyNow() override;

private:
    CServerSettingPage serverPage_;
    CNetSettingPage netPage_;
    CChargeSettingPage chargePage_;
    CClientSettingPage clientPage_;
    CAdvSettingPage advPage_;
};
