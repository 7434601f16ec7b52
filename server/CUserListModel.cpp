#include "CUserListModel.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>
#include <iostream>
#include <iterator>
#include <unordered_map>

#include "CServerContext.h"
#include "ControlTransaction.h"
#include "StringTable.h"
#include "ado/connection_syncs.h"
#include "clock/clock.h"
#include "common_controls/PersonIcons.h"
#include "common_members/CMemberDotRule.h"
#include "text/ole_date.h"
#include "ui/list_ctrl.h"
#include "ui/qt_text.h"
#include "ui/status_bar.h"

namespace {

enum : unsigned {
    IDS_HOUR = 61284,
    IDS_MINUTE = 61285,
    IDS_TIME_UP = 61286,
    IDS_NOT_ENABLED = 61287,
    IDS_COLUMN_FIRST = 61288,
    IDS_REMINDED = 61334,
};

constexpr int kColumnWidths[CUserListModel::kColumnCount] = {105, 119, 91, 98, 98,
                                                             98,  98,  91, 91, 105};

constexpr std::int64_t kOneYuan = 10000;

// Minutes from begin to end, truncated toward zero, with the half-second allowance of the desk.
long MinutesBetween(DATE begin, DATE end) {
    return static_cast<long>(std::trunc((end - begin) * 1440 + 0.000005787037037037037));
}

QIcon ArrowIcon() {
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(64, 64, 64));
    const QPointF points[] = {{4, 6}, {12, 6}, {8, 11}};
    painter.drawPolygon(points, 3);
    return QIcon(image);
}

QIcon BlankIcon() {
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    return QIcon(image);
}

// A user number as the list's own search matches it: the whole text, in any letter case.
std::u16string RowKey(const std::string& userID) {
    return ui::ToQString(userID).toCaseFolded().toStdU16String();
}

std::u16string RowKey(const std::u16string& userID) {
    return QString::fromStdU16String(userID).toCaseFolded().toStdU16String();
}

int CompareTexts(const std::u16string& a, const std::u16string& b) {
    // Code unit by code unit; a text that begins the other goes first.
    return a.compare(b) < 0 ? -1 : 1;
}

template <class T>
int CompareValues(T a, T b) {
    return a < b ? -1 : 1;
}

}  // namespace

CUserListModel::CUserListModel() {
    userImages_.Create(16, 16, ILC_COLOR32 | ILC_MASK, 3, 1);
    AddUserCategoryIcons(userImages_);
    headerImages_.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 1);
    headerImages_.Add(ArrowIcon());
    headerImages_.Add(BlankIcon());
}

CUserListModel::~CUserListModel() = default;

bool CUserListModel::IsNormalUser(const std::string& type) const {
    return type == context_->NormalUserTypeName;
}

bool CUserListModel::IsMemberUser(const std::string& type) const {
    return type != context_->NormalUserTypeName && type != context_->StafferUserTypeName &&
           type != context_->LimitTmUserTypeName;
}

bool CUserListModel::UserViewActive() const {
    return list_ && context_->NetPub.GetActiveView() == 1;
}

Ibus_UsersCPtr CUserListModel::Users() const {
    return InterfaceFrom<Ibus_UsersCPtr>(context_->NetPub.GetUsers());
}

Ibus_MachinesCPtr CUserListModel::Machines() const {
    return InterfaceFrom<Ibus_MachinesCPtr>(context_->NetPub.GetMachines());
}

int CUserListModel::FindRow(const std::string& userID) const {
    const auto [first, last] = recordsByKey_.equal_range(RowKey(userID));
    if (first == last) return -1;  // every row has its record
    if (std::next(first) == last) {
        const int row = RowOf(first->second);
        if (row >= 0) return row;
    }
    // Numbers that differ in letter case only: the list's own search, the first row wins.
    LVFINDINFO find;
    find.flags = LVFI_STRING;
    find.psz = userID;
    return list_->FindItem(&find, -1);
}

int CUserListModel::RowOf(const UserRowRecord* record) const {
    // The rows stand sorted (5): a binary search to the first row not before the record, then
    // along the rows whose keys equal its own.
    const LPARAM column = Users().GetCurSortItem();
    const auto wanted = reinterpret_cast<LPARAM>(record);
    const auto before = [column](LPARAM a, LPARAM b) { return CompareRows(a, b, column) < 0; };
    const auto dataAt = [this](int row) { return static_cast<LPARAM>(list_->GetItemData(row)); };
    int low = 0, high = list_->GetItemCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (before(dataAt(middle), wanted))
            low = middle + 1;
        else
            high = middle;
    }
    for (int row = low; row < list_->GetItemCount(); ++row) {
        const LPARAM data = dataAt(row);
        if (data == wanted) return row;
        if (before(wanted, data)) break;
    }
    return -1;
}

UserRowRecord* CUserListModel::RecordOf(int row) const {
    return reinterpret_cast<UserRowRecord*>(list_->GetItemData(row));
}

void CUserListModel::RemoveRowRecord(const UserRowRecord* record) {
    if (record == nullptr) return;
    const auto [first, last] = recordsByKey_.equal_range(RowKey(record->UserID));
    for (auto it = first; it != last; ++it) {
        if (it->second == record) {
            recordsByKey_.erase(it);
            break;
        }
    }
    for (auto it = records_.begin(); it != records_.end(); ++it) {
        if (it->get() == record) {
            records_.erase(it);
            return;
        }
    }
}

void CUserListModel::ShowCustomerCount(long count) const {
    if (statusBar_) statusBar_->SetPaneText(1, "顾客人数：" + std::to_string(count));
}

std::string CUserListModel::MoneyText(CY amount) const {
    return context_->CurrencyUtil.GetCYString(amount).utf8();
}

std::string CUserListModel::GetUseModeText(std::int16_t useMode) const {
    return context_->GetUseModeName(useMode);
}

std::string CUserListModel::GetUseTimeText(DATE begin) const {
    const long m = MinutesBetween(begin, timekeeping::NowDate());
    const long h = m / 60, r = m % 60;
    if (h <= 0) return std::to_string(r) + LoadResourceString(IDS_MINUTE);
    return std::to_string(h) + LoadResourceString(IDS_HOUR) + std::to_string(r) +
           LoadResourceString(IDS_MINUTE);
}

std::string CUserListModel::GetTimerText(const Ibus_UserCPtr& user, CY consumption) const {
    switch (user.GetTimerType()) {
        case 1:
        case 6: {
            const long left =
                user.GetTimer() - MinutesBetween(user.GetBeginTm(), timekeeping::NowDate());
            if (left < 0) return LoadResourceString(IDS_TIME_UP);
            if (left < 60) return "剩余" + std::to_string(left) + LoadResourceString(IDS_MINUTE);
            return "剩余" + std::to_string(left / 60) + LoadResourceString(IDS_HOUR) +
                   std::to_string(left % 60) + LoadResourceString(IDS_MINUTE);
        }
        case 2: {
            const CY left{user.GetAdvPaymentCash().int64 + user.GetAdvPaymentRsv().int64 -
                          consumption.int64};
            if (left.int64 >= 0) return "剩余￥" + MoneyText(left);
            return LoadResourceString(IDS_TIME_UP);
        }
        case 4:
            return LoadResourceString(IDS_TIME_UP);
        case 5:
            return LoadResourceString(IDS_REMINDED);
        default:
            return LoadResourceString(IDS_NOT_ENABLED);
    }
}

std::string CUserListModel::GetCardTypeText(const Ibus_UserCPtr& user) const {
    return user.GetUserType().utf8() + "," + context_->GetCardTypeName(user.GetCardType());
}

CY CUserListModel::CalcComputerCharge(const Ibus_UserCPtr& user, const Ibus_MachinesCPtr& machines,
                                      DATE now) const {
    if (user.GetPriceChanged()) {
        // Priced over the use history, which knows its own machine types and end.
        return user.CalcComputerConsume(context_->PriceStandard.get(), 0, 0.0,
                                        context_->ConnControl.get());
    }
    auto machine = InterfaceFrom<Ibus_MachineCPtr>(machines.GetByMachineID(user.GetMachineID()));
    const SHORT machineType = machine ? machine.GetMachineType() : SHORT{-1};
    return user.CalcComputerConsume(context_->PriceStandard.get(), machineType, now, nullptr);
}

CY CUserListModel::RoundCharge(const Ibus_UserCPtr& user, CY charge) const {
    const std::string type = user.GetUserType().utf8();
    const SHORT carry = context_->PriceStandard.GetCarryAmount();
    if (IsNormalUser(type))
        return context_->CurrencyUtil.GetResultCY(
            charge, context_->PriceStandard.GetPrecisionDegree(), carry);
    if (dotRule_) charge = dotRule_->CalcCharge(user.GetMemberDot(), type, charge);
    return context_->CurrencyUtil.GetResultCY(
        charge, context_->PriceStandard.GetPrecisionDegreeMember(), carry);
}

CY CUserListModel::CalcDisplayConsumption(const Ibus_UserCPtr& user, CY service) const {
    const CY charge =
        RoundCharge(user, CalcComputerCharge(user, Machines(), timekeeping::NowDate()));
    return CY{charge.int64 + service.int64};
}

CY CUserListModel::CurrentCharge(const Ibus_UserCPtr& user, const Ibus_MachinesCPtr& machines,
                                 DATE now) const {
    const SHORT flag = user.GetRefreshFlag();
    if (flag > 0) {
        user.PutRefreshFlag(static_cast<SHORT>(flag - 1));
        return user.GetCmptCharge();
    }
    const CY charge = CalcComputerCharge(user, machines, now);
    user.PutCmptCharge(charge);
    return charge;
}

void CUserListModel::MarkReminder(const Ibus_UserCPtr& user, CY consumption) const {
    const SHORT timerType = user.GetTimerType();
    const std::int64_t left =
        user.GetAdvPaymentCash().int64 + user.GetAdvPaymentRsv().int64 - consumption.int64;
    if ((left == kOneYuan && timerType == 2) || timerType == 5) user.PutRefreshFlag(-1);
}

void CUserListModel::InitUserCharges() {
    auto users = Users();
    const LONG count = users.GetCount();
    for (LONG i = 1; i <= count; ++i) {
        auto user = InterfaceFrom<Ibus_UserCPtr>(users.GetItem(i));
        user.PutRefreshFlag(0);
        user.PutServiceCharge(user.CalcServiceConsume(context_->ConnControl.get()));
    }
}

void CUserListModel::FillRow(int row, const Ibus_UserCPtr& user, UserRowRecord& record) {
    record.UserID = std::u16string(user.GetUserID().view());
    list_->SetItemText(row, 0, com::Utf8FromUtf16(record.UserID));
    record.UserType = std::u16string(user.GetUserType().view());
    list_->SetItemText(row, 1, GetCardTypeText(user));
    record.UseMode = user.GetUseMode();
    list_->SetItemText(row, 2, GetUseModeText(record.UseMode));
    record.MachineID = std::u16string(user.GetMachineID().view());
    list_->SetItemText(row, 3, com::Utf8FromUtf16(record.MachineID));
    record.Registered = user.GetRegistered();
    list_->SetItemText(row, 4, context_->GetRegisterStateName(record.Registered));
    record.BeginTm = user.GetBeginTm();
    list_->SetItemText(row, 5, text::FormatDate(record.BeginTm, "%m/%d %H:%M"));
    list_->SetItemText(row, 6, GetUseTimeText(record.BeginTm));
    record.AdvPayment = CY{user.GetAdvPaymentCash().int64 + user.GetAdvPaymentRsv().int64};
    list_->SetItemText(row, 7, "￥" + MoneyText(record.AdvPayment));
    record.Consumption =
        CalcDisplayConsumption(user, user.CalcServiceConsume(context_->ConnControl.get()));
    list_->SetItemText(row, 8, "￥" + MoneyText(record.Consumption));
    const std::string timer = GetTimerText(user, record.Consumption);
    record.TimerText = com::Utf16FromUtf8(timer);
    list_->SetItemText(row, 9, timer);
}

int CUserListModel::AppendRow(const Ibus_UserCPtr& user) {
    auto record = std::make_unique<UserRowRecord>();
    const std::string type = user.GetUserType().utf8();
    const int image = type == context_->NormalUserTypeName    ? 0
                      : type == context_->StafferUserTypeName ? 2
                                                              : 1;
    const int row = list_->InsertItem(list_->GetItemCount(), "", image);
    FillRow(row, user, *record);
    list_->SetItemData(row, reinterpret_cast<DWORD_PTR>(record.get()));
    recordsByKey_.emplace(RowKey(record->UserID), record.get());
    records_.push_back(std::move(record));
    return row;
}

void CUserListModel::PlaceRow(int row) {
    list_->KeepItemSorted(row, &CUserListModel::CompareRows,
                          static_cast<DWORD_PTR>(Users().GetCurSortItem()));
}

void CUserListModel::AddUser(const Ibus_UserCPtr& user) {
    if (!UserViewActive()) return;
    PlaceRow(AppendRow(user));
    ShowCustomerCount(list_->GetItemCount());
}

void CUserListModel::DeleteUser(const std::string& userID) {
    if (!UserViewActive()) return;
    const int row = FindRow(userID);
    if (row >= 0) {
        // The record of the row that goes, whatever the letter case of the number asked for.
        UserRowRecord* record = RecordOf(row);
        list_->SetItemData(row, 0);
        list_->DeleteItem(row);
        RemoveRowRecord(record);
    }
    ShowCustomerCount(list_->GetItemCount());
}

void CUserListModel::UpdateAdvPayment(const std::string& userID) {
    if (!UserViewActive()) return;
    auto user = InterfaceFrom<Ibus_UserCPtr>(Users().GetByUserID(userID));
    if (!user) com::RaiseError(E_POINTER);
    const int row = FindRow(userID);
    if (row < 0) return;
    UserRowRecord* record = RecordOf(row);
    const SHORT timerType = user.GetTimerType();
    const CY consumption =
        timerType == 3 || timerType == 4
            ? CY{0}
            : CalcDisplayConsumption(user, user.CalcServiceConsume(context_->ConnControl.get()));
    const std::string timer = GetTimerText(user, consumption);
    record->TimerText = com::Utf16FromUtf8(timer);
    list_->SetItemText(row, 9, timer);
    record->AdvPayment = CY{user.GetAdvPaymentCash().int64 + user.GetAdvPaymentRsv().int64};
    list_->SetItemText(row, 7, "￥" + MoneyText(record->AdvPayment));
    PlaceRow(row);
}

void CUserListModel::UpdateMachineOfUser(const std::string& userID, const std::string& machineID) {
    if (!UserViewActive()) return;
    const int row = FindRow(userID);
    if (row < 0) return;
    RecordOf(row)->MachineID = com::Utf16FromUtf8(machineID);
    list_->SetItemText(row, 3, machineID);
    PlaceRow(row);
}

void CUserListModel::UpdateUseMode(const std::string& userID, std::int16_t useMode) {
    if (!UserViewActive()) return;
    const int row = FindRow(userID);
    if (row < 0) return;
    RecordOf(row)->UseMode = useMode;
    list_->SetItemText(row, 2, GetUseModeText(useMode));
    PlaceRow(row);
}

void CUserListModel::UpdateRegisterInfo(const std::string& userID, std::int16_t state) {
    if (!UserViewActive()) return;
    const int row = FindRow(userID);
    if (row < 0) return;
    RecordOf(row)->Registered = state;
    list_->SetItemText(row, 4, context_->GetRegisterStateName(state));
    PlaceRow(row);
}

void CUserListModel::UpdateServiceConsume(const std::string& userID) {
    if (!UserViewActive()) return;
    const int row = FindRow(userID);
    if (row < 0) return;
    auto user = InterfaceFrom<Ibus_UserCPtr>(Users().GetByUserID(userID));
    if (!user) com::RaiseError(E_POINTER);
    UserRowRecord* record = RecordOf(row);
    record->Consumption = CalcDisplayConsumption(user, user.GetServiceCharge());
    list_->SetItemText(row, 8, "￥" + MoneyText(record->Consumption));
    PlaceRow(row);
}

void CUserListModel::RefreshUser(const std::string& userID) {
    if (!UserViewActive()) return;
    const int row = FindRow(userID);
    if (row < 0) return;
    auto user = InterfaceFrom<Ibus_UserCPtr>(Users().GetByUserID(userID));
    if (!user) com::RaiseError(E_POINTER);
    UserRowRecord* record = RecordOf(row);
    record->BeginTm = user.GetBeginTm();
    list_->SetItemText(row, 5, text::FormatDate(record->BeginTm, "%m/%d %H:%M"));
    list_->SetItemText(row, 6, GetUseTimeText(record->BeginTm));
    record->AdvPayment = CY{user.GetAdvPaymentCash().int64 + user.GetAdvPaymentRsv().int64};
    list_->SetItemText(row, 7, "￥" + MoneyText(record->AdvPayment));
    record->Consumption =
        CalcDisplayConsumption(user, user.CalcServiceConsume(context_->ConnControl.get()));
    list_->SetItemText(row, 8, "￥" + MoneyText(record->Consumption));
    const std::string timer = GetTimerText(user, record->Consumption);
    record->TimerText = com::Utf16FromUtf8(timer);
    list_->SetItemText(row, 9, timer);
    PlaceRow(row);
}

void CUserListModel::SetTimeUp(const std::string& userID) {
    if (!UserViewActive()) return;
    const int row = FindRow(userID);
    if (row < 0) return;
    RecordOf(row)->TimerText = com::Utf16FromUtf8(LoadResourceString(IDS_TIME_UP));
    list_->SetItemText(row, 9, LoadResourceString(IDS_TIME_UP));
    PlaceRow(row);
}

void CUserListModel::SetReminded(const std::string& userID) {
    if (!UserViewActive()) return;
    const int row = FindRow(userID);
    if (row < 0) return;
    RecordOf(row)->TimerText = com::Utf16FromUtf8(LoadResourceString(IDS_REMINDED));
    list_->SetItemText(row, 9, LoadResourceString(IDS_REMINDED));
    PlaceRow(row);
}

void CUserListModel::RefreshAllUsers() {
    auto users = Users();
    auto machines = Machines();
    const DATE now = timekeeping::NowDate();
    // The end times that price-changed accounts store at each charge are committed once, and
    // without a sync of their own: every reader of an open segment's end sets it to the time
    // of reading first (a charge, a check-out), so they need not last; the next commit that
    // syncs puts them on the disk. The desk does not wait for the disk here.
    ado::UnsyncedCommits unsynced(context_->ConnControl.get());
    ControlTransaction transaction(context_->ConnControl.get());
    // The rows by user number, as the list's own search finds them (whole text, any letter
    // case, the first row wins); new rows go to the end and the list is sorted once.
    std::unordered_map<std::u16string, int> rows;
    bool rowsKnown = false;
    bool added = false;
    for (LONG i = 1; i <= users.GetCount(); ++i) {
        auto user = InterfaceFrom<Ibus_UserCPtr>(users.GetItem(i));
        const CY charge = CurrentCharge(user, machines, now);
        if (!UserViewActive()) continue;
        if (!rowsKnown) {
            rows.clear();
            for (int r = list_->GetItemCount() - 1; r >= 0; --r)
                rows[RowKey(list_->GetItemText(r, 0))] = r;
            rowsKnown = true;
        }
        const std::string userID = user.GetUserID().utf8();
        const std::u16string key = RowKey(userID);
        const auto found = rows.find(key);
        if (found == rows.end()) {
            rows.emplace(key, AppendRow(user));
            added = true;
            continue;
        }
        const int row = found->second;
        UserRowRecord* record = RecordOf(row);
        list_->SetItemText(row, 6, GetUseTimeText(record->BeginTm));
        record->Consumption = CY{RoundCharge(user, charge).int64 + user.GetServiceCharge().int64};
        list_->SetItemText(row, 8, "￥" + MoneyText(record->Consumption));
        MarkReminder(user, record->Consumption);
        const std::string timer = GetTimerText(user, record->Consumption);
        record->TimerText = com::Utf16FromUtf8(timer);
        list_->SetItemText(row, 9, timer);
    }
    transaction.Commit();
    if (added) ShowCustomerCount(list_->GetItemCount());
    SortUsers(-1);
}

void CUserListModel::ShowUserView() {
    context_->NetPub.PutActiveView(1);
    if (!list_) return;
    for (int i = 0; i < list_->GetItemCount(); ++i) list_->SetItemData(i, 0);
    list_->DeleteAllItems();
    recordsByKey_.clear();
    records_.clear();
    while (list_->GetColumnCount() > 0) list_->DeleteColumn(0);
    for (int column = 0; column < kColumnCount; ++column)
        list_->InsertColumn(column, LoadResourceString(IDS_COLUMN_FIRST + column), LVCFMT_LEFT,
                            kColumnWidths[column]);
    list_->SetImageList(&userImages_, LVSIL_SMALL);
    RefreshAllUsers();
    SortUsers(-1);
    ShowCustomerCount(Users().GetCount());
}

void CUserListModel::SortUsers(int column) {
    if (!UserViewActive()) return;
    auto users = Users();
    if (column == -1) column = users.GetCurSortItem();
    CHeaderCtrl* header = list_->GetHeaderCtrl();
    header->SetImageList(&headerImages_);
    for (int i = 0; i < header->GetItemCount(); ++i) {
        HDITEM item;
        item.mask = HDI_FORMAT | HDI_IMAGE;
        item.fmt = HDF_STRING | HDF_IMAGE;
        item.iImage = i == column ? 0 : 1;
        header->SetItem(i, &item);
    }
    users.PutCurSortItem(static_cast<SHORT>(column));
    list_->SortItems(&CUserListModel::CompareRows, static_cast<DWORD_PTR>(column));
}

int CUserListModel::CompareRows(LPARAM first, LPARAM second, LPARAM column) {
    const auto* a = reinterpret_cast<const UserRowRecord*>(first);
    const auto* b = reinterpret_cast<const UserRowRecord*>(second);
    if (!a || !b) return 1;
    switch (column) {
        case 0:
            return CompareTexts(a->UserID, b->UserID);
        case 1:
            return CompareTexts(a->UserType, b->UserType);
        case 2:
            return CompareValues(a->UseMode, b->UseMode);
        case 3:
            return CompareTexts(a->MachineID, b->MachineID);
        case 4:
            return CompareValues(a->Registered, b->Registered);
        case 5:
            return CompareValues(a->BeginTm, b->BeginTm);
        case 6:
            return CompareValues(b->BeginTm, a->BeginTm);
        case 7:
            return CompareValues(a->AdvPayment.int64, b->AdvPayment.int64);
        case 8:
            return CompareValues(a->Consumption.int64, b->Consumption.int64);
        case 9:
            return CompareTexts(a->TimerText, b->TimerText);
        default:
            return 1;
    }
}
