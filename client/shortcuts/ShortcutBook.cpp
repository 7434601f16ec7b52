#include "shortcuts/ShortcutBook.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "res/Resource.h"
#include "res/StringTable.h"
#include "ui/list_ctrl.h"
#include "ui/tab_ctrl.h"
#include "utility/SysUtility.h"

namespace fs = std::filesystem;

CShortcutBook::CShortcutBook(std::string root, CTabCtrl* tabs) : m_strRoot(std::move(root)) {
    m_TabImages.Create(16, 16, ILC_COLOR16 | ILC_MASK, 0, 32);
    BindTabs(tabs);
}

CShortcutBook::~CShortcutBook() {
    // The tabs may outlive the book: they keep no image of it.
    if (m_pTabs != nullptr) m_pTabs->SetImageList(nullptr);
}

bool CShortcutBook::IsFolderName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

void CShortcutBook::BindTabs(CTabCtrl* tabs) {
    m_pTabs = tabs;
    if (tabs != nullptr) tabs->SetImageList(&m_TabImages);
}

void CShortcutBook::LoadAll() {
    std::vector<std::string> folders;
    std::error_code error;
    for (fs::directory_iterator it(m_strRoot, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code kindError;
        // (1)
        if (it->is_symlink(kindError) || !it->is_directory(kindError)) continue;
        folders.push_back(it->path().filename().string());
    }
    std::sort(folders.begin(), folders.end());
    for (const std::string& folder : folders) LoadPage(CShortcutPage::PageNameOf(folder), folder);
}

CShortcutBook::Entry* CShortcutBook::LoadPage(const std::string& name, const std::string& folder) {
    const bool internet = name == LoadClientString(IDS_INTERNET_PAGE);
    Entry* entry = FindPage(name);
    if (entry == nullptr) {
        Entry created;
        created.page = std::make_unique<CShortcutPage>(name, m_strRoot, folder);
        created.image = m_TabImages.Add(created.page->Icon());
        auto at = internet ? m_Pages.begin() : m_Pages.end();
        entry = &*m_Pages.insert(at, std::move(created));
    }
    if (m_pTabs != nullptr) {
        const int tab =
            m_pTabs->InsertItem(internet ? 0 : m_pTabs->GetItemCount(), name, entry->image);
        m_pTabs->SetCurSel(tab);
    }
    return entry;
}

CShortcutBook::Entry* CShortcutBook::FindPage(const std::string& name) {
    for (Entry& entry : m_Pages)
        if (entry.page->Name() == name) return &entry;
    return nullptr;
}

CShortcutBook::Entry* CShortcutBook::AddPage(const std::string& name, const std::string& iconFile,
                                             CListCtrl* list) {
    const std::string folder = m_strRoot + "/" + name;
    if (!IsFolderName(name) || ::mkdir(folder.c_str(), 0755) != 0) return nullptr;
    if (!iconFile.empty()) {
        std::error_code ignored;
        fs::copy_file(iconFile, folder + "/PageIcon.ico", ignored);
    }
    Entry* entry = LoadPage(name);
    entry->page->Scan();
    entry->page->BindList(list);
    entry->page->Fill();
    return entry;
}

void CShortcutBook::DeletePage(const std::string& name, CListCtrl* list) {
    auto at = std::find_if(m_Pages.begin(), m_Pages.end(),
                           [&](const Entry& entry) { return entry.page->Name() == name; });
    if (at == m_Pages.end()) return;
    const std::string folder = at->page->FolderPath();
    m_Pages.erase(at);
    if (m_pTabs != nullptr) m_pTabs->DeleteItem(m_pTabs->GetCurSel());
    CSysUtility::DeleteTree(folder);  // a link inside is removed, never followed
    if (m_pTabs == nullptr || m_pTabs->GetItemCount() == 0) return;
    m_pTabs->SetCurSel(0);
    TCITEM first;
    first.mask = TCIF_TEXT;
    m_pTabs->GetItem(0, &first);
    ShowPage(first.pszText, list);
}

void CShortcutBook::SetPageProps(const std::string& oldName, const std::string& newName,
                                 const std::string& iconFile) {
    Entry* entry = FindPage(oldName);
    if (entry == nullptr) return;
    entry->page->SetProps(newName != oldName ? std::optional<std::string>(newName) : std::nullopt,
                          iconFile.empty() ? std::nullopt : std::optional<std::string>(iconFile));
    m_TabImages.Replace(entry->image, entry->page->Icon());
    if (m_pTabs != nullptr && m_pTabs->GetCurSel() >= 0) {
        TCITEM item;
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        item.pszText = entry->page->Name();
        item.iImage = entry->image;
        m_pTabs->SetItem(m_pTabs->GetCurSel(), &item);
    }
}

CShortcutPage* CShortcutBook::ShowPage(const std::string& name, CListCtrl* list) {
    Entry* entry = FindPage(name);
    if (entry == nullptr) return nullptr;
    entry->page->BindList(list);
    if (!entry->page->Scanned()) entry->page->Scan();
    entry->page->Fill();
    return entry->page.get();
}
