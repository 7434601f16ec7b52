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
    {IDS_ZERO_MANAGEMENT, "正在执行零管理模式任务..."},
    {IDS_SEARCHING_SERVER, "正在寻找服务器..."},
    {IDS_CUSTOMER_TOOLS, "顾客工具"},
    {IDS_ADMIN_TOOLS, "管理工具"},
    {IDS_LICENCE_INFO, "授权信息"},
    {IDS_SETTINGS_CAPTION, "系统设置"},
    {IDS_USE_MODE_LOCKED, "当前使用状态不允许更改使用方式！"},
    {IDS_CHOICE_MUST_ENTER, "必须填写"},
    {IDS_CHOICE_MAY_OMIT, "可以不填"},
    {IDS_CHOICE_MUST_REGISTER, "必须登记"},
    {IDS_CHOICE_NO_REGISTER, "不用登记"},
    {IDS_CHOICE_TEMPORARY_USE, "进入临时使用状态"},
    {IDS_CHOICE_STAY_LOCKED, "保持锁定状态"},
    {IDS_CHOICE_TIMEUP_NOTHING, "无任何操作"},
    {IDS_CHOICE_TIMEUP_LOCK, "锁定"},
    {IDS_CHOICE_TIMEUP_REMIND, "提醒"},
    {IDS_CHOICE_CLOSE_PROGRAMS, "关闭所有程序"},
    {IDS_CHOICE_MINIMIZE_ALL, "最小化所有窗口"},
    {IDS_CHOICE_RESTART, "重启计算机"},
    {IDS_CHOICE_CHECKOUT_NOTHING, "无任何操作"},
    {IDS_STATE_TEMPORARY, "临时使用状态"},
    {IDS_STATE_NORMAL, "正常使用状态"},
    {IDS_STATE_ADMINISTRATOR, "管理员使用状态"},
    {IDS_MODE_INTERNET, "互联网"},
    {IDS_MODE_LAN, "局域网"},
    {IDS_SERVER_UNREACHABLE, "无法连接服务器！"},
    {IDS_USE_MODE_FORBIDDEN, "本机不允许顾客自己更改使用方式，请联系服务员！"},
    {IDS_CHOICE_POWER_OFF, "关闭计算机"},
    {IDS_CONFIRM_CLEAN_IE, "真的要删除IE历史记录吗？"},
    {IDS_CONFIRM_CLEAN_TEMP, "真的要删除临时文件吗？"},
    {IDS_CAPTION_ALERT, "警告！"},
    {IDS_REMINDER_SWITCH, "金额不足时提醒"},
    {IDS_LOGOFF_PROMPT, "锁定本机，但不结帐，可用于互换机器"},
};

}  // namespace

std::string LoadClientString(unsigned id) {
    for (const Entry& entry : kStrings)
        if (entry.id == id) return entry.text;
    return {};
}
