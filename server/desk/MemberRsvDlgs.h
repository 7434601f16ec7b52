// Which member an operation is for (typed, a proximity card's number, or the number the card
// program sends to this window while it is open), and the amount of a stored-value top-up with
// the bonus it earns and the balance after it. Neither writes anything but MifareOPFlag.
#pragma once

#include <memory>
#include <string>

#include "com/types.h"
#include "ui/dialog.h"

class CRsvLargressList;
class CServerContext;
namespace ipc {
class WindowEndpoint;
struct WindowMessage;
}  // namespace ipc

enum MemberRsvDlgId : UINT {
    IDD_MEMBER_ID = 250,
    IDD_MEMBER_ADD_RSV = 252,
    IDC_MEMBER_ID = 1096,
    IDC_ADD_RSV_AMOUNT = 1001,
    IDC_ADD_RSV_BALANCE = 1017,
    IDC_ADD_RSV_AFTER = 1018,
    IDC_ADD_RSV_GROUP = 1092,
    IDC_ADD_RSV_BONUS = 1344,
};

class CMemberIDDlg : public CDialog {
public:
    explicit CMemberIDDlg(CServerContext& context, CWnd* parent = nullptr);
    ~CMemberIDDlg() override;

    std::string m_strMemberID;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void EndOfRun() override;

private:
    void OnInputChange();
    std::intptr_t OnWindowMessage(const ipc::WindowMessage& message);

    CServerContext& context_;
    std::unique_ptr<ipc::WindowEndpoint> endpoint_;
};

class CMemberAddRsvDlg : public CDialog {
public:
    CMemberAddRsvDlg(CServerContext& context, const CRsvLargressList& largess, std::string memberID,
                     CY balance, CWnd* parent = nullptr);

    std::int64_t m_cyAddMoney = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void OnAmountChange();

    CServerContext& context_;
    const CRsvLargressList& largess_;
    std::string memberID_;
    CY balance_;
};
