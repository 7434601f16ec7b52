// The welcome window with its page from a small web server of the test's own (Python's
// http.server on a loopback address of this process).
#include <arpa/inet.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>

#include <chrono>
#include <filesystem>

#include "AgentFixture.h"
#include "selfservice/WelcomeDlg.h"
#include "ui/web_browser.h"
#include "ui_testing/dialog_script.h"

namespace {

using ui_testing::DialogScript;

bool Listening(const std::string& address, int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, address.c_str(), &target.sin_addr);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0;
    ::close(fd);
    return ok;
}

class WebServer {
public:
    WebServer(const std::string& folder, const std::string& address, int port) {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execlp("python3", "python3", "-m", "http.server", std::to_string(port).c_str(),
                     "--bind", address.c_str(), "--directory", folder.c_str(),
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!Listening(address, port) && std::chrono::steady_clock::now() < end) ::usleep(25000);
    }
    ~WebServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }

private:
    pid_t pid_ = -1;
};

class WelcomeWindow : public client_testing::AgentTest {};

TEST_F(WelcomeWindow, ShowsTheCafesPageAndCannotBeClosedInItsFirstSecond) {
    const std::string address = client_testing::LoopbackAddress(7);
    const int port = 18080;
    std::filesystem::create_directories(folder.Path("site"));
    folder.Put("site/welcome.htm",
               "<html><head><title>Welcome here</title></head><body>Hello</body></html>");
    folder.Put("install.cfg", "[Install]\r\nClientKeyText=abcdefghi1234xy\r\nWelcomeSite=http://" +
                                  address + ":" + std::to_string(port) + "/\r\n");
    ASSERT_TRUE(utility.LoadSettings());
    WebServer web(folder.Path("site"), address, port);
    ASSERT_TRUE(Listening(address, port));

    std::string loaded;
    driver.OnNextDialog([&](DialogScript& s) {
        auto& dialog = static_cast<CWelcomeDlg&>(s.Dialog());
        EXPECT_EQ(dialog.GetWindowText(), "欢迎光临 ");
        dialog.Browser()->onDocumentComplete = [&](const std::string& url) { loaded = url; };
        // The first second: OK, Cancel and the close box do nothing.
        s.PressKey(IDC_WELCOME_BROWSER, Qt::Key_Return);
        s.PressKey(IDC_WELCOME_BROWSER, Qt::Key_Escape);
        dialog.SendMessage(WM_CLOSE);
        EXPECT_TRUE(s.IsOpen());
        EXPECT_FALSE(dialog.MayClose());
        EXPECT_EQ(dialog.Browser()->width(), dialog.Dialog()->width() + 20);
        EXPECT_TRUE(s.WaitUntil([&] { return !loaded.empty(); }, 20000));
        EXPECT_TRUE(s.WaitUntil([&] { return dialog.MayClose(); }, 15000));
        EXPECT_EQ(dialog.Browser()->GetLocationName(), "Welcome here");
        dialog.SendMessage(WM_CLOSE);
        EXPECT_FALSE(s.IsOpen());
    });
    CWelcomeDlg dialog(utility);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(loaded, "http://" + address + ":" + std::to_string(port) + "/welcome.htm");
}

TEST_F(WelcomeWindow, WithoutASiteThePageStaysEmpty) {
    driver.OnNextDialog([](DialogScript& s) {
        auto& dialog = static_cast<CWelcomeDlg&>(s.Dialog());
        EXPECT_EQ(dialog.Browser()->GetLocationURL(), "");
        EXPECT_TRUE(s.WaitUntil([&] { return dialog.MayClose(); }, 15000));
        s.PressKey(IDC_WELCOME_BROWSER, Qt::Key_Return);
    });
    CWelcomeDlg dialog(utility);
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

}  // namespace
