#include "HarroletTest.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace harrolet_test {

std::string ExecutableFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

std::string LogPath() { return ExecutableFolder() + "/Database/MemberInfo.log"; }

ExpectedRecord::ExpectedRecord(std::int32_t type) : bytes_(272, 0) { Int32(264, type); }

ExpectedRecord& ExpectedRecord::Text(std::size_t offset, const std::string& bytes) {
    std::memcpy(bytes_.data() + offset, bytes.data(), bytes.size());
    return *this;
}

ExpectedRecord& ExpectedRecord::Int32(std::size_t offset, std::int32_t value) {
    for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<unsigned char>(value >> (8 * i));
    return *this;
}

ExpectedRecord& ExpectedRecord::Int64(std::size_t offset, std::int64_t value) {
    for (int i = 0; i < 8; ++i) bytes_[offset + i] = static_cast<unsigned char>(value >> (8 * i));
    return *this;
}

ExpectedRecord& ExpectedRecord::Date(std::size_t offset, double value) {
    std::int64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return Int64(offset, bits);
}

ExclusiveLogFolder::ExclusiveLogFolder() {
    lock_ = ::open((ExecutableFolder() + "/harrolet-test.lock").c_str(),
                   O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock_ < 0 || ::flock(lock_, LOCK_EX) != 0) {
        ADD_FAILURE() << "cannot lock the test program's folder";
    }
    fs::remove_all(ExecutableFolder() + "/Database");
    fs::create_directory(ExecutableFolder() + "/Database");
}

ExclusiveLogFolder::~ExclusiveLogFolder() {
    std::error_code ignored;
    fs::remove_all(ExecutableFolder() + "/Database", ignored);
    if (lock_ >= 0) ::close(lock_);
}

HarroletTest::HarroletTest() : DbObjectTest("Kinnery.so", database::DatabaseKind::Member) {
    folder_.Register("Harrolet.so");
}

std::vector<Record> HarroletTest::LogRecords() const {
    std::ifstream file(LogPath(), std::ios::binary);
    Record all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<Record> records;
    for (std::size_t at = 0; at < all.size(); at += 272) {
        records.emplace_back(all.begin() + at, all.begin() + std::min(at + 272, all.size()));
    }
    return records;
}

}  // namespace harrolet_test
