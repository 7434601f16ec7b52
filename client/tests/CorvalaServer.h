// The real server Corvala as a process of the test's own, for the agent's end-to-end tests:
// its own program folder (CorvalaFolder: registry, databases) and runtime folder, a fixed clock,
// no operator (every message box logged and answered with its first button), its request
// server and datagram receiver on a loopback address of the test's own, and the PCs of the
// test in its machine table.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CorvalaFolder.h"
#include "SimulatedServer.h"
#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"
#include "common_settings/ClientSetting.h"
#include "profile/private_profile.h"
#include "registry/registry.h"

namespace client_testing {

// A PC of the server's machine table.
struct CorvalaMachine {
    std::string machineID;
    std::string address;
};

// The server's own address (ClientSetting.ServerIPAddr, where its sockets are bound) and its
// machine table, written to the folder's corvala.cfg.
inline void WriteNetwork(const CorvalaFolder& folder, const std::string& address,
                         const std::vector<CorvalaMachine>& machines) {
    const std::string cfg = folder.CfgPath();
    auto client = settings::ClientSetting::Defaults(0, "Nestiva");
    client.ServerIPAddr = address;
    const auto bytes = client.Encode();
    WritePrivateProfileStruct("ClientSetting", "ClientSetting", bytes.data(), bytes.size(),
                              cfg.c_str());
    WritePrivateProfileString("IPAddr", "Num", std::to_string(machines.size()).c_str(),
                              cfg.c_str());
    for (std::size_t i = 0; i < machines.size(); ++i) {
        std::array<unsigned char, 42> row{};
        std::memcpy(row.data(), machines[i].machineID.data(),
                    std::min<std::size_t>(machines[i].machineID.size(), 16));
        std::memcpy(row.data() + 17, machines[i].address.data(),
                    std::min<std::size_t>(machines[i].address.size(), 16));
        WritePrivateProfileStruct("IPAddr", ("IP" + std::to_string(i)).c_str(), row.data(),
                                  row.size(), cfg.c_str());
    }
}

// Request 22 as the lock bar's log-on sends it.
inline NetPacket LogonRequest(const std::string& number, const std::string& password) {
    NetPacket request(CmdLogon);
    request.SetText(0, 17, number);
    request.SetText(17, 17, password);
    return request;
}

class CorvalaServer {
public:
    using Machine = CorvalaMachine;

    // The folder is made at once.
    CorvalaServer(std::string address, std::vector<Machine> machines)
        : address_(std::move(address)), machines_(std::move(machines)) {
        // The folder points this process's registry and runtime at itself; the caller's stay.
        const std::string callerRegistry = registry::Path();
        std::vector<std::pair<std::string, std::optional<std::string>>> environment;
        for (const char* name : {"NESTIVA_REGISTRY", "NESTIVA_RUNTIME", "NESTIVA_GCARD_SETTINGS"}) {
            const char* value = std::getenv(name);
            environment.emplace_back(name,
                                     value ? std::optional<std::string>(value) : std::nullopt);
        }
        folder_ = std::make_unique<CorvalaFolder>();
        for (const auto& [name, value] : environment) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        registry::SetPath(callerRegistry);
        WriteNetwork(*folder_, address_, machines_);
        // The runtime folder short, so the window endpoints' socket paths fit.
        std::string runtime = "/tmp/nvr-XXXXXX";
        if (::mkdtemp(runtime.data())) runtime_ = runtime;
    }
    ~CorvalaServer() {
        Stop();
        if (!runtime_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(runtime_, ignored);
        }
        const std::string callerRegistry = registry::Path();
        folder_.reset();
        registry::SetPath(callerRegistry);
    }
    CorvalaServer(const CorvalaServer&) = delete;
    CorvalaServer& operator=(const CorvalaServer&) = delete;

    CorvalaFolder& Folder() { return *folder_; }
    const std::string& Address() const { return address_; }
    std::string MessageLog() const { return folder_->Take("messages.log"); }

    // A stored-value member on file with 100 yuan, before Start.
    bool AddMember(const std::string& id, const std::string& password) {
        return folder_->Execute(
            "Member.mdb",
            "INSERT INTO MemTab_Member(MemberID, MemberType, Name, Pswd, OpenDate, RemainMoney, "
            "PubTitle) VALUES('" +
                id + "', '会员', '韩梅', '" + password + "', 46000, 1000000, '网吧');" +
                "INSERT INTO MemTab_LimitTm(MemberID, BeginTm, EndTm, Flag) VALUES('" + id +
                "', 46000, 0, 0)");
    }

    // Starts the program and waits until its request server takes connections.
    bool Start(int timeoutMs = 60000) {
        std::vector<std::string> env = {
            "QT_QPA_PLATFORM=offscreen",
            "TZ=Asia/Shanghai",
            "NESTIVA_CLOCK=" + clock,
            "NESTIVA_REGISTRY=" + folder_->RegistryPath(),
            "NESTIVA_RUNTIME=" + runtime_,
            "NESTIVA_GCARD_SETTINGS=" + folder_->PathOf("gcard.cfg"),
            "NESTIVA_MESSAGE_LOG=" + folder_->PathOf("messages.log"),
            "HOME=" + folder_->Path(),
            "PATH=/usr/bin:/bin",
        };
        env.insert(env.end(), environment.begin(), environment.end());
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = folder_->PathOf("Corvala");
        char* argv[] = {program.data(), nullptr};
        // Nothing of the test's open files and sockets goes with it.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
        const int spawned =
            ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            if (Accepts()) return true;
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    bool Running() {
        int status = 0;
        return pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == 0;
    }
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid_ = 0;
    }

    // One request from a PC's address, as its agent would send it; the reply, if any came.
    std::optional<NetPacket> Ask(const std::string& from, const NetPacket& request) const {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return std::nullopt;
        sockaddr_in local = Endpoint(from, 0), target = Endpoint(address_, netport::Request);
        std::optional<NetPacket> reply;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
            ::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0 &&
            ::send(fd, request.Bytes(), NetPacket::kSize, MSG_NOSIGNAL) ==
                static_cast<ssize_t>(NetPacket::kSize)) {
            unsigned char bytes[NetPacket::kSize];
            reply = NetPacket::FromBytes(bytes, ReadWhole(fd, bytes, sizeof bytes, 10000));
        }
        ::close(fd);
        return reply;
    }

    // Waits until the condition holds, checking every few milliseconds.
    template <class Condition>
    static bool WaitUntil(Condition condition, int timeoutMs = 10000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // The server's own clock (NESTIVA_CLOCK), set before Start.
    std::string clock = "2026-03-14 09:30:00@1";
    // More of the server's environment ("NAME=value"), set before Start.
    std::vector<std::string> environment;

private:
    // One connection to the request port; the server closes it, as nothing is asked.
    bool Accepts() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        sockaddr_in target = Endpoint(address_, netport::Request);
        const bool accepted =
            ::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0;
        ::close(fd);
        return accepted;
    }

    std::string address_;
    std::vector<Machine> machines_;
    std::unique_ptr<CorvalaFolder> folder_;
    std::string runtime_;
    pid_t pid_ = 0;
};

}  // namespace client_testing
