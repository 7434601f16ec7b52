#include "DeskCalls.h"

#include "common_settings/CorvalaConfig.h"
#include "desk/OneCardConsole.h"
#include "ui/modal_driver.h"

Ibus_UserCPtr FindDeskUser(CServerContext& context, const std::string& userID) {
    auto users = InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers());
    return InterfaceFrom<Ibus_UserCPtr>(users.GetByUserID(userID));
}

std::int16_t UserMachineType(CServerContext& context, const Ibus_UserCPtr& user) {
    auto machines = InterfaceFrom<Ibus_MachinesCPtr>(context.NetPub.GetMachines());
    auto machine = InterfaceFrom<Ibus_MachineCPtr>(machines.GetByMachineID(user.GetMachineID()));
    return machine ? machine.GetMachineType() : std::int16_t{-1};
}

void SpeakDeskAmount(CServerContext& context, DeskServices& services, CY amount) {
    services.SpeakAmount(context.CYToCents(amount));
}

std::vector<std::string> ReadCfgList(CServerContext& context, const char* section,
                                     const char* keyPrefix, int maxChars) {
    const CorvalaConfig file(context.GetCfgPath());
    const int count = file.ReadInt(section, "Count", 0);
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) {
        const std::string key = keyPrefix + std::to_string(i);
        std::string item = file.ReadText(section, key.c_str(), "", maxChars);
        if (!item.empty()) items.push_back(std::move(item));
    }
    return items;
}

com::Variant FieldOf(const _RecordsetPtr& records, const char* name) {
    return records.GetFields().GetItem(com::Variant::FromUtf8(name)).GetValue();
}

std::string TextOf(const com::Variant& value) {
    return value.vt == VT_BSTR ? com::Utf8FromBstr(value.bstrVal) : std::string();
}

Iret_PaymentDataCPtr PaymentDataOf(const com::ComPtr<IDispatch>& data) {
    com::ComPtr<Iret_PaymentDataC> payment;
    if (!data || FAILED(data.As(payment))) com::RaiseError(E_POINTER);
    return Iret_PaymentDataCPtr(payment);
}

int CardBox(const std::string& text, const std::string& caption, unsigned style) {
    return CardConsoleBox(text, caption, style);
}

bool CardAsk(const std::string& text, const std::string& caption) {
    return CardBox(text, caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

std::string CardText(const char* pattern, const std::string& value) {
    std::string text = pattern;
    text.replace(text.find("%s"), 2, value);
    return text;
}
