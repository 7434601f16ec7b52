// The import of one shift-data file into the archive as the operator sees it: the question
// before an archived duty is replaced, the failure messages, and the program's tree built anew
// once the file is in. The browser's import command and the online audit's shift-data page
// both come in through here, so a file is imported alike whichever way it came.
#pragma once

#include <string>

class CWnd;

// What an import needs of the program's window.
class IImportFrame {
public:
    // The tree emptied and filled again from the archive, the record lists cleared; false
    // when the archive failed meanwhile.
    virtual bool RebuildTree() = 0;

protected:
    ~IImportFrame() = default;
};

namespace ledgrane {

enum class FileImport {
    Imported,  // the file is in the archive and the tree shows it
    Stopped,   // refused or declined, with its message: the archive is unchanged
    Failed,    // "导入数据异常中断！" was shown: the archive is unchanged
};

// The file at path opened with the installation's password and imported; owner shows the
// question and the messages.
FileImport ImportShiftFile(const std::string& path, CWnd& owner, IImportFrame& frame);

}  // namespace ledgrane
