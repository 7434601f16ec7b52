#include "common_cards/CardTables.h"

namespace cards {

namespace {

constexpr Certificate kCertificates[] = {
    {"身份证", "11"}, {"学生证", "15"},   {"军官证", "90"},   {"警官证", "91"},
    {"士兵证", "92"}, {"户口薄", "93"},   {"护照", "94"},     {"台胞证", "95"},
    {"回乡证", "96"}, {"其他证件", "99"}, {"一卡通卡", "88"},
};

template <class Key>
struct Row {
    Key code;
    const char* text;
};

// The text of the code, or of the last row for a code not in the table.
template <class Key, std::size_t N>
std::string Lookup(const Row<Key> (&rows)[N], Key code) {
    for (const auto& row : rows)
        if (row.code == code) return row.text;
    return rows[N - 1].text;
}

std::vector<std::string> Names(std::span<const Certificate> rows) {
    std::vector<std::string> names;
    for (const auto& c : rows) names.emplace_back(c.name);
    return names;
}

}  // namespace

std::span<const Certificate> Certificates() { return kCertificates; }

const std::vector<std::string>& CertificateTypeNames() {
    static const std::vector<std::string> names = Names(kCertificates);
    return names;
}

const std::vector<std::string>& PersonCertificateTypeNames() {
    static const std::vector<std::string> names = Names(Certificates().first(10));
    return names;
}

std::string CertificateTypeCode(const std::string& name) {
    for (const auto& c : kCertificates)
        if (name == c.name) return c.code;
    return "00";
}

std::string CertificateTypeName(const std::string& code) {
    for (const auto& c : kCertificates)
        if (code == c.code) return c.name;
    return "";
}

std::string PersonCertificateTypeCode(const std::string& name) {
    for (const auto& c : Certificates().first(10))
        if (name == c.name) return c.code;
    return "00";
}

std::string PersonCertificateTypeName(const std::string& code) {
    for (const auto& c : Certificates().first(10))
        if (code == c.code) return c.name;
    return "";
}

std::string SexName(std::int16_t code) { return code == 1 ? "女" : "男"; }

std::string GCardTypeName(std::int16_t code) {
    static constexpr Row<std::int16_t> rows[] = {
        {1, "成人卡"}, {2, "学生卡"}, {3, "中小学学生卡"}, {6, "临时卡"}, {-1, "未知类型"}};
    return Lookup(rows, code);
}

std::string GCardErrorText(std::uint32_t code) {
    static constexpr Row<std::uint32_t> rows[] = {
        {1, "没有检测到卡或设备故障！"}, {2, "密码错误！"},   {3, "伪造的卡或数据被非法篡改！"},
        {4, "此卡已经发行！"},           {5, "此卡未发行！"}, {6, "未知类型卡！"},
        {7, "原口令验证错误！"},         {0, "未知错误！"}};
    return Lookup(rows, code);
}

}  // namespace cards
