// The 56-byte record of NewMsg.dat and HistoryMsg.dat: the sender's user number (17 bytes of
// GBK), the text (31) and the time received (an OLE date). A file is a plain sequence of them;
// a trailing part shorter than a record is ignored.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "com/types.h"
#include "common_fields/RecordFields.h"

struct ShortMsgRecord {
    static constexpr std::size_t kSize = 56;
    using Bytes = std::array<unsigned char, kSize>;

    std::string UserID;  // UTF-8, cut to 16 GBK bytes when written
    std::string Msg;     // cut to 30
    DATE Tm = 0.0;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.UserID, 0, 17);
        walk.Text(r.Msg, 17, 31);
        walk.Date(r.Tm, 48);
    }

    // Texts without a GBK form are left empty, written or read, rather than refused: a message
    // must never be lost for one unusual character.
    Bytes Encode() const;
    static ShortMsgRecord Decode(const Bytes& bytes);
};

// Every whole record of the file; none when it is missing.
std::vector<ShortMsgRecord> ReadShortMsgFile(const std::string& path);
// Appends the records and flushes and closes the file; false when any of it failed.
bool AppendShortMsgFile(const std::string& path, const std::vector<ShortMsgRecord>& records);
// Writes the file anew with the records; false when it could not.
bool WriteShortMsgFile(const std::string& path, const std::vector<ShortMsgRecord>& records);
