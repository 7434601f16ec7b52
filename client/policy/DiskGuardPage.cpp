#include "policy/DiskGuardPage.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "policy/DiskGuard.h"
#include "profile/private_profile.h"
#include "system/disk.h"
#include "system/drive_table.h"
#include "text/gbk.h"
#include "ui/file_dialog.h"
#include "ui/image_list.h"
#include "ui/resources.h"

namespace {

// Tree images: computer read-only, computer, drive read-only, drive writable, folder
// read-only, folder writable.
QIcon TreeIcon(int index) {
    QPixmap picture(20, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QColor body = index < 2   ? QColor(80, 80, 160)
                        : index < 4 ? QColor(120, 120, 120)
                                    : QColor(220, 180, 60);
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawRect(1, 3, 12, 10);
    painter.setPen(index % 2 == 0 ? QColor(192, 0, 0) : QColor(0, 128, 0));
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(12, 4, 8, 12), Qt::AlignCenter, index % 2 == 0 ? "R" : "W");
    return QIcon(picture);
}

QIcon DriveIcon(UINT resource) {
    if (auto icon = ui::LoadIconResource(resource)) return *icon;
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setBrush(resource == 173   ? QColor(200, 200, 220)
                     : resource == 166 ? QColor(120, 160, 120)
                                       : QColor(150, 150, 150));
    if (resource == 173) {
        painter.drawEllipse(4, 4, 24, 24);
    } else {
        painter.drawRect(3, 9, 26, 14);
    }
    return QIcon(picture);
}

bool IsDriveText(const std::string& text) { return text.size() == 2 && text[1] == ':'; }

// Both compared over the length of the shorter, ignoring ASCII case.
int ComparePrefix(const std::string& a, const std::string& b) {
    const std::size_t size = std::min(a.size(), b.size());
    const std::string ua = DiskGuardUpper(a.substr(0, size)),
                      ub = DiskGuardUpper(b.substr(0, size));
    return ua < ub ? -1 : ua > ub ? 1 : 0;
}

}  // namespace

CDiskGuardPage::CDiskGuardPage(std::string settingsPath)
    : CPropertyPage(IDD_DISKGUARD_PAGE, "磁盘保护"), settingsPath_(std::move(settingsPath)) {
    auto* grid = new QGridLayout(Dialog());
    grid->addWidget(new QLabel(QString::fromUtf8("选择磁盘：（磁盘前打勾表示选中）"), Dialog()), 0,
                    0);
    drives_ = new CListCtrl(Dialog());
    ui::SetControlId(drives_, IDC_DRIVE_LIST);
    grid->addWidget(drives_, 1, 0);
    grid->addWidget(
        new QLabel(QString::fromUtf8("提示：选中磁盘的内容将被隐藏，不影响程序运行。"), Dialog()),
        2, 0);
    grid->addWidget(
        new QLabel(QString::fromUtf8("设置目录读写权限：（只读标记“R”，可写标记“W”，不支持NT）"),
                   Dialog()),
        3, 0);
    tree_ = new CTreeCtrl(Dialog());
    ui::SetControlId(tree_, IDC_DIR_TREE);
    tree_->setHeaderHidden(true);
    grid->addWidget(tree_, 4, 0);
    auto* buttons = new QHBoxLayout;
    addReadOnly_ = new QPushButton(QString::fromUtf8("添加只读目录"), Dialog());
    addWritable_ = new QPushButton(QString::fromUtf8("添加可写目录"), Dialog());
    delete_ = new QPushButton(QString::fromUtf8("删除显示目录"), Dialog());
    AttachButton(addReadOnly_, IDC_ADD_READONLY);
    AttachButton(addWritable_, IDC_ADD_WRITABLE);
    AttachButton(delete_, IDC_DELETE_DIR);
    for (auto* button : {addReadOnly_, addWritable_, delete_}) buttons->addWidget(button);
    grid->addLayout(buttons, 5, 0);
    grid->addWidget(
        new QLabel(QString::fromUtf8("提示：只读目录中的文件不能被删除和修改，包括运用程序。"),
                   Dialog()),
        6, 0);
    OnCommandId(IDC_ADD_READONLY, [this] { AddReadOnlyDir(); });
    OnCommandId(IDC_ADD_WRITABLE, [this] { AddWritableDir(); });
    OnCommandId(IDC_DELETE_DIR, [this] { DeleteDir(); });
    drives_->setMinimumSize(440, 90);
    tree_->setMinimumSize(440, 160);
}

BOOL CDiskGuardPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    initialising_ = true;
    drives_->SetExtendedStyle(LVS_EX_CHECKBOXES);
    drives_->SetView(LVS_ICON);
    std::vector<QIcon> driveIcons{DriveIcon(166), DriveIcon(164), DriveIcon(173)};
    driveIcons_ = std::make_unique<CImageList>();
    driveIcons_->Create(32, 32, 0, 3, 0);
    for (const auto& icon : driveIcons) driveIcons_->Add(icon);
    drives_->SetImageList(driveIcons_.get(), LVSIL_NORMAL);
    const DWORD present = GetLogicalDrives();
    for (int letter = 0; letter < 26; ++letter) {
        if (!(present & (1u << letter))) continue;
        const std::string drive(1, static_cast<char>('A' + letter));
        const UINT type = GetDriveType((drive + ":").c_str());
        drives_->InsertItem(drives_->GetItemCount(), drive,
                            type == DRIVE_REMOVABLE ? 0
                            : type == DRIVE_CDROM   ? 2
                                                    : 1);
    }
    DiskGuardBuildFilter(settingsPath_);
    for (const std::string& entry : DiskGuardHiddenList()) {
        if (entry[0] != 'h' || entry.size() < 3) continue;
        const std::string letter = entry.substr(1, 1);
        for (int i = 0; i < drives_->GetItemCount(); ++i)
            if (drives_->GetItemText(i, 0) == letter) drives_->SetCheck(i, TRUE);
    }
    drives_->onCheckChanged = [this](int) {
        if (!initialising_) SetModified();
    };

    std::vector<QIcon> images;
    for (int i = 0; i < 6; ++i) images.push_back(TreeIcon(i));
    tree_->SetImageList(images);
    root_ = tree_->InsertItem("我的电脑", 1, 1);
    HTREEITEM current = root_;
    for (const std::string& entry : DiskGuardReadOnlyList()) {
        std::string path = text::Utf8FromGbk(entry.substr(1));
        if (!path.empty() && path.back() == '*') path.pop_back();
        if (entry[0] == 'h') {
            if (path.empty()) {
                tree_->SetItemImage(root_, 0, 0);
                continue;
            }
            current = tree_->InsertItem(path, IsDriveText(path) ? 2 : 4, IsDriveText(path) ? 2 : 4,
                                        root_);
        } else if (IsDriveText(path)) {
            tree_->InsertItem(path, 3, 3, root_);
        } else {
            tree_->InsertItem(path, 5, 5, current);
        }
    }
    tree_->onSelChanged = [this](HTREEITEM, HTREEITEM item, UINT) { OnSelChanged(item); };
    tree_->SelectItem(root_);
    tree_->expandAll();
    if (tree_->GetItemImage(root_) == 0) {
        addReadOnly_->setEnabled(false);
    } else {
        addWritable_->setEnabled(false);
    }
    initialising_ = false;
    return TRUE;
}

void CDiskGuardPage::OnSelChanged(HTREEITEM item) {
    if (item == nullptr) return;
    const int image = tree_->GetItemImage(item);
    delete_->setText(QString::fromUtf8(image % 2 ? "删除可写目录" : "删除只读目录"));
    addReadOnly_->setEnabled(image == 1 || (root_ != nullptr && tree_->GetItemImage(root_) != 0));
    addWritable_->setEnabled(image % 2 == 0);
}

std::string CDiskGuardPage::WindowsPathOf(const std::string& local) {
    for (const auto& drive : pcsystem::CurrentDriveTable().Drives()) {
        if (local == drive.folder) return std::string(1, drive.letter) + ":\\";
        if (local.rfind(drive.folder + "/", 0) == 0) {
            std::string rest = local.substr(drive.folder.size() + 1);
            for (char& c : rest)
                if (c == '/') c = '\\';
            return std::string(1, drive.letter) + ":\\" + rest;
        }
    }
    return {};
}

std::string CDiskGuardPage::BrowseFolder(const std::string& title, const std::string& root) {
    std::string rootFolder;
    if (!root.empty())
        if (auto local =
                pcsystem::CurrentDriveTable().LocalPath(IsDriveText(root) ? root + "\\" : root))
            rootFolder = *local;
    auto chosen = ui::BrowseForFolder(this, title, rootFolder, rootFolder);
    if (!chosen) return {};
    std::string path = WindowsPathOf(*chosen);
    return path.size() > 260 ? std::string() : path;
}

bool CDiskGuardPage::IsDuplicate(HTREEITEM parent, const std::string& path, HTREEITEM* before) {
    *before = nullptr;
    for (HTREEITEM item = tree_->GetChildItem(parent); item;
         item = tree_->GetNextSiblingItem(item)) {
        const int order = ComparePrefix(tree_->GetItemText(item), path);
        if (order == 0) return true;
        if (order > 0) {
            *before = item;
            return false;
        }
    }
    return false;
}

namespace {

std::string Normalised(std::string path) {
    if (path.size() == 3 && path[1] == ':' && path[2] == '\\') path.pop_back();
    return text::Utf8FromGbk(DiskGuardUpper(text::GbkFromUtf8(path)));
}

// A child of parent placed in front of before (last without one).
void InsertBefore(CTreeCtrl& tree, HTREEITEM parent, HTREEITEM before, const std::string& text,
                  int image) {
    HTREEITEM previous = before == nullptr ? TVI_LAST : nullptr;
    for (HTREEITEM item = tree.GetChildItem(parent); before != nullptr && item && item != before;
         item = tree.GetNextSiblingItem(item))
        previous = item;
    if (previous != nullptr) {
        tree.InsertItem(text, image, image, parent, previous);
        return;
    }
    // In front of every child: inserted first.
    auto* item = new QTreeWidgetItem;
    parent->insertChild(0, item);
    tree.SetItemText(item, text);
    tree.SetItemImage(item, image, image);
}

}  // namespace

void CDiskGuardPage::InsertReadOnlyDir(const std::string& chosen) {
    const std::string path = Normalised(chosen);
    if (root_ == nullptr) root_ = tree_->InsertItem("我的电脑", 1, 1);
    HTREEITEM before = nullptr;
    if (IsDuplicate(root_, path, &before)) {
        MessageBox("企图插入重复的目录", "错误", MB_ICONQUESTION);
        return;
    }
    InsertBefore(*tree_, root_, before, path, IsDriveText(path) ? 2 : 4);
    tree_->Expand(root_, TVE_EXPAND);
}

void CDiskGuardPage::SwitchBack(bool wereOn) {
    if (!wereOn) return;
    DiskGuardSetSwitches(GetPrivateProfileInt("Filter", "Hide", 0, settingsPath_.c_str()), 4);
}

void CDiskGuardPage::AddReadOnlyDir() {
    const DiskGuardFilter& filter = DiskGuardCurrentFilter();
    const bool wereOn = filter[512] != 0 || filter[513] != 0;
    DiskGuardSetSwitches(0, 0);  // the chooser sees every folder
    const std::string path = BrowseFolder("请选择要只读的目录", {});
    if (!path.empty()) InsertReadOnlyDir(path);
    SwitchBack(wereOn);
    SetModified();
}

void CDiskGuardPage::AddWritableDir() {
    HTREEITEM selected = tree_->GetSelectedItem();
    if (selected == nullptr) return;
    const std::string text = tree_->GetItemText(selected);
    const DiskGuardFilter& filter = DiskGuardCurrentFilter();
    const bool wereOn = filter[512] != 0 || filter[513] != 0;
    DiskGuardSetSwitches(0, 0);
    const std::string chosen =
        BrowseFolder("请选择要显示的目录", selected == root_ ? std::string() : text);
    if (!chosen.empty()) {
        const std::string path = Normalised(chosen);
        HTREEITEM before = nullptr;
        if (path == text || IsDuplicate(selected, path, &before)) {
            MessageBox("企图插入重复的目录", "错误", MB_ICONQUESTION);
        } else {
            InsertBefore(*tree_, selected, before, path, IsDriveText(path) ? 3 : 5);
        }
    }
    tree_->Expand(selected, TVE_EXPAND);
    SwitchBack(wereOn);
    SetModified();
}

void CDiskGuardPage::DeleteDir() {
    HTREEITEM selected = tree_->GetSelectedItem();
    if (selected == nullptr) return;
    const bool wasRoot = selected == root_;
    tree_->DeleteItem(selected);
    if (wasRoot) {
        addReadOnly_->setEnabled(true);
        addWritable_->setEnabled(false);
        root_ = nullptr;
    }
    SetModified();
}

void CDiskGuardPage::Commit() {
    std::string hidden;
    for (int i = 0; i < drives_->GetItemCount(); ++i) {
        if (!drives_->GetCheck(i)) continue;
        if (!hidden.empty()) hidden += ";";
        hidden += drives_->GetItemText(i, 0) + ":*";
    }
    const char* cfg = settingsPath_.c_str();
    WritePrivateProfileString("Filter", "HideInclude", hidden.c_str(), cfg);
    WritePrivateProfileString("Filter", "HideExclude", "", cfg);
    WritePrivateProfileString("Filter", "Hide", hidden.empty() ? "0" : "2", cfg);

    std::string readOnly = root_ != nullptr && tree_->GetItemImage(root_) == 0 ? "*" : "";
    std::string writable;
    auto append = [](std::string& list, const std::string& entry) {
        if (!list.empty()) list += ";";
        list += entry + "*";
    };
    if (root_ != nullptr)
        for (HTREEITEM item = tree_->GetChildItem(root_); item;
             item = tree_->GetNextSiblingItem(item)) {
            append(tree_->GetItemImage(item) % 2 == 0 ? readOnly : writable,
                   tree_->GetItemText(item));
            for (HTREEITEM inner = tree_->GetChildItem(item); inner;
                 inner = tree_->GetNextSiblingItem(inner))
                append(writable, tree_->GetItemText(inner));
        }
    // The lengths count the bytes the file and the filter hold.
    for (std::string* list : {&readOnly, &writable}) {
        const std::string gbk = text::GbkFromUtf8(*list);
        if (gbk.size() > 128) {
            *list = text::Utf8FromGbk(DiskGuardCut(gbk));
            MessageBox("因目录字符数太长，超过128字节的目录将被忽略", "警告", MB_ICONEXCLAMATION);
        }
    }
    WritePrivateProfileString("Filter", "ReadExclude", writable.c_str(), cfg);
    WritePrivateProfileString("Filter", "ReadInclude", readOnly.c_str(), cfg);
    WritePrivateProfileString("Filter", "ReadOnly", readOnly.empty() && writable.empty() ? "" : "4",
                              cfg);
    DiskGuardReload(settingsPath_);
}

BOOL CDiskGuardPage::OnApply() {
    Commit();
    return CPropertyPage::OnApply();
}

void CDiskGuardPage::OnOK() {
    Commit();
    CPropertyPage::OnOK();
}
