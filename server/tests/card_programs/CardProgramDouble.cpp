// The outside card programs as the tests need them, each a window of its own process in the
// test's runtime folder (NESTIVA_RUNTIME) and registry (NESTIVA_REGISTRY). Never installed.
//
// Usage: card_program_double ROLE [ANSWER]
//   ROLE mifare    the card-reader program, titled "Mifare";
//        console   the one-card console, class "TFormAdmin";
//        realname  the real-name client, titled "任子行实名登记管理系统".
// Every role writes what it receives to <ROLE>.log in the runtime folder, one line each:
//   "post <message> <wParam> <lParam>"      a posted or sent window message;
//   "copydata <dwData> <wParam> <hex bytes>" a WM_COPYDATA;
//   "flag <value>"                          (mifare) MifareOPFlag changed to value;
//   "answer <dwData> <value>"               the desk's answer to a record this program sent.
// WM_COPYDATA 1 from a test is an order to send: its data is the 4-byte code (little-endian)
// and the record, which goes to the desk's window (MainWnd) as WM_COPYDATA from this window;
// the answer is returned, -1 without one. A lone 4-byte code sends no data at all.
// The reader (mifare) reads cards as MifareOPFlag asks: at 2 it sends the record of the file
// ANSWER names as WM_COPYDATA 5153; after a password record (5155) it posts WM_CARDRESULT
// with the code ANSWER gives ("result:N"), or WM_CARDERROR ("error:N").
// WM_CLOSE ends the program.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "HexText.h"
#include "ipc/window_endpoint.h"
#include "ipc/window_messenger.h"
#include "registry/registry.h"

namespace {

constexpr unsigned kCardResult = 0x0400 + 0x1023;
constexpr unsigned kCardError = 0x0400 + 0x1024;
constexpr std::uintptr_t kSendOrder = 1;
constexpr std::uintptr_t kCardToMember = 5153;
constexpr std::uintptr_t kCardPswd = 5155;

class CardProgram {
public:
    CardProgram(std::string role, std::string answer)
        : role_(std::move(role)), answer_(std::move(answer)) {
        const char* runtime = std::getenv("NESTIVA_RUNTIME");
        log_ = std::string(runtime ? runtime : ".") + "/" + role_ + ".log";
    }

    int Run() {
        const bool reader = role_ == "mifare";
        const char* title = reader                ? "Mifare"
                            : role_ == "realname" ? "任子行实名登记管理系统"
                                                  : "一卡通管理系统";
        const char* className = role_ == "console" ? "TFormAdmin" : "TCardProgram";
        window_ = std::make_unique<ipc::WindowEndpoint>(
            title, className, [this](const ipc::WindowMessage& message) { return On(message); });
        if (!window_->Open()) return 1;
        QTimer flagPoll;
        if (reader) {
            QObject::connect(&flagPoll, &QTimer::timeout, [this] { PollFlag(); });
            flagPoll.start(10);
        }
        return QCoreApplication::exec();
    }

private:
    void Log(const std::string& line) { std::ofstream(log_, std::ios::app) << line << "\n"; }

    std::optional<std::intptr_t> SendToDesk(std::uintptr_t dwData, const std::string& bytes,
                                            bool withData) {
        const ipc::WindowHandle desk = ipc::PublishedMainWindow();
        // As a program of the platform does while its send waits, this window still takes the
        // messages sent to it meanwhile (the desk's answer may send one back, as the real-name
        // bridge does).
        std::optional<std::intptr_t> answer;
        std::atomic<bool> done{false};
        std::thread sender([&] {
            answer =
                ipc::SendCopyData(desk, window_->Handle(), dwData,
                                  withData ? bytes.data() : nullptr, withData ? bytes.size() : 0);
            done = true;
        });
        QEventLoop waiting;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (done) waiting.quit();
        });
        check.start(1);
        waiting.exec(QEventLoop::ExcludeUserInputEvents);
        sender.join();
        Log("answer " + std::to_string(dwData) + " " + (answer ? std::to_string(*answer) : "none"));
        return answer;
    }

    std::intptr_t On(const ipc::WindowMessage& message) {
        if (message.message == ipc::kCopyDataMessage && message.dwData == kSendOrder) {
            if (message.data.size() < 4) return -1;
            std::uint32_t code = 0;
            std::memcpy(&code, message.data.data(), 4);
            const bool withData = message.data.size() > 4;
            return SendToDesk(code, message.data.substr(4), withData).value_or(-1);
        }
        if (message.message == ipc::kCopyDataMessage) {
            Log("copydata " + std::to_string(message.dwData) + " " +
                std::to_string(message.wParam) + " " + HexText(message.data));
            if (message.dwData == kCardPswd) AnswerPassword();
            return 1;
        }
        Log("post " + std::to_string(message.message) + " " + std::to_string(message.wParam) + " " +
            std::to_string(message.lParam));
        if (message.message == ipc::kCloseMessage) QCoreApplication::quit();
        return 0;
    }

    // The reader's verdict on the card's password change, posted after the record was taken.
    void AnswerPassword() {
        const bool error = answer_.rfind("error:", 0) == 0;
        const std::size_t colon = answer_.find(':');
        const unsigned long code =
            colon == std::string::npos ? 0 : std::strtoul(answer_.c_str() + colon + 1, nullptr, 10);
        ipc::PostWindowMessage(ipc::PublishedMainWindow(), error ? kCardError : kCardResult, code,
                               0);
    }

    void PollFlag() {
        const DWORD flag = registry::ReadDword(HKEY_LOCAL_MACHINE, "Software\\Quillmoor\\nestiva",
                                               "MifareOPFlag", 0);
        if (flag == flag_) return;
        flag_ = flag;
        Log("flag " + std::to_string(flag));
        if (flag != 2 || answer_.empty() || answer_.find(':') != std::string::npos) return;
        std::ifstream card(answer_, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(card), {}};
        SendToDesk(kCardToMember, bytes, true);
    }

    std::string role_, answer_, log_;
    std::unique_ptr<ipc::WindowEndpoint> window_;
    DWORD flag_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc < 2) return 2;
    CardProgram program(argv[1], argc > 2 ? argv[2] : "");
    return program.Run();
}
