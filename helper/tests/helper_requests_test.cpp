#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "system/helper_client.h"
#include "system_testing/helper_process.h"

using pcsystem::helper::HelperClient;
using pcsystem::helper::Verb;
using system_testing::HelperProcess;
using system_testing::TestFolder;

namespace {

class HelperRequests : public ::testing::Test {
protected:
    void SetUp() override {
        helper_ = std::make_unique<HelperProcess>(NESTIVA_HELPER_PATH, folder_.Path(),
                                                  HelperProcess::Options{});
        ASSERT_TRUE(helper_->Start()) << helper_->Log();
    }

    // A raw connection; the bytes the helper sends back until it closes or 2 s pass.
    std::vector<std::uint8_t> Exchange(const std::vector<std::uint8_t>& bytes, bool* closed) {
        int fd = Connect();
        EXPECT_GE(fd, 0);
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR);
        std::vector<std::uint8_t> answer;
        timeval wait{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        std::uint8_t buffer[256];
        ssize_t got;
        *closed = false;
        while ((got = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
            answer.insert(answer.end(), buffer, buffer + got);
        *closed = got == 0 || (got < 0 && errno == ECONNRESET);
        ::close(fd);
        return answer;
    }

    int Connect() {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, helper_->Socket().c_str());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    TestFolder folder_;
    std::unique_ptr<HelperProcess> helper_;
};

}  // namespace

TEST_F(HelperRequests, UnknownVerbIsUnsupportedAndTheConnectionStays) {
    HelperClient client(helper_->Socket(), 2000);
    auto answer = client.CallRaw(999, pcsystem::helper::kVersion, {});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, EOPNOTSUPP);
    auto later = client.CallRaw(static_cast<std::uint16_t>(Verb::AutoStart) + 1, 1, {});
    ASSERT_TRUE(later);
    EXPECT_EQ(later->status, EOPNOTSUPP);
    auto noOp = client.Call(Verb::NoOp);
    ASSERT_TRUE(noOp);
    EXPECT_EQ(noOp->status, 0);
    EXPECT_EQ(helper_->Log().find("connection closed"), std::string::npos) << helper_->Log();
}

TEST_F(HelperRequests, AnotherVersionIsAnsweredUnsupportedAndClosed) {
    bool closed = false;
    auto frame = pcsystem::helper::EncodeFrame(0, 7, {}, 2);
    frame.insert(frame.end(), frame.begin(), frame.end());  // a second request is never read
    auto answer = Exchange(frame, &closed);
    EXPECT_TRUE(closed);
    ASSERT_EQ(answer.size(), pcsystem::helper::kHeadSize + 4);
    auto head = pcsystem::helper::DecodeHead(answer.data());
    EXPECT_EQ(head.sequence, 7u);
    EXPECT_EQ(head.verb, pcsystem::helper::kAnswerBit);
    pcsystem::helper::BodyReader reader(answer.data() + 12, 4);
    std::int32_t status = 0;
    reader.I32(status);
    EXPECT_EQ(status, EPROTONOSUPPORT);
}

TEST_F(HelperRequests, BadFramesCloseWithoutAnAnswer) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"oversized", pcsystem::helper::EncodeFrame(0, 1, std::vector<std::uint8_t>(70000))},
        {"truncated head", {4, 0, 0}},
        {"truncated body", {8, 0, 0, 0, 1, 0, 2, 0, 1, 0, 0, 0, 1, 2}},
        {"malformed route", pcsystem::helper::EncodeFrame(2, 1, {1, 2, 3})},
        {"no-op with a body", pcsystem::helper::EncodeFrame(0, 1, {0})},
        {"folder kind cut short", pcsystem::helper::EncodeFrame(9, 1, {1})},
    };
    for (const auto& c : cases) {
        bool closed = false;
        auto answer = Exchange(c.bytes, &closed);
        EXPECT_TRUE(closed) << c.what;
        EXPECT_TRUE(answer.empty()) << c.what;
    }
    // The helper serves on.
    HelperClient client(helper_->Socket(), 2000);
    EXPECT_TRUE(client.Call(Verb::NoOp));
}

TEST_F(HelperRequests, PeerOfAnotherUidIsClosedAtOnce) {
    if (!system_testing::IsRoot()) GTEST_SKIP() << "needs root to connect as another uid";
    pid_t child = ::fork();
    if (child == 0) {
        // The connection is made as uid 65534; only the file check still passes as root.
        if (::setresuid(65534, 65534, 0) != 0) ::_exit(3);
        ::setfsuid(0);
        int fd = Connect();
        if (fd < 0) ::_exit(4);
        auto frame = pcsystem::helper::EncodeFrame(0, 1, {});
        ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
        timeval wait{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        std::uint8_t buffer[64];
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        ::_exit(got == 0 || (got < 0 && errno == ECONNRESET) ? 0 : 5);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(helper_->Log().find("refused a peer with uid 65534"), std::string::npos)
        << helper_->Log();
}

TEST_F(HelperRequests, ClientTimesOutOnASilentPeerAndFailsCleanlyWithNone) {
    HelperClient missing(folder_.Path() + "/nobody.sock", 300);
    EXPECT_FALSE(missing.Call(Verb::NoOp));
    EXPECT_EQ(missing.LastError(), ENOENT);

    // A listener that accepts and never answers.
    std::string path = folder_.Path() + "/silent.sock";
    int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::listen(listener, 1);
    HelperClient silent(path, 300);
    auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(silent.Call(Verb::NoOp));
    EXPECT_EQ(silent.LastError(), ETIMEDOUT);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));  // not hung
    ::close(listener);
}

// A bounded fuzz run over the socket: random versions, verbs, lengths and bodies, each on a
// connection of its own. The helper answers or closes, and serves on. Verbs that act (routes,
// power, launch) get only bodies that cannot read as a request.
TEST_F(HelperRequests, RandomFramesNeverStopTheHelper) {
    std::mt19937 random(2026);
    const std::uint16_t harmless[] = {0, 1, 9, 13, 200, 0x7FFF, 0x8000, 0xFFFF};
    for (int run = 0; run < 300; ++run) {
        std::uint16_t verb = harmless[random() % std::size(harmless)];
        std::vector<std::uint8_t> body(random() % 80);
        for (auto& b : body) b = static_cast<std::uint8_t>(random());
        if (random() % 8 == 0) {
            verb = static_cast<std::uint16_t>(2 + random() % 2);  // a route row is 56 bytes
            if (body.size() == 56) body.pop_back();
        }
        std::uint16_t version = random() % 6 == 0 ? static_cast<std::uint16_t>(random()) : 1;
        auto frame =
            pcsystem::helper::EncodeFrame(verb, static_cast<std::uint32_t>(run), body, version);
        if (random() % 5 == 0) {  // a length that lies
            std::uint32_t length = static_cast<std::uint32_t>(random());
            if (random() % 2) length %= 200;
            std::memcpy(frame.data(), &length, 4);
        }
        if (random() % 5 == 0) frame.resize(random() % (frame.size() + 1));
        bool closed = false;
        auto answer = Exchange(frame, &closed);
        ASSERT_TRUE(closed) << "run " << run;
        if (!answer.empty()) {
            ASSERT_GE(answer.size(), pcsystem::helper::kHeadSize + 4) << "run " << run;
            auto head = pcsystem::helper::DecodeHead(answer.data());
            EXPECT_EQ(head.sequence, static_cast<std::uint32_t>(run));
            EXPECT_EQ(head.verb, verb | pcsystem::helper::kAnswerBit);
        }
    }
    HelperClient client(helper_->Socket(), 2000);
    auto answer = client.Call(Verb::NoOp);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 0);
}
