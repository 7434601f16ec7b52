// The network members page "网络成员" (tab 1 of the settings sheet): the managed client PCs of
// [IPAddr], the PCs found by a broadcast, the alive test, the monitoring address and the
// layout-map addresses.
//
// (1) The managed and found collections keep their order: read, then added. The list only
//     shows them; a column sort changes the rows, never the collection or the file order.
// (2) A record joins the managed collection only when neither its address nor its number is
//     there yet (address checked first).
// (3) The page answers the datagram receiver's 28 and 30 while its window lives; it withdraws
//     itself when the window goes, so a late answer reaches nothing.
// (4) Adding, changing or deleting managed machines sets the sheet's machines-changed mark.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "MachineItem.h"
#include "SettingsFrame.h"
#include "ui/dialog.h"
#include "ui/property_sheet.h"

class CServerContext;
class CIPAddressCtrl;
class CListCtrl;
class QListWidget;

enum NetSettingPageId : UINT {
    IDD_NET_SETTING = 150,
    IDD_NET_MEMBER = 229,
    IDD_IP_ADDR = 273,
    IDC_FOUND_LIST = 1046,
    IDC_MANAGED_LIST = 1017,
    IDC_REFRESH = 1171,
    IDC_JOIN = 1132,
    IDC_ADD_BY_HAND = 1007,
    IDC_DELETE_MACHINES = 1178,
    IDC_CHANGE_MACHINE = 1009,
    IDC_TEST_CONNECTION = 1026,
    IDC_GASOFT_ADDR = 1270,
    IDC_LAYOUT_LIST = 1276,
    IDC_ADD_LAYOUT = 1280,
    IDC_REMOVE_LAYOUT = 1281,
    // The member dialog's and the address dialog's own controls.
    IDC_MEMBER_ID = 1001,
    IDC_MEMBER_TYPE = 1002,
    IDC_MEMBER_IP = 1003,
    IDC_MAC0 = 1010,  // 1010-1015
    IDC_MAC_HEX = 1016,
    IDC_ADDR = 1020,
};

// The text after the last dot of an address, empty without a dot.
std::string LastPartOf(const std::string& ipAddr);
std::string MacText(const unsigned char (&mac)[6]);

class CNetMemberDlg : public CDialog {
public:
    CNetMemberDlg(const CServerContext& context, MachineItem item, CWnd* parent = nullptr);
    MachineItem m_Item;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    const CServerContext& context_;
    std::string m_MachineID;
    int m_Mac[6] = {};
    CIPAddressCtrl* address_;
};

class CIPAddrDlg : public CDialog {
public:
    explicit CIPAddrDlg(CWnd* parent = nullptr);
    std::string m_Address;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CIPAddressCtrl* address_;
};

class CNetSettingPage : public CPropertyPage {
public:
    enum AddResult { Added = 0, NumberTaken = 1, AddressTaken = 2 };
    struct FoundItem {
        std::string ipAddr;
        unsigned char mac[6] = {};
    };

    CNetSettingPage(CServerContext& context, SettingsFrame frame, std::int32_t& machinesChanged);
    ~CNetSettingPage() override;

    BOOL OnApply() override;
    void SaveMachines();
    void SaveLayoutMapAddrs();

    const std::vector<MachineItem>& Machines() const { return machines_; }
    const std::vector<FoundItem>& Found() const { return found_; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

private:
    AddResult AddMachine(const MachineItem& item);
    void AddFound(const FoundItem& item);
    void FillRow(int row, std::size_t index);
    void ShowMachines();
    std::vector<int> SelectedRows(CListCtrl* list) const;
    void MachinesChanged();
    void Store();
    void BecomeAnswerWindow();
    void OnRefresh();
    void OnTest();
    void OnAddByHand();
    void OnChange();
    void OnDelete();
    void OnJoin();
    void OnSort(int column);

    CServerContext& context_;
    SettingsFrame frame_;
    std::int32_t& machinesChanged_;
    std::vector<MachineItem> machines_;
    std::vector<int> icons_;             // by collection index
    std::vector<std::size_t> rowOrder_;  // collection index of each row
    std::vector<FoundItem> found_;
    CListCtrl* foundList_;
    CListCtrl* managedList_;
    CIPAddressCtrl* gaSoft_;
    QListWidget* layout_;
};
