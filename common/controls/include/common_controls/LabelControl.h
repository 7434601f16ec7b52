// The caption banner: a label with a caption, colours, alignment and a font object, set
// through the properties the frames use.
#pragma once

#include <QLabel>

#include <string>

#include "com/types.h"
#include "ui/win_types.h"

class CLabelControl;

// The banner's font, as its font object offers it.
class COleFont {
public:
    explicit COleFont(CLabelControl* label) : label_(label) {}
    void SetSize(CY points);  // in points
    void SetBold(BOOL bold);
    void SetUnderline(BOOL underline);
    CY GetSize() const;
    BOOL GetBold() const;
    BOOL GetUnderline() const;

private:
    CLabelControl* label_;
};

// Alignment values of the caption: 1 left, 2 centre, 3 right.
inline constexpr LONG fmTextAlignLeft = 1;
inline constexpr LONG fmTextAlignCenter = 2;
inline constexpr LONG fmTextAlignRight = 3;

class CLabelControl : public QLabel {
public:
    explicit CLabelControl(QWidget* parent = nullptr);

    // Window name (the initial caption), visibility, rectangle, parent and control id.
    BOOL Create(const std::string& windowName, bool visible, const QRect& rect, QWidget* parent,
                UINT id);
    void SetCaption(const std::string& caption);
    std::string GetCaption() const;
    void SetForeColor(LONG colour);
    LONG GetForeColor() const { return foreColour_; }
    void SetBackColor(LONG colour);
    LONG GetBackColor() const { return backColour_; }
    void SetTextAlign(LONG alignment);
    LONG GetTextAlign() const { return alignment_; }
    COleFont GetFont() { return COleFont(this); }

private:
    void ApplyColours();

    LONG foreColour_;
    LONG backColour_;
    LONG alignment_ = fmTextAlignLeft;
};
