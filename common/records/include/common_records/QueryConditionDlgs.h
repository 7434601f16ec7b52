// The condition dialogs of the record queries, shared by the records browser and the local
// query program. Each leaves its conditions in its members once it closes with IDOK; the
// caller turns them into one business call.
//
// (1) Two modes. By conditions: DutyID is 0 and every condition is taken from its control. By
//     duty number (1012 ticked): DutyID is the number typed (empty gives 0) and every other
//     condition keeps its "all" value, apart from the texts of the plain edits, which are
//     taken as they stand.
// (2) "All" is an empty text, the dates 0, MoneyBalance 2, Settlement -1 and 0 for the other
//     codes. A list whose first entry "全部" is chosen gives it; an editable list otherwise gives
//     the text in its box, typed or picked; a fixed list gives its entry's value.
// (3) With "忽略日期条件" ticked both dates are 0; else the begin date is the "从" day at
//     00:00:00 and the end date the "到" day at 23:59:59. Their order is not checked.
// (4) The lists of corvala.cfg start with "全部" and add the entries 0 to Count - 1 in order,
//     leaving out empty entries and user-type records that do not read back intact. A missing
//     file, section or Count gives none.
// (5) The local query program's flavour offers only its own cafe in the pub list, on its own
//     templates; the records browser's offers every cafe of corvala.cfg.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ADODBPtr.h"
#include "com/types.h"
#include "ui/dialog.h"

class CComboBox;
class QGridLayout;
class QLineEdit;
class QWidget;

enum QueryConditionId : UINT {
    IDC_QUERY_MEMBER_ID = 1001,
    IDC_QUERY_BY_DUTY_ID = 1012,
    IDC_QUERY_PRINCIPAL = 1013,
    IDC_QUERY_DUTY_NAME = 1014,
    IDC_QUERY_EVENT_NAME = 1014,
    IDC_QUERY_MONEY_BALANCE = 1015,
    IDC_QUERY_DUTY_ID = 1016,
    IDC_QUERY_REASON = 1017,
    IDC_QUERY_INCOME_TYPE = 1018,
    IDC_QUERY_USER_TYPE = 1019,
    IDC_QUERY_USER_ID = 1020,
    IDC_QUERY_NAME = 1021,
    IDC_QUERY_CERTIFICATE_ID = 1022,
    IDC_QUERY_EVENT_LEVEL = 1024,
    IDC_QUERY_INCLUDE_CASH = 1028,
    IDC_QUERY_BEGIN = 1029,
    IDC_QUERY_END = 1031,
    IDC_QUERY_IGNORE_DATE = 1032,
    IDC_QUERY_EVENT = 1033,
    IDC_QUERY_SETTLEMENT = 1037,
    IDC_QUERY_PUB_TITLE = 1039,
    IDC_QUERY_COMMODITY_NAME = 1040,
    IDC_QUERY_PAYMENT_MODE = 1041,
    IDC_QUERY_BY_MEMBER = 1081,
};

inline constexpr const char* kQueryAll = "全部";

// Where a dialog reads its lists (4) and which flavour it is (5).
struct QueryDialogSource {
    // corvala.cfg of the program folder.
    std::string cfgPath;
    // The local query program: its cafe's title, the only one offered.
    std::optional<std::string> localPubTitle;

    bool Local() const { return localPubTitle.has_value(); }
};

// The entries of a text list of corvala.cfg (4), each at most `characters` GBK bytes.
std::vector<std::string> ReadConfigList(const std::string& cfgPath, const char* section,
                                        std::size_t characters);
// The names of the user-type records of corvala.cfg (4).
std::vector<std::string> ReadUserTypeNames(const std::string& cfgPath);

class CQueryConditionDlg : public CDialog {
public:
    std::string m_strPubTitle;
    DATE m_BeginDate = 0;
    DATE m_EndDate = 0;
    LONG m_nDutyID = 0;

protected:
    struct Frame {
        UINT ledgraneTemplate;
        UINT localTemplate;  // 0: the records browser's alone
        const char* caption;
        const char* dateGroup = "班次日期范围";
        const char* note = "注意：空字符串表示全部匹配！";
    };
    CQueryConditionDlg(const Frame& frame, const QueryDialogSource& source, CWnd* parent);

    const QueryDialogSource& Source() const { return source_; }
    // The extra conditions, in rows under the pub list; each control is disabled by 1012.
    CComboBox* AddCombo(const char* label, int id, DWORD style);
    QLineEdit* AddEdit(const char* label, int id, int maxBytes, bool digitsOnly);
    // A fixed list of texts with their values; the first one chosen.
    void FillFixed(int id, std::initializer_list<std::pair<const char*, int>> entries);
    // "全部" and the names, "全部" chosen.
    void FillNames(int id, const std::vector<std::string>& names);
    // (2)
    std::string ChosenText(int id) const;
    int ChosenValue(int id, int all) const;
    bool IsChecked(int id) const;
    // A check box the duty-number toggle leaves alone.
    void AddCheck(const char* label, int id);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // The plain edits' texts (1), with their limits.
    virtual void ExchangeTexts(CDataExchange*) {}
    // The dialog's own lists.
    virtual void FillLists() {}
    // The conditions by control (condition mode), or their "all" values (duty-number mode).
    virtual void TakeConditions() {}
    virtual void TakeAllValues() {}
    // The control that has the focus when the dialog opens and after the duty toggle.
    virtual int FirstControl() const { return IDC_QUERY_PUB_TITLE; }

private:
    void OnIgnoreDate();
    void OnQueryByDutyID();

    QueryDialogSource source_;
    QGridLayout* conditions_ = nullptr;
    std::vector<QWidget*> extras_;
    std::string dutyText_;
};

class CQueryExchangeDutyDlg : public CQueryConditionDlg {
public:
    explicit CQueryExchangeDutyDlg(const QueryDialogSource& source, CWnd* parent = nullptr);
    std::string m_strPrincipal;
    std::string m_strDutyName;
    SHORT m_nMoneyBalance = 2;

protected:
    void FillLists() override;
    void TakeConditions() override;
    void TakeAllValues() override;
};

class CQueryCashIncomeDlg : public CQueryConditionDlg {
public:
    explicit CQueryCashIncomeDlg(const QueryDialogSource& source, CWnd* parent = nullptr);
    SHORT m_nIncomeType = 0;
    SHORT m_nMoneyBalance = 2;

protected:
    void FillLists() override;
    void TakeConditions() override;
    void TakeAllValues() override;
};

class CQueryEventDlg : public CQueryConditionDlg {
public:
    explicit CQueryEventDlg(const QueryDialogSource& source, CWnd* parent = nullptr);
    std::string m_strPrincipal;
    std::string m_strEventName;
    SHORT m_nEventLevel = 0;

protected:
    void FillLists() override;
    void ExchangeTexts(CDataExchange* pDX) override;
    void TakeConditions() override;
    void TakeAllValues() override;

private:
    std::string levelText_;
};

class CQueryBadDebtsDlg : public CQueryConditionDlg {
public:
    explicit CQueryBadDebtsDlg(const QueryDialogSource& source, CWnd* parent = nullptr);
    std::string m_strReason;

protected:
    void FillLists() override;
    void TakeConditions() override;
    void TakeAllValues() override;
};

class CQueryStafferUseHistoryDlg : public CQueryConditionDlg {
public:
    explicit CQueryStafferUseHistoryDlg(const QueryDialogSource& source, CWnd* parent = nullptr);
    std::string m_strUserID;

protected:
    void ExchangeTexts(CDataExchange* pDX) override;
};

class CQueryUserInfoDlg : public CQueryConditionDlg {
public:
    explicit CQueryUserInfoDlg(const QueryDialogSource& source, CWnd* parent = nullptr);
    SHORT m_nMoneyBalance = 2;
    std::string m_strUserType;
    std::string m_strUserID;
    std::string m_strName;
    std::string m_strCertificateID;

protected:
    void FillLists() override;
    void ExchangeTexts(CDataExchange* pDX) override;
    void TakeConditions() override;
    void TakeAllValues() override;
};

class CQueryMemberRsvSaleDlg : public CQueryConditionDlg {
public:
    explicit CQueryMemberRsvSaleDlg(const QueryDialogSource& source, CWnd* parent = nullptr);
    std::string m_strMemberID;
    SHORT m_nEvent = 0;
    SHORT m_nSettlement = -1;

protected:
    void FillLists() override;
    void ExchangeTexts(CDataExchange* pDX) override;
    void TakeConditions() override;
    void TakeAllValues() override;
    int FirstControl() const override { return IDC_QUERY_MEMBER_ID; }
};

class CQueryRsvConsumeDlg : public CQueryConditionDlg {
public:
    explicit CQueryRsvConsumeDlg(const QueryDialogSource& source, CWnd* parent = nullptr);
    std::string m_strMemberID;
    SHORT m_nSettlement = -1;
    BOOL m_bByMember = FALSE;
    BOOL m_bIncludeCash = FALSE;

protected:
    BOOL OnInitDialog() override;
    void FillLists() override;
    void ExchangeTexts(CDataExchange* pDX) override;
    void TakeConditions() override;
    void TakeAllValues() override;
    int FirstControl() const override { return IDC_QUERY_MEMBER_ID; }

private:
    void OnByMember();
};

class CQueryGoodsSaleDlg : public CQueryConditionDlg {
public:
    explicit CQueryGoodsSaleDlg(const QueryDialogSource& source, CWnd* parent = nullptr);
    std::string m_strCommodityName;
    SHORT m_nPaymentMode = 0;

protected:
    void FillLists() override;
    void TakeConditions() override;
    void TakeAllValues() override;
};

// The records of a condition query, through a new business object of its kind on the
// connection: by the duty number when one was given, else by the conditions (the dates are
// those of the duties, no time of the record itself). A failed call raises com::ComError.
_RecordsetPtr QueryRecords(const CQueryExchangeDutyDlg& dialog, _Connection* connection);
_RecordsetPtr QueryRecords(const CQueryCashIncomeDlg& dialog, _Connection* connection);
_RecordsetPtr QueryRecords(const CQueryEventDlg& dialog, _Connection* connection);
_RecordsetPtr QueryRecords(const CQueryBadDebtsDlg& dialog, _Connection* connection);
_RecordsetPtr QueryRecords(const CQueryStafferUseHistoryDlg& dialog, _Connection* connection);
_RecordsetPtr QueryRecords(const CQueryUserInfoDlg& dialog, _Connection* connection);

// A query both programs run alike: the dialog of its conditions, then its records on the
// connection handed to show; nothing when the operator cancels.
template <class Dialog, class Show>
void RunConditionQuery(const QueryDialogSource& source, _Connection* connection, const Show& show) {
    Dialog dialog(source);
    if (dialog.DoModal() != IDOK) return;
    show(QueryRecords(dialog, connection));
}
