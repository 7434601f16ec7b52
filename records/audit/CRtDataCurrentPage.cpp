/*
 * Lists one pub's logged-on users from its snapshot file, with the time of the snapshot and, for
 * the live file, the number of users. A pub shown through ShowPub and a backup picked in
 * OnViewBackup both end in ShowFile, which leaves it to ReadCurrentData to refuse a file of the
 * wrong length. Fetch brings files into CurData; ShowPub and OnBackup work only on what already
 * lies there. OnBackup copies the file, not the rows on screen, and keeps its name.
 */
#include "CRtDataCurrentPage.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "AuditPageParts.h"
#include "CDatabaseHolder.h"
#include "CFtpReceiver.h"
#include "common_controls/PersonIcons.h"
#include "ui/combo_box.h"
#include "ui/file_dialog.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"

namespace {

// The order must follow CurrentDataRecord::Texts, because ShowFile passes the texts by index and
// column i simply gets text i. The first column also serves as the key for the category lookup.
constexpr std::pair<const char*, int> kColumns[] = {
    {"用户编号", 105}, {"用户类型", 98}, {"使用方式", 98}, {"使用机器", 98}, {"身份登记", 98},
    {"开始时间", 98},  {"使用时间", 98}, {"预付款", 91},   {"消费额", 91},   {"定时", 112},
};

// Names both the live file and its backup, so pub "A" is A_CurrentData.dat in either folder and
// only the folder differs.
std::string SnapshotOf(const std::string& folder, const std::string& pub) {
    return folder + "/" + pub + "_CurrentData.dat";
}

}  // namespace

std::optional<CurrentDataSnapshot> ReadCurrentData(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    // The length as an unsigned 32-bit number: a file shorter than its time never fits.
    const auto length = static_cast<std::uint32_t>(bytes.size());
    // Four bytes alone pass as a snapshot without users; 342 bytes hold (342 - 4) / 169 = 2
    // records, and 343 bytes are refused for the one left over. The size test has to come first:
    // the arithmetic is unsigned, so 3 bytes less the header would wrap to 4294967295 instead of
    // going negative.
    if (bytes.size() < CurrentDataRecord::kHeaderSize ||
        static_cast<std::uint32_t>(length - CurrentDataRecord::kHeaderSize) %
                CurrentDataRecord::kSize !=
            0)
        return std::nullopt;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    CurrentDataSnapshot snapshot;
    // Put together from single bytes, lowest first, so the host's byte order and the buffer's
    // alignment don't matter. The top byte is made unsigned before its shift, since 128 or more
    // moved up by 24 bits would not fit an int.
    snapshot.time = static_cast<std::int32_t>(b[0] | b[1] << 8 | b[2] << 16 |
                                              static_cast<std::uint32_t>(b[3]) << 24);
    const std::size_t count =
        (bytes.size() - CurrentDataRecord::kHeaderSize) / CurrentDataRecord::kSize;
    snapshot.users.resize(count);
    // Record i starts at 4 + i * 169, the second one at byte 173. The length test above ensures
    // that the last span ends exactly where the bytes end.
    for (std::size_t i = 0; i < count; ++i)
        fields::Read(snapshot.users[i],
                     std::span(b + CurrentDataRecord::kHeaderSize + i * CurrentDataRecord::kSize,
                               CurrentDataRecord::kSize),
                     fields::ByteOrder::Intel, fields::TextRule::EmptyIfNotGbk);
    return snapshot;
}

// Only the two backup buttons get their commands here; the ids of the pub choice and the update
// controls go to the base class. The time label keeps its built-in text until ShowFile has read a
// first snapshot.
CRtDataCurrentPage::CRtDataCurrentPage()
    : CPubDataPage(IDD, "当前营业数据", {IDC_PUB, IDC_UPDATE_NOW, IDC_AUTO_UPDATE}),
      list_(new CListCtrl(Dialog())) {
    QDialog* window = Dialog();
    auto* column = new QVBoxLayout(window);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("分店名称：", window));
    top->addWidget(&PubChoice(), 1);
    auto* time = new QLabel("当前数据产生时间：2002/01/23 12:54", window);
    ui::SetControlId(time, IDC_TIME);
    top->addWidget(time, 1);
    auto* count = new QLabel(window);
    ui::SetControlId(count, IDC_COUNT);
    top->addWidget(count, 1);
    column->addLayout(top);
    ui::SetControlId(list_, IDC_USERS);
    column->addWidget(list_, 1);
    auto* bottom = new QHBoxLayout;
    auto* automatic = new QCheckBox("自动更新(一分钟)", window);
    AttachButton(automatic, IDC_AUTO_UPDATE);
    bottom->addWidget(automatic);
    bottom->addStretch();
    const std::pair<UINT, const char*> buttons[] = {{IDC_UPDATE_NOW, "立即更新(&R)"},
                                                    {IDC_BACKUP, "备份当前数据(&B)..."},
                                                    {IDC_VIEW_BACKUP, "查看备份数据(&C)..."}};
    for (const auto& [id, text] : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(text), window);
        AttachButton(button, id);
        bottom->addWidget(button);
    }
    column->addLayout(bottom);
    OnCommandId(IDC_BACKUP, [this] { OnBackup(); });
    OnCommandId(IDC_VIEW_BACKUP, [this] { OnViewBackup(); });
}

BOOL CRtDataCurrentPage::OnInitDialog() {
    CPubDataPage::OnInitDialog();
    // This guard and the one on the column count keep a second run from adding the icons or the
    // headings twice.
    if (!m_ImageList.IsCreated()) {
        m_ImageList.Create(16, 16, ILC_COLOR16 | ILC_MASK, 3, 1);
        AddUserCategoryIcons(m_ImageList);
    }
    list_->SetImageList(&m_ImageList, LVSIL_SMALL);
    list_->SetExtendedStyle(list_->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    if (list_->GetColumnCount() == 0) {
        int index = 0;
        for (const auto& [heading, width] : kColumns)
            list_->InsertColumn(index++, heading, LVCFMT_LEFT, width);
    }
    // The 1 is this page's place in the sheet. The fetch comes before the refresh of the pub list,
    // so that files it brings can be among the choices.
    if (OpenedForThisPage(1)) Fetch();
    RefreshPubList();
    return TRUE;
}

short CRtDataCurrentPage::Fetch() {
    CFtpReceiver receiver(audit::ProgramFolder());
    return receiver.FetchCurrentData(audit::FolderOf("CurData"));
}

void CRtDataCurrentPage::ShowPub(const std::string& pub) {
    ShowFile(SnapshotOf(audit::FolderOf("CurData"), pub), true);
}

// The rows go before the file is read, so a refused file can't leave another pub's users on
// screen. With withCount false, the count line keeps its earlier text.
void CRtDataCurrentPage::ShowFile(const std::string& path, bool withCount) {
    list_->DeleteAllItems();
    const std::optional<CurrentDataSnapshot> snapshot = ReadCurrentData(path);
    if (!snapshot) return;
    const Ibus_UtilitiesCPtr& utilities = g_DatabaseHolder.m_pUtilities;
    std::vector<std::string> texts(CurrentDataRecord::kFieldCount);
    for (const CurrentDataRecord& user : snapshot->users) {
        for (int i = 0; i < CurrentDataRecord::kFieldCount; ++i) texts[i] = user.Texts[i];
        const int row = list_->InsertItem(list_->GetItemCount(), texts);
        // Categories 1 to 3 show images 0 to 2.
        if (utilities) {
            LVITEM item;
            item.mask = LVIF_IMAGE;
            item.iItem = row;
            item.iImage = utilities.GetUserCategory(texts[0].c_str()) - 1;
            list_->SetItem(&item);
        }
    }
    SetDlgItemText(IDC_TIME, "更新时间：" + audit::LocalMinute(snapshot->time));
    if (withCount) {
        char count[48];
        std::snprintf(count, sizeof count, "当前人数：%d",
                      static_cast<int>(snapshot->users.size()));
        SetDlgItemText(IDC_COUNT, count);
    }
}

void CRtDataCurrentPage::OnBackup() {
    if (PubChoice().GetCount() == 0) {
        MessageBox("没有可备份的数据！", ui::kCaptionWarning, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const int chosen = PubChoice().GetCurSel();
    // With no selection the first pub is taken; the empty list was ruled out above, so index 0
    // exists.
    const std::string pub = PubChoice().GetLBText(chosen < 0 ? 0 : chosen);
    const std::string source = SnapshotOf(audit::FolderOf("CurData"), pub);
    const std::optional<std::string> folder = ui::BrowseForFolder(nullptr, "选择目录");
    if (!folder) return;
    std::error_code error;
    // An older backup of the same pub in that folder is replaced. If the operator picks CurData
    // itself, source and target are one file, which copy_file reports as an error, so the failure
    // message appears.
    const bool copied = std::filesystem::copy_file(
        source, SnapshotOf(*folder, pub), std::filesystem::copy_options::overwrite_existing, error);
    if (copied && !error) {
        MessageBox("备份数据完成！", "成功", MB_OK | MB_ICONINFORMATION);
    } else {
        MessageBox("备份数据失败！", "失败", MB_OK | MB_ICONSTOP);
    }
}

void CRtDataCurrentPage::OnViewBackup() {
    CFileDialog dialog(TRUE, "dat", "",
                       OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_ENABLESIZING,
                       "Nestiva实时营业数据备份文件(*.dat)|*.dat|", this);
    if (dialog.DoModal() != IDOK) return;
    ShowFile(dialog.GetPathName(), false);
}
