#include "shortcuts/RunEnviDlg.h"

#include <algorithm>

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "res/Resource.h"
#include "res/StringTable.h"
#include "shortcuts/DialogButtons.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/file_dialog.h"
#include "ui/qt_text.h"
#include "ui/shell_icons.h"
#include "ui/slider_ctrl.h"
#include "ui/spin_button_ctrl.h"

namespace {

constexpr int kWidths[] = {640, 720, 800, 1024, 1280, 1600};
constexpr int kHeights[] = {480, 480, 600, 768, 1024, 1200};
constexpr int kDefaultPosition = 2;  // 800 x 600
constexpr int kPathLimit = static_cast<int>(EnviPropsRecord::kPathLimit);

const int kControls[] = {
    IDC_ENVI_COMPANION, IDC_ENVI_COMPANION_BROWSE, IDC_ENVI_RESOLUTION, IDC_ENVI_COLOUR,
    IDC_ENVI_ICON,      IDC_ENVI_ICON_BROWSE,      IDC_ENVI_VCD,        IDC_ENVI_VCD_BROWSE,
    IDC_ENVI_CABINET,   IDC_ENVI_CABINET_SPIN};

}  // namespace

int CRunEnviDlg::WidthAt(int position) { return kWidths[std::clamp(position, 0, 5)]; }
int CRunEnviDlg::HeightAt(int position) { return kHeights[std::clamp(position, 0, 5)]; }

CRunEnviDlg::CRunEnviDlg(const std::string& name, const EnviPropsRecord* record,
                         const std::string& desktop, CWnd* parent)
    : CDialog(IDD_RUNENVI, parent), m_strName(name), m_strDesktop(desktop) {
    if (record != nullptr) {
        m_Record = *record;
        m_bEnabled = 1;
        m_strOldIcon = record->Icon();
    }
    QDialog* window = Dialog();
    SetWindowText("设置程序运行环境参数");
    auto* grid = new QGridLayout(window);
    enable_ = new QCheckBox(QStringLiteral("启用"), window);
    AttachButton(enable_, IDC_ENVI_ENABLE);
    grid->addWidget(enable_, 0, 0, 1, 3);

    auto pathRow = [&](const char* title, int row, int edit, int button) {
        auto* box = new QGroupBox(ui::ToQString(title), window);
        auto* layout = new QHBoxLayout(box);
        auto* line = new QLineEdit(box);
        ui::SetControlId(line, edit);
        auto* browse = new QPushButton(QStringLiteral("..."), box);
        AttachButton(browse, button);
        layout->addWidget(line);
        layout->addWidget(browse);
        grid->addWidget(box, row, 0, 1, 3);
        return layout;
    };
    pathRow("配合使用程序路径（用来调用语言转换软件等）：", 1, IDC_ENVI_COMPANION,
            IDC_ENVI_COMPANION_BROWSE);

    auto* screen = new QGroupBox(QStringLiteral("屏幕属性"), window);
    auto* screenLayout = new QGridLayout(screen);
    slider_ = new CSliderCtrl(screen);
    ui::SetControlId(slider_, IDC_ENVI_RESOLUTION);
    auto* resolution = new QLabel(screen);
    ui::SetControlId(resolution, IDC_ENVI_RESOLUTION_TEXT);
    colour_ = new CComboBox(screen);
    ui::SetControlId(colour_, IDC_ENVI_COLOUR);
    screenLayout->addWidget(slider_, 0, 0);
    screenLayout->addWidget(resolution, 1, 0);
    screenLayout->addWidget(colour_, 0, 1);
    grid->addWidget(screen, 2, 0, 1, 3);

    QHBoxLayout* icon = pathRow("快捷方式图标", 3, IDC_ENVI_ICON, IDC_ENVI_ICON_BROWSE);
    picture_ = new QLabel(window);
    picture_->setFixedSize(32, 32);
    ui::SetControlId(picture_, IDC_ENVI_ICON_PICTURE);
    icon->insertWidget(0, picture_);

    QHBoxLayout* vcd =
        pathRow("虚拟光驱自动插入（虚拟光碟片文件 .VCD）：", 4, IDC_ENVI_VCD, IDC_ENVI_VCD_BROWSE);
    vcd->addWidget(new QLabel(QStringLiteral("光碟柜号："), window));
    auto* cabinet = new QLineEdit(window);
    ui::SetControlId(cabinet, IDC_ENVI_CABINET);
    cabinet->setFixedWidth(48);
    spin_ = new CSpinButtonCtrl(window);
    ui::SetControlId(spin_, IDC_ENVI_CABINET_SPIN);
    spin_->SetBuddy(cabinet);
    vcd->addWidget(cabinet);
    vcd->addWidget(spin_);

    AddOkCancel(*this, grid, 5, 3);

    OnCommandId(IDC_ENVI_ENABLE, [this] { OnEnable(); });
    OnMessage(WM_HSCROLL, [this](WPARAM, LPARAM) -> LRESULT {
        ShowResolution();
        return 0;
    });
    OnCommandId(IDC_ENVI_COMPANION_BROWSE, [this] {
        const std::string path = Browse(
            "快捷方式(*.lnk)|*.lnk|执行程序(*.exe)|*.exe|任何文件(*.*)|*.*|", m_strDesktop, false);
        if (!path.empty()) SetDlgItemText(IDC_ENVI_COMPANION, path);
    });
    OnCommandId(IDC_ENVI_ICON_BROWSE, [this] {
        const std::string path = Browse("图标文件(*.ico)|*.ico|", {}, true);
        if (path.empty()) return;
        SetDlgItemText(IDC_ENVI_ICON, path);
        ShowIcon();
    });
    OnCommandId(IDC_ENVI_VCD_BROWSE, [this] {
        const std::string path = Browse("虚拟光碟片文件(*.VCD)|*.VCD|", {}, true);
        if (!path.empty()) SetDlgItemText(IDC_ENVI_VCD, path);
    });
}

BOOL CRunEnviDlg::OnInitDialog() {
    spin_->SetRange(0, 32);
    slider_->SetRange(0, 5);
    for (unsigned id : {IDS_COLOUR_256, IDS_COLOUR_16, IDS_COLOUR_32})
        colour_->AddString(LoadClientString(id));
    if (m_bEnabled) {
        m_strCompanion = m_Record.Companion();
        m_strIcon = m_Record.Icon();
        m_strVcd = m_Record.VirtualCd();
        m_nCabinet = m_Record.Cabinet();
        const int width = m_Record.Width();
        slider_->SetPos(width == 640    ? 0
                        : width == 720  ? 1
                        : width == 1024 ? 3
                        : width == 1280 ? 4
                        : width == 1600 ? 5
                                        : kDefaultPosition);
        const int depth = m_Record.ColourDepth();
        colour_->SetCurSel(depth == 8 ? 0 : depth == 32 ? 2 : 1);
    } else {
        slider_->SetPos(kDefaultPosition);
    }
    CDialog::OnInitDialog();
    enable_->setChecked(m_bEnabled != 0);
    ShowResolution();
    ShowIcon();
    EnableControls(m_bEnabled != 0);
    SetWindowText(m_strName + "的运行环境属性");
    if (QWidget* companion = GetDlgItem(IDC_ENVI_COMPANION)) companion->setFocus();
    return FALSE;
}

void CRunEnviDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_ENVI_COMPANION, m_strCompanion);
    DDV_MaxChars(pDX, m_strCompanion, kPathLimit);
    DDX_Text(pDX, IDC_ENVI_ICON, m_strIcon);
    DDV_MaxChars(pDX, m_strIcon, kPathLimit);
    DDX_Text(pDX, IDC_ENVI_VCD, m_strVcd);
    DDV_MaxChars(pDX, m_strVcd, kPathLimit);
    DDX_Text(pDX, IDC_ENVI_CABINET, m_nCabinet);
    DDV_MinMaxInt(pDX, m_nCabinet, 0, 32);
}

void CRunEnviDlg::EnableControls(bool on) {
    for (int id : kControls)
        if (QWidget* control = GetDlgItem(id)) control->setEnabled(on);
}

void CRunEnviDlg::OnEnable() {
    m_bEnabled = enable_->isChecked() ? 1 : 0;
    EnableControls(m_bEnabled != 0);
    slider_->SetPos(kDefaultPosition);
    colour_->SetCurSel(1);
    ShowResolution();
    if (m_bEnabled)
        if (QWidget* companion = GetDlgItem(IDC_ENVI_COMPANION)) companion->setFocus();
}

void CRunEnviDlg::ShowResolution() {
    SetDlgItemText(
        IDC_ENVI_RESOLUTION_TEXT,
        LoadClientString(IDS_RESOLUTION_FIRST + static_cast<unsigned>(slider_->GetPos())));
}

void CRunEnviDlg::ShowIcon() {
    auto icon = ui::ExtractIconFromFile(GetDlgItemText(IDC_ENVI_ICON), 0);
    picture_->setPixmap(icon ? icon->pixmap(32, 32) : QPixmap());
}

std::string CRunEnviDlg::Browse(const std::string& filter, const std::string& folder,
                                bool followLinks) {
    CFileDialog dialog(
        TRUE, "", "",
        OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | (followLinks ? 0 : OFN_NODEREFERENCELINKS), filter,
        this);
    dialog.m_strInitialDir = folder;
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : std::string();
}

void CRunEnviDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    m_bIconChanged = m_strIcon != m_strOldIcon;
    const int colour = colour_->GetCurSel();
    m_Record.SetColourDepth(colour == 0 ? 8 : colour == 2 ? 32 : 16);
    m_Record.SetWidth(WidthAt(slider_->GetPos()));
    m_Record.SetHeight(HeightAt(slider_->GetPos()));
    m_Record.SetVirtualCd(m_strVcd);
    m_Record.SetCabinet(m_nCabinet);
    m_Record.SetInUse(1);
    m_Record.SetName(m_strName);
    m_Record.SetIcon(m_strIcon);
    m_Record.SetCompanion(m_strCompanion);
    EndDialog(IDOK);
}
