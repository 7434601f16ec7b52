#include "CCorvalaView.h"

#include <QMainWindow>
#include <QMenu>

#include "CMainFrame.h"
#include "CMultiCheckOutDlg.h"
#include "CShortMsgDlg.h"
#include "CUserDetailDlg.h"
#include "OpenNormalUserDlgs.h"
#include "OtherDialogs.h"
#include "PaymentDialogs.h"
#include "RegisterDialogs.h"
#include "SappetaPtr.h"
#include "SmallDialogs.h"
#include "common_binding/Binding.h"
#include "common_controls/ToolTipStatusBar.h"
#include "ui/list_ctrl.h"

namespace {

constexpr const char* kSelectUser = "请先选择用户！";
constexpr const char* kSelectMachine = "请先选择机器！";

}  // namespace

CCorvalaView::CCorvalaView(CMainFrame& frame)
    : CWnd(new CListCtrl(frame.MainWindow())), frame_(frame) {
    list_ = static_cast<CListCtrl*>(Widget());
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list_, &QWidget::customContextMenuRequested, list_,
                     [this](const QPoint& at) { OnContextMenu(list_->mapToGlobal(at)); });
    list_->onColumnClick = [this](int column) { OnColumnClick(column); };
    list_->onDoubleClick = [this](int) { OnUserDetail(); };
    list_->onChar = [this](UINT ch) { OnChar(ch); };
    OnMessage(WM_DUTYCHECK, [this](WPARAM, LPARAM) {
        OnDutyCheck();
        return LRESULT{0};
    });
    OnCommandId(32771, [this] { OnOpenUser(); });
    OnCommandId(32772, [this] { OnMultiCheckOut(); });
    OnCommandId(32773, [this] { OnRegister(); });
    OnCommandId(32774, [this] { OnChangeUseMode(); });
    OnCommandId(32775, [this] { OnAddAdvPayment(); });
    OnCommandId(32776, [this] { OnShortMsg(); });
    OnCommandId(32777, [this] { OnUserDetail(); });
    OnCommandRange(32778, 32780, [this](UINT id) { OnMachineCommand(id); });
    OnCommandRange(32782, 32784, [this](UINT id) { OnMachineCommand(id); });
    OnCommandId(32820, [this] { OnCapture(); });
}

void CCorvalaView::OnInitialUpdate() {
    CServerContext& context = frame_.Context();
    if (context.DatabasesOpen == 0) {
        frame_.PostMessage(WM_CLOSE);
        return;
    }
    list_->SetExtendedStyle(list_->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    list_->ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
    frame_.UserListModel().InitUserCharges();
    frame_.UserListModel().ShowUserView();
    PostMessage(WM_DUTYCHECK);
}

std::vector<std::string> CCorvalaView::SelectedNumbers() const {
    std::vector<std::string> numbers;
    for (int row = list_->GetNextItem(-1, LVNI_SELECTED); row != -1;
         row = list_->GetNextItem(row, LVNI_SELECTED))
        numbers.push_back(list_->GetItemText(row, 0));
    return numbers;
}

std::string CCorvalaView::FirstSelected(const char* message) {
    const int row = list_->GetNextItem(-1, LVNI_SELECTED);
    if (row == -1) {
        MessageBox(message);
        return {};
    }
    return list_->GetItemText(row, 0);
}

void CCorvalaView::OnContextMenu(const QPoint& globalPosition) {
    const bool machines = frame_.Context().NetPub.GetActiveView() == 2;
    std::unique_ptr<QMenu> menu = frame_.LoadViewMenu(machines ? 1 : 0);
    frame_.TrackPopupMenu(menu.get(), globalPosition);
}

void CCorvalaView::OnColumnClick(int column) {
    if (frame_.Context().NetPub.GetActiveView() == 2) {
        if (auto* clients = frame_.ClientManager()) clients->SortMachines(column);
    } else {
        frame_.UserListModel().SortUsers(column);
    }
}

void CCorvalaView::OnChar(UINT ch) {
    CServerContext& context = frame_.Context();
    if (context.DatabasesOpen != 1 || !context.CodeReader) return;
    context.CodeReader.InputChar(static_cast<unsigned char>(ch & 0xFF));
}

void CCorvalaView::OnDutyCheck() {
    CServerContext& context = frame_.Context();
    if (context.DatabasesOpen != 1) return;
    const std::string name = context.CurDuty.GetDutyName().utf8();
    const std::string principal = context.CurDuty.GetPrincipal().utf8();
    if (!name.empty() && !principal.empty()) {
        if (auto* bar = frame_.StatusBar()) {
            bar->SetPaneText(2, "当前班次：" + name);
            bar->SetPaneText(3, "负责人：" + principal);
        }
        return;
    }
    frame_.ShowDutyReminder();
}

void CCorvalaView::OnOpenUser() {
    COpenUserIDDlg dialog(this);
    if (dialog.DoModal() != IDOK) return;
    CServerContext& context = frame_.Context();
    if (!context.CodeReader) return;
    for (const char ch : dialog.m_strUserID)
        context.CodeReader.InputChar(static_cast<unsigned char>(ch));
    context.CodeReader.InputChar(13);
}

void CCorvalaView::OnMultiCheckOut() {
    CMultiCheckOutDlg dialog(frame_.Context(), frame_.DeskServices(), this);
    dialog.DoModal();
}

Ibus_UserCPtr CCorvalaView::UserOf(const std::string& userID) {
    return InterfaceFrom<Ibus_UserCPtr>(
        InterfaceFrom<Ibus_UsersCPtr>(frame_.Context().NetPub.GetUsers()).GetByUserID(userID));
}

void CCorvalaView::OnRegister() {
    const std::string userID = FirstSelected(kSelectUser);
    if (userID.empty()) return;
    CServerContext& context = frame_.Context();
    auto user = UserOf(userID);
    // A row whose user left meanwhile.
    if (!user) return;
    if (user.GetUserType().utf8() == context.StafferUserTypeName || user.GetUseMode() == 1) {
        MessageBox("“工作人员用户”和“局域网”使用方式不用登记！");
        return;
    }
    CRegisterInfoDlg dialog(context, frame_.DeskServices(), userID, this);
    dialog.DoModal();
}

void CCorvalaView::OnChangeUseMode() {
    const std::string userID = FirstSelected(kSelectUser);
    if (userID.empty()) return;
    CServerContext& context = frame_.Context();
    auto user = UserOf(userID);
    if (!user) return;
    auto machine = InterfaceFrom<Ibus_MachineCPtr>(
        InterfaceFrom<Ibus_MachinesCPtr>(context.NetPub.GetMachines())
            .GetByMachineID(user.GetMachineID()));
    const std::int16_t mode = user.GetUseMode();
    const char* question = mode == 1 ? "当前使用方式是“局域网”，是否改为“互联网”？"
                                     : "当前使用方式是“互联网”，是否改为“局域网”？";
    if (MessageBox(question, "确认", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    com::ComPtr<IUnknown> sink = frame_.MakeUserEventSink();
    EventConnection connection(user.get(), IID_IUserEvent, sink.get());
    try {
        user.ChangeUseMode(mode == 1 ? 2 : 1, machine.get(), 2, context.ConnControl.get());
    } catch (const com::ComError&) {
        // Staff users and time-package members keep their use mode.
        MessageBox("该用户不能更改使用方式！", "提醒", MB_OK | MB_ICONWARNING);
    }
}

void CCorvalaView::OnAddAdvPayment() {
    COpenUserIDDlg dialog(this);
    if (dialog.DoModal() != IDOK) return;
    CServerContext& context = frame_.Context();
    auto user = UserOf(dialog.m_strUserID);
    if (!user) {
        MessageBox("该用户不存在！");
        return;
    }
    if (user.GetUserType().utf8() == context.StafferUserTypeName) {
        MessageBox("工作人员用户不能使用此功能！");
        return;
    }
    CAddAdvPaymentDlg payment(context, frame_.DeskServices(), dialog.m_strUserID, this);
    payment.DoModal();
}

void CCorvalaView::OnShortMsg() {
    CShortMsgDlg dialog(frame_.Context(), frame_.ClientManager(), this, frame_.StatusBar());
    dialog.m_RecipientList = SelectedNumbers();
    dialog.DoModal();
}

void CCorvalaView::OnUserDetail() {
    const std::string userID = FirstSelected(kSelectUser);
    if (userID.empty()) return;
    CUserDetailDlg dialog(frame_.Context(), frame_.DeskServices(), userID, this);
    dialog.DoModal();
}

void CCorvalaView::OnMachineCommand(UINT id) {
    const std::vector<std::string> machines = SelectedNumbers();
    if (machines.empty()) {
        MessageBox(kSelectMachine);
        return;
    }
    auto confirm = [this](const char* text) {
        return MessageBox(text, "警告", MB_YESNO | MB_ICONWARNING) == IDYES;
    };
    ClientManagerService* clients = frame_.ClientManager();
    auto each = [&](auto&& send) {
        if (!clients) return;
        for (const std::string& machine : machines) send(machine);
    };
    switch (id) {
        case 32778:
            if (!confirm("真的重新启动这些计算机吗？")) return;
            each([&](const std::string& m) { clients->RebootClient(m); });
            break;
        case 32779:
            if (!confirm("真的关闭这些计算机吗？")) return;
            each([&](const std::string& m) { clients->ShutdownClient(m); });
            break;
        case 32780:
            if (!confirm("真的唤醒这些计算机吗？")) return;
            each([&](const std::string& m) { clients->WakeUpClient(m); });
            break;
        case 32782: {
            CSendFileDlg dialog(this);
            if (dialog.DoModal() != IDOK || !confirm("真的往这些计算机传送文件吗？")) return;
            each([&](const std::string& m) {
                clients->CopyFileToClient(m, dialog.m_strSource, dialog.m_strTarget);
            });
            break;
        }
        case 32783: {
            CRunTaskDlg dialog(this);
            if (dialog.DoModal() != IDOK || !confirm("真的让这些计算机执行任务吗？")) return;
            each([&](const std::string& m) { clients->RunOnClient(m, dialog.m_strPath); });
            break;
        }
        case 32784: {
            CCleanFileDlg dialog(this);
            if (dialog.DoModal() != IDOK || dialog.m_nChoice == 0) return;
            if (!confirm("真的清理这些计算机吗？")) return;
            each([&](const std::string& m) { clients->CleanClient(m, dialog.m_nChoice); });
            break;
        }
        default:
            break;
    }
}

void CCorvalaView::OnCapture() {
    frame_.StartCaptureLock();
    const std::string machine = FirstSelected(kSelectMachine);
    if (machine.empty()) return;
    if (auto* clients = frame_.ClientManager()) clients->CaptureScreen(machine);
}
