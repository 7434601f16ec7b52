// The member record of a number as the request handlers read it from the member store: the
// record set of the member object, its fields by name, a null text as empty text.
#pragma once

#include <string>

#include "com/types.h"

class CServerContext;

struct StoredMember {
    bool Exists = false;
    std::string MemberID, MemberType, Name, CertificateType, CertificateID, Company, Country,
        Detail, Remark, Pswd;
    DATE OpenDate = 0.0;
    CY RemainMoney{0};
};

// How many rows make a member: the agents' requests and the member record of the cashier ask
// for exactly one, where a second row must not count; the cashier's other codes for any.
enum class MemberRows { ExactlyOne, AtLeastOne };

StoredMember ReadStoredMember(CServerContext& context, const std::string& memberID,
                              MemberRows rows);
