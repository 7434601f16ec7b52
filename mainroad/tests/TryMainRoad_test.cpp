// scripts/try-main-road.sh as the README gives it, beside a desk that ./run.sh serves on the
// first VNC port: the road takes the next two free ports, says which, and runs to its end.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "MainRoadCafe.h"
#include "system_testing/x_server.h"

namespace {

namespace fs = std::filesystem;

// A socket listening on 127.0.0.1:port, as the desk's x11vnc does; -1 when the port is taken.
int Listen(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(s, 1) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

TEST(TryMainRoad, BesideADeskOnTheFirstPortTakesTheNextFreeOnesAndSaysSo) {
    if (const std::string why = mainroad::MainRoadCafe::Unavailable(); !why.empty())
        GTEST_SKIP() << why;
    if (!system_testing::OnPath("x11vnc")) GTEST_SKIP() << "x11vnc is not installed";
    // Three free ports in a row from one of this process's own; the desk holds the first.
    int first = 20000 + (::getpid() % 2000) * 8, desk = -1;
    for (; first < 40000; first += 8) {
        desk = Listen(first);
        const int a = Listen(first + 1), b = Listen(first + 2);
        const bool free = desk >= 0 && a >= 0 && b >= 0;
        if (a >= 0) ::close(a);
        if (b >= 0) ::close(b);
        if (free) break;
        if (desk >= 0) ::close(desk);
    }
    ASSERT_GE(desk, 0);
    const fs::path scratch =
        fs::temp_directory_path() / ("try-main-road-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    const std::string command =
        "cd '" NESTIVA_SOURCE_DIR "' && env NESTIVA_BUILD_DIR='" NESTIVA_BUILD_DIR
        "' NESTIVA_VNC_PORT=" +
        std::to_string(first) + " NESTIVA_MAINROAD_PACE_MS=0 NESTIVA_MAINROAD_SHOTS='" +
        scratch.string() + "' scripts/try-main-road.sh > '" + (scratch / "road.log").string() +
        "' 2>&1";
    const int status = std::system(command.c_str());
    ::close(desk);
    std::ifstream in(scratch / "road.log");
    const std::string log((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(status, 0) << log;
    EXPECT_NE(log.find("using " + std::to_string(first + 1) + " and " + std::to_string(first + 2)),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("watch the desk on 127.0.0.1:" + std::to_string(first + 1)),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("[  PASSED  ] 1 test"), std::string::npos) << log;
    fs::remove_all(scratch);
}

}  // namespace
