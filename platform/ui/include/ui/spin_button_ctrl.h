// An up-down control that steps the integer of its buddy edit.
//
// The range bounds the arrows only: the operator may type any number into the buddy, and the
// dialog's validation judges it.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

class CSpinButtonCtrl : public QWidget {
public:
    explicit CSpinButtonCtrl(QWidget* parent = nullptr);

    void SetBuddy(QLineEdit* buddy);
    QLineEdit* GetBuddy() const { return buddy_; }
    void SetRange(int lower, int upper);
    void SetRange32(int lower, int upper) { SetRange(lower, upper); }
    void GetRange(int& lower, int& upper) const;
    // Stepping past an end goes round to the other end.
    void SetWrap(bool wrap) { wrap_ = wrap; }
    // Up and Down in the buddy step it, even while the control itself is hidden.
    void SetArrowKeys(bool arrowKeys) { arrowKeys_ = arrowKeys; }
    int SetPos(int pos);
    int GetPos() const;
    void Step(int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StepByOperator(int delta);

    QLineEdit* buddy_ = nullptr;
    QToolButton* up_;
    QToolButton* down_;
    int lower_ = 0;
    int upper_ = 100;
    int pos_ = 0;
    bool wrap_ = false;
    bool arrowKeys_ = true;
};
