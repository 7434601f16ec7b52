// The price test: use records typed by the operator are written as the use history of the test
// user "000" in the Control database, charged by the control objects' price standard (the file
// as last saved) and rounded by the rule of the chosen user type.
//
// (1) While a logged-on customer has the number "000" the test is refused and writes nothing.
// (2) The test user's rows are removed before every test and after it, also when a call failed
//     (a scope guard); the failure is then shown.
#pragma once

#include <string>
#include <vector>

#include "com/types.h"

#include "ui/dialog.h"

class CColorStatic;
class CListCtrl;
class CServerContext;

inline constexpr const char* kPriceTestUserID = "000";

enum PriceTestDialogId : UINT {
    IDD_PRICE_TEST = 188,
    IDD_ADD_USE_RECORD = 190,
    IDC_TEST_USER_TYPE = 1139,
    IDC_USE_RECORDS = 1125,
    IDC_ADD_USE_RECORD = 1132,
    IDC_DELETE_USE_RECORD = 1133,
    IDC_RUN_TEST = 1135,
    IDC_TEST_RESULT = 1136,
    IDC_RECORD_MACHINE_TYPE = 1138,
    IDC_RECORD_USE_MODE = 1137,
    IDC_RECORD_BEGIN = 1039,
    IDC_RECORD_END = 1040,
};

// The one format of the use records' date-time texts, written and read back alike.
inline constexpr const char* kUseRecordTimeFormat = "%Y-%m-%d %H:%M:%S";
std::string FormatUseRecordTime(DATE time);
// False when the text is not a date and time of that format.
bool ParseUseRecordTime(const std::string& text, DATE& time);

// One use record of the test as the list holds it.
struct PriceTestRecord {
    std::string MachineType;
    std::string UseMode;
    std::string BeginText;
    std::string EndText;
};

// Writes the records as the test user's use history, charges them by the running price standard
// and rounds by the user type's rule (2). A failing call raises its error, the rows removed.
CY RunPriceTest(CServerContext& context, const std::string& userType,
                const std::vector<PriceTestRecord>& records);

class CAddUseRecordDlg : public CDialog {
public:
    explicit CAddUseRecordDlg(const CServerContext& context, CWnd* parent = nullptr);

    DATE m_BeginTm;
    DATE m_EndTm;
    std::string m_MachineType;
    std::string m_UseMode;
    std::string m_BeginText;
    std::string m_EndText;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    const CServerContext& context_;
};

class CPriceTestDlg : public CDialog {
public:
    explicit CPriceTestDlg(CServerContext& context, CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;

private:
    void OnAddUseRecord();
    void OnDelete();
    void OnTest();

    CServerContext& context_;
    CListCtrl* list_;
    CColorStatic* result_;
};
