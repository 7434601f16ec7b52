// What the member desk and the card desk take of the main frame: its window (the owner of their
// dialogs and boxes, the receiver of the card programs' messages), the context and the rules it
// owns, its desk services, the status pane and the card label, the rows of the user list, and
// the places where the desk hangs its commands and handlers. The frame implements it; nothing
// below the frame includes the frame's own header.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ui/win_types.h"

class CLabelControl;
class CMemberDotRule;
class CRsvLargressList;
class CServerContext;
class CToolTipStatusBar;
class CWnd;
class CodeReaderEventHandler;
class DeskServices;

class DeskFrame {
public:
    virtual CWnd& Window() = 0;
    virtual CServerContext& Context() = 0;
    virtual ::DeskServices& DeskServices() = 0;
    virtual CMemberDotRule& MemberDotRule() = 0;
    virtual CRsvLargressList& RsvLargressList() = 0;
    virtual CToolTipStatusBar* StatusBar() const = 0;
    virtual CLabelControl* CodeReaderLabel() const = 0;
    // Maximised, on top and active, as for a card swiped at the desk.
    virtual void BringToFront() = 0;

    // The user list's rows of one account.
    virtual void UpdateAdvPayment(const std::string& userID) = 0;
    virtual void UpdateServiceConsume(const std::string& userID) = 0;

    // A money-taking command by id, run by the frame's menu, toolbar and accelerators.
    virtual void SetDeskCommand(UINT id, std::function<void()> command) = 0;
    // The desk's handling of the codes the card-code reader delivers; the frame keeps it until
    // it goes, before the context.
    virtual void AdoptCodeReaderHandler(std::unique_ptr<CodeReaderEventHandler> handler) = 0;
    // The answer to a card program's WM_COPYDATA (0 without a handler); it must not outlive
    // the code-reader handler.
    using CopyDataHandler = std::function<std::intptr_t(std::uintptr_t, std::string_view)>;
    virtual void SetCopyDataHandler(CopyDataHandler handler) = 0;

protected:
    ~DeskFrame() = default;
};
