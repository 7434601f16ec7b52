// The steps every desk dialog takes the same way.
//
// (1) A call into a user object that fires user events runs inside WithUserEvents: the receiver
//     is connected right before the call and disconnected on every way out of it, a raised
//     error included, so no receiver outlives its call.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ADODBPtr.h"
#include "CServerContext.h"
#include "DeskServices.h"
#include "Sappeta.h"
#include "common_binding/Binding.h"

template <class Call>
decltype(auto) WithUserEvents(DeskServices& services, const Ibus_UserCPtr& user, Call&& call) {
    com::ComPtr<IUnknown> sink = services.MakeUserEventSink();
    EventConnection connection(user.get(), IID_IUserEvent, sink.get());
    return std::forward<Call>(call)();
}

// The logged-on user of that number, or an empty reference.
Ibus_UserCPtr FindDeskUser(CServerContext& context, const std::string& userID);
// The type code of the user's machine in the machine table, -1 when it has none there.
std::int16_t UserMachineType(CServerContext& context, const Ibus_UserCPtr& user);
// The voice announcement of an amount, sign included.
void SpeakDeskAmount(CServerContext& context, DeskServices& services, CY amount);
// Reads the texts of a list section of corvala.cfg ("Count", then key0 .. keyN-1), each into
// a buffer of maxChars + 1 characters, the empty ones left out.
std::vector<std::string> ReadCfgList(CServerContext& context, const char* section,
                                     const char* keyPrefix, int maxChars = 30);

// A field of the current record, and the text of a value (empty for NULL and non-texts).
com::Variant FieldOf(const _RecordsetPtr& records, const char* name);
std::string TextOf(const com::Variant& value);

// The payment data a user object's CalcPayment returned.
Iret_PaymentDataCPtr PaymentDataOf(const com::ComPtr<IDispatch>& data);

// A message box with this caption and no owner; without a caption, the program's own.
int CardBox(const std::string& text, const std::string& caption, unsigned style);
bool CardAsk(const std::string& text, const std::string& caption);
// The pattern with its one %s replaced by value.
std::string CardText(const char* pattern, const std::string& value);
