#include "ui/tool_bar.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>

#include "ui/command_prompts.h"
#include "ui/frame_wnd.h"
#include "ui/image_list.h"
#include "ui/qt_text.h"

namespace {

// A button that tells its arrow from its face (2), and its pointer entering and leaving.
class ToolBarButton : public QToolButton {
public:
    explicit ToolBarButton(QWidget* parent) : QToolButton(parent) {}

    bool wholeDropDown = false;
    std::function<void()> onArrow;
    std::function<void(bool inside)> onHover;

    bool InArrow(const QPoint& position) const {
        if (popupMode() != QToolButton::MenuButtonPopup) return false;
        QStyleOptionToolButton option;
        initStyleOption(&option);
        return style()
            ->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this)
            .contains(position);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && isEnabled() && onArrow &&
            (wholeDropDown || InArrow(event->position().toPoint()))) {
            onArrow();
            return;
        }
        QToolButton::mousePressEvent(event);
    }
    void enterEvent(QEnterEvent* event) override {
        QToolButton::enterEvent(event);
        if (onHover) onHover(true);
    }
    void leaveEvent(QEvent* event) override {
        QToolButton::leaveEvent(event);
        if (onHover) onHover(false);
    }
};

}  // namespace

CToolBar::CToolBar(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
}

CToolBar::~CToolBar() {
    // The buttons outlive this part of the bar: hiding them as the widget goes sends them a
    // leave event, which must not reach a bar that is no longer one.
    for (Button& button : buttons_) {
        if (auto* own = dynamic_cast<ToolBarButton*>(button.widget)) {
            own->onHover = nullptr;
            own->onArrow = nullptr;
        }
    }
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style) {
    parent_ = parent;
    controlStyle_ = ctrlStyle;
    SetBarStyle(style);
    setToolButtonStyle(ctrlStyle & TBSTYLE_LIST ? Qt::ToolButtonTextBesideIcon
                                                : Qt::ToolButtonTextUnderIcon);
    setVisible((style & WS_VISIBLE) != 0);
    return TRUE;
}

void CToolBar::SetBarStyle(DWORD style) {
    barStyle_ = style;
    for (const Button& button : buttons_) {
        if (button.action == nullptr) continue;
        button.action->setToolTip(style & CBRS_TOOLTIPS ? ui::ToQString(ui::CommandTip(button.id))
                                                        : QString());
    }
}

BOOL CToolBar::SetButtons(const UINT* ids, int count) {
    // The holders own the button widgets; the bar only lists them.
    for (Button& old : buttons_) {
        delete old.holder;
        delete old.action;
    }
    buttons_.clear();
    for (int i = 0; i < count; ++i) {
        const UINT id = ids != nullptr ? ids[i] : ID_SEPARATOR;
        if (id == ID_SEPARATOR) {
            buttons_.push_back({id, TBSTYLE_SEP, nullptr, nullptr, addSeparator()});
            continue;
        }
        auto* action = new QAction(this);
        auto* widget = new ToolBarButton(this);
        widget->setDefaultAction(action);
        widget->setAutoRaise(true);
        widget->setToolButtonStyle(toolButtonStyle());
        widget->onArrow = [this, id] {
            if (!onDropDown) return;
            QRect rect;
            GetItemRect(CommandToIndex(id), &rect);
            onDropDown(id, rect);
        };
        widget->onHover = [this, id, action](bool inside) {
            // The tip as it stands now: prompts may be set after the buttons.
            if (inside && (barStyle_ & CBRS_TOOLTIPS)) {
                action->setToolTip(ui::ToQString(ui::CommandTip(id)));
            }
            ShowFlyBy(inside ? id : 0);
        };
        QAction* holder = addWidget(widget);
        if (auto* frame = dynamic_cast<CFrameWnd*>(parent_)) {
            frame->AttachCommand(action, id);  // (1), with the frame's idle updates
        } else {
            QObject::connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        }
        buttons_.push_back({id, TBSTYLE_BUTTON, action, widget, holder});
        ApplySizes(buttons_.back());
    }
    SetBarStyle(barStyle_);
    ApplyImages();
    return TRUE;
}

void CToolBar::RunCommand(UINT id) {
    if (parent_ != nullptr) parent_->SendMessage(WM_COMMAND, id, 0);
}

void CToolBar::ShowFlyBy(UINT id) {
    if (!(barStyle_ & CBRS_FLYBY)) return;
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent_)) frame->ShowFlyByPrompt(id);
}

UINT CToolBar::GetItemID(int index) const {
    return index >= 0 && index < GetCount() ? buttons_[static_cast<std::size_t>(index)].id
                                            : ID_SEPARATOR;
}

int CToolBar::CommandToIndex(UINT id) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (buttons_[static_cast<std::size_t>(i)].id == id && id != ID_SEPARATOR) return i;
    }
    return -1;
}

BOOL CToolBar::SetButtonText(int index, const std::string& text) {
    if (index < 0 || index >= GetCount()) return FALSE;
    Button& button = buttons_[static_cast<std::size_t>(index)];
    if (button.action == nullptr) return FALSE;
    button.action->setText(ui::ToQString(text));
    button.action->setIconText(ui::ToQString(text));
    return TRUE;
}

std::string CToolBar::GetButtonText(int index) const {
    if (index < 0 || index >= GetCount()) return {};
    const Button& button = buttons_[static_cast<std::size_t>(index)];
    return button.action != nullptr ? ui::ToUtf8(button.action->text()) : std::string();
}

void CToolBar::SetButtonStyle(int index, UINT style) {
    if (index < 0 || index >= GetCount()) return;
    Button& button = buttons_[static_cast<std::size_t>(index)];
    if (button.action == nullptr) return;
    button.style = style;
    ApplyButtonStyle(button);
}

UINT CToolBar::GetButtonStyle(int index) const {
    return index >= 0 && index < GetCount() ? buttons_[static_cast<std::size_t>(index)].style : 0;
}

void CToolBar::ApplyButtonStyle(Button& button) {
    auto* widget = static_cast<ToolBarButton*>(button.widget);
    const bool dropDown = (button.style & (TBSTYLE_DROPDOWN | BTNS_WHOLEDROPDOWN)) != 0;
    widget->wholeDropDown = (button.style & BTNS_WHOLEDROPDOWN) != 0;
    button.action->setCheckable((button.style & TBSTYLE_CHECK) != 0);
    const bool arrow =
        dropDown && (widget->wholeDropDown || (extendedStyle_ & TBSTYLE_EX_DRAWDDARROWS) != 0);
    if (arrow) {
        // The placeholder menu only makes the style draw the arrow; it is never shown.
        if (widget->menu() == nullptr) widget->setMenu(new QMenu(widget));
        widget->setPopupMode(widget->wholeDropDown ? QToolButton::InstantPopup
                                                   : QToolButton::MenuButtonPopup);
    } else {
        widget->setPopupMode(QToolButton::DelayedPopup);
        if (QMenu* placeholder = widget->menu()) {
            widget->setMenu(nullptr);
            delete placeholder;
        }
    }
}

void CToolBar::GetItemRect(int index, QRect* rect) const {
    if (rect == nullptr) return;
    *rect = QRect();
    if (index < 0 || index >= GetCount()) return;
    const Button& button = buttons_[static_cast<std::size_t>(index)];
    if (button.widget != nullptr) *rect = button.widget->geometry();
}

void CToolBar::SetSizes(const QSize& button, const QSize& image) {
    setIconSize(image);
    for (Button& b : buttons_) {
        if (b.widget == nullptr) continue;
        b.widget->setIconSize(image);
        if (button.isValid()) b.widget->setMinimumHeight(button.height());
    }
}

BOOL CToolBar::SetButtonWidth(int minWidth, int maxWidth) {
    if (minWidth < 0 || maxWidth < minWidth) return FALSE;
    minWidth_ = minWidth;
    maxWidth_ = maxWidth;
    for (Button& button : buttons_) ApplySizes(button);
    return TRUE;
}

void CToolBar::ApplySizes(Button& button) {
    if (button.widget == nullptr) return;
    button.widget->setMinimumWidth(minWidth_);
    button.widget->setMaximumWidth(maxWidth_);
}

DWORD CToolBar::SetExtendedStyle(DWORD style) {
    const DWORD previous = extendedStyle_;
    extendedStyle_ = style;
    for (Button& button : buttons_) {
        if (button.action != nullptr) ApplyButtonStyle(button);
    }
    return previous;
}

void CToolBar::SetImageList(CImageList* images) {
    images_ = images;
    if (images != nullptr && images->IsCreated()) SetSizes(QSize(), images->ImageSize());
    ApplyImages();
}

void CToolBar::SetHotImageList(CImageList* images) {
    hotImages_ = images;
    ApplyImages();
}

void CToolBar::ApplyImages() {
    int image = 0;
    for (Button& button : buttons_) {
        if (button.action == nullptr) continue;
        QIcon icon;
        const QIcon normal = images_ != nullptr ? images_->ExtractIcon(image) : QIcon();
        const QIcon hot = hotImages_ != nullptr ? hotImages_->ExtractIcon(image) : QIcon();
        const QSize size = images_ != nullptr ? images_->ImageSize() : iconSize();
        if (!normal.isNull()) icon.addPixmap(normal.pixmap(size), QIcon::Normal);
        if (!hot.isNull()) icon.addPixmap(hot.pixmap(size), QIcon::Active);
        button.action->setIcon(icon);
        ++image;
    }
}

QToolButton* CToolBar::ButtonWidget(int index) const {
    return index >= 0 && index < GetCount() ? buttons_[static_cast<std::size_t>(index)].widget
                                            : nullptr;
}
