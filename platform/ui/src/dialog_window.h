// The Qt window of a CDialog: hands Return, Escape and the close box to the dialog.
#pragma once

#include <QDialog>

class CDialog;

namespace ui {

class DialogWindow : public QDialog {
public:
    DialogWindow(CDialog* owner, QWidget* parent);

    void reject() override;
    // Makes the window at least as wide as its caption needs, so a title bar does not cut it.
    void FitCaption();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CDialog* owner_;
};

}  // namespace ui
