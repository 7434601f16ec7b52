// Findarr, the local query program: the holder opened before any window, the owner's password
// asked, then the one frame with its tree and lists shown maximised.
#pragma once

#include <memory>
#include <string>

#include "common_admin/CVerifyPasswordDlg.h"

class CMainFrame;

inline constexpr const char* kFindarrTitle = "营业数据管理";  // string 57344
inline constexpr const char* kFindarrIdleText = "就绪";       // string 57345
inline constexpr const char* kFindarrWindowTitle = "本地营业数据查询";
inline constexpr const char* kNoDatabaseText = "数据库文件不存在或密码不正确，请重新安装服务版！";

inline constexpr UINT kBossPasswordDlgId = 132;
inline constexpr UINT kBossPasswordIconId = 133;

// The owner's password of corvala.cfg, asked before the window opens; read at every try.
class CBossPasswordDlg : public CVerifyPasswordDlg {
public:
    explicit CBossPasswordDlg(CWnd* parent = nullptr);
};

// The OK check of the password dialog: byte for byte, case-sensitive.
bool IsBossPassword(const std::string& typed);

// The document holds nothing and saves nothing: the records live in the databases.
class CFindarrDoc {};

class CFindarrApp {
public:
    // An empty folder: the running program's.
    explicit CFindarrApp(std::string programFolder = {});
    ~CFindarrApp();

    bool InitInstance();
    int Run();
    CMainFrame* Frame() const { return frame_.get(); }
    // After a failed InitInstance: 1 when the start failed, 0 when the operator cancelled.
    int ExitCode() const { return exitCode_; }

private:
    std::string programFolder_;
    CFindarrDoc document_;
    std::unique_ptr<CMainFrame> frame_;
    int exitCode_ = 0;
};
