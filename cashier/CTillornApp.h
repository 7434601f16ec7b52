// Tillorn, the remote cashier: a second cash desk on another PC of the cafe that serves
// accounts and members through the server's requests. One frame over the operation log.
#pragma once

#include <memory>
#include <string>

class CMainFrame;

// The user types the server's replies name, compared with the user type of a reply; any other
// type is a member's.
inline constexpr const char* kNormalUserType = "普通用户";       // string 57668
inline constexpr const char* kLimitTmMemberType = "包时间会员";  // string 57667
inline constexpr const char* kStafferType = "工作人员";          // string 57666

// The document holds nothing: the log lives in the view, the rest in the frame.
class CTillornDoc {};

class CTillornApp {
public:
    explicit CTillornApp(std::string programFolder);
    ~CTillornApp();

    bool InitInstance();
    int Run();
    CMainFrame* Frame() const { return frame_.get(); }

private:
    std::string programFolder_;
    CTillornDoc document_;
    std::unique_ptr<CMainFrame> frame_;
};
