#include "CSendrilApp.h"

#include <cctype>
#include <fstream>

#include "CFtpSender.h"
#include "CSendDutyDataDlg.h"
#include "common_upload/UploadDialogs.h"
#include "net/winsock.h"
#include "ui/modal_driver.h"
#include "ui/wait_cursor.h"

namespace {

constexpr const char* kSendrilTitle = "Sendril";

int ShowBox(const std::string& text, const std::string& caption, UINT style) {
    ui::MessageBoxRequest box;
    box.text = text;
    box.caption = caption;
    box.style = style;
    return ui::ModalDriver::Current().ShowMessageBox(box);
}

}  // namespace

SendrilCommand ParseSendrilCommand(const std::string& line) {
    SendrilCommand command;
    std::size_t at = 0;
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
    bool negative = false;
    if (at < line.size() && (line[at] == '+' || line[at] == '-')) negative = line[at++] == '-';
    long long value = 0;
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])) &&
           value < 1000000000LL)
        value = value * 10 + (line[at++] - '0');
    command.mode = static_cast<int>(negative ? -value : value);
    command.argument = line.size() > 1 ? line.substr(1) : std::string();
    return command;
}

CSendrilApp::CSendrilApp(std::string programFolder, const std::string& commandLine)
    : programFolder_(std::move(programFolder)) {
    const SendrilCommand command = ParseSendrilCommand(commandLine);
    m_nMode = command.mode;
    argument_ = command.argument;
}

bool CSendrilApp::InitInstance() {
    ui::SetProgramTitle(kSendrilTitle);
    if (m_nMode <= 0) return false;
    if (!AfxSocketInit()) {
        ShowBox("Windows 通信端口初始化失败。", kSendrilTitle, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    CWaitCursor wait;
    switch (m_nMode) {
        case 1:
            CFtpSender(programFolder_).SendCurrentData(argument_);
            break;
        case 2:
            m_strPath = argument_;
            SendShiftFile();
            break;
        case 9: {
            CSendDutyDataDlg dialog(programFolder_);
            dialog.DoModal();
            break;
        }
        case 10: {
            CFtpSender sender(programFolder_);
            CFtpPswdDlg dialog(programFolder_ + "/corvala.cfg");
            dialog.DoModal();
            break;
        }
        default:
            // Another mode makes the sender (settings and password read) and does nothing.
            CFtpSender{programFolder_};
            break;
    }
    return false;
}

void CSendrilApp::SendShiftFile() {
    CFtpSender sender(programFolder_);
    const long long space = sender.SpaceKB();
    std::ifstream file(m_strPath, std::ios::binary | std::ios::ate);
    if (!file) {
        ShowBox("文件不存在，此文件无法发送！", m_strPath, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const long long size = static_cast<long long>(file.tellg());
    file.close();
    const long long remote = sender.GetRemoteSize();
    if ((size + remote) / 1024 > space) {
        ShowBox("帐号空间不够，此文件无法发送，请下载班次数据后重发！", m_strPath,
                MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (sender.SendFile(m_strPath) != 0)
        ShowBox("保存数据完成!", "成功", MB_OK | MB_ICONINFORMATION);
}
