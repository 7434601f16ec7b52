// The main view: the report list of the logged-on users or of the machines (the net pub's
// ActiveView), its right-button menu, header-click sorting, the typed card codes, and the user
// and machine commands of the menu bar, the toolbars and the right-button menu.
//
// (1) The rows are written by the user list model and the client manager; the view only
//     reads column 0 of the selected rows: user numbers in the user view, machine numbers in
//     the machine view.
// (2) Every character typed into the list goes to the card-code reader before the list sees it.
#pragma once

#include <string>
#include <vector>

#include "SappetaPtr.h"
#include "ui/wnd.h"

class CListCtrl;
class CMainFrame;

// The document the single view belongs to; it holds nothing.
class CCorvalaDoc {};

inline constexpr UINT WM_DUTYCHECK = WM_USER + 4099;

class CCorvalaView : public CWnd {
public:
    explicit CCorvalaView(CMainFrame& frame);

    CListCtrl* List() const { return list_; }

    // The first update: closes the frame when the databases failed, else shows the users and
    // posts the duty check.
    void OnInitialUpdate();

    // The numbers in column 0 of the selected rows, in list order.
    std::vector<std::string> SelectedNumbers() const;

    // The right-button menu at a global position.
    void OnContextMenu(const QPoint& globalPosition);
    void OnColumnClick(int column);
    void OnChar(UINT ch);
    void OnDutyCheck();

    // User commands.
    void OnOpenUser();
    void OnMultiCheckOut();
    void OnRegister();
    void OnChangeUseMode();
    void OnAddAdvPayment();
    void OnShortMsg();
    void OnUserDetail();
    // Machine commands.
    void OnMachineCommand(UINT id);
    void OnCapture();

private:
    // Empty, after the message, when no row is selected.
    std::string FirstSelected(const char* message);
    // The logged-on user of the number; empty when there is none.
    Ibus_UserCPtr UserOf(const std::string& userID);

    CMainFrame& frame_;
    CListCtrl* list_;
};
