#include "shortcuts/ShortcutItem.h"

#include <QPainter>
#include <QPixmap>

#include "shell/shell_link.h"
#include "shell/shell_runner.h"
#include "system/customer.h"
#include "system/display_modes.h"
#include "system/drive_table.h"
#include "ui/modal_driver.h"
#include "ui/resources.h"
#include "ui/shell_icons.h"
#include "ui/wnd.h"
#include "utility/SysUtility.h"

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A Windows-form path through the drive table; any other path as it is.
std::string LocalPath(const std::string& path) {
    if (auto local = pcsystem::CurrentDriveTable().LocalPath(path)) return *local;
    return path;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A link's target with its arguments, as the customer, in its working folder.
bool LaunchLink(const std::string& file) {
    shell::ShellLink link;
    if (!link.Load(file)) return false;
    std::vector<std::string> arguments{LocalPath(link.GetPath())};
    arguments.insert(arguments.end(), link.GetArguments().begin(), link.GetArguments().end());
    pcsystem::LaunchAsCustomer(arguments, LocalPath(link.GetWorkingDirectory()));
    return true;
}

}  // namespace

std::string ShortcutExtension(const std::string& fileName) {
    if (fileName.size() < 4) return {};
    const std::string last = Lower(fileName.substr(fileName.size() - 4));
    for (const char* kind : {".lnk", ".exe", ".bat", ".com", ".url", ".pif"})
        if (last == kind) return last;
    return {};
}

QIcon BuiltInShortcutIcon(unsigned id) {
    if (auto icon = ui::LoadIconResource(id)) return *icon;
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setBrush(id == IDI_SHORTCUT_URL     ? QColor(40, 110, 200)
                     : id == IDI_SHORTCUT_BATCH ? QColor(90, 90, 90)
                                                : QColor(220, 220, 230));
    painter.drawRect(3, 3, 26, 26);
    return QIcon(picture);
}

int CShortcutItem::Init(const std::string& path, const std::string& name,
                        const EnviPropsRecord* record) {
    m_strName = name;
    m_strPath = path;
    if (record != nullptr) {
        m_strCompanion = record->Companion();
        m_strVirtualCd = record->VirtualCd();
        m_nCabinet = record->Cabinet();
        m_nColourDepth = record->ColourDepth();
        m_nWidth = record->Width();
        m_nHeight = record->Height();
    }
    m_strTarget = path;
    const std::string kind = ShortcutExtension(path);
    if (kind == ".lnk") {
        shell::ShellLink link;
        if (!link.Load(path)) return 0;
        m_strTarget = link.GetPath();
        int index = 0;
        std::string location = link.GetIconLocation(&index);
        if (location.empty()) location = LocalPath(m_strTarget);
        auto icon = ui::IconOfLocation(location, index);
        m_Icon = icon ? *icon : BuiltInShortcutIcon(IDI_SHORTCUT_PROGRAM);
    } else if (kind == ".exe") {
        // A program file's icon is read as an icon file; Windows programs' resources are not.
        auto icon = ui::ExtractIconFromFile(path, 0);
        m_Icon = icon ? *icon : BuiltInShortcutIcon(IDI_SHORTCUT_PROGRAM);
    } else if (kind == ".url") {
        m_Icon = BuiltInShortcutIcon(IDI_SHORTCUT_URL);
    } else {
        m_Icon = BuiltInShortcutIcon(IDI_SHORTCUT_BATCH);
    }
    return 1;
}

void CShortcutItem::Launch(CSysUtility& utility, int colourDepth, int width, int height,
                           CWnd* mainWnd) {
    if (utility.m_nClientState == CSysUtility::kLocked) return;
    if (utility.m_nScreenProp) {
        if (m_nColourDepth != 0 || m_nWidth != 0 || m_nHeight != 0) {
            colourDepth = m_nColourDepth;
            width = m_nWidth;
            height = m_nHeight;
        }
        DEVMODE stored{};
        if (EnumDisplaySettings(nullptr, ENUM_REGISTRY_SETTINGS, &stored) &&
            (static_cast<int>(stored.dmBitsPerPel) != colourDepth ||
             static_cast<int>(stored.dmPelsWidth) != width ||
             static_cast<int>(stored.dmPelsHeight) != height)) {
            DEVMODE wanted{};
            wanted.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
            wanted.dmBitsPerPel = static_cast<DWORD>(colourDepth);
            wanted.dmPelsWidth = static_cast<DWORD>(width);
            wanted.dmPelsHeight = static_cast<DWORD>(height);
            wanted.dmDisplayFrequency = static_cast<DWORD>(utility.m_SavedScreen[3]);
            if (ChangeDisplaySettingsEx(nullptr, &wanted, nullptr, CDS_UPDATEREGISTRY, nullptr) ==
                DISP_CHANGE_SUCCESSFUL) {
                const bool resized = static_cast<int>(stored.dmPelsWidth) != width ||
                                     static_cast<int>(stored.dmPelsHeight) != height;
                if (resized && mainWnd != nullptr)
                    mainWnd->SetWindowPos(
                        &CWnd::wndBottom, -2, -2, GetScreenDeviceCaps(HORZRES) + 5,
                        GetScreenDeviceCaps(VERTRES) - 1, SWP_SHOWWINDOW | SWP_NOACTIVATE);
                ui::ModalDriver::Current().ShowMessageBox(
                    {mainWnd != nullptr ? mainWnd->Widget() : nullptr,
                     "屏幕调整完成,按确定后执行程序!", "屏幕调整", MB_OK});
            }
        }
    }
    if (!m_strCompanion.empty()) {
        const std::string companion = LocalPath(m_strCompanion);
        const std::string kind = ShortcutExtension(companion);
        // A companion link starts its target; a program starts in its own folder.
        if (kind == ".lnk" || Lower(companion).ends_with(".desktop")) {
            LaunchLink(companion);
        } else {
            pcsystem::LaunchAsCustomer({companion}, FolderOf(companion));
        }
    }
    if (m_nCabinet != 0 && !m_strVirtualCd.empty()) {
        // "%d: %s /i @%s" of the cabinet, the image and the target.
        const std::string arguments =
            std::to_string(m_nCabinet) + ": " + m_strVirtualCd + " /i @" + m_strTarget;
        ShellExecute(nullptr, "open", "vdrive.exe", arguments.c_str(),
                     utility.m_strProgramFolder.c_str(), 1);
        return;
    }
    if (ShortcutExtension(m_strPath) == ".lnk") LaunchLink(m_strPath);
}
