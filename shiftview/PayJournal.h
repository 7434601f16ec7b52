// The payment journal PayData.dat as the shift viewer reads it: the 72-byte records the control
// objects append at every cash check-out of the running duty, little-endian, the user number in
// GBK in the first 24 bytes. A tail shorter than a record is left out.
#pragma once

#include <string>
#include <vector>

#include "com/types.h"
#include "ui/win_types.h"

struct PayDataEntry {
    std::string UserID;  // UTF-8; the 24 bytes up to their first zero, all 24 without one
    DATE Begin = 0;
    DATE End = 0;
    CY ComputerConsume{0};
    CY ServiceConsume{0};
    CY PaymentByCash{0};
    CY FactPaymentByCash{0};
};

inline constexpr std::size_t kPayDataRecordBytes = 72;

// "PayData.dat" of the program folder.
std::string PayDataFile(const std::string& programFolder);
// The whole records of the journal in file order; none when it cannot be opened.
std::vector<PayDataEntry> ReadPayData(const std::string& path);
// The records of a journal's bytes.
std::vector<PayDataEntry> PayDataOf(const std::string& bytes);

// The time from begin to end: "44分钟", "2小时5分钟"; a negative span as its minutes ("-90分钟").
std::string FormatDuration(DATE begin, DATE end);

// The sort of the brief records by their item data: the smaller first, so the journal's last
// record, which carries 1, comes first. The sort parameter is not used.
int ComparePayDataItems(LPARAM first, LPARAM second, LPARAM sort);
