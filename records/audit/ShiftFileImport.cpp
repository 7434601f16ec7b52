/*
 * Imports one shift file into the archive and reports each failure on the owner's window. The file
 * is opened with its password, passed to ImportShiftData together with a question for duplicate
 * shifts, and closed before the result is turned into a message and a FileImport value. The
 * frame's tree is rebuilt only after a successful import.
 */
#include "ShiftFileImport.h"

#include <cstdio>

#include "CDatabaseHolder.h"
#include "ShiftTransfer.h"
#include "common_shift/ShiftExport.h"
#include "ui/modal_driver.h"
#include "ui/wnd.h"

namespace ledgrane {

namespace {

std::string DuplicateQuestion(LONG dutyID) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "“导入数据”中班次编号“%d”与已经存在的数据重复，如果导入将覆盖已有数据，"
                  "是否继续？",
                  static_cast<int>(dutyID));
    return text;
}

}  // namespace

FileImport ImportShiftFile(const std::string& path, CWnd& owner, IImportFrame& frame) {
    auto error = [&owner](const char* text) {
        owner.MessageBox(text, ui::kCaptionError, MB_OK | MB_ICONSTOP);
    };
    _ConnectionPtr file;
    try {
        file = shift::OpenWithPassword(path, g_DatabaseHolder.m_szAppDir);
    } catch (const com::ComError&) {
        error("数据库文件不存在或数据库密码不正确！");
        return FileImport::Stopped;
    }
    const ImportResult result =
        ImportShiftData(file.get(), g_DatabaseHolder, [&owner](LONG dutyID) {
            return owner.MessageBox(DuplicateQuestion(dutyID), ui::kCaptionWarning,
                                    MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
        });
    try {
        file.Close();
    } catch (const com::ComError&) {
        // Only read and renumbered: what the file holds is written already.
    }
    switch (result) {
        case ImportResult::BadFormat:
            error("数据格式错误！");
            return FileImport::Stopped;
        case ImportResult::NoData:
            error("备份文件没有数据！");
            return FileImport::Stopped;
        // No message here, as the operator has just answered No.
        case ImportResult::Declined:
            return FileImport::Stopped;
        case ImportResult::Failed:
            error("导入数据异常中断！");
            return FileImport::Failed;
        case ImportResult::Imported:
            break;
    }
    // The data is already in the archive at this point, so Failed can also mean that just the tree
    // could not be rebuilt.
    if (!frame.RebuildTree()) {
        error("导入数据异常中断！");
        return FileImport::Failed;
    }
    return FileImport::Imported;
}

}  // namespace ledgrane
