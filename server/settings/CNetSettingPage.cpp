#include "CNetSettingPage.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>

#include "CClientManager.h"
#include "CDatagramReceiver.h"
#include "CServerContext.h"
#include "PaymentDialogs.h"
#include "PriceDialogParts.h"
#include "common_net/IPAddress.h"
#include "common_settings/CorvalaConfig.h"
#include "profile/private_profile.h"
#include "text/compare.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/image_list.h"
#include "ui/ip_address_ctrl.h"
#include "ui/list_ctrl.h"

using namespace price_ui;

namespace {

// Row images: found, managed, answered, not answered yet.
enum Icon { IconFound = 0, IconManaged = 1, IconAnswered = 2, IconSilent = 3 };

CImageList* MachineImages() {
    static CImageList* images = [] {
        auto* list = new CImageList;
        list->Create(16, 16, ILC_COLOR32, 4, 1);
        for (QColor colour :
             {QColor(90, 140, 220), QColor(60, 60, 60), QColor(40, 170, 60), QColor(200, 60, 60)}) {
            QPixmap tile(16, 16);
            tile.fill(Qt::transparent);
            QPainter painter(&tile);
            painter.setBrush(colour);
            painter.drawRect(2, 3, 11, 8);
            painter.drawRect(5, 12, 5, 2);
            list->Add(tile);
        }
        return list;
    }();
    return images;
}

void SetImage(CListCtrl* list, int row, int image) {
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iImage = image;
    list->SetItem(&item);
}

std::string AddressText(const CIPAddressCtrl* control) {
    DWORD address = 0;
    control->GetAddress(address);
    return NumToIPAddr(htonl(address));
}

}  // namespace

std::string LastPartOf(const std::string& ipAddr) {
    const auto dot = ipAddr.rfind('.');
    return dot == std::string::npos ? std::string() : ipAddr.substr(dot + 1);
}

std::string MacText(const unsigned char (&mac)[6]) {
    char text[18];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2],
                  mac[3], mac[4], mac[5]);
    return text;
}

CNetMemberDlg::CNetMemberDlg(const CServerContext& context, MachineItem item, CWnd* parent)
    : CDialog(IDD_NET_MEMBER, parent), m_Item(std::move(item)), context_(context) {
    SetWindowText("网络成员");
    auto* layout = new QVBoxLayout(Dialog());
    auto* group = new QGroupBox("机器参数", Dialog());
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel("机器编号：", group), 0, 0);
    grid->addWidget(Edit(*this, IDC_MEMBER_ID, group), 0, 1, 1, 6);
    grid->addWidget(new QLabel("机器类型：", group), 1, 0);
    auto* types = new CComboBox(group);
    ui::SetControlId(types, IDC_MEMBER_TYPE);
    grid->addWidget(types, 1, 1, 1, 6);
    grid->addWidget(new QLabel("IP地址：", group), 2, 0);
    address_ = new CIPAddressCtrl(group);
    ui::SetControlId(address_, IDC_MEMBER_IP);
    grid->addWidget(address_, 2, 1, 1, 6);
    grid->addWidget(new QLabel("网卡地址：\n(10进制)", group), 3, 0);
    for (int i = 0; i < 6; ++i) grid->addWidget(Edit(*this, IDC_MAC0 + i, group), 3, 1 + i);
    grid->addWidget(new QLabel("(16进制)", group), 4, 0);
    auto* hex = new QLabel("00-00-00-00-00-00", group);
    ui::SetControlId(hex, IDC_MAC_HEX);
    grid->addWidget(hex, 4, 1, 1, 6);
    layout->addWidget(group);
    layout->addLayout(OkCancelRow(*this));
}

BOOL CNetMemberDlg::OnInitDialog() {
    auto* types = static_cast<CComboBox*>(GetDlgItem(IDC_MEMBER_TYPE));
    const CorvalaConfig file(context_.GetCfgPath());
    const int count = file.ReadInt("MachineType", "Count", 0);
    for (int i = 0; i < count; ++i)
        if (auto item = file.ReadRecord<MachineTypeItem>(
                "MachineType", ("MachineType" + std::to_string(i)).c_str()))
            types->AddString(item->Name);
    if (types->SelectString(-1, context_.GetMachineTypeName(m_Item.machineType)) < 0)
        types->SetCurSel(0);
    m_MachineID = m_Item.machineID.empty() ? LastPartOf(m_Item.ipAddr) : m_Item.machineID;
    for (int i = 0; i < 6; ++i) m_Mac[i] = m_Item.mac[i];
    address_->SetAddress(IPAddrToNum(m_Item.ipAddr));
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_MAC_HEX, MacText(m_Item.mac));
    for (int i = 0; i < 6; ++i)
        OnControlNotify(EN_CHANGE, static_cast<UINT>(IDC_MAC0 + i), [this] {
            if (!UpdateData(TRUE)) return;
            unsigned char mac[6];
            for (int b = 0; b < 6; ++b) mac[b] = static_cast<unsigned char>(m_Mac[b]);
            SetDlgItemText(IDC_MAC_HEX, MacText(mac));
        });
    GetDlgItem(IDC_MEMBER_ID)->setFocus();
    return FALSE;
}

void CNetMemberDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_MEMBER_ID, m_MachineID);
    DDV_MaxChars(pDX, m_MachineID, 16);
    for (int i = 0; i < 6; ++i) {
        DDX_Text(pDX, IDC_MAC0 + i, m_Mac[i]);
        DDV_MinMaxInt(pDX, m_Mac[i], 0, 255);
    }
}

void CNetMemberDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (m_MachineID.empty()) {
        MessageBox("“机器编号”必须填写！");
        GetDlgItem(IDC_MEMBER_ID)->setFocus();
        return;
    }
    m_Item.machineID = m_MachineID;
    m_Item.ipAddr = AddressText(address_);
    const auto* types = static_cast<CComboBox*>(GetDlgItem(IDC_MEMBER_TYPE));
    const int chosen = types->GetCurSel();
    m_Item.machineType =
        chosen < 0 ? std::int16_t{0} : context_.GetMachineTypeCode(types->GetLBText(chosen));
    for (int i = 0; i < 6; ++i) m_Item.mac[i] = static_cast<unsigned char>(m_Mac[i]);
    EndDialog(IDOK);
}

CIPAddrDlg::CIPAddrDlg(CWnd* parent) : CDialog(IDD_IP_ADDR, parent) {
    SetWindowText("IP地址");
    auto* layout = new QVBoxLayout(Dialog());
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("IP地址：", Dialog()));
    address_ = new CIPAddressCtrl(Dialog());
    ui::SetControlId(address_, IDC_ADDR);
    row->addWidget(address_);
    layout->addLayout(row);
    layout->addLayout(OkCancelRow(*this));
}

BOOL CIPAddrDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    address_->SetAddress(0);
    address_->setFocus();
    return FALSE;
}

void CIPAddrDlg::OnOK() {
    m_Address = AddressText(address_);
    EndDialog(IDOK);
}

CNetSettingPage::CNetSettingPage(CServerContext& context, SettingsFrame frame,
                                 std::int32_t& machinesChanged)
    : CPropertyPage(IDD_NET_SETTING, "网络成员"),
      context_(context),
      frame_(std::move(frame)),
      machinesChanged_(machinesChanged) {
    QWidget* w = Dialog();
    auto* layout = new QGridLayout(w);
    layout->addWidget(new QLabel("新找到的客户机列表：", w), 0, 0);
    foundList_ = List(*this, IDC_FOUND_LIST, w);
    layout->addWidget(foundList_, 1, 0, 6, 1);
    layout->addWidget(Button(*this, IDC_REFRESH, "刷新(&R)", w), 7, 0);
    layout->addWidget(Button(*this, IDC_JOIN, "加入(&A)>>", w), 1, 1);
    layout->addWidget(new QLabel("已列为管理范围的客户机列表：", w), 0, 2);
    managedList_ = List(*this, IDC_MANAGED_LIST, w);
    layout->addWidget(managedList_, 1, 2, 6, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button(*this, IDC_ADD_BY_HAND, "手工添加(&H)...", w));
    buttons->addWidget(Button(*this, IDC_DELETE_MACHINES, "删除(&R)", w));
    buttons->addWidget(Button(*this, IDC_CHANGE_MACHINE, "修改(&M)...", w));
    buttons->addWidget(Button(*this, IDC_TEST_CONNECTION, "测试连接(&T)", w));
    layout->addLayout(buttons, 7, 2);
    layout->addWidget(new QLabel("公安监控程序接口IP地址：", w), 8, 0);
    gaSoft_ = new CIPAddressCtrl(w);
    ui::SetControlId(gaSoft_, IDC_GASOFT_ADDR);
    layout->addWidget(gaSoft_, 8, 1, 1, 2);
    layout->addWidget(new QLabel("布局图程序\nIP地址列表：", w), 9, 0);
    layout_ = new QListWidget(w);
    ui::SetControlId(layout_, IDC_LAYOUT_LIST);
    layout->addWidget(layout_, 9, 1, 2, 1);
    auto* layoutButtons = new QHBoxLayout;
    layoutButtons->addWidget(Button(*this, IDC_ADD_LAYOUT, "+", w));
    layoutButtons->addWidget(Button(*this, IDC_REMOVE_LAYOUT, "-", w));
    layout->addLayout(layoutButtons, 9, 2);
}

CNetSettingPage::~CNetSettingPage() {
    if (frame_.Receiver != nullptr) frame_.Receiver->WithdrawAnswerWindow(this);
}

BOOL CNetSettingPage::OnInitDialog() {
    machines_.clear();
    icons_.clear();
    rowOrder_.clear();
    found_.clear();
    for (CListCtrl* list : {foundList_, managedList_}) {
        list->DeleteAllItems();
        list->SetImageList(MachineImages(), LVSIL_SMALL);
        list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    }
    if (foundList_->GetColumnCount() == 0) {
        foundList_->InsertColumn(0, "IP地址", LVCFMT_LEFT, 133);
        managedList_->InsertColumn(0, "机器编号", LVCFMT_LEFT, 63);
        managedList_->InsertColumn(1, "机器类型", LVCFMT_LEFT, 77);
        managedList_->InsertColumn(2, "IP地址", LVCFMT_LEFT, 98);
        managedList_->InsertColumn(3, "网卡地址", LVCFMT_LEFT, 119);
    }
    const std::string cfg = context_.GetCfgPath();
    const int count = GetPrivateProfileInt("IPAddr", "Num", 0, cfg.c_str());
    for (int i = 0; i < count; ++i) {
        unsigned char record[MachineItem::kSize];
        if (GetPrivateProfileStruct("IPAddr", ("IP" + std::to_string(i)).c_str(), record,
                                    sizeof record, cfg.c_str()))
            AddMachine(MachineItem::Decode(record));
    }
    gaSoft_->SetAddress(IPAddrToNum(context_.GASoftIPAddr));
    layout_->clear();
    const int layouts = GetPrivateProfileInt("DGIPAddrs", "Num", 0, cfg.c_str());
    for (int i = 0; i < layouts; ++i) {
        const std::string address = GetPrivateProfileString(
            "DGIPAddrs", ("IP" + std::to_string(i)).c_str(), "", 17, cfg.c_str());
        if (!address.empty()) layout_->addItem(QString::fromStdString(address));
    }
    CPropertyPage::OnInitDialog();

    auto mark = [this] { SetModified(); };
    OnControlNotify(EN_CHANGE, IDC_GASOFT_ADDR, mark);
    OnCommandId(IDC_REFRESH, [this] { OnRefresh(); });
    OnCommandId(IDC_TEST_CONNECTION, [this] { OnTest(); });
    OnCommandId(IDC_ADD_BY_HAND, [this] { OnAddByHand(); });
    OnCommandId(IDC_CHANGE_MACHINE, [this] { OnChange(); });
    OnCommandId(IDC_DELETE_MACHINES, [this] { OnDelete(); });
    OnCommandId(IDC_JOIN, [this] { OnJoin(); });
    managedList_->onDoubleClick = [this](int) { OnChange(); };
    managedList_->onColumnClick = [this](int column) { OnSort(column); };
    OnCommandId(IDC_ADD_LAYOUT, [this] {
        CIPAddrDlg dialog(this);
        if (dialog.DoModal() == IDOK) layout_->addItem(QString::fromStdString(dialog.m_Address));
    });
    OnCommandId(IDC_REMOVE_LAYOUT, [this] {
        QListWidgetItem* item = layout_->currentItem();
        if (item == nullptr || !item->isSelected()) {
            MessageBox("请先选择删除的项目！");
            return;
        }
        delete layout_->takeItem(layout_->row(item));
    });
    OnMessage(WM_MACHINEANSWERED, [this](WPARAM wParam, LPARAM) -> LRESULT {
        const std::string address = NumToIPAddr(htonl(static_cast<std::uint32_t>(wParam)));
        for (int row = 0; row < managedList_->GetItemCount(); ++row)
            if (machines_[rowOrder_[static_cast<std::size_t>(row)]].ipAddr == address) {
                icons_[rowOrder_[static_cast<std::size_t>(row)]] = IconAnswered;
                SetImage(managedList_, row, IconAnswered);
                break;
            }
        return 0;
    });
    OnMessage(WM_MACHINEFOUND, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
        FoundItem item;
        item.ipAddr = NumToIPAddr(htonl(static_cast<std::uint32_t>(wParam)));
        if (lParam != 0) std::copy_n(reinterpret_cast<const unsigned char*>(lParam), 6, item.mac);
        AddFound(item);
        return 0;
    });
    return TRUE;
}

void CNetSettingPage::OnDestroy() {
    if (frame_.Receiver != nullptr) frame_.Receiver->WithdrawAnswerWindow(this);
    CPropertyPage::OnDestroy();
}

void CNetSettingPage::FillRow(int row, std::size_t index) {
    const MachineItem& item = machines_[index];
    managedList_->SetItemText(row, 0, item.machineID);
    managedList_->SetItemText(row, 1, context_.GetMachineTypeName(item.machineType));
    managedList_->SetItemText(row, 2, item.ipAddr);
    managedList_->SetItemText(row, 3, MacText(item.mac));
    SetImage(managedList_, row, icons_[index]);
}

void CNetSettingPage::ShowMachines() {
    managedList_->DeleteAllItems();
    for (std::size_t row = 0; row < rowOrder_.size(); ++row) {
        managedList_->InsertItem(static_cast<int>(row), machines_[rowOrder_[row]].machineID);
        FillRow(static_cast<int>(row), rowOrder_[row]);
    }
}

CNetSettingPage::AddResult CNetSettingPage::AddMachine(const MachineItem& item) {
    for (const MachineItem& m : machines_)
        if (m.ipAddr == item.ipAddr) return AddressTaken;
    for (const MachineItem& m : machines_)
        if (m.machineID == item.machineID) return NumberTaken;
    machines_.push_back(item);
    icons_.push_back(IconManaged);
    rowOrder_.push_back(machines_.size() - 1);
    const int row = managedList_->InsertItem(managedList_->GetItemCount(), item.machineID);
    FillRow(row, machines_.size() - 1);
    return Added;
}

void CNetSettingPage::AddFound(const FoundItem& item) {
    for (const MachineItem& m : machines_)
        if (m.ipAddr == item.ipAddr) return;
    for (const FoundItem& f : found_)
        if (f.ipAddr == item.ipAddr) return;
    found_.push_back(item);
    foundList_->InsertItem(foundList_->GetItemCount(), item.ipAddr, IconFound);
}

std::vector<int> CNetSettingPage::SelectedRows(CListCtrl* list) const {
    std::vector<int> rows;
    for (int row = list->GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = list->GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
    return rows;
}

void CNetSettingPage::MachinesChanged() {
    SetModified();
    machinesChanged_ = 1;
}

void CNetSettingPage::BecomeAnswerWindow() {
    if (frame_.Receiver != nullptr) frame_.Receiver->SetAnswerWindow(this);
}

void CNetSettingPage::OnRefresh() {
    GetDlgItem(IDC_REFRESH)->setEnabled(false);
    SetTimer(1, 3000);
    BecomeAnswerWindow();
    if (frame_.ClientManager != nullptr) frame_.ClientManager->QueryMacAddr();
}

void CNetSettingPage::OnTest() {
    GetDlgItem(IDC_TEST_CONNECTION)->setEnabled(false);
    SetTimer(2, 3000);
    BecomeAnswerWindow();
    for (int row = 0; row < managedList_->GetItemCount(); ++row) {
        icons_[rowOrder_[static_cast<std::size_t>(row)]] = IconSilent;
        SetImage(managedList_, row, IconSilent);
    }
    if (frame_.ClientManager != nullptr)
        for (const MachineItem& item : machines_) frame_.ClientManager->ProbeClient(item.machineID);
}

void CNetSettingPage::OnTimer(UINT_PTR id) {
    if (id != 1 && id != 2) return CPropertyPage::OnTimer(id);
    KillTimer(id);
    GetDlgItem(id == 1 ? IDC_REFRESH : IDC_TEST_CONNECTION)->setEnabled(true);
}

void CNetSettingPage::OnAddByHand() {
    MachineItem item;
    item.ipAddr = "192.168.0.1";
    CNetMemberDlg dialog(context_, item, this);
    if (dialog.DoModal() != IDOK) return;
    for (const MachineItem& m : machines_)
        if (m.machineID == dialog.m_Item.machineID) {
            MessageBox("“机器编号”已经存在！");
            return;
        }
    for (const MachineItem& m : machines_)
        if (m.ipAddr == dialog.m_Item.ipAddr) {
            MessageBox("“IP地址”已经存在！");
            return;
        }
    AddMachine(dialog.m_Item);
    MachinesChanged();
}

void CNetSettingPage::OnChange() {
    const std::vector<int> rows = SelectedRows(managedList_);
    if (rows.empty()) {
        MessageBox("请先选择修改的项目！");
        return;
    }
    const std::size_t index = rowOrder_[static_cast<std::size_t>(rows.front())];
    CNetMemberDlg dialog(context_, machines_[index], this);
    if (dialog.DoModal() != IDOK) return;
    for (std::size_t i = 0; i < machines_.size(); ++i)
        if (i != index && machines_[i].machineID == dialog.m_Item.machineID) {
            MessageBox("“机器编号”已经存在！");
            return;
        }
    for (std::size_t i = 0; i < machines_.size(); ++i)
        if (i != index && machines_[i].ipAddr == dialog.m_Item.ipAddr) {
            MessageBox("“IP地址”已经存在！");
            return;
        }
    machines_[index] = dialog.m_Item;
    MachinesChanged();
    FillRow(rows.front(), index);
}

void CNetSettingPage::OnDelete() {
    const std::vector<int> rows = SelectedRows(managedList_);
    if (rows.empty()) {
        MessageBox("请先选择删除的机器！", "提示", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (MessageBox("真的删除吗？", "警告", MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return;
    std::vector<bool> gone(machines_.size(), false);
    for (int row : rows) gone[rowOrder_[static_cast<std::size_t>(row)]] = true;
    std::vector<MachineItem> machines;
    std::vector<int> icons;
    std::vector<std::size_t> newIndex(machines_.size(), 0);
    for (std::size_t i = 0; i < machines_.size(); ++i)
        if (!gone[i]) {
            newIndex[i] = machines.size();
            machines.push_back(machines_[i]);
            icons.push_back(icons_[i]);
        }
    std::vector<std::size_t> order;
    for (std::size_t index : rowOrder_)
        if (!gone[index]) order.push_back(newIndex[index]);
    machines_ = std::move(machines);
    icons_ = std::move(icons);
    rowOrder_ = std::move(order);
    ShowMachines();
    MachinesChanged();
}

void CNetSettingPage::OnJoin() {
    const std::vector<int> rows = SelectedRows(foundList_);
    if (rows.empty()) {
        MessageBox("请先从左面列表中选择机器！", "提示", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    std::vector<bool> taken(found_.size(), false);
    bool added = false;
    auto numberTaken = [this](const std::string& number) {
        return std::any_of(machines_.begin(), machines_.end(),
                           [&](const MachineItem& m) { return m.machineID == number; });
    };
    for (int row : rows) {
        const FoundItem& found = found_[static_cast<std::size_t>(row)];
        std::string number = LastPartOf(found.ipAddr);
        if (number == "255") continue;
        if (number.empty() || numberTaken(number)) {
            CChangeMachineIDDlg dialog(found.ipAddr, number, this);
            if (dialog.DoModal() != IDOK) continue;
            if (numberTaken(dialog.m_strMachineID)) {
                MessageBox("机器编号还是存在冲突!");
                continue;
            }
            number = dialog.m_strMachineID;
        }
        MachineItem item;
        item.machineID = number;
        item.ipAddr = found.ipAddr;
        std::copy_n(found.mac, 6, item.mac);
        AddMachine(item);
        taken[static_cast<std::size_t>(row)] = true;
        added = true;
    }
    for (int row = static_cast<int>(found_.size()) - 1; row >= 0; --row)
        if (taken[static_cast<std::size_t>(row)]) {
            found_.erase(found_.begin() + row);
            foundList_->DeleteItem(row);
        }
    if (added) MachinesChanged();
}

void CNetSettingPage::OnSort(int column) {
    auto key = [&](std::size_t a, std::size_t b) {
        const MachineItem& x = machines_[a];
        const MachineItem& y = machines_[b];
        switch (column) {
            case 0:
                return text::CompareBytes(x.machineID, y.machineID) < 0;
            case 1:
                return x.machineType < y.machineType;
            case 2:
                return text::CompareBytes(x.ipAddr, y.ipAddr) < 0;
            default:
                return MacText(x.mac) < MacText(y.mac);
        }
    };
    std::stable_sort(rowOrder_.begin(), rowOrder_.end(), key);
    ShowMachines();
}

void CNetSettingPage::SaveMachines() {
    profile::ProfileBatch batch;
    batch.WriteString("IPAddr", "Num", std::to_string(machines_.size()));
    for (std::size_t i = 0; i < machines_.size(); ++i) {
        unsigned char record[MachineItem::kSize];
        machines_[i].Encode(record);
        batch.WriteStruct("IPAddr", "IP" + std::to_string(i), record, sizeof record);
    }
    batch.Commit(context_.GetCfgPath().c_str(), true);
}

void CNetSettingPage::SaveLayoutMapAddrs() {
    profile::ProfileBatch batch;
    batch.WriteString("DGIPAddrs", "Num", std::to_string(layout_->count()));
    for (int i = 0; i < layout_->count(); ++i)
        batch.WriteString("DGIPAddrs", "IP" + std::to_string(i),
                          layout_->item(i)->text().toStdString());
    batch.Commit(context_.GetCfgPath().c_str(), true);
}

void CNetSettingPage::Store() {
    SaveMachines();
    context_.GASoftIPAddr = AddressText(gaSoft_);
    context_.SaveServerSetting();
    SaveLayoutMapAddrs();
}

void CNetSettingPage::OnOK() {
    Store();
    CPropertyPage::OnOK();
}

BOOL CNetSettingPage::OnApply() {
    Store();
    return TRUE;
}
