// What the desk does with a code the card-code reader delivers: it opens an account for the
// code or ends the account open under it. The main frame registers one as the handler of the
// context's code-reader sink.
//
// (1) Every step runs on the user-interface thread, inside the keystroke that completed the
//     code; a dialog opened here is modal within that keystroke.
// (2) A failing top-up (AddMoney) is shown and books nothing further; the procedure then goes
//     on to the member's password as it would after a declined top-up.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ADODBPtr.h"
#include "CCodeReaderEventSink.h"
#include "com/types.h"

class CMemberDotRule;
class CRsvLargressList;
class CServerContext;
class DeskServices;

// The member dialogs the procedure opens and the caption label it writes; the frame gives the
// real ones, a test its own.
struct CodeReaderDeskHooks {
    std::function<void(const std::string& caption)> setCaption;
    // The member check-out dialog for a logged-on member.
    std::function<void(const std::string& userID)> memberCheckOut;
    // The add-stored-value dialog: the amount entered on OK, nothing otherwise.
    std::function<std::optional<CY>(const std::string& memberID, CY remain)> addStoredValue;
};

class CCodeReaderDesk final : public CodeReaderEventHandler {
public:
    CCodeReaderDesk(CServerContext& context, DeskServices& services, CRsvLargressList& bonuses,
                    CMemberDotRule& dotRule, CodeReaderDeskHooks hooks);

    void OnNormalUserCmd(const std::string& userID, std::int16_t useMode) override;
    void OnRefresh(const std::string& buffer) override;

    static constexpr std::uint8_t kTempCard = 6;

private:
    void CloseOpenAccount(const std::string& userID, const std::string& userType);
    void OpenMember(const std::string& code, _RecordsetPtr member);
    void OpenNotMember(const std::string& code, std::int16_t useMode);
    // The top-up after the add-stored-value dialog; false when the stored value was not added.
    bool TopUp(const std::string& code, const std::string& memberType, CY amount);
    bool AskMemberPassword(const std::string& password);

    CServerContext& context_;
    DeskServices& services_;
    CRsvLargressList& bonuses_;
    CMemberDotRule& dotRule_;
    CodeReaderDeskHooks hooks_;
};

class DeskFrame;

// Gives the running frame its handlers of the code reader's codes and of the card programs'
// messages, over the frame's desk services, bonus table, points rule and card label.
void AttachCardDesk(DeskFrame& frame);
