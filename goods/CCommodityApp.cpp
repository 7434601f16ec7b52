/*
 * Starts the goods program in a fixed order: shared holder, administrator's password, main frame,
 * then Qt's event loop. InitInstance returns false at the first step that fails, so Run belongs
 * after a true result. The frame and its dialogs later work through the holder opened here.
 */
#include "CCommodityApp.h"

#include <QApplication>
#include <QMainWindow>

#include "CDatabaseHolder.h"
#include "CMainFrame.h"
#include "GoodsIds.h"
#include "common_admin/AdminSettings.h"
#include "common_admin/CVerifyPasswordDlg.h"
#include "ui/modal_driver.h"

CCommodityApp::CCommodityApp(std::string programFolder)
    : programFolder_(std::move(programFolder)) {}

CCommodityApp::~CCommodityApp() = default;

bool IsAdminPassword(const std::string& typed) {
    // Read at every try: the server may change it while the dialog is open.
    return typed == AdminPasswordOf(theHolder.GetCfgPath());
}

bool CCommodityApp::InitInstance() {
    ui::SetProgramTitle(kCommodityTitle);
    theHolder.Open(programFolder_);
    // Open reports a database that did not open through this flag alone, so it is tested before
    // anything uses the connection.
    if (theHolder.m_nOpened == 0) {
        ui::MessageBoxRequest box;
        box.text = kNoDatabaseText;
        box.caption = ui::kCaptionError;
        box.style = MB_OK | MB_ICONSTOP;
        ui::ModalDriver::Current().ShowMessageBox(box);
        return false;
    }
    {
        CVerifyPasswordDlg password(kVerifyAdminDlgId, "验证管理员口令", "请输入管理员口令：",
                                    IsAdminPassword);
        password.SetIconResource(IDI_VERIFY);
        if (password.DoModal() != IDOK) return false;
    }
    frame_ = std::make_unique<CMainFrame>(document_);
    // OnCreate follows the MFC rule: 0 is success, -1 stops the start.
    if (frame_->OnCreate() != 0) return false;
    frame_->MainWindow()->showMaximized();
    frame_->MainWindow()->setWindowTitle(QString::fromUtf8(kCommodityTitle));
    return true;
}

int CCommodityApp::Run() { return QApplication::exec(); }
