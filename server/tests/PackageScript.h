// Confirms the package dialog with a charge and an end this many seconds from now (today).
#pragma once

#include "CBeginFixedTmDlg.h"
#include "clock/clock.h"
#include "ui/date_time_ctrl.h"
#include "ui_testing/dialog_script.h"

inline void ConfirmPackage(ui_testing::DialogScript& script, const char* charge, int seconds) {
    script.Retype(IDC_FIXED_CHARGE, charge);
    static_cast<CDateTimeCtrl*>(script.Control(IDC_FIXED_DATE))->SetTime(timekeeping::NowDate());
    static_cast<CDateTimeCtrl*>(script.Control(IDC_FIXED_TIME))
        ->SetTime(timekeeping::NowDate() + seconds / 86400.0);
    script.Click(IDOK);
}
