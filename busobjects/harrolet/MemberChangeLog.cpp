#include "MemberChangeLog.h"

#include "durable/durable_file.h"
#include "shell/program_folder.h"

namespace harrolet {

std::string MemberLogPath() { return shell::ProgramFolder() + "/Database/MemberInfo.log"; }

bool AppendToMemberLog(const MemberLogRecord& record) {
    // (2): a shared lock without waiting, so the replay's exclusive one keeps the record out.
    durable::AppendOptions options;
    options.lock = durable::AppendLock::SharedOrRefuse;
    options.mode = 0600;
    return durable::AppendRecord(MemberLogPath(), &record, sizeof record, options);
}

}  // namespace harrolet
