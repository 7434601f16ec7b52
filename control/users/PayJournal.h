// The payment journal PayData.dat: one 72-byte record per settlement, appended in the folder of
// the running program, read by the shift viewer and emptied at the duty hand-over.
#pragma once

#include <array>
#include <string>

#include "com/bstr.h"
#include "com/types.h"

struct PayDataRecord {
    com::Bstr UserID;
    DATE Begin = 0;  // the earliest begin of the account's segments; 0 with none
    DATE End = 0;    // the moment of the settlement
    CY ComputerConsume{0};
    CY ServiceConsume{0};
    CY PaymentByCash{0};
    CY FactPaymentByCash{0};
};

inline constexpr std::size_t kPayDataRecordSize = 72;

// Little-endian, no padding; the user number in GBK, cut at a character boundary to fit its
// 24-byte slot with the terminator; a number GBK cannot hold keeps the characters it can.
std::array<unsigned char, kPayDataRecordSize> PayDataBytes(const PayDataRecord& record);

// "PayData.dat" in the running program's folder.
std::string PayDataPath();

// Appends one whole record and syncs it; the journal is created owner-only. A record the disk
// takes only part of is cut back, so no later record shifts. False when the file cannot be
// opened or written, or is not a regular file: the settlement goes on without it.
bool AppendPayData(const std::string& path, const PayDataRecord& record);

// Appends the record unless the journal holds the same 72 bytes already: for a settlement
// finished after a kill, which may have appended it before it died. False as AppendPayData.
bool AppendPayDataOnce(const std::string& path, const PayDataRecord& record);
