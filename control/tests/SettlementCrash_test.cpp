// Killing the server inside a settlement or an opening: the commit-point walk of every kind and
// a bounded random-kill loop, each kill followed by a restart (the user table's Init) and the
// books checked against the invariant of control/users/Settlement.h.
//
// The server is a forked child with its own four connections and user table; the ADO stand-in
// ends it with SIGKILL at the N-th commit (NESTIVA_KILL_AFTER_COMMIT / _BEFORE_COMMIT). Each
// case uses a fresh account, so the books before it are known and only its change is compared.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <set>

#include "Feldspin.h"
#include "MemberTestSupport.h"
#include "ProcessTag.h"
#include "users/PayJournal.h"

namespace {

using database::DatabaseKind;

// The server's side of a child: connections, table and duty of its own.
struct Server {
    com::ComPtr<_Connection> control, business, commodity, member;
    com::ComPtr<Ibus_UsersC> users;
    com::ComPtr<IDispatch> netPub;
    com::ComPtr<DutyDouble> duty{new DutyDouble()};

    com::ComPtr<Ibus_UserC> User(const std::string& id) const {
        com::Variant found;
        users->GetByUserID(com::Bstr(id), found.Out());
        com::ComPtr<Ibus_UserC> user;
        if (found.vt == VT_DISPATCH && found.pdispVal)
            com::ComPtr<IDispatch>(found.pdispVal).As(user);
        return user;
    }
};

// What one case does to the books, in the server: a settlement or an opening.
using Act = std::function<HRESULT(Server&, const std::string& id)>;

// Sums and counts of the four databases and the journal; a case compares their change.
using Books = std::map<std::string, long long>;

Books Change(const Books& before, const Books& after) {
    Books change;
    for (const auto& [key, value] : after) {
        auto at = before.find(key);
        long long delta = value - (at == before.end() ? 0 : at->second);
        if (delta != 0) change[key] = delta;
    }
    return change;
}

std::string Describe(const Books& books) {
    std::string text;
    for (const auto& [key, value] : books) text += key + "=" + std::to_string(value) + " ";
    return text.empty() ? "(nothing)" : text;
}

enum class Kill { After, Before };

class SettlementCrash : public MembersTest {
protected:
    std::string Prefix() const { return ProcessTag() + "-"; }
    std::string NextNumber() { return Prefix() + std::to_string(++accounts_); }

    // Runs the server in a child: its start (Init), then `act` unless null. The exit status:
    // -1 killed, else 0 for an act that succeeded.
    int RunServer(const Act& act, const std::string& id, Kill kill = Kill::After, long at = 0) {
        std::fflush(nullptr);
        pid_t child = ::fork();
        if (child == 0) {
            ::unsetenv("NESTIVA_KILL_AFTER_COMMIT");
            ::unsetenv("NESTIVA_KILL_BEFORE_COMMIT");
            if (at > 0)
                ::setenv(kill == Kill::After ? "NESTIVA_KILL_AFTER_COMMIT"
                                             : "NESTIVA_KILL_BEFORE_COMMIT",
                         std::to_string(at).c_str(), 1);
            int status = 3;
            {
                Server server;
                server.control = folder_.Open(DatabaseKind::Control);
                server.business = folder_.Open(DatabaseKind::Business);
                server.commodity = folder_.Open(DatabaseKind::Commodity);
                server.member = folder_.Open(DatabaseKind::Member);
                com::ComPtr<Ibus_NetPubC> netPub;
                com::CreateInstance(CLSID_bus_NetPubC, netPub);
                com::Variant users;
                if (netPub) netPub->get_Users(users.Out());
                if (users.vt == VT_DISPATCH && users.pdispVal)
                    com::ComPtr<IDispatch>(users.pdispVal).As(server.users);
                if (server.users &&
                    SUCCEEDED(server.users->Init(server.control.get(), server.member.get())))
                    status = act ? (SUCCEEDED(act(server, id)) ? 0 : 2) : 0;
            }
            ::_exit(status);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 4;
    }

    long long Number(DatabaseKind kind, const std::string& statement) {
        auto rows = Select(kind, statement);
        if (rows.empty() || rows[0].begin()->second == "<null>") return 0;
        // Money in 1/10,000, exact for these sums.
        return std::llround(std::stod(rows[0].begin()->second) * 10000);
    }
    std::set<std::string> CheckOutIDs(DatabaseKind kind, const std::string& table) {
        std::set<std::string> ids;
        for (auto& row : Select(kind, "SELECT CheckOutID FROM " + table))
            ids.insert(row["CheckOutID"]);
        return ids;
    }
    long long JournalRecords() {
        std::ifstream file(PayDataPath(), std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(file)), {});
        const std::string prefix = Prefix();
        long long found = 0;
        for (std::size_t at = 0; at + kPayDataRecordSize <= content.size();
             at += kPayDataRecordSize)
            if (content.compare(at, prefix.size(), prefix) == 0) ++found;
        return found;
    }

    Books Read() {
        const struct {
            DatabaseKind kind;
            const char* name;
            const char* statement;
        } measures[] = {
            {DatabaseKind::Control, "accounts", "SELECT Count(*) FROM CurTab_UserProp"},
            {DatabaseKind::Control, "segments", "SELECT Count(*) FROM CurTab_UseHistory"},
            {DatabaseKind::Control, "goods", "SELECT Count(*) FROM CurTab_Commodity"},
            {DatabaseKind::Control, "records", "SELECT Count(*) FROM CurTab_Settlement"},
            {DatabaseKind::Control, "prepaid", "SELECT SUM(AdvPaymentCash) FROM CurTab_UserProp"},
            {DatabaseKind::Control, "prepaidRsv", "SELECT SUM(AdvPaymentRsv) FROM CurTab_UserProp"},
            {DatabaseKind::Control, "timerTypes", "SELECT SUM(TimerType) FROM CurTab_UserProp"},
            {DatabaseKind::Business, "userInfo", "SELECT Count(*) FROM BusTab_User"},
            {DatabaseKind::Business, "useHistory", "SELECT Count(*) FROM BusTab_UseHistory"},
            {DatabaseKind::Business, "cashIncome", "SELECT Count(*) FROM BusTab_CashIncome"},
            {DatabaseKind::Business, "income", "SELECT SUM(ResultMoney) FROM BusTab_CashIncome"},
            {DatabaseKind::Business, "incomeFact", "SELECT SUM(FactMoney) FROM BusTab_CashIncome"},
            {DatabaseKind::Business, "rsvIncome", "SELECT SUM(SubMoney) FROM BusTab_RsvIncome"},
            {DatabaseKind::Business, "badDebts", "SELECT Count(*) FROM BusTab_BadDebts"},
            {DatabaseKind::Business, "staffUse", "SELECT Count(*) FROM BusTab_StafferUse"},
            {DatabaseKind::Commodity, "sold", "SELECT SUM(Quantity) FROM ComTab_Sell"},
            {DatabaseKind::Commodity, "stock", "SELECT SUM(Quantity) FROM ComTab_Storage"},
            {DatabaseKind::Member, "memberEvents", "SELECT Count(*) FROM MemTab_History"},
            {DatabaseKind::Member, "memberEventMoney",
             "SELECT SUM(EventMoney) FROM MemTab_History"},
            {DatabaseKind::Member, "rsvConsumed", "SELECT Count(*) FROM MemTab_RsvConsume"},
            {DatabaseKind::Member, "balances", "SELECT SUM(RemainMoney) FROM MemTab_Member"},
            {DatabaseKind::Member, "points", "SELECT SUM(Flag) FROM MemTab_LimitTm"},
        };
        Books books;
        for (const auto& m : measures) books[m.name] = Number(m.kind, m.statement);
        // Counts are not money: undo the scale.
        for (auto& [key, value] : books)
            if (key != "income" && key != "incomeFact" && key != "rsvIncome" && key != "prepaid" &&
                key != "prepaidRsv" && key != "balances" && key != "memberEventMoney")
                value /= 10000;
        std::set<std::string> ids = CheckOutIDs(DatabaseKind::Business, "BusTab_User");
        ids.merge(CheckOutIDs(DatabaseKind::Business, "BusTab_UseHistory"));
        ids.merge(CheckOutIDs(DatabaseKind::Commodity, "ComTab_Sell"));
        books["checkOutIDs"] = static_cast<long long>(ids.size());
        books["journal"] = JournalRecords();
        return books;
    }

    // Everything but the Control database's own rows of open accounts.
    static bool NothingBooked(const Books& change) {
        for (const auto& [key, value] : change)
            if (key != "segments" && key != "goods") return false;
        return true;
    }

    // The whole walk of one case: its change unkilled, then a kill at every commit point in
    // turn, each restarted and, when the account is still open, settled by the restarted
    // server; every kill must end in the same change of the books. Returns the commit points.
    int Walk(const char* name, const std::function<void(const std::string&)>& prepare,
             const Act& act, Kill kill = Kill::After) {
        const std::string reference = NextNumber();
        prepare(reference);
        Books before = Read();
        EXPECT_EQ(RunServer(act, reference), 0) << name;
        const Books expected = Change(before, Read());
        EXPECT_FALSE(expected.empty()) << name;

        int points = 0;
        for (long at = 1; at < 64; ++at) {
            const std::string id = NextNumber();
            prepare(id);
            before = Read();
            int result = RunServer(act, id, kill, at);
            if (result != -1) {
                EXPECT_EQ(result, 0) << name << " past its last commit";
                EXPECT_EQ(Change(before, Read()), expected) << name << " unkilled";
                break;
            }
            ++points;
            EXPECT_EQ(RunServer(nullptr, ""), 0) << name << ": restart after commit " << at;
            Books change = Change(before, Read());
            EXPECT_EQ(change.count("records"), 0u) << name << ": a record outlived the restart";
            if (change != expected) {
                // Invariant (a): the account is open with nothing booked; it settles once.
                EXPECT_TRUE(NothingBooked(change))
                    << name << " killed at commit " << at << ": " << Describe(change)
                    << "\n  expected " << Describe(expected);
                EXPECT_EQ(RunServer(act, id), 0) << name << ": settling the rebuilt account";
                change = Change(before, Read());
            }
            EXPECT_EQ(change, expected)
                << name << " killed at commit " << at << ": " << Describe(change) << "\n  expected "
                << Describe(expected);
        }
        return points;
    }

    // Accounts as the desk opens them, through the parent's own table.
    void OpenNormalWithUse(const std::string& id) {
        ASSERT_EQ(users_->AddNormalUser(com::Bstr(id), com::Bstr("普通用户"), TestDayDate(9), 0, 0,
                                        Yuan(10), 2, control_.get()),
                  S_OK);
        com::ComPtr<Ibus_UserC> user = User(id.c_str());
        ASSERT_TRUE(user);
        com::ComPtr<IDispatch> pc = Machine("M01", 1);
        SHORT result = 0;
        // A second segment.
        ASSERT_EQ(user->ChangeUseMode(1, pc.get(), 1, control_.get(), &result), S_OK);
        AddGoods(id, "Cola", 3, 2, true);
        AddGoods(id, "Tea", 2, 1, false);
    }
    void AddGoods(const std::string& id, const char* name, double price, SHORT quantity,
                  bool stockKept) {
        com::ComPtr<Idb_ServiceConsumeC> goods;
        ASSERT_EQ(com::CreateInstance(CLSID_db_ServiceConsumeC, goods), S_OK);
        ASSERT_EQ(goods->Add(com::Bstr(id), com::Bstr(name), Yuan(price), quantity,
                             stockKept ? VARIANT_TRUE : VARIANT_FALSE, control_.get()),
                  S_OK);
    }
    void OpenMemberWithGoods(const std::string& id) {
        AddMember(id.c_str(), "pw", 100, 0, 3);
        ASSERT_EQ(
            users_->AddMemberUser(com::Bstr(id), com::Bstr("金卡"), TestDayDate(9), 0, 0, Yuan(5),
                                  Yuan(20), 2, duty_.get(), control_.get(), member_.get()),
            S_OK);
        AddGoods(id, "Cola", 3, 1, true);
        AddGoods(id, "Chips", 4, 1, false);
    }

    static HRESULT PayNormal(Server& s, const std::string& id) {
        com::ComPtr<Ibus_UserC> user = s.User(id);
        if (!user) return E_FAIL;
        return user->Payment(s.duty.get(), s.control.get(), s.business.get(), s.commodity.get(),
                             s.member.get(), Yuan(12), Yuan(0), Yuan(0), Yuan(4), Yuan(8), Yuan(0),
                             Yuan(2), Yuan(5));
    }
    static HRESULT PayMember(Server& s, const std::string& id) {
        com::ComPtr<Ibus_UserC> user = s.User(id);
        if (!user) return E_FAIL;
        return user->Payment(s.duty.get(), s.control.get(), s.business.get(), s.commodity.get(),
                             s.member.get(), Yuan(1), Yuan(20), Yuan(6), Yuan(13), Yuan(7),
                             Yuan(-6), Yuan(1), Yuan(1));
    }
    static HRESULT FixTime(Server& s, const std::string& id) {
        com::ComPtr<Ibus_UserC> user = s.User(id);
        if (!user) return E_FAIL;
        LONG rt = 0;
        return user->ToFixedTm(s.duty.get(), s.control.get(), s.business.get(), s.commodity.get(),
                               s.member.get(), Yuan(12), Yuan(3), Yuan(2), Yuan(4), Yuan(8),
                               Yuan(-2), Yuan(2), Yuan(5), Yuan(6), Yuan(9), 7200, 0, &rt);
    }

    // Across the cases of the process: the journal they share must tell their accounts apart.
    static inline int accounts_ = 0;
};

TEST_F(SettlementCrash, EverySettlementKindSurvivesAKillAtEachCommit) {
    com::ComPtr<Ibus_StorageO> storage;
    ASSERT_EQ(com::CreateInstance(CLSID_bus_StorageO, storage), S_OK);
    ASSERT_EQ(storage->Add(com::Bstr("Cola"), 1000, commodity_.get()), S_OK);

    auto openStaff = [&](const std::string& id) {
        ASSERT_EQ(users_->AddStafferUser(com::Bstr(id), com::Bstr("工作人员"), TestDayDate(9),
                                         control_.get()),
                  S_OK);
    };
    auto openPackage = [&](const std::string& id) {
        AddMember(id.c_str(), "pw", 0, TestDayDate(23));
        ASSERT_EQ(users_->AddLimitTmUser(com::Bstr(id), com::Bstr("包时间会员"), TestDayDate(9),
                                         TestDayDate(23), control_.get(), member_.get()),
                  S_OK);
    };
    const struct {
        const char* name;
        std::function<void(const std::string&)> prepare;
        Act act;
    } cases[] = {
        {"normal", [&](const std::string& id) { OpenNormalWithUse(id); }, PayNormal},
        {"member", [&](const std::string& id) { OpenMemberWithGoods(id); }, PayMember},
        // The points a check-out puts on the account move with its stored value, once.
        {"member with points", [&](const std::string& id) { OpenMemberWithGoods(id); },
         [](Server& s, const std::string& id) {
             com::ComPtr<Ibus_UserC> user = s.User(id);
             if (!user) return E_FAIL;
             user->put_MemberDot(42);
             return PayMember(s, id);
         }},
        {"normal ToFixedTm", [&](const std::string& id) { OpenNormalWithUse(id); }, FixTime},
        {"member ToFixedTm", [&](const std::string& id) { OpenMemberWithGoods(id); }, FixTime},
        {"staff", openStaff,
         [](Server& s, const std::string& id) {
             com::ComPtr<Ibus_UserC> user = s.User(id);
             if (!user) return E_FAIL;
             return user->Payment(s.duty.get(), s.control.get(), s.business.get(),
                                  s.commodity.get(), s.member.get(), Yuan(0), Yuan(0), Yuan(0),
                                  Yuan(0), Yuan(0), Yuan(0), Yuan(0), Yuan(0));
         }},
        {"time package", openPackage,
         [](Server& s, const std::string& id) {
             com::ComPtr<Ibus_UserC> user = s.User(id);
             if (!user) return E_FAIL;
             return user->Payment(s.duty.get(), s.control.get(), s.business.get(),
                                  s.commodity.get(), s.member.get(), Yuan(0), Yuan(0), Yuan(0),
                                  Yuan(0), Yuan(0), Yuan(0), Yuan(0), Yuan(0));
         }},
        {"bad debt", [&](const std::string& id) { OpenNormalWithUse(id); },
         [](Server& s, const std::string& id) {
             com::ComPtr<Ibus_UserC> user = s.User(id);
             if (!user) return E_FAIL;
             return user->BadDebtsPay(s.duty.get(), Yuan(4), Yuan(8), TestDayDate(10),
                                      com::Bstr("ran off"), s.control.get(), s.business.get(),
                                      s.commodity.get());
         }},
    };
    for (const auto& c : cases) {
        EXPECT_GE(Walk(c.name, c.prepare, c.act), 3) << c.name;
        // Right before a commit the transaction is not in yet: the other side of each point.
        Walk(c.name, c.prepare, c.act, Kill::Before);
    }
}

// The desk settling an account again before any restart (its first settlement's commit was
// refused half-way, here: killed): the recorded settlement is finished, not a second one made.
TEST_F(SettlementCrash, ASettlementAskedAgainFinishesTheRecordedOne) {
    Server desk;
    desk.control = control_;
    desk.business = business_;
    desk.commodity = commodity_;
    desk.member = member_;
    desk.users = users_;
    const std::string reference = NextNumber();
    OpenNormalWithUse(reference);
    Books before = Read();
    ASSERT_EQ(RunServer(PayNormal, reference), 0);
    const Books expected = Change(before, Read());

    int finished = 0;
    for (long at = 1; at < 16; ++at) {
        const std::string id = NextNumber();
        OpenNormalWithUse(id);
        before = Read();
        if (RunServer(PayNormal, id, Kill::After, at) != -1) break;
        if (Change(before, Read()).count("records") == 0) continue;  // no record left
        ++finished;
        // Settled again with other sums: the recorded ones are what is booked.
        com::ComPtr<Ibus_UserC> user = desk.User(id);
        ASSERT_TRUE(user);
        EXPECT_EQ(user->Payment(duty_.get(), control_.get(), business_.get(), commodity_.get(),
                                member_.get(), Yuan(99), Yuan(0), Yuan(0), Yuan(1), Yuan(1),
                                Yuan(0), Yuan(0), Yuan(0)),
                  S_OK);
        EXPECT_EQ(Change(before, Read()), expected) << "killed at commit " << at;
    }
    EXPECT_GE(finished, 3);
}

TEST_F(SettlementCrash, EveryOpeningSurvivesAKillAtEachCommit) {
    auto nothing = [](const std::string&) {};
    const struct {
        const char* name;
        std::function<void(const std::string&)> prepare;
        Act act;
    } cases[] = {
        {"normal", nothing,
         [](Server& s, const std::string& id) {
             return s.users->AddNormalUser(com::Bstr(id), com::Bstr("普通用户"), TestDayDate(9), 0,
                                           0, Yuan(10), 2, s.control.get());
         }},
        {"member", [&](const std::string& id) { AddMember(id.c_str(), "pw", 100, 0, 3); },
         [](Server& s, const std::string& id) {
             return s.users->AddMemberUser(com::Bstr(id), com::Bstr("金卡"), TestDayDate(9), 0, 0,
                                           Yuan(5), Yuan(20), 2, s.duty.get(), s.control.get(),
                                           s.member.get());
         }},
        {"staff", nothing,
         [](Server& s, const std::string& id) {
             return s.users->AddStafferUser(com::Bstr(id), com::Bstr("工作人员"), TestDayDate(9),
                                            s.control.get());
         }},
        {"time package",
         [&](const std::string& id) { AddMember(id.c_str(), "pw", 0, TestDayDate(23)); },
         [](Server& s, const std::string& id) {
             return s.users->AddLimitTmUser(com::Bstr(id), com::Bstr("包时间会员"), TestDayDate(9),
                                            TestDayDate(23), s.control.get(), s.member.get());
         }},
    };
    for (const auto& c : cases) {
        EXPECT_GE(Walk(c.name, c.prepare, c.act), 1) << c.name;
        Walk(c.name, c.prepare, c.act, Kill::Before);
    }
}

// Openings and settlements of normal and member accounts, the server killed at a random
// commit of each round and restarted; at the end the cash and stored value taken are what the
// settled accounts owed, and every member's balance moved once or not at all.
TEST_F(SettlementCrash, RandomKillsLoseAndDoubleNoMoney) {
    // The journal of the test programs' folder is shared, with earlier cases of this process too.
    const long long journalBefore = JournalRecords();
    auto withGoods = [](Server& s, const std::string& id, HRESULT opening) {
        if (FAILED(opening)) return opening;
        com::ComPtr<Idb_ServiceConsumeC> goods;
        HRESULT hr = com::CreateInstance(CLSID_db_ServiceConsumeC, goods);
        if (SUCCEEDED(hr))
            hr = goods->Add(com::Bstr(id), com::Bstr("Tea"), Yuan(2), 1, VARIANT_FALSE,
                            s.control.get());
        return hr;
    };
    const Act normal = [&](Server& s, const std::string& id) {
        HRESULT hr =
            withGoods(s, id,
                      s.users->AddNormalUser(com::Bstr(id), com::Bstr("普通用户"), TestDayDate(9),
                                             0, 0, Yuan(10), 2, s.control.get()));
        return SUCCEEDED(hr) ? PayNormal(s, id) : hr;
    };
    const Act member = [&](Server& s, const std::string& id) {
        HRESULT hr = withGoods(
            s, id,
            s.users->AddMemberUser(com::Bstr(id), com::Bstr("金卡"), TestDayDate(9), 0, 0, Yuan(5),
                                   Yuan(20), 2, s.duty.get(), s.control.get(), s.member.get()));
        return SUCCEEDED(hr) ? PayMember(s, id) : hr;
    };

    std::mt19937 random(20240108);
    constexpr int kKills = 200;
    std::vector<std::pair<std::string, bool>> accounts;  // number, member
    int kills = 0;
    for (int round = 0; kills < kKills && round < 4 * kKills; ++round) {
        const bool isMember = round % 2 == 1;
        const std::string id = NextNumber();
        if (isMember) AddMember(id.c_str(), "pw", 100, 0, 3);
        const long at = std::uniform_int_distribution<long>(1, isMember ? 12 : 8)(random);
        if (RunServer(isMember ? member : normal, id, Kill::After, at) == -1) {
            ++kills;
            EXPECT_EQ(RunServer(nullptr, ""), 0);
        }
        accounts.emplace_back(id, isMember);
    }
    EXPECT_EQ(kills, kKills);
    // The restarted server settles every account still open, once.
    for (const auto& [id, isMember] : accounts)
        RunServer(
            [isMember = isMember](Server& s, const std::string& id) {
                if (!s.User(id)) return S_OK;
                return isMember ? PayMember(s, id) : PayNormal(s, id);
            },
            id);

    long long normals = 0, members = 0;
    for (const auto& [id, isMember] : accounts) {
        if (!isMember) {
            ++normals;
            continue;
        }
        // An opening undone keeps the whole balance; one that went in took the prepayment once
        // and its payment gave 6 back once.
        const std::string balance =
            Rows(DatabaseKind::Member, "MemTab_Member", "MemberID", id).at(0).at("RemainMoney");
        EXPECT_TRUE(balance == "100" || balance == "86") << id << ": " << balance;
        members += balance == "86";
    }
    const Books books = Read();
    EXPECT_EQ(books.at("accounts"), 0);
    EXPECT_EQ(books.at("records"), 0);
    const long long settled = normals + members;
    EXPECT_EQ(books.at("userInfo"), settled);
    EXPECT_EQ(books.at("checkOutIDs"), settled);
    EXPECT_EQ(books.at("journal") - journalBefore, settled);
    // A normal account owed 12 and left 3 of change behind; a member paid 1 in cash and 20
    // from the stored value, with the opening's and the check-out's events.
    EXPECT_EQ(books.at("income"), (normals * 12 + members) * 10000);
    EXPECT_EQ(books.at("incomeFact"), (normals * 15 + members) * 10000);
    EXPECT_EQ(books.at("rsvIncome"), members * 20 * 10000);
    EXPECT_EQ(books.at("memberEvents"), members * 2);
    EXPECT_GT(members, 0);
}

}  // namespace
