// Mode 9: the shift-data files waiting in the program folder, ticked and sent again.
#pragma once

#include <string>

#include "ui/dialog.h"
#include "ui/image_list.h"

class CListCtrl;

inline constexpr int IDC_DUTY_FILES = 1001;
inline constexpr int IDC_SEND_NOW = 1002;
inline constexpr int IDC_DELETE_FILE = 1003;

class CSendDutyDataDlg : public CDialog {
public:
    enum { IDD = 131 };
    explicit CSendDutyDataDlg(std::string programFolder, CWnd* parent = nullptr);

    CListCtrl* List() const { return list_; }

protected:
    BOOL OnInitDialog() override;

private:
    void OnSendNow();

    std::string programFolder_;
    CListCtrl* list_;
    CImageList icons_;
};
