// The file a report page is written to.
//
// (1) Opening creates the file or empties it, but only once this writer holds the advisory
//     lock on it: a second writer of the system at the same path is refused and changes
//     nothing. Linux has no mandatory sharing, so a program outside the system that ignores
//     the lock is not kept out.
// (2) Every piece is written whole, as GBK (PageGbk), or the write fails.
// (3) A page is kept only when Close succeeds. A failed write, a failed close or a writer
//     that goes out of scope without Close removes the file, so no half page is left behind.
#pragma once

#include <string>
#include <string_view>

namespace reports {

class ReportFile {
public:
    ReportFile() = default;
    ~ReportFile();
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    // (1) False when the folder is missing, the path is a folder, the file cannot be opened for
    // writing or another writer holds it.
    bool Open(const std::string& path);
    // (2) False, with the reason on standard error, when the piece could not be written; the
    // file is then removed (3).
    bool Write(std::string_view utf8);
    // (3) True when every write and the close succeeded and the page stays.
    bool Close();

private:
    void Discard();

    int fd_ = -1;
    std::string path_;
};

}  // namespace reports
