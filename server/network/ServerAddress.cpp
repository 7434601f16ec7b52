#include "ServerAddress.h"

#include "CServerContext.h"

std::string ServerBindAddress(const CServerContext& context) {
    return context.ClientSetting.ServerIPAddr;
}
