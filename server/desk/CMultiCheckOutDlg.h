// Several ordinary users checked out in one go. Numbers come from the keyboard or a card reader
// that types, collected in an input buffer before any control sees the keys.
//
// (1) An entry is priced when it is added and keeps those amounts; time that passes before the
//     check-out is not charged.
// (2) An entry remembers the user object it was priced for; at the check-out an entry whose
//     number now belongs to another account is skipped like a user who left.
// (3) The check-out stops at the first failing payment: the failure is shown, the entries
//     already checked out leave the list, the rest stay and the dialog stays open.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "SappetaPtr.h"
#include "com/types.h"
#include "ui/dialog.h"

class CColorStatic;
class CListCtrl;
class CServerContext;
class DeskServices;

enum MultiCheckOutDlgId : UINT {
    IDD_MULTI_CHECK_OUT = 225,
    IDC_MULTI_LIST = 1125,
    IDC_MULTI_DETAIL = 1143,
    IDC_MULTI_TOTAL = 1157,
    IDC_MULTI_DELETE = 1178,
    IDC_MULTI_FACT_TOTAL = 1187,
    IDC_MULTI_TOTAL_LABEL = 1188,
    IDC_MULTI_FACT_LABEL = 1189,
    IDC_MULTI_CHANGE_FACT = 1190,
    IDC_MULTI_CHECK_OUT = 1193,
};

class CMultiCheckOutDlg : public CDialog {
public:
    struct Entry {
        Ibus_UserCPtr user;
        Iret_PaymentDataCPtr payment;
        CY cashPay{0};
        CY cashIncome{0};
        CY computer{0};
        CY service{0};
        CY factPay{0};
        std::string userID;
    };

    CMultiCheckOutDlg(CServerContext& context, DeskServices& services, CWnd* parent = nullptr);

    // Feeds one character to the input buffer as a keystroke would ('\r' for Return, '\b' for
    // Backspace); a completed number is added.
    void FeedChar(char character);
    const std::string& InputBuffer() const { return buffer_; }

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateKey(QKeyEvent* event) override;

private:
    void AddUser(const std::string& userID);
    void RefreshTotals();
    void ShowFact(int row);
    Entry* EntryOf(int row) const;
    void ChangeFact(int row);
    void OnChangeFact();
    void OnDelete();
    void OnDetail();
    void OnCheckOut();
    void ShowCaption();

    CServerContext& context_;
    DeskServices& services_;
    CListCtrl* list_;
    CColorStatic* labels_[4];
    std::list<std::unique_ptr<Entry>> entries_;
    std::string buffer_;
    bool completed_ = false;
};
