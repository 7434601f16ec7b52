// The user events' machine side over real sockets: the lock notice to TCP 18041 of a PC with
// its fallback, and the reports to a monitor on a loopback address of this test.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "LockNotice.h"
#include "NetworkFixture.h"
#include "com/bstr.h"
#include "common_net/IPAddress.h"
#include "common_net/NetCommands.h"
#include "ipc/window_endpoint.h"

namespace {

// A listener on port 18041 of a PC's address that keeps what it was sent.
class NoticeListener {
public:
    explicit NoticeListener(const std::string& address) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(netport::LockNotice);
        ::inet_pton(AF_INET, address.c_str(), &local.sin_addr);
        ok_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
              ::listen(fd_, 5) == 0;
        if (ok_)
            thread_ = std::thread([this] {
                const int peer = ::accept(fd_, nullptr, nullptr);
                if (peer < 0) return;
                unsigned char buffer[512];
                ssize_t n = 0;
                while ((n = ::recv(peer, buffer, sizeof buffer, 0)) > 0)
                    bytes_.insert(bytes_.end(), buffer, buffer + n);
                ::close(peer);
                done_ = true;
            });
    }
    ~NoticeListener() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        if (thread_.joinable()) thread_.join();
    }
    bool Ok() const { return ok_; }
    bool Done() const { return done_; }
    const std::vector<unsigned char>& Bytes() const { return bytes_; }

private:
    int fd_ = -1;
    bool ok_ = false;
    std::atomic<bool> done_{false};
    std::vector<unsigned char> bytes_;
    std::thread thread_;
};

class LockNoticeTest : public NetworkFixture {
protected:
    void SetUp() override {
        Start({{"1", 10}, {"2", 11}});
        events = MakeForwardingSink(*manager, true);
        frame.sink = events.get();
        ASSERT_TRUE(owner.Open()) << owner.Error();
        manager->SetOwnerWindow(owner.Handle());
    }

    // Pays the account through the user object, as a check-out does.
    void CheckOut(const std::string& userID) {
        AutoCheckOut how;
        how.EndTm = timekeeping::NowDate();
        EXPECT_EQ(frame.CheckOutUser(User(userID), how), CheckOutResult::CheckedOut);
    }

    com::ComPtr<IUnknown> events;
    // Stands for the frame: an unreachable PC gets command 2.
    std::vector<std::uintptr_t> unreachable;
    ipc::WindowEndpoint owner{
        "Corvala test frame", "TCorvalaTest", [this](const ipc::WindowMessage& m) {
            if (m.message == 0x0400 + 4113) {
                unreachable.push_back(m.wParam);
                manager->SendCommand(CmdEndSession,
                                     NumToIPAddr(static_cast<std::uint32_t>(m.wParam)), nullptr, 0);
            }
            return std::intptr_t{0};
        }};
};

TEST_F(LockNoticeTest, WithoutAListenerThePcGetsCommandTwo) {
    LogOnNormal("0012", "1", 2, 0, 10);
    Agent("1").Clear();
    CheckOut("0012");
    EXPECT_EQ(Machine("1").GetUsedBy().utf8(), "") << "the event freed the machine";
    ASSERT_TRUE(RunUntil([&] { return !Agent("1").Of(CmdEndSession).empty(); }, 8000));
    ASSERT_EQ(unreachable.size(), 1u);
    EXPECT_EQ(NumToIPAddr(static_cast<std::uint32_t>(unreachable[0])), LoopbackAddress(10));
}

TEST_F(LockNoticeTest, AListeningPcTakesTheNotice) {
    NoticeListener pc(LoopbackAddress(11));
    ASSERT_TRUE(pc.Ok());
    LogOnNormal("0012", "2", 2, 0, 10);
    Agent("2").Clear();
    CheckOut("0012");
    ASSERT_TRUE(RunUntil([&] { return pc.Done(); }, 8000));
    ASSERT_EQ(pc.Bytes().size(), NetPacket::kSize);
    const auto notice = NetPacket::FromBytes(pc.Bytes().data(), pc.Bytes().size());
    EXPECT_EQ(notice->Cmd(), CmdLockNotice);
    EXPECT_EQ(*notice, NetPacket(CmdLockNotice)) << "an all-zero body";
    Drain(300);
    EXPECT_TRUE(unreachable.empty());
    EXPECT_TRUE(Agent("2").Of(CmdEndSession).empty());
}

TEST_F(LockNoticeTest, AnUnknownMachineGetsNoNotice) {
    EXPECT_EQ(manager->LockMachine("nope"), -1);
    Drain(200);
    EXPECT_TRUE(unreachable.empty());
}

TEST_F(LockNoticeTest, TheMonitorHearsOfRegistrationsAndReleases) {
    TestAgent monitor(LoopbackAddress(50));
    ASSERT_TRUE(monitor.Bound());

    // Unset: nothing at all.
    for (const char* unset : {"", "0.0.0.0"}) {
        context->GASoftIPAddr = unset;
        EXPECT_EQ(manager->SendMachineUseToGASoft("1"), -1);
    }
    context->GASoftIPAddr = LoopbackAddress(50);

    // A normal user without a complete registration is not reported; a staff user is.
    LogOnNormal("0012", "1", 2, 0, 10);
    EXPECT_EQ(manager->SendRegisterInfoToGASoft("1"), -1);
    const auto users = InterfaceFrom<Ibus_UsersCPtr>(context->NetPub.GetUsers());
    users.AddStafferUser("S01", context->StafferUserTypeName, timekeeping::NowDate(),
                         context->ConnControl.get());
    context->StaffCertificateID = "1234567890123456789012";  // cut to 18
    ASSERT_GE(User("S01").Logon(nullptr, Machine("2").get(), "", context->ConnControl.get()), 0);
    EXPECT_EQ(manager->SendRegisterInfoToGASoft("2"), 0);
    ASSERT_TRUE(RunUntil([&] { return !monitor.Of(CmdGASoftRegisterInfo).empty(); }));
    const NetPacket registration = monitor.Of(CmdGASoftRegisterInfo)[0];
    EXPECT_EQ(registration.IntelInt32(0),
              static_cast<std::int32_t>(IPAddrToNum(LoopbackAddress(11))));
    EXPECT_EQ(registration.Text(4, 11), "S01");
    EXPECT_EQ(registration.Text(15, 3), "11");
    EXPECT_EQ(registration.Text(18, 19), "123456789012345678");
    EXPECT_EQ(registration.Text(37, 31), "工作人员");

    // The release: code 49 with the address, or 50 with the departing user too.
    EXPECT_EQ(manager->SendMachineUseToGASoft("1"), 0);
    ASSERT_TRUE(RunUntil([&] { return !monitor.Of(CmdGASoftMachineLock).empty(); }));
    EXPECT_EQ(monitor.Of(CmdGASoftMachineLock)[0].Text(0, 17), LoopbackAddress(10));
}

}  // namespace
