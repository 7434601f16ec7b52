#include "system/helper_system.h"

#include <cerrno>

namespace pcsystem {

using helper::BodyReader;
using helper::BodyWriter;
using helper::Verb;

DWORD WindowsErrorOf(int status) {
    switch (status) {
        case 0:
            return NO_ERROR;
        case EPERM:
        case EACCES:
            return ERROR_ACCESS_DENIED;
        case ESRCH:
        case ENOENT:
            return ERROR_NOT_FOUND;
        case EEXIST:
            return ERROR_OBJECT_ALREADY_EXISTS;
        case EINVAL:
            return ERROR_INVALID_PARAMETER;
        case EOPNOTSUPP:
            return ERROR_NOT_SUPPORTED;
        default:
            return ERROR_GEN_FAILURE;
    }
}

HelperSystem::HelperSystem(std::string socketPath, int timeoutMs)
    : client_(std::move(socketPath), timeoutMs) {}

DWORD HelperSystem::ReadRoutes(std::vector<MIB_IPFORWARDROW>& rows) {
    auto answer = client_.Call(Verb::ReadRoutes);
    if (!answer) return ERROR_GEN_FAILURE;
    if (answer->status != 0) return WindowsErrorOf(answer->status);
    BodyReader reader(answer->body);
    if (!reader.Routes(rows)) return ERROR_GEN_FAILURE;
    return NO_ERROR;
}

DWORD HelperSystem::DeleteRoute(const MIB_IPFORWARDROW& row) {
    auto answer = client_.Call(Verb::DeleteRoute, BodyWriter().Route(row).Take());
    return answer ? WindowsErrorOf(answer->status) : ERROR_GEN_FAILURE;
}

DWORD HelperSystem::AddRoute(const MIB_IPFORWARDROW& row) {
    auto answer = client_.Call(Verb::AddRoute, BodyWriter().Route(row).Take());
    return answer ? WindowsErrorOf(answer->status) : ERROR_GEN_FAILURE;
}

bool HelperSystem::PowerOff() {
    auto answer = client_.Call(Verb::PowerOff);
    return answer && answer->status == 0;
}

bool HelperSystem::Reboot() {
    auto answer = client_.Call(Verb::Reboot);
    return answer && answer->status == 0;
}

bool HelperSystem::SetClock(std::int64_t seconds) {
    // The second as two 32-bit halves, low first.
    const auto value = static_cast<std::uint64_t>(seconds);
    auto answer = client_.Call(Verb::SetClock, BodyWriter()
                                                   .U32(static_cast<std::uint32_t>(value))
                                                   .U32(static_cast<std::uint32_t>(value >> 32))
                                                   .Take());
    return answer && answer->status == 0;
}

int HelperSystem::Terminate(DWORD process) {
    auto answer = client_.Call(Verb::TerminateProcess, BodyWriter().U32(process).Take());
    if (!answer) return client_.LastError() != 0 ? client_.LastError() : EIO;
    return answer->status;
}

EmptyResult HelperSystem::Empty(CustomerFolder kind) {
    EmptyResult result;
    // A browser cache can hold many thousands of files.
    constexpr int kEmptyingMs = 120000;
    auto answer = client_.Call(
        Verb::EmptyFolder, BodyWriter().U16(static_cast<std::uint16_t>(kind)).Take(), kEmptyingMs);
    if (!answer) {
        result.error = client_.LastError() != 0 ? client_.LastError() : EIO;
        return result;
    }
    result.error = answer->status;
    BodyReader reader(answer->body);
    reader.U32(result.removed);
    reader.U32(result.failed);
    return result;
}

int HelperSystem::BrowserPolicy(DWORD browserOptions) {
    auto answer = client_.Call(Verb::BrowserPolicy, BodyWriter().U32(browserOptions).Take());
    if (!answer) return client_.LastError() != 0 ? client_.LastError() : EIO;
    return answer->status;
}

int HelperSystem::AutoStart(bool on) {
    auto answer = client_.Call(Verb::AutoStart, BodyWriter().U16(on ? 1 : 0).Take(), 30000);
    if (!answer) return client_.LastError() != 0 ? client_.LastError() : EIO;
    return answer->status;
}

int HelperSystem::DiskGuard(DWORD code, const std::vector<std::uint8_t>& filter) {
    BodyWriter body;
    body.U32(code).U16(static_cast<std::uint16_t>(filter.size()));
    std::vector<std::uint8_t> bytes = body.Take();
    bytes.insert(bytes.end(), filter.begin(), filter.end());
    auto answer = client_.Call(Verb::DiskGuard, bytes, 30000);
    if (!answer) return client_.LastError() != 0 ? client_.LastError() : EIO;
    return answer->status;
}

long HelperSystem::Launch(const std::vector<std::string>& arguments, const std::string& folder) {
    auto answer = client_.Call(Verb::Launch, BodyWriter().Texts(arguments).Text(folder).Take());
    if (!answer) return -(client_.LastError() != 0 ? client_.LastError() : EIO);
    if (answer->status != 0) return -answer->status;
    std::uint32_t process = 0;
    BodyReader reader(answer->body);
    if (!reader.U32(process)) return -EPROTO;
    return static_cast<long>(process);
}

ScopedHelperSystem::ScopedHelperSystem(const std::string& socketPath) {
    auto system = std::make_shared<HelperSystem>(socketPath);
    SetRouteBackend(system);
    SetPowerBackend(system);
    SetCustomerBackend(system);
    SetLockdownBackend(system);
}

ScopedHelperSystem::~ScopedHelperSystem() {
    SetRouteBackend(nullptr);
    SetPowerBackend(nullptr);
    SetCustomerBackend(nullptr);
    SetLockdownBackend(nullptr);
}

}  // namespace pcsystem
