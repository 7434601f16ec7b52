// A member's record as the desk shows it, read-only, on common/desk's form: the number, type,
// opening, pub, money, identity, remark and points. A number that names no single member shows
// an empty list.
//
//     CMemberInfoDlg dialog(context, memberID, this);
//     dialog.DoModal();
#pragma once

#include <string>

#include "desk/MemberInfoForm.h"

class CServerContext;

class CMemberInfoDlg : public CMemberInfoFormDlg {
public:
    CMemberInfoDlg(CServerContext& context, std::string memberID, CWnd* parent = nullptr);

protected:
    MemberInfoRows Rows() override;

private:
    CServerContext& context_;
};
