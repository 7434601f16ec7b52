// The shift viewer: the database holder opened, the view password asked when the server's
// settings hold one, then the one frame shown maximised with the brief records of the duty.
#pragma once

#include <memory>
#include <string>

#include "common_admin/CVerifyPasswordDlg.h"

class CMainFrame;

inline constexpr const char* kShiftglassTitle = "Shiftglass";
inline constexpr const char* kShiftglassWindowTitle = "查看当前班次营业数据";
inline constexpr const char* kNoDatabaseText = "数据库文件不存在或密码不正确，请重新安装服务版！";
inline constexpr UINT kShiftPasswordDlgId = 132;

// The document holds nothing and stores nothing: the records live in the views.
class CShiftglassDoc {};

// The view password of corvala.cfg's AdvDuty record; an unreadable record gives none.
std::string ViewDutyPasswordOf(const std::string& cfgPath);

// "验证查看本班数据口令": the typed text against the view password, read again at every try,
// byte for byte.
class CShiftPasswordDlg : public CVerifyPasswordDlg {
public:
    explicit CShiftPasswordDlg(CWnd* parent = nullptr);
};

class CShiftglassApp {
public:
    // An empty folder: the running program's.
    explicit CShiftglassApp(std::string programFolder = {});
    ~CShiftglassApp();

    bool InitInstance();
    int Run();
    CMainFrame* Frame() const { return frame_.get(); }
    // After a failed InitInstance: 1 when the start failed, 0 when the operator cancelled.
    int ExitCode() const { return exitCode_; }

private:
    std::string programFolder_;
    CShiftglassDoc document_;
    std::unique_ptr<CMainFrame> frame_;
    int exitCode_ = 0;
};
