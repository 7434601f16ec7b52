// The two dialogs of the upload account that Ledgrane and Sendril share: the password dialog
// (modal) and the transfer progress window (modeless, shown while bytes move).
#pragma once

#include <string>
#include <vector>

#include "ui/dialog.h"

class CProgressCtrl;

class CFtpPswdDlg : public CDialog {
public:
    enum { IDD = 133 };
    // cfgPath: the corvala.cfg the record is written to.
    explicit CFtpPswdDlg(std::string cfgPath, CWnd* parent = nullptr);

    std::string m_strNewPswd;
    std::string m_strVerifyPswd;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::string cfgPath_;
};

class CTransferProgressDlg : public CDialog {
public:
    enum { IDD = 130 };
    // text: what the window says ("正在接收数据，请等待...", "正在保存数据...").
    explicit CTransferProgressDlg(const std::string& text);

    CProgressCtrl* Progress() const { return progress_; }
    // Range 0 .. upper, position 0.
    void Start(short upper);
    // One step of the bar: the position goes up by one.
    void Step();
    // Every position the bar was set to since Start, for the operator's record of a transfer.
    const std::vector<int>& Positions() const { return positions_; }
    int Upper() const { return upper_; }

private:
    CProgressCtrl* progress_;
    std::vector<int> positions_;
    int upper_ = 0;
    int position_ = 0;
};
