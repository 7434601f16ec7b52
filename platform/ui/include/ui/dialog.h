// A dialog: controls found by id, data exchange, and a modal run through the modal driver.
//
// (1) OnInitDialog runs once, before the dialog is first shown; it loads the controls.
// (2) IDOK runs OnOK: the controls are validated and stored, and the dialog ends only when all
//     of them passed; a failure shows its notice once, puts the focus on the control and keeps
//     the dialog open.
// (3) Escape and the close box run OnCancel, as the Cancel button does; a dialog with a WM_CLOSE
//     handler gets the close box (and the window manager's close) as WM_CLOSE instead.
// (4) Return runs the default button's command even when that button is hidden.
// (5) A dialog is never narrower than its caption.
#pragma once

#include <functional>

#include "ui/wnd.h"

class CDataExchange;
class QAbstractButton;
class QDialog;
class QKeyEvent;
class QString;

namespace ui {
// The width a dialog needs so that its title bar shows the whole caption (5): a dialog is
// widened to it when shown and when its caption changes while it is open.
int CaptionWidth(const QString& caption);
}  // namespace ui

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId = 0, CWnd* parent = nullptr);
    ~CDialog() override;

    QDialog* Dialog() const;
    UINT TemplateId() const { return templateId_; }

    virtual INT_PTR DoModal();
    // A modeless dialog: initialised and shown at once, without a loop of its own, until
    // DestroyWindow or a WM_CLOSE (which destroys it unless the dialog handles WM_CLOSE itself).
    BOOL Create();
    void DestroyWindow();
    bool IsModelessOpen() const { return modelessOpen_; }
    void EndDialog(int result);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // The command that Return runs when the focus is not on a push button.
    void SetDefID(UINT id) { defaultId_ = id; }
    UINT GetDefID() const { return defaultId_; }

    // Gives a push button, check box or radio button its id; the operator's click becomes the
    // command of its id.
    void AttachButton(QAbstractButton* button, UINT id);

    // For modal drivers: initialises once, then runs the modal loop until EndDialog; whenShown
    // runs inside the loop once the dialog is up.
    int RunModalLoop(const std::function<void()>& whenShown = {});
    bool IsModalRunning() const { return running_; }
    // True while the dialog is running and EndDialog has not been called.
    bool IsOpen() const { return running_ && !ended_; }

    BOOL OnCmdMsg(UINT id, CCmdUI* cmdUI) override;
    bool CommandHandled(UINT id) override;

    // Called from the dialog's Qt window; not for the programs.
    bool HandleKey(QKeyEvent* event);
    void HandleReject();
    bool PreTranslateKeyHook(QKeyEvent* event);

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);
    // Sees every key pressed in the dialog before its controls; TRUE swallows it.
    virtual BOOL PreTranslateKey(QKeyEvent* event);

    // The end of a modal run (wnd.h (5)); a sheet ends its pages' windows too.
    virtual void EndOfRun();

    // Property pages start their data exchange later than a dialog.
    void EnsureInitialised();
    bool IsInitialised() const { return initialised_; }
    void ForgetInitialisation() { initialised_ = false; }

private:
    UINT templateId_;
    UINT defaultId_ = IDOK;
    bool initialised_ = false;
    bool running_ = false;
    bool ended_ = false;
    bool modelessOpen_ = false;
    int result_ = IDCANCEL;
};
