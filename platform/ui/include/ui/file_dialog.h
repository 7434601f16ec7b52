// Choosing a file to open or save, and a folder, through the modal driver.
#pragma once

#include <optional>
#include <string>

#include "ui/win_types.h"

class CWnd;

inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

class CFileDialog {
public:
    // The filter as "name|pattern|...||"; the default extension without its dot.
    CFileDialog(BOOL openFileDialog, const std::string& defaultExtension = {},
                const std::string& fileName = {}, DWORD flags = OFN_HIDEREADONLY,
                const std::string& filter = {}, CWnd* parent = nullptr);

    // IDOK with a path chosen, else IDCANCEL.
    INT_PTR DoModal();
    std::string GetPathName() const { return path_; }
    // The name without its folder, and its extension without the dot.
    std::string GetFileName() const;
    std::string GetFileExt() const;

    std::string m_strInitialDir;
    std::string m_strTitle;

private:
    bool open_;
    std::string defaultExtension_;
    std::string fileName_;
    DWORD flags_;
    std::string filter_;
    CWnd* parent_;
    std::string path_;
};

namespace ui {

// The chosen folder, or none when the operator cancelled.
std::optional<std::string> BrowseForFolder(CWnd* owner, const std::string& title,
                                           const std::string& initialFolder = {});

}  // namespace ui
