#include "common_admin/CAboutDlg.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(const std::string& caption, const std::string& text, CWnd* parent)
    : CDialog(kAboutDlgId, parent) {
    SetWindowText(caption);
    auto* layout = new QVBoxLayout(Dialog());
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(Dialog());
    const QIcon program = QApplication::windowIcon().isNull()
                              ? Dialog()->style()->standardIcon(QStyle::SP_ComputerIcon)
                              : QApplication::windowIcon();
    icon->setPixmap(program.pixmap(32, 32));
    row->addWidget(icon);
    auto* name = new QLabel(QString::fromUtf8(text), Dialog());
    row->addWidget(name, 1);
    layout->addLayout(row);
    auto* ok = new QPushButton("确定", Dialog());
    ok->setDefault(true);
    AttachButton(ok, IDOK);
    layout->addWidget(ok, 0, Qt::AlignRight);
}
