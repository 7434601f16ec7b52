// The program's string table: the resource texts other parts of the server name by number.
#pragma once

#include <string>

// The text of a resource string, empty for a number the table does not hold.
std::string LoadResourceString(unsigned id);

// The numbers the server core uses by name.
enum StringId : unsigned {
    IDS_ADD_PRICE_SCHEME = 61241,
    IDS_USEMODE_LAN = 61244,
    IDS_USEMODE_INTERNET = 61245,
    IDS_NORMAL_USER = 61246,
    IDS_NORMAL_MACHINE = 61247,
    IDS_DUTY_FIRST = 61248,          // 61248-61250
    IDS_OTHER_CHARGE_FIRST = 61251,  // 61251-61252
    IDS_MSG_FIRST = 61253,           // 61253-61256
    IDS_BAD_DEBTS_FIRST = 61257,     // 61257-61259
    IDS_UNIT_YUAN = 61273,
    IDS_UNIT_JIAO = 61274,
    IDS_UNIT_FEN = 61275,
    IDS_REGISTER_DONE = 61281,
    IDS_REGISTER_VERIFY = 61282,
    IDS_REGISTER_FILL = 61283,
    IDS_STAFFER_USER = 61315,
    IDS_LIMITTM_USER = 61324,
    IDS_EVENT_FIRST = 61325,  // 61325-61333: the operator event names
    IDS_UNIT_HALF_YUAN = 61335,
};
