#include "ui/edit_limits.h"

#include <QLineEdit>
#include <QValidator>

#include "text/gbk.h"
#include "ui/qt_text.h"

namespace ui {

namespace {

std::size_t GbkBytes(const QString& text) {
    const auto gbk = text::TryGbkFromUtf8(ToUtf8(text));
    return gbk ? gbk->size() : static_cast<std::size_t>(-1);
}

// Refuses a change that makes the text longer than the limit or adds a non-digit. A text the
// program set above the limit can still be shortened.
class EditLimitValidator : public QValidator {
public:
    explicit EditLimitValidator(QLineEdit* edit) : QValidator(edit) {
        acceptedBytes_ = GbkBytes(edit->text());
        connect(edit, &QLineEdit::textChanged, this,
                [this](const QString& text) { acceptedBytes_ = GbkBytes(text); });
    }

    State validate(QString& input, int&) const override {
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

void SetEditDigitsOnly(QLineEdit* edit, bool digitsOnly) {
    LimitsOf(edit)->digitsOnly_ = digitsOnly;
}

}  // namespace ui
