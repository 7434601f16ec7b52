// Usage: ipc_test_receiver TITLE CLASS. Opens a window in the runtime folder (NESTIVA_RUNTIME),
// publishes it as MainWnd in the registry (NESTIVA_REGISTRY) and then:
//   WM_COPYDATA 5158  answers the sum of the data's bytes;
//   WM_COPYDATA 9999  ends the program at once, without an answer;
//   WM_COPYDATA other appends "<dwData> <wParam> <size> <hex bytes>" to copydata.log there;
//   message 3024      appends "3024 <wParam>" to posted.log in the runtime folder;
//   WM_CLOSE          ends the program normally.
#include <cstdlib>
#include <fstream>
#include <string>

#include <QCoreApplication>

#include "ipc/window_endpoint.h"
#include "ipc/window_messenger.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc < 3) {
        return 2;
    }
    const std::string runtime = std::getenv("NESTIVA_RUNTIME");
    ipc::WindowEndpoint window(argv[1], argv[2], [&](const ipc::WindowMessage& message) {
        if (message.message == ipc::kCopyDataMessage && message.dwData == 5158) {
            std::intptr_t sum = 0;
            for (unsigned char byte : message.data) {
                sum += byte;
            }
            return sum;
        }
        if (message.message == ipc::kCopyDataMessage && message.dwData == 9999) {
            std::_Exit(3);
        }
        if (message.message == ipc::kCopyDataMessage) {
            std::ofstream log(runtime + "/copydata.log", std::ios::app);
            log << message.dwData << " " << message.wParam << " " << message.data.size() << " ";
            static const char digits[] = "0123456789abcdef";
            for (unsigned char byte : message.data) log << digits[byte >> 4] << digits[byte & 15];
            log << "\n";
        }
        if (message.message == 3024) {
            std::ofstream(runtime + "/posted.log", std::ios::app)
                << "3024 " << message.wParam << "\n";
        }
        if (message.message == ipc::kCloseMessage) {
            QCoreApplication::quit();
        }
        return std::intptr_t{0};
    });
    if (!window.Open() || ipc::PublishMainWindow(window.Handle()) != 0) {
        return 1;
    }
    return QCoreApplication::exec();
}
