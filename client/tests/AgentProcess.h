// The real agent as a process in a program folder of the test's own: the agent, its helper and
// their libraries installed into it as on a client PC, its settings, registry, runtime folder
// and clock, on a loopback address of the test's own against the server at `server`.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ClientFolder.h"
#include "SimulatedServer.h"
#include "base_testing/wait_until.h"
#include "common_testing/InstalledFolder.h"
#include "common_testing/ProgramProcess.h"
#include "utility/SysUtility.h"

namespace client_testing {

class AgentProcess {
public:
    AgentProcess(ClientFolder& folder, const std::string& agent, const std::string& server)
        : folder_(folder),
          program_({folder.folder, folder.Path("registry.dat"), Runtime(), {}}, "Nestiva") {
        EXPECT_TRUE(process_testing::InstallClientPrograms(folder.folder))
            << "scripts/install.sh failed; see " << process_testing::InstalledTemplateFolder()
            << ".log";
        folder.Put("install.cfg",
                   "[Install]\r\nClientKeyText=abcdefghi1234xy\r\nAgentAddress=" + agent + "\r\n");
        CSysUtility settings;
        settings.SetProgramFolder(folder.folder);
        settings.LoadSettings();
        settings.m_ClientSetting.Server.ServerIPAddr = server;
        settings.m_ClientSetting.Server.ResponseTimeOut = 1;
        settings.m_nVirtualDesk = 1;
        settings.SaveSettings();
        program_.clock = "2026-01-01 08:00:00@1";
    }
    ~AgentProcess() {
        Stop();
        std::error_code ignored;
        std::filesystem::remove_all(Runtime(), ignored);
    }

    // Beside the program folder, as an installation has it: every folder inside is a page.
    std::string Runtime() const { return folder_.folder + ".run"; }

    // Starts one instance; its id.
    pid_t Start() {
        program_.arguments = options;
        program_.prefix = prefix;
        program_.environment = {"NESTIVA_HELPER_SOCKET=" + folder_.Path("no-helper.sock")};
        for (const auto& [name, value] : environment)
            program_.environment.push_back(name + "=" + value);
        return program_.Start() ? program_.Pid() : -1;
    }
    // The exit code within timeoutMs, or -1 while it still runs.
    static int WaitExit(pid_t child, int timeoutMs) {
        return process_testing::ProgramProcess::WaitExit(child,
                                                         std::chrono::milliseconds(timeoutMs));
    }
    // Waits until nestout.txt holds text.
    bool WaitForLog(const std::string& text, int timeoutMs) const {
        return base_testing::WaitUntil(
            [&] { return folder_.Take("nestout.txt").find(text) != std::string::npos; },
            std::chrono::milliseconds(timeoutMs), std::chrono::milliseconds(2));
    }
    // Ends every instance still running (SIGTERM, then SIGKILL).
    void Stop() { program_.StopAll(); }

    // The program's own arguments ("-o").
    std::vector<std::string> options;
    // Run before the program, e.g. "ip netns exec NAME".
    std::vector<std::string> prefix;
    // Set in the agent's environment over the defaults.
    std::vector<std::pair<std::string, std::string>> environment;

private:
    ClientFolder& folder_;
    process_testing::ProgramProcess program_;
};

}  // namespace client_testing
