// The shortcut pages of the program folder: one page per sub-folder, one tab per page in the
// tab control the book fills, "Internet" always first.
//
// (1) Only real folders are pages: a link in the program folder is no page, so deleting or
//     renaming a page never reaches through one.
// (2) FindPage compares names exactly.
// (3) A page name is a folder of the program folder and nothing else: one with "/", "." or
//     ".." makes no folder and no page.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shortcuts/ShortcutPage.h"
#include "ui/image_list.h"

class CListCtrl;
class CTabCtrl;

class CShortcutBook {
public:
    struct Entry {
        std::unique_ptr<CShortcutPage> page;
        int image = -1;
    };

    CShortcutBook(std::string root, CTabCtrl* tabs);
    ~CShortcutBook();

    void LoadAll();
    // folder: the page's folder in the root; empty: the name.
    Entry* LoadPage(const std::string& name, const std::string& folder = {});
    // None when the folder cannot be created.
    Entry* AddPage(const std::string& name, const std::string& iconFile, CListCtrl* list);
    void DeletePage(const std::string& name, CListCtrl* list);
    void SetPageProps(const std::string& oldName, const std::string& newName,
                      const std::string& iconFile);
    // (2)
    Entry* FindPage(const std::string& name);
    void BindTabs(CTabCtrl* tabs);

    // A name that can only be a folder of the root: no "/", not "." or "..".
    static bool IsFolderName(const std::string& name);

    // The page of a tab's text bound to the list, scanned when needed and filled.
    CShortcutPage* ShowPage(const std::string& name, CListCtrl* list);

    const std::vector<Entry>& Entries() const { return m_Pages; }
    const std::string& Root() const { return m_strRoot; }
    CImageList& TabImages() { return m_TabImages; }
    CTabCtrl* Tabs() const { return m_pTabs; }

private:
    std::vector<Entry> m_Pages;
    std::string m_strRoot;
    CTabCtrl* m_pTabs = nullptr;
    CImageList m_TabImages;
};

// The page that is always the first tab.
inline constexpr const char* kInternetPage = "Internet";
