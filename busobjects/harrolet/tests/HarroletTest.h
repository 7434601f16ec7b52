// A program folder with a Member database, Kinnery and Harrolet registered, and the member
// change log of this test program: Database/MemberInfo.log beside its executable. The test
// cases of this program run as processes of their own, possibly at once; each holds a lock on
// the executable's folder for its whole run, so that only one at a time sees the log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DbObjectTest.h"
#include "Harrolet.h"
#include "Kinnery.h"

namespace harrolet_test {

using Record = std::vector<unsigned char>;

// The folder of this test program, where the business objects look for Database/.
std::string ExecutableFolder();
std::string LogPath();

// An expected record built byte by byte: 272 zero bytes, then the fields put in.
class ExpectedRecord {
public:
    explicit ExpectedRecord(std::int32_t type);
    ExpectedRecord& Text(std::size_t offset, const std::string& bytes);
    ExpectedRecord& Int32(std::size_t offset, std::int32_t value);
    ExpectedRecord& Int64(std::size_t offset, std::int64_t value);
    ExpectedRecord& Date(std::size_t offset, double value);
    const Record& bytes() const { return bytes_; }

private:
    Record bytes_;
};

// Holds the lock of the executable's folder for the test's life.
class ExclusiveLogFolder {
public:
    ExclusiveLogFolder();
    ~ExclusiveLogFolder();
    ExclusiveLogFolder(const ExclusiveLogFolder&) = delete;
    ExclusiveLogFolder& operator=(const ExclusiveLogFolder&) = delete;

private:
    int lock_ = -1;
};

// The lock is a base so that it is taken before the database folder is made.
class HarroletTest : private ExclusiveLogFolder, public dbtest::DbObjectTest {
protected:
    HarroletTest();

    // The log's records, 272 bytes each; a partial last record is returned as it is.
    std::vector<Record> LogRecords() const;
    _Connection* c() { return connection_.get(); }
};

}  // namespace harrolet_test
