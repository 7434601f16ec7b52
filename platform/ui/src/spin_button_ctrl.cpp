#include "ui/spin_button_ctrl.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

CSpinButtonCtrl::CSpinButtonCtrl(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {up_, down_}) {
        button->setAutoRepeat(true);
        button->setFixedSize(16, 11);
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
    }
    connect(up_, &QToolButton::clicked, this,
            [this] { StepByOperator(lower_ <= upper_ ? 1 : -1); });
    connect(down_, &QToolButton::clicked, this,
            [this] { StepByOperator(lower_ <= upper_ ? -1 : 1); });
}

void CSpinButtonCtrl::SetBuddy(QLineEdit* buddy) {
    if (buddy_ != nullptr) buddy_->removeEventFilter(this);
    buddy_ = buddy;
    if (buddy_ != nullptr) buddy_->installEventFilter(this);
}

void CSpinButtonCtrl::SetRange(int lower, int upper) {
    lower_ = lower;
    upper_ = upper;
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
    lower = lower_;
    upper = upper_;
}

int CSpinButtonCtrl::SetPos(int pos) {
    const int previous = pos_;
    pos_ = std::clamp(pos, std::min(lower_, upper_), std::max(lower_, upper_));
    if (buddy_ != nullptr) buddy_->setText(QString::number(pos_));
    return previous;
}

int CSpinButtonCtrl::GetPos() const {
    if (buddy_ != nullptr) {
        bool ok = false;
        const int typed = buddy_->text().trimmed().toInt(&ok);
        if (ok) return typed;
    }
    return pos_;
}

void CSpinButtonCtrl::Step(int delta) {
    const int low = std::min(lower_, upper_);
    const int high = std::max(lower_, upper_);
    long long next = static_cast<long long>(GetPos()) + delta;
    if (next > high) next = wrap_ ? low : high;
    if (next < low) next = wrap_ ? high : low;
    SetPos(static_cast<int>(next));
}

void CSpinButtonCtrl::StepByOperator(int delta) {
    const QString before = buddy_ != nullptr ? buddy_->text() : QString();
    Step(delta);
    // The buddy changed under the operator's hand: its change handlers run.
    if (buddy_ != nullptr && buddy_->text() != before) emit buddy_->textEdited(buddy_->text());
}

bool CSpinButtonCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == buddy_ && arrowKeys_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            const int up = lower_ <= upper_ ? 1 : -1;
            StepByOperator(key == Qt::Key_Up ? up : -up);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
