// The event log.
#include "RavellineTest.h"

namespace {

using dbtest::Text;

struct EventQuery {
    const char* PubTitle = "";
    DATE BeginTm = 0, EndTm = 0, BeginDutyDate = 0, EndDutyDate = 0;
    const char* Principal = "";
    const char* EventName = "";
    short EventLevel = 0;
};

class EventBTest : public RavellineTest {
protected:
    EventBTest() : events_(Create<Idb_EventB>(CLSID_db_EventB)) {}

    HRESULT Add(DATE tm, const char* name, short level) {
        return events_->Add(Text("网吧一号"), kDay, 17, tm, Text("王五"), Text(name), Text(""),
                            level, connection_.get());
    }
    HRESULT List(const EventQuery& q, _Recordset** rows) {
        return events_->ListByQuery(Text(q.PubTitle), q.BeginTm, q.EndTm, q.BeginDutyDate,
                                    q.EndDutyDate, Text(q.Principal), Text(q.EventName),
                                    q.EventLevel, connection_.get(), rows);
    }

    com::ComPtr<Idb_EventB> events_;
};

TEST_F(EventBTest, ListByQueryBuildsItsFiltersInOrder) {
    const std::vector<StatementCase<EventQuery>> cases = {
        {"none given", {}, "", {}},
        {"first only", {.PubTitle = "网吧一号"}, " WHERE PubTitle = ?", {"PubTitle:8:30"}},
        {"second and fourth",
         {.BeginTm = kDay, .BeginDutyDate = kDay},
         " WHERE Tm >= ? AND DutyDate >= ?",
         {"BeginTm:7:8", "BeginDutyDate:7:8"}},
        {"end time and level",
         {.EndTm = kDay, .EventLevel = 2},
         " WHERE Tm <= ? AND EventLevel = ?",
         {"EndTm:7:8", "EventLevel:2:2"}},
        {"single blank text", {.EventName = " "}, " WHERE EventName = ?", {"EventName:8:30"}},
        {"date just after zero",
         {.EndDutyDate = kJustAfterZero},
         " WHERE DutyDate <= ?",
         {"EndDutyDate:7:8"}},
        {"principal", {.Principal = "王五"}, " WHERE Principal = ?", {"Principal:8:30"}},
    };
    ExpectStatements("SELECT * FROM BusTab_Event", cases, [&](const EventQuery& q) {
        com::ComPtr<_Recordset> rows;
        return List(q, rows.Out());
    });
}

TEST_F(EventBTest, EventsAreFoundByInclusiveTimesAndTheirLevel) {
    testing_support::StatementLog log;
    ASSERT_EQ(Add(kDay + 8 * kHour, "启动服务版", 3), S_OK);
    EXPECT_EQ(dbtest::ParametersOf(log.Last()),
              (std::vector<std::string>{"PubTitle:8:30", "DutyDate:7:8", "DutyID:3:4", "Tm:7:8",
                                        "Principal:8:30", "EventName:8:30", "Remark:8:30",
                                        "EventLevel:2:2"}));
    ASSERT_EQ(Add(kDay + 9 * kHour, "进入系统设置", 2), S_OK);
    ASSERT_EQ(Add(kDay + 10 * kHour, "退出服务版", 0), S_OK);
    com::ComPtr<_Recordset> rows;
    ASSERT_EQ(List({.EndTm = kDay + 9 * kHour}, rows.Out()), S_OK);
    EXPECT_EQ(dbtest::ReadRows(rows.get()).size(), 2u);
    ASSERT_EQ(List({.EventLevel = 3}, rows.Out()), S_OK);
    auto started = dbtest::ReadRows(rows.get());
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["EventName"], "启动服务版");
    ASSERT_EQ(List({.EventLevel = 0}, rows.Out()), S_OK);  // level 0 is no level condition
    EXPECT_EQ(dbtest::ReadRows(rows.get()).size(), 3u);

    ASSERT_EQ(events_->ListByDutyID(18, connection_.get(), rows.Out()), S_OK);
    EXPECT_TRUE(dbtest::ReadRows(rows.get()).empty());
    ASSERT_EQ(events_->ListByDutyID(17, connection_.get(), rows.Out()), S_OK);
    auto all = dbtest::ReadRows(rows.get());
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(events_->Remove(987654, connection_.get()), S_OK);
    ASSERT_EQ(events_->Remove(std::stol(all[0]["ID"]), connection_.get()), S_OK);
    ASSERT_EQ(List({}, rows.Out()), S_OK);
    EXPECT_EQ(dbtest::ReadRows(rows.get()).size(), 2u);
}

}  // namespace
