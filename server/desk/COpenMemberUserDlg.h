// Opening a logged-on account for a member: the member's record beside the prepayments (from
// the stored value, in cash, or both), the use mode and the timer, or a fixed-period package in
// their place. It books everything itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ADODBPtr.h"
#include "SappetaPtr.h"
#include "desk/TimerKindButtons.h"
#include "ui/dialog.h"

class CColorStatic;
class CListCtrl;
class CServerContext;
class DeskServices;
class QVBoxLayout;

enum OpenMemberUserDlgId : UINT {
    IDD_OPEN_MEMBER_USER = 203,
    IDC_MEMBER_USE_MODE = 1137,
    IDC_MEMBER_CAPTION = 1140,
    IDC_MEMBER_CASH_ADV = 1146,
    IDC_MEMBER_INFO = 1160,
    IDC_MEMBER_RSV_ADV = 1161,
    IDC_MEMBER_PHOTO = 1316,
};

class COpenMemberUserDlg : public CDialog {
public:
    // The member's row as the member objects return it; the member number is read from it.
    COpenMemberUserDlg(CServerContext& context, DeskServices& services, _RecordsetPtr member,
                       std::string memberType, std::uint8_t cardType, CWnd* parent = nullptr);
    ~COpenMemberUserDlg() override;

    CY m_cyRemainMoney{0};
    std::int64_t m_cyRsvAdvPayment = 0;
    std::int64_t m_cyCashAdvPayment = 0;
    int m_nTimer = 0;

protected:
    COpenMemberUserDlg(UINT templateId, CServerContext& context, DeskServices& services,
                       _RecordsetPtr member, std::string memberType, std::uint8_t cardType,
                       CWnd* parent);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    // The record list's columns and rows.
    virtual void FillInfo();
    // After the account is opened, before its row is added; the package path stores no card
    // type here.
    virtual void AfterOpening(Ibus_UserCPtr& user, bool package);

    std::string Field(const char* name) const;

    CServerContext& context_;
    DeskServices& services_;
    _RecordsetPtr member_;
    std::string memberType_;
    std::uint8_t cardType_;
    std::string memberID_;
    std::int32_t points_ = 0;
    QVBoxLayout* layout_;
    CColorStatic* caption_;
    CListCtrl* info_;
    std::unique_ptr<TimerKindButtons> timer_;

private:
    void OnFixedTm();
    std::int16_t UseMode() const;
};

// A money field of the current record; 0 for NULL.
CY CurrencyField(const _RecordsetPtr& records, const char* name);
