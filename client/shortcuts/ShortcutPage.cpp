#include "shortcuts/ShortcutPage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "durable/durable_file.h"
#include "shell/shell_link.h"
#include "shortcuts/ShortcutBook.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui/shell_icons.h"
#include "utility/SysUtility.h"

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Shortcut names in order of their GBK bytes, ignoring ASCII case, as the system sorts them.
bool Before(const std::string& a, const std::string& b) {
    return ShortcutNameKey(a) < ShortcutNameKey(b);
}

// A folder opened as itself: a link in its place is refused.
int OpenFolder(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// (4): every entry of one folder renamed into the other, links as links. True when all moved.
bool MoveEntries(const std::string& from, const std::string& to) {
    const int source = OpenFolder(from);
    if (source < 0) return false;
    const int target = OpenFolder(to);
    if (target < 0) {
        ::close(source);
        return false;
    }
    bool all = true;
    if (DIR* listing = ::fdopendir(::dup(source))) {
        std::vector<std::string> names;
        while (dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(listing);
        for (const std::string& name : names)
            if (::renameat(source, name.c_str(), target, name.c_str()) != 0) all = false;
    } else {
        all = false;
    }
    ::close(source);
    ::close(target);
    return all;
}

}  // namespace

std::string CShortcutPage::PageNameOf(const std::string& folder) {
    const auto dot = folder.find_last_of('.');
    return dot == std::string::npos ? folder : folder.substr(0, dot);
}

CShortcutPage::CShortcutPage(std::string name, std::string root, std::string folder)
    : m_strName(std::move(name)),
      m_strRoot(std::move(root)),
      m_strFolder(folder.empty() ? m_strName : std::move(folder)) {
    m_Images.Create(32, 32, ILC_COLOR16 | ILC_MASK, 0, 120);
    std::ifstream in(EnviPropsPath(), std::ios::binary);
    if (in) {
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        in.close();
        if (bytes.size() % EnviPropsRecord::kSize != 0) {
            ui::ModalDriver::Current().ShowMessageBox(
                {nullptr, "快捷方式环境参数文件损坏！", "文件损坏", MB_OK | MB_ICONERROR});
            std::error_code ignored;
            fs::remove(EnviPropsPath(), ignored);
        } else {
            for (std::size_t at = 0; at < bytes.size(); at += EnviPropsRecord::kSize) {
                EnviPropsRecord record;
                std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), record.kSize,
                            record.bytes.begin());
                record.SetInUse(0);
                m_Records.push_back(record);
            }
        }
    }
    LoadPageIcon();
}

CShortcutPage::~CShortcutPage() = default;

void CShortcutPage::LoadPageIcon() {
    auto icon = ui::ExtractIconFromFile(FolderPath() + "/PageIcon.ico", 0);
    m_Icon = icon ? *icon : QIcon();
}

bool CShortcutPage::Insert(std::unique_ptr<CShortcutItem> item) {
    auto at =
        std::lower_bound(m_Items.begin(), m_Items.end(), item->m_strName,
                         [](const std::unique_ptr<CShortcutItem>& present,
                            const std::string& name) { return Before(present->m_strName, name); });
    if (at != m_Items.end() && SameShortcutName((*at)->m_strName, item->m_strName)) return false;
    m_Items.insert(at, std::move(item));
    return true;
}

void CShortcutPage::Scan() {
    std::vector<std::string> files;
    std::error_code error;
    for (fs::directory_iterator it(FolderPath(), error), end; !error && it != end;
         it.increment(error)) {
        std::error_code kindError;
        if (it->is_directory(kindError)) continue;
        const std::string file = it->path().filename().string();
        if (!ShortcutExtension(file).empty()) files.push_back(file);
    }
    // Listed in name order, so the first of two files of one name is always the same.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        const std::string name = file.substr(0, file.size() - 4);
        EnviPropsRecord* record = FindEnviProps(name);
        if (record != nullptr) record->SetInUse(1);
        auto item = std::make_unique<CShortcutItem>();
        if (!item->Init(FolderPath() + "/" + file, name, record)) continue;
        item->m_nImage = m_Images.Add(item->m_Icon);
        Insert(std::move(item));
    }
    m_bScanned = true;
}

void CShortcutPage::Fill() {
    if (m_pList == nullptr) return;
    m_pList->DeleteAllItems();
    for (const auto& item : m_Items)
        m_pList->InsertItem(m_pList->GetItemCount(), item->m_strName, item->m_nImage);
}

void CShortcutPage::BindList(CListCtrl* list) {
    m_pList = list;
    if (list != nullptr) list->SetImageList(&m_Images, LVSIL_NORMAL);
}

CShortcutItem* CShortcutPage::Find(const std::string& name) {
    for (const auto& item : m_Items)
        if (SameShortcutName(item->m_strName, name)) return item.get();
    return nullptr;
}

int CShortcutPage::AddShortcut(const std::string& source, const std::string& name) {
    if (Find(name) != nullptr) return 0;
    std::string kind = ShortcutExtension(source);
    // A desktop entry is stored as a link.
    if (kind.empty() && Lower(source).ends_with(".desktop")) kind = ".desktop";
    std::error_code error;
    std::string target;
    if (kind == ".exe" || kind == ".lnk" || kind == ".desktop") {
        target = FolderPath() + "/" + name + ".lnk";
        if (fs::exists(fs::symlink_status(target, error))) return 0;
        if (kind == ".exe") {
            shell::ShellLink link;
            link.SetPath(source);
            link.SetDescription(name);
            link.SetWorkingDirectory(fs::path(source).parent_path().string());
            if (!link.Save(target)) return 0;
        } else if (!fs::copy_file(source, target, error)) {
            return 0;
        }
    } else if (kind == ".bat" || kind == ".com" || kind == ".url" || kind == ".pif") {
        target = FolderPath() + "/" + name + source.substr(source.size() - 4);
        if (fs::exists(fs::symlink_status(target, error))) return 0;
        if (!fs::copy_file(source, target, error)) return 0;
    } else {
        return 0;
    }
    auto item = std::make_unique<CShortcutItem>();
    if (item->Init(target, name, nullptr)) {
        item->m_nImage = m_Images.Add(item->m_Icon);
        if (m_pList != nullptr)
            m_pList->InsertItem(m_pList->GetItemCount(), item->m_strName, item->m_nImage);
        Insert(std::move(item));
    }
    return 1;
}

void CShortcutPage::DeleteShortcut(const std::string& name) {
    auto at = std::find_if(m_Items.begin(), m_Items.end(), [&](const auto& item) {
        return SameShortcutName(item->m_strName, name);
    });
    if (at == m_Items.end()) return;
    std::error_code ignored;
    fs::remove((*at)->m_strPath, ignored);  // a link itself, never what it names
    const std::string shown = (*at)->m_strName;
    RemoveEnviProps(name);
    m_Items.erase(at);
    if (m_pList != nullptr) {
        LVFINDINFO find;
        find.flags = LVFI_STRING;
        find.psz = shown;
        const int row = m_pList->FindItem(&find);
        if (row >= 0) m_pList->DeleteItem(row);
    }
    SaveEnviProps();
}

EnviPropsRecord* CShortcutPage::FindEnviProps(const std::string& name) {
    const std::string key = ShortcutNameKey(name);
    for (EnviPropsRecord& record : m_Records)
        if (record.NameKeyIs(key)) return &record;
    return nullptr;
}

void CShortcutPage::RemoveEnviProps(const std::string& name) {
    const std::string key = ShortcutNameKey(name);
    std::erase_if(m_Records, [&](const EnviPropsRecord& record) { return record.NameKeyIs(key); });
}

void CShortcutPage::SaveEnviProps() {
    std::string bytes;
    bytes.reserve(m_Records.size() * EnviPropsRecord::kSize);
    for (const EnviPropsRecord& record : m_Records)
        bytes.append(reinterpret_cast<const char*>(record.bytes.data()), record.kSize);
    durable::ReplaceFile(EnviPropsPath(), bytes, 0644, nullptr);
}

int CShortcutPage::SetEnviProps(const std::string& name, const EnviPropsRecord* record,
                                bool iconChanged) {
    CShortcutItem* item = Find(name);
    if (item == nullptr) return 0;
    if (record == nullptr) {
        RemoveEnviProps(name);
        SaveEnviProps();
        return 1;
    }
    EnviPropsRecord* stored = FindEnviProps(name);
    if (stored != nullptr) {
        *stored = *record;
    } else {
        m_Records.push_back(*record);
        stored = &m_Records.back();
    }
    stored->SetInUse(1);
    item->m_strCompanion = stored->Companion();
    item->m_strVirtualCd = stored->VirtualCd();
    item->m_nCabinet = stored->Cabinet();
    item->m_nColourDepth = stored->ColourDepth();
    item->m_nWidth = stored->Width();
    item->m_nHeight = stored->Height();
    const std::string icon = stored->Icon();
    if (iconChanged && !icon.empty() && ShortcutExtension(item->m_strPath) == ".lnk") {
        shell::ShellLink link;
        if (link.Load(item->m_strPath)) {
            link.SetIconLocation(icon, 0);
            if (link.Save(item->m_strPath)) stored->SetIcon("");
        }
    }
    if (iconChanged) {
        if (auto picture = ui::ExtractIconFromFile(icon, 0)) {
            item->m_Icon = *picture;
            m_Images.Replace(item->m_nImage, *picture);
            if (m_pList != nullptr) {
                LVFINDINFO find;
                find.psz = item->m_strName;
                const int row = m_pList->FindItem(&find);
                if (row >= 0) m_pList->SetItem(row, 0, LVIF_IMAGE, {}, item->m_nImage, 0, 0, 0);
            }
        }
    }
    SaveEnviProps();
    return 1;
}

void CShortcutPage::SetProps(const std::optional<std::string>& newName,
                             const std::optional<std::string>& iconFile) {
    bool moved = false;
    const std::string oldFolder = FolderPath();
    if (newName) {
        m_strName = *newName;
        const std::string created = m_strRoot + "/" + *newName;
        if (CShortcutBook::IsFolderName(*newName) && ::mkdir(created.c_str(), 0755) == 0) {
            moved = MoveEntries(oldFolder, created);
            // The page follows its files, even when some could not be moved.
            m_strFolder = *newName;
        }
    }
    if (iconFile) {
        const std::string pageIcon = FolderPath() + "/PageIcon.ico";
        std::error_code error;
        // The page's own icon, named by its old folder, has moved with the page already.
        if (fs::exists(*iconFile, error) && !fs::equivalent(*iconFile, pageIcon, error)) {
            // The old icon goes first, so a link in its place is replaced, not written through.
            fs::remove(pageIcon, error);
            fs::copy_file(*iconFile, pageIcon, error);
        }
        LoadPageIcon();
    }
    // (4): only after a whole move.
    if (moved) CSysUtility::DeleteTree(oldFolder);
}
