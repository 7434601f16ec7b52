/*
 * Shows a dialog with four installation types and starts the installer of the one chosen. One
 * table drives it all: the constructor makes a picture and a radio button from each row, and the
 * description and the installer's path are looked up in the same row by control id. A click on a
 * radio button changes the words beside it. OK looks for the checked button, starts that row's
 * installer and closes the dialog; nothing is started before that.
 */
#include "CSetupDlg.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/shell_runner.h"

namespace {

// The id serves both as the radio button's control id and as the key for Find. The folder is a
// bare name, to which InstallerOf adds the rest of the path.
struct Choice {
    int id;
    const char* text;
    const char* folder;
    QColor mark;  // the colour of the small picture beside it
    const char* description;
};

// The order here is the order on screen. Ids must differ, as Find stops at the first match, and a
// new row also needs its constant in the header; the dialog code itself loops over the table.
const Choice kChoices[] = {
    {IDC_INSTALL_SERVER, "安装服务版", "Corvala", QColor(0, 102, 204),
     "提示：\nNestiva4服务版主要用于收费、网络管理、实施会员制、小卖部管理、查询本地帐目等。\n"
     "一个网络只需安装一套服务版。"},
    {IDC_INSTALL_CLIENT, "安装客户版", "Veskalt", QColor(0, 102, 204),
     "提示：\nNestiva4客户版主要用于计算机安全防护，顾客使用权限控制等。\n每台客户机都需要安装客户"
     "版。"},
    {IDC_INSTALL_CASHIER, "安装收费点", "Tillorn", QColor(0, 153, 51),
     "提示：\nNestiva4收费点实行多点收费。\n一个网络可以安装任意多个收费点。"},
    {IDC_INSTALL_RECORDS, "安装营业数据管理程序", "Ledgrane", QColor(204, 102, 0),
     "提示：\nNestiva4营业数据管理主要用于汇总统计营业数据，产生报表，网上查帐等。\n"
     "可以安装在老板的手提电脑上，数据通过互联网汇总，安装点允许任意多个。"},
};

// Gives nullptr for an id that is not in the table, which both callers test for. The pointer leads
// into the static table, so it stays valid and nobody frees it.
const Choice* Find(int id) {
    for (const Choice& choice : kChoices)
        if (choice.id == id) return &choice;
    return nullptr;
}

// The banner across the top, 365 × 45.
QPixmap Banner() {
    QPixmap banner(365, 45);
    banner.fill(QColor(0, 51, 102));
    QPainter painter(&banner);
    QFont font = painter.font();
    font.setPointSize(16);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The text is centred vertically and starts 14 pixels from the left edge.
    painter.drawText(banner.rect().adjusted(14, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     "Nestiva4 安装程序");
    return banner;
}

// A 22 × 22 picture: a small screen in the choice's colour.
QPixmap Mark(const QColor& colour) {
    QPixmap mark(22, 22);
    // A new pixmap holds undefined pixels, so it is cleared before only part of it is drawn on.
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setPen(Qt::black);
    painter.setBrush(colour);
    // The one-pixel outline reaches down to y = 15; the stand follows from 16 to 18 and the foot
    // lies at 19, inside the 22 pixels.
    painter.drawRect(2, 3, 17, 12);
    painter.drawLine(10, 16, 10, 18);
    painter.drawLine(6, 19, 15, 19);
    return mark;
}

}  // namespace

// Builds all the controls at once; which choice is checked and described first is left to
// OnInitDialog. Widgets get the window or the group as parent, and Qt deletes them with it.
CSetupDlg::CSetupDlg(std::string programFolder, CWnd* parent)
    : CDialog(IDD, parent), programFolder_(std::move(programFolder)) {
    QDialog* window = Dialog();
    SetWindowText("Setup");
    window->setWindowIcon(QIcon(Mark(QColor(0, 51, 102))));
    auto* column = new QVBoxLayout(window);

    auto* banner = new QLabel(window);
    banner->setPixmap(Banner());
    banner->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    column->addWidget(banner);

    // Created without a parent; the column takes ownership when the row is added to it further
    // down.
    auto* row = new QHBoxLayout;
    auto* group = new QGroupBox("安装类型", window);
    auto* choices = new QGridLayout(group);
    int line = 0;
    for (const Choice& choice : kChoices) {
        auto* picture = new QLabel(group);
        picture->setPixmap(Mark(choice.mark));
        // Radio buttons that share a parent exclude one another in Qt, so having the group as
        // parent is what keeps the choice single.
        auto* radio = new QRadioButton(choice.text, group);
        AttachButton(radio, static_cast<UINT>(choice.id));
        // The id is captured by value, because the loop variable is gone by the time a click
        // comes.
        OnCommandId(static_cast<UINT>(choice.id), [this, id = choice.id] { ShowDescription(id); });
        choices->addWidget(picture, line, 0);
        choices->addWidget(radio, line, 1);
        ++line;
    }
    row->addWidget(group);
    auto* description = new QLabel(window);
    // ShowDescription finds the label by this id, not through a pointer.
    ui::SetControlId(description, IDC_DESCRIPTION);
    description->setWordWrap(true);
    description->setFrameStyle(QFrame::Box | QFrame::Plain);
    description->setStyleSheet("QLabel { border: 1px solid gray; padding: 6px; }");
    description->setMinimumWidth(220);
    description->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The stretch of 1 gives any extra width to the description, while the group keeps its own.
    row->addWidget(description, 1);
    column->addLayout(row);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* install = new QPushButton("安装", window);
    AttachButton(install, IDOK);
    auto* quit = new QPushButton("退出", window);
    AttachButton(quit, IDCANCEL);
    buttons->addWidget(install);
    buttons->addWidget(quit);
    column->addLayout(buttons);
}

// Needs no dialog, so it can be called without a window. An unknown choice gives an empty text.
std::string CSetupDlg::Description(int choice) {
    const Choice* found = Find(choice);
    return found != nullptr ? found->description : "";
}

// With "/srv/pkg" and IDC_INSTALL_CLIENT this gives "/srv/pkg/Veskalt/Setup.exe"; an unknown
// choice gives an empty string. Whether the file exists is not looked at.
std::string CSetupDlg::InstallerOf(int choice) const {
    const Choice* found = Find(choice);
    return found != nullptr ? programFolder_ + "/" + found->folder + "/Setup.exe" : "";
}

BOOL CSetupDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // One button is checked from the start, so OK finds a choice even if the user clicks nothing.
    // The matching words are set along with it.
    static_cast<QRadioButton*>(GetDlgItem(IDC_INSTALL_CLIENT))->setChecked(true);
    ShowDescription(IDC_INSTALL_CLIENT);
    return TRUE;
}

void CSetupDlg::ShowDescription(int choice) {
    SetDlgItemText(IDC_DESCRIPTION, Description(choice));
}

void CSetupDlg::OnOK() {
    // Asks the buttons themselves, since no field records the choice. At most one is checked, and
    // the loop ends with it.
    for (const Choice& choice : kChoices) {
        if (!static_cast<QRadioButton*>(GetDlgItem(choice.id))->isChecked()) continue;
        // A missing installer is not reported: the dialog closes all the same.
        ShellExecute(nullptr, "open", InstallerOf(choice.id).c_str(), nullptr, nullptr, 1);
        break;
    }
    EndDialog(IDOK);
}

bool CSetupApp::InitInstance() {
    CSetupDlg dialog(programFolder_);
    dialog.DoModal();
    // The result is the same whichever button closed the dialog; by then DoModal has done all the
    // work.
    return false;
}
