#include "ui/edit_limits.h"

#include <QApplication>
#include <QLineEdit>
#include <QToolTip>
#include <QValidator>

#include "text/gbk.h"
#include "ui/qt_text.h"

namespace ui {

namespace {

std::size_t GbkBytes(const QString& text) {
    const auto gbk = text::TryGbkFromUtf8(ToUtf8(text));
    return gbk ? gbk->size() : static_cast<std::size_t>(-1);
}

// The first character of the text that GBK cannot hold; empty when there is none.
QString FirstWithoutGbk(const QString& text) {
    if (text::TryGbkFromUtf8(ToUtf8(text))) return {};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        if (!text::TryGbkFromUtf8(ToUtf8(character))) return character;
        i += length - 1;
    }
    return {};
}

// Refuses a change that makes the text longer than the limit or adds a non-digit. A text the
// program set above the limit can still be shortened.
class EditLimitValidator : public QValidator {
public:
    explicit EditLimitValidator(QLineEdit* edit) : QValidator(edit) {
        accepted_ = edit->text();
        acceptedBytes_ = GbkBytes(accepted_);
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
            accepted_ = text;
            acceptedBytes_ = GbkBytes(text);
        });
    }

    State validate(QString& input, int&) const override {
        if (input != accepted_) {
            auto* edit = static_cast<QLineEdit*>(parent());
            // The operator typed or pasted something the desk cannot store: said, not dropped.
            const QString refused = FirstWithoutGbk(input);
            if (!refused.isEmpty()) {
                QApplication::beep();
                QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())),
                                   QStringLiteral("不能输入“%1”：这个字符无法保存。").arg(refused),
                                   edit);
                return Invalid;
            }
        }
        if (digitsOnly_) {
            for (QChar c : input) {
                if (!c.isDigit() || c.unicode() > 0x7F) return Invalid;
            }
        }
        if (maxBytes_ != 0) {
            const std::size_t bytes = GbkBytes(input);
            if (bytes > maxBytes_ && bytes >= acceptedBytes_) return Invalid;
        }
        return Acceptable;
    }

    std::size_t maxBytes_ = 0;
    bool digitsOnly_ = false;

private:
    QString accepted_;  // the text as it stands before the change
    std::size_t acceptedBytes_;
};

EditLimitValidator* LimitsOf(QLineEdit* edit) {
    if (auto* limits =
            dynamic_cast<EditLimitValidator*>(const_cast<QValidator*>(edit->validator()))) {
        return limits;
    }
    auto* limits = new EditLimitValidator(edit);
    edit->setValidator(limits);
    return limits;
}

}  // namespace

void LimitEditBytes(QLineEdit* edit, std::size_t maxBytes) { LimitsOf(edit)->maxBytes_ = maxBytes; }

std::size_t EditByteLimit(const QLineEdit* edit) {
    auto* limits = dynamic_cast<const EditLimitValidator*>(edit->validator());
    return limits != nullptr ? limits->maxBytes_ : 0;
}

void RefuseTextWithoutGbk(QLineEdit* edit) {
    if (edit->validator() == nullptr) LimitsOf(edit);
}

void SetEditDigitsOnly(QLineEdit* edit, bool digitsOnly) {
    LimitsOf(edit)->digitsOnly_ = digitsOnly;
}

}  // namespace ui
