#include "ui/property_sheet.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/qt_text.h"

CPropertyPage::CPropertyPage(UINT templateId, const std::string& caption)
    : CDialog(templateId, nullptr), caption_(caption) {
    Dialog()->setWindowFlags(Qt::Widget);
}

void CPropertyPage::SetModified(BOOL changed) {
    modified_ = changed != FALSE;
    if (sheet_ != nullptr) sheet_->UpdateApplyButton();
}

BOOL CPropertyPage::OnSetActive() {
    // The first activation loaded the page in OnInitDialog; later ones show the stored values.
    if (firstSetActive_) {
        firstSetActive_ = false;
    } else {
        UpdateData(FALSE);
    }
    return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

CPropertySheet::CPropertySheet(const std::string& caption, CWnd* parent, UINT selectPage)
    : CDialog(0, parent), tabs_(new QTabWidget(Dialog())), startPage_(selectPage) {
    SetWindowText(caption);
    auto* layout = new QVBoxLayout(Dialog());
    layout->addWidget(tabs_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("确定"), Dialog());
    auto* cancel = new QPushButton(QStringLiteral("取消"), Dialog());
    auto* apply = new QPushButton(QStringLiteral("应用(&A)"), Dialog());
    AttachButton(ok, IDOK);
    AttachButton(cancel, IDCANCEL);
    AttachButton(apply, ID_APPLY_NOW);
    apply->setEnabled(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    layout->addLayout(buttons);
    QObject::connect(tabs_, &QTabWidget::currentChanged, Dialog(), [this](int index) {
        if (switching_ || index == shownIndex_) return;
        // (2): the tab already moved; move it back when the page refuses to be left.
        const int previous = shownIndex_;
        if (previous >= 0 && !pages_[previous]->OnKillActive()) {
            switching_ = true;
            tabs_->setCurrentIndex(previous);
            switching_ = false;
            return;
        }
        Activate(index);
    });
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    page->sheet_ = this;
    pages_.push_back(page);
    switching_ = true;
    tabs_->addTab(page->Dialog(), ui::ToQString(page->Caption()));
    switching_ = false;
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? pages_[index] : nullptr;
}

int CPropertySheet::GetActiveIndex() const { return shownIndex_; }

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(shownIndex_); }

BOOL CPropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= GetPageCount()) return FALSE;
    if (index == shownIndex_) return TRUE;
    tabs_->setCurrentIndex(index);
    return shownIndex_ == index ? TRUE : FALSE;
}

void CPropertySheet::Activate(int index) {
    shownIndex_ = index;
    CPropertyPage* page = pages_[index];
    page->EnsureInitialised();  // (1)
    page->OnSetActive();
}

BOOL CPropertySheet::OnInitDialog() {
    for (CPropertyPage* page : pages_) {
        page->ForgetInitialisation();
        page->firstSetActive_ = true;
        page->modified_ = false;
    }
    UpdateApplyButton();
    shownIndex_ = -1;
    if (pages_.empty()) return TRUE;
    const int start = startPage_ < pages_.size() ? static_cast<int>(startPage_) : 0;
    switching_ = true;
    tabs_->setCurrentIndex(start);
    switching_ = false;
    Activate(start);
    return TRUE;
}

bool CPropertySheet::ApplyCreatedPages() {
    CPropertyPage* shown = GetActivePage();
    if (shown != nullptr && !shown->OnKillActive()) return false;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        CPropertyPage* page = pages_[i];
        if (!page->IsCreated()) continue;  // (3)
        if (!page->OnApply()) {
            SetActivePage(static_cast<int>(i));
            return false;
        }
    }
    for (CPropertyPage* page : pages_) page->modified_ = false;
    UpdateApplyButton();
    return true;
}

void CPropertySheet::OnOK() {
    if (ApplyCreatedPages()) EndDialog(IDOK);
}

void CPropertySheet::OnCancel() {
    for (CPropertyPage* page : pages_) {
        if (page->IsCreated()) page->OnReset();
    }
    EndDialog(IDCANCEL);
}

void CPropertySheet::OnApplyNow() { ApplyCreatedPages(); }

BOOL CPropertySheet::OnCmdMsg(UINT id, CCmdUI* cmdUI) {
    if (CDialog::OnCmdMsg(id, cmdUI)) return TRUE;
    if (cmdUI == nullptr && id == ID_APPLY_NOW) {
        if (IsApplyEnabled()) OnApplyNow();
        return TRUE;
    }
    return FALSE;
}

void CPropertySheet::UpdateApplyButton() {
    bool modified = false;
    for (CPropertyPage* page : pages_) modified = modified || page->IsModified();
    if (QWidget* apply = GetDlgItem(static_cast<int>(ID_APPLY_NOW))) apply->setEnabled(modified);
}

bool CPropertySheet::IsApplyEnabled() const {
    const QWidget* apply = GetDlgItem(static_cast<int>(ID_APPLY_NOW));
    return apply != nullptr && apply->isEnabled();
}
