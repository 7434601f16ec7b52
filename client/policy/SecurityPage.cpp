#include "policy/SecurityPage.h"

#include <QDialog>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "res/StringTable.h"
#include "ui/resources.h"

namespace {

constexpr UINT kGroupText[3] = {61244, 61245, 61246};
constexpr UINT kIcons[5] = {149, 148, 151, 155, 154};  // off, on, the three groups

// The page's 16 x 16 icons; drawn when the resources have none.
QIcon PageIcon(int index) {
    if (auto icon = ui::LoadIconResource(kIcons[index])) return *icon;
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    if (index < 2) {
        painter.setPen(QColor(64, 64, 64));
        painter.setBrush(Qt::white);
        painter.drawRect(2, 2, 11, 11);
        if (index == 1) {
            painter.setPen(QPen(QColor(0, 128, 0), 2));
            painter.drawLine(4, 8, 7, 11);
            painter.drawLine(7, 11, 12, 4);
        }
    } else {
        const QColor colours[3] = {QColor(64, 96, 192), QColor(32, 144, 160), QColor(160, 96, 32)};
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours[index - 2]);
        painter.drawRoundedRect(1, 3, 14, 10, 2, 2);
    }
    return QIcon(picture);
}

}  // namespace

CSecurityPage::CSecurityPage(CSecurityPolicy& policy, std::string settingsPath, bool nt,
                             std::function<void()> showAutoLogon)
    : CPropertyPage(IDD_SECURITY_PAGE, "安全策略"),
      policy_(policy),
      settingsPath_(std::move(settingsPath)),
      nt_(nt),
      showAutoLogon_(std::move(showAutoLogon)) {
    auto* layout = new QVBoxLayout(Dialog());
    tree_ = new CTreeCtrl(Dialog());
    ui::SetControlId(tree_, IDC_POLICY_TREE);
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(true);
    restore_ = new QPushButton(QString::fromUtf8("恢复默认设置"), Dialog());
    AttachButton(restore_, IDC_RESTORE_DEFAULTS);
    OnCommandId(IDC_RESTORE_DEFAULTS, [this] { OnRestoreDefaults(); });
    layout->addWidget(tree_);
    layout->addWidget(restore_, 0, Qt::AlignRight);
    tree_->setMinimumSize(440, 300);  // the options' texts are long
}

BOOL CSecurityPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    std::vector<QIcon> images;
    for (int i = 0; i < 5; ++i) images.push_back(PageIcon(i));
    tree_->SetImageList(images);
    tree_->onSelChanged = [this](HTREEITEM, HTREEITEM item, UINT) {
        if (!selecting_) OnSelChanged(item);
    };
    Fill(false);
    return TRUE;
}

void CSecurityPage::Fill(bool defaults) {
    selecting_ = true;
    tree_->DeleteAllItems();
    std::size_t count = 0;
    const CSecurityPolicy::OptionInfo* options = CSecurityPolicy::Options(count);
    for (int word = 0; word < 3; ++word) {
        groups_[word] = tree_->InsertItem(LoadClientString(kGroupText[word]), word + 2, word + 2);
        for (std::size_t i = 0; i < count; ++i) {
            const auto& option = options[i];
            if (option.word != word || !(nt_ ? option.nt : option.nine)) continue;
            const bool on = defaults ? option.byDefault
                                     : (policy_.m_ShellOption.Option[word] & option.bit) != 0;
            HTREEITEM item = tree_->InsertItem(LoadClientString(option.id), on ? 1 : 0, on ? 1 : 0,
                                               groups_[word]);
            tree_->SetItemData(item, option.id);
        }
    }
    tree_->Expand(groups_[1], TVE_EXPAND);
    tree_->Expand(groups_[2], TVE_EXPAND);
    selecting_ = false;
}

void CSecurityPage::OnSelChanged(HTREEITEM item) {
    if (item == nullptr) return;
    const int image = tree_->GetItemImage(item);
    if (image == 0 || image == 1) {
        const int now = image == 0 ? 1 : 0;
        tree_->SetItemImage(item, now, now);
        if (tree_->GetItemData(item) == 61237 && now == 1 && showAutoLogon_) showAutoLogon_();
        SetModified();
    }
    // The parent takes the selection, so the next click on the same option switches it again.
    selecting_ = true;
    tree_->SelectItem(tree_->GetParentItem(item));
    selecting_ = false;
}

void CSecurityPage::OnRestoreDefaults() { Fill(true); }

void CSecurityPage::Commit() {
    policy_.m_ShellOption = ShellOption{{0, 0, 0, 0}};
    for (HTREEITEM group : groups_)
        for (HTREEITEM item = tree_->GetChildItem(group); item != nullptr;
             item = tree_->GetNextSiblingItem(item))
            if (tree_->GetItemImage(item) == 1)
                policy_.SetOption(static_cast<UINT>(tree_->GetItemData(item)));
    policy_.Apply(true, nt_);
    policy_.SetNeedReEnable(false, settingsPath_);
    if (!nt_) policy_.LockSystemKeys((policy_.m_ShellOption.Option[2] & 0x1000) != 0, nt_);
    policy_.Save(settingsPath_);
}

BOOL CSecurityPage::OnApply() {
    Commit();
    return CPropertyPage::OnApply();
}

void CSecurityPage::OnOK() {
    Commit();
    CPropertyPage::OnOK();
}
