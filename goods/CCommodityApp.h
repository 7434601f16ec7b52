// The goods program: the database holder opened, the administrator's password asked, then one
// frame shown maximised.
#pragma once

#include <memory>
#include <string>

class CMainFrame;

inline constexpr const char* kCommodityTitle = "小卖部管理";
inline constexpr const char* kNoDatabaseText = "数据库文件不存在或密码不正确，请重新安装服务版！";

// The password dialog's template.
inline constexpr unsigned kVerifyAdminDlgId = 167;

// The document of the goods program holds nothing and stores nothing.
class CCommodityDoc {};

class CCommodityApp {
public:
    // An empty folder: the running program's.
    explicit CCommodityApp(std::string programFolder = {});
    ~CCommodityApp();

    bool InitInstance();
    int Run();
    CMainFrame* Frame() const { return frame_.get(); }

private:
    std::string programFolder_;
    CCommodityDoc document_;
    std::unique_ptr<CMainFrame> frame_;
};

// The OK check of the password dialog: the administrator's password of corvala.cfg, exactly.
bool IsAdminPassword(const std::string& typed);
