/*
 * Routes message boxes, file choices and popup menus through one replaceable driver, so that the
 * code asking for them need not know who answers. ModalDriver::Current() yields the installed
 * driver or, with none installed, a ScreenModalDriver built on first use. AfxMessageBox fills a
 * request with the text, style and program title and hands it to that driver, while IconOfStyle
 * and MessageBoxButtons turn the style bits into an icon and a button list.
 */
#include "ui/modal_driver.h"

#include <QCoreApplication>
#include <QMenu>

#include "ui/qt_text.h"
#include "ui/screen_modal_driver.h"

namespace ui {

namespace {

ModalDriver* g_installed = nullptr;
std::string g_programTitle;

}  // namespace

MessageIcon IconOfStyle(UINT style) {
    switch (style & MB_ICONMASK) {
        case MB_ICONHAND:
            return MessageIcon::Stop;
        case MB_ICONQUESTION:
            return MessageIcon::Question;
        case MB_ICONEXCLAMATION:
            return MessageIcon::Exclamation;
        case MB_ICONASTERISK:
            return MessageIcon::Information;
        default:
            return MessageIcon::None;
    }
}

// Fallback for a driver that answers with one file: the list holds exactly that path, and a
// cancelled choice stays nullopt.
std::optional<std::vector<std::string>> ModalDriver::ChooseFiles(const FileChoiceRequest& request) {
    auto path = ChooseFile(request);
    if (!path) return std::nullopt;
    return std::vector<std::string>{*path};
}

QAction* ModalDriver::TrackPopupMenu(const PopupMenuRequest& request) {
    return request.menu->exec(request.position);
}

ModalDriver& ModalDriver::Current() {
    static ScreenModalDriver screen;
    return g_installed != nullptr ? *g_installed : screen;
}

// Keeps only the pointer, so the driver must live until it is replaced. Passing the returned
// pointer back restores the earlier state, nullptr included.
ModalDriver* ModalDriver::Install(ModalDriver* driver) {
    ModalDriver* previous = g_installed;
    g_installed = driver;
    return previous;
}

void SetProgramTitle(const std::string& title) { g_programTitle = title; }

std::string ProgramTitle() {
    if (!g_programTitle.empty()) return g_programTitle;
    return QCoreApplication::instance() != nullptr ? ToUtf8(QCoreApplication::applicationName())
                                                   : std::string();
}

// The order counts: a default-button number in the style indexes this list.
std::vector<std::pair<int, std::string>> MessageBoxButtons(UINT style) {
    switch (style & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{IDOK, "确定"}, {IDCANCEL, "取消"}};
        case MB_YESNOCANCEL:
            return {{IDYES, "是(&Y)"}, {IDNO, "否(&N)"}, {IDCANCEL, "取消"}};
        case MB_YESNO:
            return {{IDYES, "是(&Y)"}, {IDNO, "否(&N)"}};
        case MB_RETRYCANCEL:
            return {{IDRETRY, "重试(&R)"}, {IDCANCEL, "取消"}};
        default:
            return {{IDOK, "确定"}};
    }
}

}  // namespace ui

int AfxMessageBox(const std::string& text, UINT style) {
    ui::MessageBoxRequest request;
    request.text = text;
    request.caption = ui::ProgramTitle();
    request.style = style;
    return ui::ModalDriver::Current().ShowMessageBox(request);
}
