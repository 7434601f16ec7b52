/*
 * Runs a set of dialog pages inside one tabbed dialog, or as a wizard whose tab bar is hidden. A
 * page change goes through the tab widget's currentChanged signal: the page being left may refuse
 * in OnKillActive, otherwise Activate creates the new page if needed and calls its OnSetActive.
 * shownIndex_ is the page the sheet regards as active and may differ from the tab widget's index
 * for a moment, while switching_ mutes the signal during the sheet's own tab changes. OnInitDialog
 * resets this state for each run, and sheet and page each clear the link between them when
 * destroyed.
 */
#include "ui/property_sheet.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/qt_text.h"

CPropertyPage::CPropertyPage(UINT templateId, const std::string& caption)
    : CDialog(templateId, nullptr), caption_(caption) {
    // A dialog is a top-level window by default; as a plain widget it can sit inside the tab
    // widget.
    Dialog()->setWindowFlags(Qt::Widget);
}

CPropertyPage::~CPropertyPage() {
    // Without this the sheet would keep a dangling pointer in pages_. The sheet's destructor
    // clears sheet_, so either may be destroyed first.
    if (sheet_ != nullptr) sheet_->Forget(this);
}

void CPropertyPage::SetModified(BOOL changed) {
    modified_ = changed != FALSE;
    if (sheet_ != nullptr) sheet_->UpdateApplyButton();
}

BOOL CPropertyPage::OnSetActive() {
    // The first activation loaded the page in OnInitDialog; later ones show the stored values.
    if (firstSetActive_) {
        // OnInitDialog of the sheet sets the flag again, so a second run starts with a first
        // activation too.
        firstSetActive_ = false;
    } else {
        UpdateData(FALSE);
    }
    return TRUE;
}

// Leaving a page stores its fields; when UpdateData fails, the FALSE keeps the user on it.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
    if (!UpdateData(TRUE)) return FALSE;
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

// For both wizard steps 0 means the neighbouring page, -1 means stay, and another value is the
// template id of the page to go to.
LRESULT CPropertyPage::OnWizardBack() { return 0; }

LRESULT CPropertyPage::OnWizardNext() { return 0; }

BOOL CPropertyPage::OnWizardFinish() { return TRUE; }

// Empty for the page, since ending the run is left to the sheet's OnOK and OnCancel, which call
// EndDialog themselves.
void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

CPropertySheet::CPropertySheet(const std::string& caption, CWnd* parent, UINT selectPage)
    : CDialog(0, parent),
      tabs_(new QTabWidget(Dialog())),
      stepTitle_(new QLabel(Dialog())),
      startPage_(selectPage) {
    SetWindowText(caption);
    auto* layout = new QVBoxLayout(Dialog());
    QFont bold = stepTitle_->font();
    bold.setBold(true);
    stepTitle_->setFont(bold);
    stepTitle_->hide();
    layout->addWidget(stepTitle_);
    layout->addWidget(tabs_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // The wizard's buttons, hidden until SetWizardMode.
    const std::pair<UINT, const char*> wizardButtons[] = {
        {ID_WIZBACK, "< 上一步(&B)"}, {ID_WIZNEXT, "下一步(&N) >"}, {ID_WIZFINISH, "完成"}};
    for (const auto& [id, text] : wizardButtons) {
        auto* button = new QPushButton(QString::fromUtf8(text), Dialog());
        AttachButton(button, id);
        button->hide();
        buttons->addWidget(button);
    }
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
        // The second test catches a signal for the page already active, which must not be left and
        // entered again.
        if (switching_ || index == shownIndex_) return;
        // (2): the tab already moved; move it back when the page refuses to be left.
        const int previous = shownIndex_;
        if (previous >= 0 && !pages_[previous]->OnKillActive()) {
            // Moving the tab back emits currentChanged again; the flag keeps that from asking the
            // page a second time.
            switching_ = true;
            tabs_->setCurrentIndex(previous);
            switching_ = false;
            return;
        }
        Activate(index);
    });
}

CPropertySheet::~CPropertySheet() {
    // removeTab can make another tab current, and the signal must not activate a page while the
    // sheet is going away.
    switching_ = true;
    for (CPropertyPage* page : pages_) {
        page->sheet_ = nullptr;
        if (QDialog* window = page->Dialog()) {
            tabs_->removeTab(tabs_->indexOf(window));
            // Qt deletes child widgets with their parent, so the page's window is detached before
            // the tab widget goes; it belongs to the page.
            window->setParent(nullptr, Qt::Widget);
            window->hide();
        }
    }
}

void CPropertySheet::Forget(CPropertyPage* page) {
    const auto found = std::find(pages_.begin(), pages_.end(), page);
    if (found == pages_.end()) return;
    const int index = static_cast<int>(found - pages_.begin());
    switching_ = true;
    if (QDialog* window = page->Dialog()) tabs_->removeTab(tabs_->indexOf(window));
    switching_ = false;
    pages_.erase(found);
    // Indexes after the removed page move down by one: with page 2 shown, removing page 0 leaves
    // shownIndex_ at 1. Removing the shown page itself leaves no active page, so its OnKillActive
    // is not called later.
    if (shownIndex_ == index) shownIndex_ = -1;
    if (shownIndex_ > index) --shownIndex_;
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    page->sheet_ = this;
    pages_.push_back(page);
    // The first tab added becomes current at once and emits the signal; muted, it does not create
    // the page before the run.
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
    // Before the run: the page the sheet opens on, created only then (1).
    if (!IsModalRunning()) {
        startPage_ = static_cast<UINT>(index);
        return TRUE;
    }
    if (index == shownIndex_) return TRUE;
    tabs_->setCurrentIndex(index);
    // The signal handler has already run inside setCurrentIndex, so shownIndex_ tells whether the
    // old page let go.
    return shownIndex_ == index ? TRUE : FALSE;
}

void CPropertySheet::Activate(int index) {
    // Set before the page's handlers run, so a page that calls GetActiveIndex or GetActivePage
    // from them finds itself.
    shownIndex_ = index;
    CPropertyPage* page = pages_[index];
    if (wizard_) stepTitle_->setText(ui::ToQString(page->Caption()));
    page->EnsureInitialised();  // (1), (W4)
    page->OnSetActive();
}

void CPropertySheet::SetWizardMode() {
    wizard_ = true;
    tabs_->tabBar()->hide();
    tabs_->setDocumentMode(true);
    stepTitle_->show();
    for (UINT id : {static_cast<UINT>(IDOK), ID_APPLY_NOW}) {
        if (QWidget* button = GetDlgItem(static_cast<int>(id))) button->hide();
    }
    for (UINT id : {ID_WIZBACK, ID_WIZNEXT}) {
        if (QWidget* button = GetDlgItem(static_cast<int>(id))) button->show();
    }
    // Applies the flags held so far, because SetWizardButtons only stores them while the sheet is
    // not a wizard.
    SetWizardButtons(wizardButtons_);
}

void CPropertySheet::SetWizardButtons(DWORD flags) {
    wizardButtons_ = flags;
    if (!wizard_) return;
    // (W1): Finish, enabled or not, stands where Next stood.
    const bool finish = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    QWidget* back = GetDlgItem(static_cast<int>(ID_WIZBACK));
    QWidget* next = GetDlgItem(static_cast<int>(ID_WIZNEXT));
    QWidget* done = GetDlgItem(static_cast<int>(ID_WIZFINISH));
    // With PSWIZB_BACK | PSWIZB_DISABLEDFINISH, Back is enabled, Next is hidden, and Finish is
    // visible but disabled and still the default button.
    back->setEnabled((flags & PSWIZB_BACK) != 0);
    next->setVisible(!finish);
    next->setEnabled(!finish && (flags & PSWIZB_NEXT) != 0);
    done->setVisible(finish);
    done->setEnabled((flags & PSWIZB_FINISH) != 0);
    SetDefID(finish ? ID_WIZFINISH : ID_WIZNEXT);
}

int CPropertySheet::GetPageIndexOfTemplate(UINT templateId) const {
    for (int i = 0; i < GetPageCount(); ++i) {
        if (pages_[static_cast<std::size_t>(i)]->TemplateId() == templateId) return i;
    }
    return -1;
}

// Asks the active page where to go, then moves through SetActivePage, so OnKillActive can still
// refuse the step.
void CPropertySheet::WizardStep(bool forward) {
    CPropertyPage* page = GetActivePage();
    if (page == nullptr) return;
    // (W2)
    const LRESULT choice = forward ? page->OnWizardNext() : page->OnWizardBack();
    if (choice == -1) return;
    const int target = choice == 0 ? shownIndex_ + (forward ? 1 : -1)
                                   : GetPageIndexOfTemplate(static_cast<UINT>(choice));
    // Covers Back on the first page (0 - 1 = -1), Next on the last one, and a template id that no
    // page has, for which the lookup gives -1.
    if (target < 0 || target >= GetPageCount()) return;
    SetActivePage(target);
}

void CPropertySheet::WizardFinish() {
    CPropertyPage* page = GetActivePage();
    if (page != nullptr && !page->OnWizardFinish()) return;  // (W3)
    // The run ends with ID_WIZFINISH, not IDOK, so callers must test for that. The pages'
    // OnKillActive and OnOK are not called on this path.
    EndDialog(static_cast<int>(ID_WIZFINISH));
}

BOOL CPropertySheet::OnInitDialog() {
    for (CPropertyPage* page : pages_) {
        // A sheet can run more than once; each page is to be created afresh when first activated
        // in this run.
        page->ForgetInitialisation();
        page->firstSetActive_ = true;
        page->modified_ = false;
    }
    UpdateApplyButton();
    shownIndex_ = -1;
    if (pages_.empty()) return TRUE;
    // A start page out of range falls back to the first: 5 with three pages opens page 0.
    const int start = startPage_ < pages_.size() ? static_cast<int>(startPage_) : 0;
    switching_ = true;
    tabs_->setCurrentIndex(start);
    switching_ = false;
    // Called directly because setCurrentIndex emits nothing when the tab is already current, and
    // the signal is muted here anyway.
    Activate(start);
    return TRUE;
}

void CPropertySheet::OnOK() {
    if (wizard_) return;  // a wizard has no OK
    CPropertyPage* shown = GetActivePage();
    // Only the shown page still has to store its fields; the others did so in OnKillActive when
    // they were left.
    if (shown != nullptr && !shown->OnKillActive()) return;
    for (CPropertyPage* page : pages_) {
        if (page->IsCreated()) page->OnOK();  // (3)
    }
    for (CPropertyPage* page : pages_) page->modified_ = false;
    UpdateApplyButton();
    EndDialog(IDOK);
}

void CPropertySheet::OnCancel() {
    for (CPropertyPage* page : pages_) {
        if (page->IsCreated()) page->OnReset();
    }
    EndDialog(IDCANCEL);
}

void CPropertySheet::EndOfRun() {
    for (CPropertyPage* page : pages_) {
        // A page that was not visited in this run has no window state to tear down.
        if (!page->IsCreated()) continue;
        page->OnDestroy();
        page->EndTimersAndMessages();
    }
    CDialog::EndOfRun();
}

void CPropertySheet::OnApplyNow() {
    CPropertyPage* shown = GetActivePage();
    if (shown == nullptr) return;
    // Cleared before OnApply, so a page can mark itself modified again from there. Apply stays
    // enabled while another page is still modified.
    shown->SetModified(FALSE);  // (4): the mark goes even when the page refuses
    shown->OnApply();
}

BOOL CPropertySheet::OnCmdMsg(UINT id, CCmdUI* cmdUI) {
    if (CDialog::OnCmdMsg(id, cmdUI)) return TRUE;
    // A non-null cmdUI asks for the command's state instead of running it, so nothing below may
    // act on it.
    if (cmdUI != nullptr) return FALSE;
    if (id == ID_APPLY_NOW) {
        if (IsApplyEnabled()) OnApplyNow();
        // Handled even when the button is disabled, so the command goes no further.
        return TRUE;
    }
    if (wizard_ && (id == ID_WIZBACK || id == ID_WIZNEXT || id == ID_WIZFINISH)) {
        // Return runs the default button's command: only while the button may be pressed.
        const QWidget* button = GetDlgItem(static_cast<int>(id));
        if (button == nullptr || !button->isEnabled() || button->isHidden()) return TRUE;
        if (id == ID_WIZFINISH) {
            WizardFinish();
        } else {
            WizardStep(id == ID_WIZNEXT);
        }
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
