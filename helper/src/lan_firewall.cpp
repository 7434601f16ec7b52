#include "lan_firewall.h"

#include "run_program.h"

namespace nestiva_helper {
namespace {

// Adding before deleting makes the delete succeed whether or not the table was there.
const char kReset[] = "add table inet nestiva\ndelete table inet nestiva\n";

}  // namespace

int ApplyLanOnlyRule(uid_t customer, const std::vector<std::string>& lanNetworks) {
    std::string networks = "127.0.0.0/8";
    for (const auto& network : lanNetworks) networks += ", " + network;
    std::string uid = std::to_string(customer);
    std::string rules = std::string(kReset) +
                        "table inet nestiva {\n"
                        "  chain output {\n"
                        "    type filter hook output priority 0; policy accept;\n"
                        "    meta skuid " +
                        uid + " ip daddr != { " + networks +
                        " } drop\n"
                        "    meta skuid " +
                        uid +
                        " ip6 daddr != { ::1, fe80::/10 } drop\n"
                        "  }\n"
                        "}\n";
    return RunProgram({"nft", "-f", "-"}, rules) == 0 ? 0 : -1;
}

int RemoveLanOnlyRule() { return RunProgram({"nft", "-f", "-"}, kReset) == 0 ? 0 : -1; }

}  // namespace nestiva_helper
