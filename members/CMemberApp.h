// The member program: the database holder opened, the owner's password asked, then the one
// frame shown maximised.
#pragma once

#include <memory>
#include <string>

class CMainFrame;

inline constexpr const char* kMemberTitle = "会员管理";
inline constexpr const char* kNoDatabaseText = "数据库文件不存在或密码不正确，请重新安装服务版！";

// The password dialog's template.
inline constexpr unsigned kVerifyOwnerDlgId = 167;
inline constexpr unsigned kVerifyIconId = 168;

// The document of the member program holds nothing and stores nothing: the members live in the
// frame's views.
class CMemberDoc {};

class CMemberApp {
public:
    // An empty folder: the running program's.
    explicit CMemberApp(std::string programFolder = {});
    ~CMemberApp();

    bool InitInstance();
    int Run();
    CMainFrame* Frame() const { return frame_.get(); }
    // After a failed InitInstance: 1 when the start failed, 0 when the operator cancelled.
    int ExitCode() const { return exitCode_; }

private:
    std::string programFolder_;
    CMemberDoc document_;
    std::unique_ptr<CMainFrame> frame_;
    int exitCode_ = 0;
};

// The OK check of the password dialog: the owner's password of corvala.cfg, byte for byte.
bool IsOwnerPassword(const std::string& typed);
