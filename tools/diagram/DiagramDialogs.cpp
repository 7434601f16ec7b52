#include "DiagramDialogs.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "DiagramConfig.h"
#include "ServerQuery.h"
#include "desk/DeskButtons.h"
#include "text/gbk.h"
#include "ui/data_exchange.h"
#include "ui/edit_limits.h"
#include "ui/file_dialog.h"
#include "ui/ip_address_ctrl.h"
#include "ui/spin_button_ctrl.h"

namespace {

constexpr int IDC_BG_PATH = 1000, IDC_BG_BROWSE = 1001, IDC_BG_WIDTH = 1002,
              IDC_BG_WIDTH_SPIN = 1003, IDC_BG_HEIGHT = 1004, IDC_BG_HEIGHT_SPIN = 1005;
constexpr int IDC_MACHINE_ID = 1004, IDC_X = 1005, IDC_Y = 1006, IDC_WIDTH = 1002,
              IDC_HEIGHT = 1008;
constexpr int IDC_SERVER_IP = 1012;
constexpr int IDC_PERIOD = 1013;

// The add dialog's four bitmap rows as it shows them: the edit, its button and the state.
struct BitmapRow {
    int edit;
    int button;
    int state;
    const char* label;
};
constexpr BitmapRow kBitmapRows[] = {
    {1009, 1010, 1, "“使用中&连通”状态图："},
    {1011, 1012, 3, "“使用中&断开”状态图："},
    {1013, 1014, 2, "“空闲&连通”状态图："},
    {1015, 1016, 4, "“空闲&断开”状态图："},
};

QLineEdit* AddEdit(QDialog* window, QGridLayout* grid, int row, const char* label, int id,
                   bool digits) {
    auto* edit = new QLineEdit(window);
    ui::SetControlId(edit, id);
    if (digits) ui::SetEditDigitsOnly(edit, true);
    grid->addWidget(new QLabel(label, window), row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

QPushButton* AddBrowseButton(CDialog& dialog, QGridLayout* grid, int row, int id) {
    auto* button = new QPushButton("浏览(&L)...", dialog.Dialog());
    dialog.AttachButton(button, id);
    grid->addWidget(button, row, 2);
    return button;
}

}  // namespace

void BrowseBitmapInto(CDialog& dialog, int editId, const std::string& programFolder) {
    CFileDialog chooser(TRUE, "bmp", {},
                        OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING,
                        "位图文件(*.bmp)|*.bmp|", &dialog);
    chooser.m_strInitialDir = programFolder;
    if (chooser.DoModal() == IDOK) dialog.SetDlgItemText(editId, chooser.GetPathName());
}

DWORD DottedToAddress(const std::string& dotted) {
    DWORD address = 0;
    std::istringstream parts(dotted);
    std::string part;
    for (int field = 0; field < 4; ++field) {
        if (!std::getline(parts, part, '.')) part.clear();
        const auto value = static_cast<DWORD>(std::atoi(part.c_str())) & 0xFF;
        address |= value << (8 * (3 - field));
    }
    return address;
}

std::string AddressToDotted(DWORD address) {
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", (address >> 24) & 0xFF, (address >> 16) & 0xFF,
                  (address >> 8) & 0xFF, address & 0xFF);
    return text;
}

// ---- add machine ----

CAddMachineDlg::CAddMachineDlg(std::string cfgPath, std::string programFolder, CWnd* parent)
    : CDialog(IDD, parent), cfgPath_(std::move(cfgPath)), programFolder_(std::move(programFolder)) {
    QDialog* window = Dialog();
    SetWindowText("添加机器");
    auto* column = new QVBoxLayout(window);
    auto* top = new QGridLayout;
    AddEdit(window, top, 0, "机器编号：", IDC_MACHINE_ID, false);
    column->addLayout(top);

    auto* placement = new QGroupBox("位置/大小", window);
    auto* placementGrid = new QGridLayout(placement);
    AddEdit(window, placementGrid, 0, "X坐标(左上)：", IDC_X, true);
    AddEdit(window, placementGrid, 1, "Y坐标(左上)：", IDC_Y, true);
    AddEdit(window, placementGrid, 2, "宽度：", IDC_WIDTH, true);
    AddEdit(window, placementGrid, 3, "高度：", IDC_HEIGHT, true);
    column->addWidget(placement);

    auto* bitmaps = new QGroupBox("状态标记图", window);
    auto* bitmapGrid = new QGridLayout(bitmaps);
    int row = 0;
    for (const auto& bitmap : kBitmapRows) {
        AddEdit(window, bitmapGrid, row, bitmap.label, bitmap.edit, false)->setMinimumWidth(240);
        AddBrowseButton(*this, bitmapGrid, row, bitmap.button);
        OnCommandId(bitmap.button,
                    [this, edit = bitmap.edit] { BrowseBitmapInto(*this, edit, programFolder_); });
        ++row;
    }
    column->addWidget(bitmaps);
    auto* buttons = new QHBoxLayout;
    AddOkCancel(*this, buttons);
    column->addLayout(buttons);
}

BOOL CAddMachineDlg::OnInitDialog() {
    if (const auto defaults = diagram_cfg::ReadMachineDefault(cfgPath_)) {
        m_nX = defaults->X;
        m_nY = defaults->Y;
        m_nWidth = defaults->Width;
        m_nHeight = defaults->Height;
        m_strBitmaps = defaults->Bitmaps;
    }
    m_strMachineID.clear();
    CDialog::OnInitDialog();
    GetDlgItem(IDC_MACHINE_ID)->setFocus();
    return FALSE;
}

void CAddMachineDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_MACHINE_ID, m_strMachineID);
    DDX_Text(pDX, IDC_X, m_nX);
    DDV_MinMaxInt(pDX, m_nX, 0, 2000);
    DDX_Text(pDX, IDC_Y, m_nY);
    DDV_MinMaxInt(pDX, m_nY, 0, 2000);
    DDX_Text(pDX, IDC_WIDTH, m_nWidth);
    DDV_MinMaxInt(pDX, m_nWidth, 0, 200);
    DDX_Text(pDX, IDC_HEIGHT, m_nHeight);
    DDV_MinMaxInt(pDX, m_nHeight, 0, 200);
    for (const auto& bitmap : kBitmapRows) {
        std::string& path = m_strBitmaps[bitmap.state - 1];
        DDX_Text(pDX, bitmap.edit, path);
        // A path the record cannot hold as GBK is refused here rather than lost at the save.
        DDV_MaxChars(pDX, path, static_cast<int>(MachineLayoutRecord::kPathSlot - 1));
    }
}

void CAddMachineDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    for (const auto& path : m_strBitmaps) {
        if (path.empty()) {
            MessageBox("您必须指定所有状态图！");
            return;
        }
    }
    MachineDefault defaults;
    defaults.X = m_nX;
    defaults.Y = m_nY;
    defaults.Width = m_nWidth;
    defaults.Height = m_nHeight;
    defaults.Bitmaps = m_strBitmaps;
    diagram_cfg::WriteMachineDefault(cfgPath_, defaults);
    EndDialog(IDOK);
}

MachineLayoutRecord CAddMachineDlg::Record() const {
    MachineLayoutRecord record;
    record.MachineID = m_strMachineID;
    record.X = m_nX;
    record.Y = m_nY;
    record.Width = m_nWidth;
    record.Height = m_nHeight;
    record.Bitmaps = m_strBitmaps;
    // Cut as the record's slots hold them.
    return *MachineLayoutRecord::FromBytes(record.ToBytes().data());
}

// ---- delete machine ----

CDeleteMachineDlg::CDeleteMachineDlg(CWnd* parent) : CDialog(IDD, parent) {
    QDialog* window = Dialog();
    SetWindowText("删除机器");
    auto* column = new QVBoxLayout(window);
    auto* grid = new QGridLayout;
    AddEdit(window, grid, 0, "请输入机器编号：", IDC_MACHINE_ID, false);
    column->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    AddOkCancel(*this, buttons);
    column->addLayout(buttons);
}

BOOL CDeleteMachineDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    GetDlgItem(IDC_MACHINE_ID)->setFocus();
    return FALSE;
}

void CDeleteMachineDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_MACHINE_ID, m_strMachineID);
    DDV_MaxChars(pDX, m_strMachineID, 16);
}

// ---- server address ----

CMapServerIPDlg::CMapServerIPDlg(std::string cfgPath, CWnd* parent)
    : CDialog(IDD, parent), cfgPath_(std::move(cfgPath)) {
    QDialog* window = Dialog();
    SetWindowText("服务器IP地址");
    auto* column = new QVBoxLayout(window);
    auto* row = new QHBoxLayout;
    auto* address = new CIPAddressCtrl(window);
    ui::SetControlId(address, IDC_SERVER_IP);
    row->addWidget(new QLabel("服务器IP地址：", window));
    row->addWidget(address);
    column->addLayout(row);
    auto* buttons = new QHBoxLayout;
    AddOkCancel(*this, buttons);
    column->addLayout(buttons);
}

BOOL CMapServerIPDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* address = static_cast<CIPAddressCtrl*>(GetDlgItem(IDC_SERVER_IP));
    address->SetAddress(DottedToAddress(diagram_cfg::ReadServerAddress(cfgPath_)));
    address->setFocus();
    return FALSE;
}

void CMapServerIPDlg::OnOK() {
    DWORD value = 0;
    static_cast<CIPAddressCtrl*>(GetDlgItem(IDC_SERVER_IP))->GetAddress(value);
    const std::string dotted = AddressToDotted(value);
    diagram_cfg::WriteServerAddress(cfgPath_, dotted);
    g_strServerIPAddr = dotted;
    EndDialog(IDOK);
}

// ---- background ----

CBackgroundDlg::CBackgroundDlg(std::string programFolder, CWnd* parent)
    : CDialog(IDD, parent), programFolder_(std::move(programFolder)) {
    QDialog* window = Dialog();
    SetWindowText("设置布局背景图");
    auto* column = new QVBoxLayout(window);
    auto* pathRow = new QGridLayout;
    AddEdit(window, pathRow, 0, "路径：", IDC_BG_PATH, false)->setMinimumWidth(260);
    AddBrowseButton(*this, pathRow, 0, IDC_BG_BROWSE);
    OnCommandId(IDC_BG_BROWSE, [this] { BrowseBitmapInto(*this, IDC_BG_PATH, programFolder_); });
    column->addLayout(pathRow);

    auto* size = new QGroupBox("尺寸", window);
    auto* sizeGrid = new QGridLayout(size);
    auto* width = AddEdit(window, sizeGrid, 0, "宽度(象素)：", IDC_BG_WIDTH, true);
    widthSpin_ = new CSpinButtonCtrl(window);
    ui::SetControlId(widthSpin_, IDC_BG_WIDTH_SPIN);
    widthSpin_->SetBuddy(width);
    sizeGrid->addWidget(widthSpin_, 0, 2);
    auto* height = AddEdit(window, sizeGrid, 1, "高度(象素)：", IDC_BG_HEIGHT, true);
    heightSpin_ = new CSpinButtonCtrl(window);
    ui::SetControlId(heightSpin_, IDC_BG_HEIGHT_SPIN);
    heightSpin_->SetBuddy(height);
    sizeGrid->addWidget(heightSpin_, 1, 2);
    column->addWidget(size);
    auto* buttons = new QHBoxLayout;
    AddOkCancel(*this, buttons);
    column->addLayout(buttons);
}

BOOL CBackgroundDlg::OnInitDialog() {
    // Opened empty, not with the background of the plan.
    m_strPath.clear();
    m_nWidth = 0;
    m_nHeight = 0;
    CDialog::OnInitDialog();
    widthSpin_->SetRange(0, 2000);
    heightSpin_->SetRange(0, 2000);
    GetDlgItem(IDC_BG_PATH)->setFocus();
    return FALSE;
}

void CBackgroundDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_BG_PATH, m_strPath);
    DDV_MaxChars(pDX, m_strPath, 255);
    DDX_Text(pDX, IDC_BG_WIDTH, m_nWidth);
    DDV_MinMaxInt(pDX, m_nWidth, 0, 2000);
    DDX_Text(pDX, IDC_BG_HEIGHT, m_nHeight);
    DDV_MinMaxInt(pDX, m_nHeight, 0, 2000);
}

// ---- refresh period ----

CRefreshCycDlg::CRefreshCycDlg(std::string cfgPath, CWnd* parent)
    : CDialog(IDD, parent), cfgPath_(std::move(cfgPath)) {
    QDialog* window = Dialog();
    SetWindowText("设置刷新周期");
    auto* column = new QVBoxLayout(window);
    auto* grid = new QGridLayout;
    AddEdit(window, grid, 0, "周期(分钟)：", IDC_PERIOD, true);
    column->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    AddOkCancel(*this, buttons);
    column->addLayout(buttons);
}

BOOL CRefreshCycDlg::OnInitDialog() {
    m_nTime = diagram_cfg::ReadRefreshMinutes(cfgPath_);
    CDialog::OnInitDialog();
    GetDlgItem(IDC_PERIOD)->setFocus();
    return FALSE;
}

void CRefreshCycDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_PERIOD, m_nTime);
    DDV_MinMaxInt(pDX, m_nTime, 0, 60);
}

void CRefreshCycDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    diagram_cfg::WriteRefreshMinutes(cfgPath_, m_nTime);
    EndDialog(IDOK);
}
