// One shortcut of a page: a file of the page's folder, its icon and its run environment.
//
// (1) Only links are started: a ".lnk" holds a desktop entry (platform/shell); any other
//     shortcut file gets its built-in icon and a double click switches the display and
//     starts the companion program, nothing more.
// (2) Nothing is started while the PC is locked.
#pragma once

#include <QIcon>

#include <string>

#include "shortcuts/EnviPropsRecord.h"

class CSysUtility;
class CWnd;

// The built-in icons of shortcuts: a program, an address, a batch file.
inline constexpr unsigned IDI_SHORTCUT_PROGRAM = 130;
inline constexpr unsigned IDI_SHORTCUT_URL = 131;
inline constexpr unsigned IDI_SHORTCUT_BATCH = 132;

// The six kinds of shortcut files, by their last four characters ignoring case; "" for none.
std::string ShortcutExtension(const std::string& fileName);
// The built-in icon, drawn when the program has none compiled in.
QIcon BuiltInShortcutIcon(unsigned id);

class CShortcutItem {
public:
    // 1 when the item can be shown.
    int Init(const std::string& path, const std::string& name, const EnviPropsRecord* record);

    // (1), (2): the mode wanted by the item, else the defaults; the frame is placed over
    // the new screen when its size changed.
    void Launch(CSysUtility& utility, int colourDepth, int width, int height, CWnd* mainWnd);

    std::string m_strName;
    std::string m_strPath;
    QIcon m_Icon;
    std::string m_strCompanion;
    int m_nColourDepth = 0, m_nWidth = 0, m_nHeight = 0;
    std::string m_strVirtualCd;
    int m_nCabinet = 1;
    std::string m_strTarget;
    int m_nImage = -1;
};
