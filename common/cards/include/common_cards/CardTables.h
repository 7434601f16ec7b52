// The code tables of cards and their holders that every program shows: certificates, sexes,
// one-card card types and the one-card console's errors.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace cards {

struct Certificate {
    const char* name;
    const char* code;
};
// In the order the lists show them; the one-card card's own certificate ("一卡通卡", "88") last.
std::span<const Certificate> Certificates();
// The names of all of them, and of those a person presents (all but the one-card card's).
const std::vector<std::string>& CertificateTypeNames();
const std::vector<std::string>& PersonCertificateTypeNames();
// "00" for a name not in the table; "" for a code not in it.
std::string CertificateTypeCode(const std::string& name);
std::string CertificateTypeName(const std::string& code);
// The same over the certificates a person presents: the one-card card's has no name here.
std::string PersonCertificateTypeCode(const std::string& name);
std::string PersonCertificateTypeName(const std::string& code);

// 1 female, anything else male.
std::string SexName(std::int16_t code);

// "未知类型" for a type not in the table.
std::string GCardTypeName(std::int16_t code);
// The text of a one-card console's error code; "未知错误！" for a code not in the table.
std::string GCardErrorText(std::uint32_t code);

}  // namespace cards
