// A static text with its own colours and font, optional blinking and an optional link.
#pragma once

#include <QCursor>
#include <QLabel>

#include <functional>
#include <optional>
#include <string>

#include "ui/win_types.h"

class CColorStatic : public QLabel {
public:
    // What a label's font is made from.
    struct FontDescription {
        int lfHeight;  // negative: the character height in pixels
        int lfWeight;  // 400 normal, 700 bold
        std::string lfFaceName;
    };

    explicit CColorStatic(QWidget* parent = nullptr);
    ~CColorStatic() override;

    CColorStatic& SetText(const std::string& text);
    CColorStatic& SetTextColor(COLORREF colour);
    CColorStatic& SetFontBold(BOOL bold);
    CColorStatic& SetFontSize(int size);
    CColorStatic& SetBkColor(COLORREF colour);
    // Starts (on) or stops the text blinking every 500 ms.
    CColorStatic& FlashText(BOOL on);
    void ReconstructFont();

    // The click style: only a label with it acts as a link.
    void SetNotify(bool notify) { notify_ = notify; }
    void SetLinkCursor(std::optional<QCursor> cursor);

    COLORREF GetTextColor() const { return textColour_; }
    COLORREF GetBkColor() const { return background_; }
    const FontDescription& GetFontDescription() const { return description_; }
    bool IsBlinking() const { return blinking_ != 0; }
    std::string GetText() const;

    // A tick of the label's timer: the next blink phase.
    void OnTimer(UINT_PTR id);

    // Opens what a link label names; the desktop opener unless replaced (tests record).
    using DocumentOpener = std::function<void(const std::string& target)>;
    static void SetDocumentOpener(DocumentOpener opener);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void ApplyTextColour();

    COLORREF textColour_;
    COLORREF background_;
    COLORREF blinkBackground_;
    FontDescription description_;
    std::string savedText_;
    int blinkPhase_ = 0;
    int blinking_ = 0;
    int blinkMode_ = 0;  // 0 none, 1 the text blinks, 2 the background blinks
    std::optional<QCursor> linkCursor_;
    bool notify_ = false;
    int blinkTimer_ = 0;
};
