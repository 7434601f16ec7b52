// The member account dialog (145): a new member's data, or an existing member's to modify. It
// checks the number against the Member database and hands the member back as one fixed record;
// it writes nothing itself, the frame books what it returns.
//
//     CMemberAccountDlg dialog(frame.m_DotRule, frame);            // a new member
//     CMemberAccountDlg dialog(frame.m_DotRule, "123", frame);     // member 123 to modify
//     if (dialog.DoModal() == IDOK) Book(dialog.m_Record, dialog.m_ValidDate, dialog.m_nPoints);
#pragma once

#include <cstdint>
#include <string>

#include "com/types.h"
#include "ui/dialog.h"

class CComboBox;
class CDateTimeCtrl;
class CMemberDotRule;

enum MemberAccountDlgId : UINT {
    IDD_MEMBER_ACCOUNT = 145,
    IDC_ACCOUNT_PSWD = 1001,
    IDC_ACCOUNT_TYPE = 1004,
    IDC_ACCOUNT_MONEY = 1006,
    IDC_ACCOUNT_PUB = 1007,
    IDC_ACCOUNT_ID = 1008,
    IDC_ACCOUNT_NAME = 1009,
    IDC_ACCOUNT_CERT_TYPE = 1010,
    IDC_ACCOUNT_CERT_ID = 1011,
    IDC_ACCOUNT_COMPANY = 1012,
    IDC_ACCOUNT_COUNTRY = 1013,
    IDC_ACCOUNT_DETAIL = 1014,
    IDC_ACCOUNT_REMARK = 1015,
    IDC_ACCOUNT_VALID_DATE = 1077,
    IDC_ACCOUNT_POINTS = 1080,
};

// The member as the dialog hands it over: zero-filled, texts GBK, NUL-terminated in their
// slots and cut at a character boundary to the slot less one byte. The member change log's
// records begin with the same layout.
struct MemberAccountRecord {
    char MemberID[13];
    char MemberType[17];
    char Name[31];
    char CertificateType[3];
    char CertificateID[19];
    char Company[31];
    char Country[11];
    char Detail[31];
    char Pswd[12];
    DATE OpenDate;
    CY RemainMoney;
    char PubTitle[31];
    char Remark[33];
};
static_assert(sizeof(MemberAccountRecord) == 248);

// A slot's text as UTF-8, and a UTF-8 text into its slot.
std::string SlotText(const char* slot, std::size_t size);
template <std::size_t N>
std::string SlotText(const char (&slot)[N]) {
    return SlotText(slot, N);
}
void SetSlotText(char* slot, std::size_t size, const std::string& utf8);
template <std::size_t N>
void SetSlotText(char (&slot)[N], const std::string& utf8) {
    SetSlotText(slot, N, utf8);
}

class CMemberAccountDlg : public CDialog {
public:
    // New mode; the rules give the points of the amount typed.
    explicit CMemberAccountDlg(const CMemberDotRule& rule, CWnd* parent = nullptr);
    // Modify mode once the member is found.
    CMemberAccountDlg(const CMemberDotRule& rule, std::string memberID, CWnd* parent = nullptr);

    bool IsModifyMode() const { return modify_; }
    // The number the dialog was opened with ("000001" for a new member).
    const std::string& OpenedMemberID() const { return openedID_; }

    // After OK.
    MemberAccountRecord m_Record{};
    DATE m_ValidDate = 0;
    std::int32_t m_nPoints = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void FillMemberTypes();
    void LoadMember();
    void OnMemberTypeChange();
    void OnAmountChange();
    bool LimitTmChosen() const;
    void Refuse(const std::string& text, UINT focus);

    const CMemberDotRule& rule_;
    bool modify_ = false;
    std::string openedID_;
    // The opening of the member modified: a moved member keeps it.
    DATE openDate_ = 0;
    CComboBox* type_;
    CComboBox* pub_;
    CComboBox* certType_;
    CComboBox* country_;
    CDateTimeCtrl* validDate_;
    std::string memberID_, pswd_, remark_, name_, certID_, company_, detail_;
    std::int64_t money_ = 0;
    int points_ = 0;
};
