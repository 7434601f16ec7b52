// The workers beside the desk: the voice of amounts, network time, member photos.
#include "Workers.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "ftp_server_fixture.h"
#include "shell/recording_sound_player.h"

namespace {

// Checks the amount voice, network time and member photos with doubles at their outer edges: a
// sound player that records, a clock that stores what it is set to, UDP time services on loopback
// addresses and a local FTP server. The time tests hand SyncNetworkTime a list of addresses, a
// TimeService thread answers on port 37, and the result is compared with what RecordingClock
// received. The sound player and the photo server are settings of the whole process, so the tests
// that set them also reset them.
TEST(SpeakAmount, SpeaksTheFilesOfTheAmountInOrder) {
    struct Case {
        std::int32_t cents;
        std::vector<int> files;
    };
    // Zero gives an empty list, without even the leading 100, and an amount below zero leads with
    // 101 instead. A run of empty places inside the yuan gives a single 0: in 1,005.00 both the
    // hundreds and the tens are empty, yet the list is 1, 16, 0, 5, 13.
    const Case cases[] = {
        {0, {}},
        {1000, {100, 14, 13}},                // 10.00: no "one" before the tens
        {100500, {100, 1, 16, 0, 5, 13}},     // 1,005.00
        {10005, {100, 1, 15, 13, 0, 5, 11}},  // 100.05: the yuan word all the same
        {105, {100, 1, 13, 0, 5, 11}},        // 1.05
        {11500, {100, 1, 15, 14, 5, 13}},     // 115.00
        {50, {100, 5, 12}},                   // 0.50
        {-250, {101, 2, 13, 5, 12}},          // -2.50
        {5, {100, 5, 11}},                    // 0.05
        {2000000, {100, 2, 17, 13}},          // 20,000.00
        {1234567, {100, 1, 17, 2, 16, 3, 15, 4, 14, 5, 13, 6, 12, 7, 11}},
    };
    for (const auto& c : cases) EXPECT_EQ(SpeakAmountFiles(c.cents), c.files) << c.cents;
}

TEST(SpeakAmount, PlaysEachFileToItsEndAndPromptsDoNotWait) {
    auto player = std::make_shared<shell::RecordingSoundPlayer>();
    shell::SetSoundPlayer(player);
    SpeakAmount(-250);
    PlaySoundFileAsync(800);
    // Takes the double out again for later tests. The local shared pointer keeps it alive for the
    // check below.
    shell::SetSoundPlayer(nullptr);
    using P = shell::RecordingSoundPlayer::Played;
    EXPECT_EQ(
        player->Sounds(),
        (std::vector<P>{{101, true}, {2, true}, {13, true}, {5, true}, {12, true}, {800, false}}));
}

// Stores each time it is given and reports success, so a test sees both how often the clock was
// set and to what, while the machine's own clock stays as it is.
class RecordingClock final : public ClockSetter {
public:
    bool SetLocalTime(std::time_t time) override {
        times.push_back(time);
        return true;
    }
    std::vector<std::time_t> times;
};

// A loopback address of this test process alone, for the fixed port 37.
std::string OwnAddress(int n) {
    // The low 16 bits of the process id make the middle two numbers, so test processes running
    // side by side seldom meet on port 37. Process 4660 (0x1234) with n = 1 gives 127.18.52.1.
    const auto pid = static_cast<unsigned>(getpid());
    return "127." + std::to_string((pid >> 8) & 255) + "." + std::to_string(pid & 255) + "." +
           std::to_string(n);
}

int BoundUdp(const std::string& address, unsigned port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // Port 0 lets the system choose a free port, as the stranger does. A failed bind gives -1,
    // which for port 37 usually means the right to bind low ports is lacking.
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A time service of RFC 868 on one address: answers the first request with `answer` bytes,
// after a stranger on another address sent the client a forged time.
class TimeService {
public:
    TimeService(const std::string& address, std::string answer, const std::string& stranger = {})
        : fd_(BoundUdp(address, 37)) {
        if (fd_ < 0) return;
        // The strings are captured by value because the constructor's arguments may be gone before
        // a request comes. The thread serves one request and ends.
        thread_ = std::thread([this, answer, stranger] {
            char request[16];
            sockaddr_in client{};
            socklen_t length = sizeof client;
            const ssize_t got = ::recvfrom(fd_, request, sizeof request, 0,
                                           reinterpret_cast<sockaddr*>(&client), &length);
            if (got <= 0) return;
            requests = static_cast<int>(got);
            if (!stranger.empty()) {
                const int other = BoundUdp(stranger, 0);
                const unsigned char forged[4] = {0x01, 0x02, 0x03, 0x04};
                ::sendto(other, forged, 4, 0, reinterpret_cast<sockaddr*>(&client), length);
                ::close(other);
                // Gives the forged time a head start, so a client that took the first datagram to
                // arrive would be caught with it.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            ::sendto(fd_, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&client),
                     length);
        });
    }
    ~TimeService() {
        // The shutdown wakes a thread still waiting in recvfrom, as with a server that was not
        // asked; without it the join would hang. The descriptor is closed after the join, so the
        // thread cannot touch a number reused by another socket.
        if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    bool Up() const { return fd_ >= 0; }
    // The size in bytes of the first request, 0 as long as none has come.
    int requests = 0;

private:
    int fd_;
    std::thread thread_;
};

// 2026-03-14 01:30:00 UTC in the Time Protocol's count of seconds since 1900.
constexpr std::uint32_t kUnixTime = 1773451800u;
std::string TimeBytes(std::uint32_t unix) {
    // The sum still fits 32 bits: 1773451800 + 2208988800 = 3982440600, sent high byte first as ED
    // 5F 38 98.
    const std::uint32_t t = unix + 2208988800u;
    return std::string{char(t >> 24), char(t >> 16), char(t >> 8), char(t)};
}

TEST(SyncNetworkTime, TakesTheAnswerOfTheServerAskedAndIgnoresAStranger) {
    TimeService service(OwnAddress(1), TimeBytes(kUnixTime), OwnAddress(2));
    if (!service.Up()) GTEST_SKIP() << "port 37 needs the right to bind low ports";
    RecordingClock clock;
    EXPECT_EQ(SyncNetworkTime({OwnAddress(1)}, clock), kUnixTime);
    EXPECT_EQ(clock.times, std::vector<std::time_t>{kUnixTime});
}

TEST(SyncNetworkTime, SkipsSilentAndEmptyServersAndLeavesTheClockWhenNoneAnswers) {
    TimeService empty(OwnAddress(3), "");
    TimeService good(OwnAddress(5), TimeBytes(kUnixTime));
    // Its time is 99 seconds ahead, so the result would show it if the search went on past the
    // first good answer.
    TimeService later(OwnAddress(6), TimeBytes(kUnixTime + 99));
    if (!empty.Up() || !good.Up()) GTEST_SKIP() << "port 37 needs the right to bind low ports";
    const int silent = BoundUdp(OwnAddress(4), 37);  // bound, never answers
    RecordingClock clock;
    EXPECT_EQ(
        SyncNetworkTime({OwnAddress(4), OwnAddress(3), OwnAddress(5), OwnAddress(6)}, clock, 1500),
        kUnixTime);
    EXPECT_EQ(clock.times.size(), 1u);
    EXPECT_EQ(later.requests, 0);

    RecordingClock untouched;
    // Nobody at these: refused or silent, the clock stays.
    EXPECT_EQ(SyncNetworkTime({OwnAddress(7), OwnAddress(4)}, untouched, 200), 0u);
    EXPECT_TRUE(untouched.times.empty());
    ::close(silent);
}

TEST(SyncNetworkTime, TheServersComeFromTheInstallationOrTheDefaultFive) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("corvala-servers-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // Without an install.cfg in the folder the default list is given. With one, its list replaces
    // the defaults, the blanks around the commas are dropped and a port stays with its address.
    EXPECT_EQ(ConfiguredTimeServers(folder.string()).size(), 5u);
    std::ofstream(folder / "install.cfg")
        << "[Install]\r\nTimeServers= 127.0.0.2:3737 , 127.0.0.3\r\n";
    EXPECT_EQ(ConfiguredTimeServers(folder.string()),
              (std::vector<std::string>{"127.0.0.2:3737", "127.0.0.3"}));
    std::filesystem::remove_all(folder);
}

class MemberPhoto : public ::testing::Test {
protected:
    void SetUp() override {
        server.Start();
        folder = std::filesystem::temp_directory_path() /
                 ("corvala-photo-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder / "Photos");
        SetPhotoServer(server.Address() + ":" + std::to_string(server.Port()), server.User(),
                       server.Password());
    }
    void TearDown() override {
        SetPhotoServer("", "", "");
        std::filesystem::remove_all(folder);
    }
    // Gives an empty string for a file that is not there, so a comparison with the expected bytes
    // also proves that the file exists.
    std::string Photo(const std::string& name) {
        std::ifstream in(folder / "Photos" / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    FtpServer server;
    std::filesystem::path folder;
};

TEST_F(MemberPhoto, IsFetchedByTheNumberAndStoredUnderTheNumberAsShown) {
    std::ofstream(server.Home() + "/12345.jpg", std::ios::binary) << "photo of 12345";
    // This number is above 2147483647, so it would not survive a conversion to a signed 32-bit
    // integer on its way to the file name.
    std::ofstream(server.Home() + "/4123456789.jpg", std::ios::binary) << "photo of ten digits";
    EXPECT_TRUE(DownloadMemberPhoto("0012345", folder.string()));
    EXPECT_EQ(Photo("0012345.jpg"), "photo of 12345");
    EXPECT_TRUE(DownloadMemberPhoto("4123456789", folder.string()));
    EXPECT_EQ(Photo("4123456789.jpg"), "photo of ten digits");
}

TEST_F(MemberPhoto, AMissingPhotoOrNoServerLeavesNoFile) {
    EXPECT_FALSE(DownloadMemberPhoto("777", folder.string()));
    SetPhotoServer("", "", "");
    std::ofstream(server.Home() + "/12345.jpg", std::ios::binary) << "photo";
    EXPECT_FALSE(DownloadMemberPhoto("12345", folder.string()));
    EXPECT_TRUE(std::filesystem::is_empty(folder / "Photos"));
}

}  // namespace
