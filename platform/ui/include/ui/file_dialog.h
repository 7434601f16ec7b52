// Choosing a file to open or save, and a folder, through the modal driver.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/win_types.h"

class CWnd;

inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;
inline constexpr DWORD OFN_NODEREFERENCELINKS = 0x00100000;
inline constexpr DWORD OFN_ENABLESIZING = 0x00800000;

// Where a walk over the chosen files stands; 0 when it is done.
using POSITION = std::uintptr_t;

class CFileDialog {
public:
    // The filter as "name|pattern|...||"; the default extension without its dot.
    CFileDialog(BOOL openFileDialog, const std::string& defaultExtension = {},
                const std::string& fileName = {}, DWORD flags = OFN_HIDEREADONLY,
                const std::string& filter = {}, CWnd* parent = nullptr);

    // IDOK with a path chosen, else IDCANCEL. With OFN_ALLOWMULTISELECT the operator may choose
    // several files at once; OFN_NODEREFERENCELINKS chooses a link as itself.
    INT_PTR DoModal();
    // The first path chosen.
    std::string GetPathName() const { return path_; }
    // Every path chosen, in the operator's order: pos = GetStartPosition(); while (pos)
    // GetNextPathName(pos).
    POSITION GetStartPosition() const { return paths_.empty() ? 0 : 1; }
    std::string GetNextPathName(POSITION& pos) const;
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
    std::vector<std::string> paths_;
};

namespace ui {

// The chosen folder, or none when the operator cancelled. With a root, the chooser starts there
// and a folder outside it counts as no choice.
std::optional<std::string> BrowseForFolder(CWnd* owner, const std::string& title,
                                           const std::string& initialFolder = {},
                                           const std::string& rootFolder = {});

}  // namespace ui
