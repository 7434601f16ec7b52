#include "res/StringTable.h"

#include "res/Resource.h"

namespace {

struct Entry {
    unsigned id;
    const char* text;
};

constexpr Entry kStrings[] = {
    {IDS_ADMINPSWD_CAPTION, "验证口令"},
    {IDS_ADMINPSWD_PROMPT, "请输入管理员口令："},
    {IDS_ADMINPSWD_WRONG, "口令错误，请重新输入！"},
    {IDS_CAPTION_FAILED, "失败"},
    {IDS_CAPTION_WARNING, "警告"},
    {IDS_ROUTE_CONFLICT,
     "由于系统设定参数与本程序可能有冲突。\n冲突号：%d\n\n请联系软件提供商以获取相应的解决方案!"},
    {IDS_OK, "确定"},
    {IDS_CANCEL, "取消"},
};

}  // namespace

std::string LoadClientString(unsigned id) {
    for (const Entry& entry : kStrings)
        if (entry.id == id) return entry.text;
    return {};
}
