// The password asked when an administrative program starts. The caller sets it up: its template
// id, caption and prompt, and the check of the typed text. A refused text is said, and the
// focus goes back to the edit for another try; Cancel or the close box ends the dialog.
#pragma once

#include <functional>
#include <string>

#include "ui/dialog.h"

enum VerifyPasswordDlgId : UINT {
    IDC_VERIFY_PASSWORD = 1001,
    IDC_VERIFY_PROMPT = 1002,
    IDC_VERIFY_ICON = 1003,
};

inline constexpr const char* kWrongPasswordText = "对不起口令不正确，请重试！";
// The edit takes at most this many GBK bytes.
inline constexpr int kPasswordBytes = 10;

class CVerifyPasswordDlg : public CDialog {
public:
    using Check = std::function<bool(const std::string& typed)>;
    CVerifyPasswordDlg(UINT templateId, const std::string& caption, const std::string& prompt,
                       Check check, CWnd* parent = nullptr);

    // The icon resource shown beside the prompt and as the window's icon; 0 shows none.
    void SetIconResource(UINT iconId) { iconId_ = iconId; }

    std::string m_strPassword;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    std::string prompt_;
    Check check_;
    UINT iconId_ = 0;
};
