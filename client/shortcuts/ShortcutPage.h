// One shortcut page: a folder of the program folder with its shortcut files, its tab icon
// "PageIcon.ico" and its run environments "EnviProps.DAT".
//
// (1) The page's name is the folder's name before its last dot, but the page keeps the real
//     folder name and makes every path with it (scan, EnviProps.DAT, PageIcon.ico, rename,
//     delete), so a dotted folder's files are found.
// (2) Shortcuts are kept in ascending order of their names' GBK bytes ignoring ASCII case,
//     names unique;
//     a link and a program file of one name give one item, the file listed first.
// (3) A damaged EnviProps.DAT (its length not a multiple of 1,056) is reported and deleted;
//     the page starts without records. The file is written by every deletion and every
//     change of a run environment, never when the page goes.
// (4) Renaming moves the folder's entries into the new folder and deletes the old folder
//     only after that move; links among the entries are moved as links, never followed.
#pragma once

#include <QIcon>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shortcuts/EnviPropsRecord.h"
#include "shortcuts/ShortcutItem.h"
#include "ui/image_list.h"

class CListCtrl;

class CShortcutPage {
public:
    static constexpr std::size_t kNameLimit = 30;

    // folder: the page folder's name in root; empty: the name itself.
    CShortcutPage(std::string name, std::string root, std::string folder = {});
    ~CShortcutPage();
    CShortcutPage(const CShortcutPage&) = delete;
    CShortcutPage& operator=(const CShortcutPage&) = delete;

    void Scan();
    void Fill();
    void BindList(CListCtrl* list);
    CShortcutItem* Find(const std::string& name);
    // 1 added, 0 refused.
    int AddShortcut(const std::string& source, const std::string& name);
    void DeleteShortcut(const std::string& name);
    EnviPropsRecord* FindEnviProps(const std::string& name);
    // 1 done, 0 no such shortcut; without a record the name's records go.
    int SetEnviProps(const std::string& name, const EnviPropsRecord* record, bool iconChanged);
    void RemoveEnviProps(const std::string& name);
    void SaveEnviProps();
    // (4); either may be absent.
    void SetProps(const std::optional<std::string>& newName,
                  const std::optional<std::string>& iconFile);

    // The page name of a folder: its name before the last dot.
    static std::string PageNameOf(const std::string& folder);

    const std::string& Name() const { return m_strName; }
    // (1)
    const std::string& Folder() const { return m_strFolder; }
    std::string FolderPath() const { return m_strRoot + "/" + m_strFolder; }
    const QIcon& Icon() const { return m_Icon; }
    bool Scanned() const { return m_bScanned; }
    const std::vector<std::unique_ptr<CShortcutItem>>& Items() const { return m_Items; }
    const std::vector<EnviPropsRecord>& Records() const { return m_Records; }
    CImageList& Images() { return m_Images; }
    CListCtrl* List() const { return m_pList; }

private:
    std::string EnviPropsPath() const { return FolderPath() + "/EnviProps.DAT"; }
    void LoadPageIcon();
    // (2): false when the name is present already.
    bool Insert(std::unique_ptr<CShortcutItem> item);

    std::string m_strName;
    std::string m_strRoot;
    std::string m_strFolder;
    CImageList m_Images;
    std::vector<std::unique_ptr<CShortcutItem>> m_Items;
    std::vector<EnviPropsRecord> m_Records;
    QIcon m_Icon;
    bool m_bScanned = false;
    CListCtrl* m_pList = nullptr;
};
