// Ledgrane, the data-management program: the archive opened through the holder, then the one
// frame with the archive tree shown maximised.
#pragma once

#include <memory>
#include <string>

class CMainFrame;

inline constexpr const char* kLedgraneTitle = "Ledgrane";
inline constexpr const char* kLedgraneCaption = "营业数据管理";
inline constexpr const char* kNoArchiveText = "数据库文件不存在或密码不正确，请重新安装服务版！";
inline constexpr const char* kNoSocketsText = "Windows 通信端口初始化失败。";

// The document holds nothing and stores nothing: the archive lives in the holder.
class CLedgraneDoc {};

class CLedgraneApp {
public:
    // An empty folder: the running program's.
    explicit CLedgraneApp(std::string programFolder = {});
    ~CLedgraneApp();

    bool InitInstance();
    int Run();
    CMainFrame* Frame() const { return frame_.get(); }

private:
    std::string programFolder_;
    CLedgraneDoc document_;
    std::unique_ptr<CMainFrame> frame_;
};
