#include "ipc/window_endpoint.h"

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "event_loop_fixture.h"
#include "ipc/window_messenger.h"
#include "temp_folder.h"
#include "window_directory.h"

namespace {

class WindowEndpointTest : public EventLoopFixture {
protected:
    ipc::WindowEndpoint::Handler Recorder() {
        return [this](const ipc::WindowMessage& message) {
            messages.push_back(message);
            return static_cast<std::intptr_t>(message.wParam * 2);
        };
    }

    TempFolder folder;
    std::vector<ipc::WindowMessage> messages;
};

TEST_F(WindowEndpointTest, SendFromTheWindowsOwnThreadIsHandledAtOnce) {
    ipc::WindowEndpoint window("Corvala", "CorvalaFrame", Recorder(), folder.Path());
    ASSERT_TRUE(window.Open()) << window.Error();
    EXPECT_EQ(ipc::SendWindowMessage(window.Handle(), 0x0400 + 4101, 21, 0, folder.Path()), 42);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, 0x0400u + 4101);
}

TEST_F(WindowEndpointTest, SendFromAnotherThreadWaitsForTheEventLoop) {
    ipc::WindowEndpoint window("Corvala", "CorvalaFrame", Recorder(), folder.Path());
    ASSERT_TRUE(window.Open()) << window.Error();
    std::atomic<bool> done = false;
    std::optional<std::intptr_t> result;
    std::thread sender([&] {
        const char bytes[] = "\xD2\xBB\x00tail";
        result =
            ipc::SendCopyData(window.Handle(), 77, 5160, bytes, sizeof bytes - 1, folder.Path());
        done = true;
    });
    ASSERT_TRUE(RunUntil([&] { return done.load(); }));
    sender.join();
    EXPECT_EQ(result, 154);  // wParam carries the sender's window
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].dwData, 5160u);
    EXPECT_EQ(messages[0].sender, 77u);
    EXPECT_EQ(messages[0].data, std::string("\xD2\xBB\x00tail", 7));
}

TEST_F(WindowEndpointTest, GarbageFromAStrangerIsDroppedAndTheWindowGoesOn) {
    ipc::WindowEndpoint window("Corvala", "CorvalaFrame", Recorder(), folder.Path());
    ASSERT_TRUE(window.Open()) << window.Error();
    int stranger = ipc::WindowDirectory(folder.Path()).Connect(window.Handle());
    ASSERT_GE(stranger, 0);
    ASSERT_EQ(::send(stranger, "GET / HTTP/1.0\r\n\r\n", 18, MSG_NOSIGNAL), 18);
    std::atomic<bool> done = false;
    std::optional<std::intptr_t> result;
    std::thread sender([&] {
        result = ipc::SendWindowMessage(window.Handle(), 1, 5, 0, folder.Path());
        done = true;
    });
    ASSERT_TRUE(RunUntil([&] { return done.load(); }));
    sender.join();
    char byte = 0;
    EXPECT_EQ(::recv(stranger, &byte, 1, 0), 0);  // closed without an answer
    ::close(stranger);
    EXPECT_EQ(result, 10);
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(WindowEndpointTest, ClosedWindowIsWithdrawn) {
    ipc::WindowHandle handle = 0;
    {
        ipc::WindowEndpoint window("Corvala", "CorvalaFrame", Recorder(), folder.Path());
        ASSERT_TRUE(window.Open()) << window.Error();
        handle = window.Handle();
        EXPECT_EQ(ipc::FindWindow("CorvalaFrame", nullptr, folder.Path()), handle);
    }
    EXPECT_FALSE(ipc::IsWindow(handle, folder.Path()));
    EXPECT_EQ(ipc::FindWindow("CorvalaFrame", nullptr, folder.Path()), 0u);
    EXPECT_FALSE(ipc::PostWindowMessage(handle, 3024, 1, 0, folder.Path()));
}

// A socket address holds 108 bytes; an installation deeper than that must still be reached.
TEST_F(WindowEndpointTest, RuntimeFolderDeeperThanASocketAddressStillCarriesMessages) {
    std::filesystem::path deep = folder.Path() / std::string(120, 'd') / std::string(60, 'e');
    std::filesystem::create_directories(deep);
    ipc::WindowEndpoint window("Corvala", "CorvalaFrame", Recorder(), deep);
    ASSERT_TRUE(window.Open()) << window.Error();
    EXPECT_EQ(ipc::FindWindow("CorvalaFrame", nullptr, deep), window.Handle());
    std::atomic<bool> done = false;
    std::optional<std::intptr_t> result;
    std::thread sender([&] {
        result = ipc::SendCopyData(window.Handle(), 9, 5158, "card", 4, deep);
        done = true;
    });
    ASSERT_TRUE(RunUntil([&] { return done.load(); }));
    sender.join();
    EXPECT_EQ(result, 18);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].data, "card");
}

}  // namespace
