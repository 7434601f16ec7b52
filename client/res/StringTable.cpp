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
    {IDS_INTERNET_PAGE, "Internet"},
    {IDS_CUSTOMER_TOOLS, "顾客工具"},
    {IDS_ADMIN_TOOLS, "管理工具"},
    {IDS_LICENCE_INFO, "授权信息"},
    {IDS_SETTINGS_CAPTION, "系统设置"},
    {IDS_USE_MODE_LOCKED, "当前使用状态不允许更改使用方式！"},
    {IDS_RESOLUTION_FIRST, "640*480"},
    {IDS_RESOLUTION_FIRST + 1, "720*480"},
    {IDS_RESOLUTION_FIRST + 2, "800*600"},
    {IDS_RESOLUTION_FIRST + 3, "1024*768"},
    {IDS_RESOLUTION_FIRST + 4, "1280*1024"},
    {IDS_RESOLUTION_FIRST + 5, "1600*1200"},
    {IDS_COLOUR_256, "256色"},
    {IDS_COLOUR_16, "增强色（16位）"},
    {IDS_COLOUR_32, "增强色（32位）"},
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
    // The security policy's options and groups, by their ids.
    {61212, "隐藏桌面(重启生效)"},
    {61213, "去除任务栏上下文菜单(立即生效)"},
    {61214, "禁止访问任务栏属性(重启生效)"},
    {61215, "禁止改变工具栏长度(重启生效)"},
    {61216, "禁止改变工具栏内容(重启生效)"},
    {61217, "开始菜单中删除\"关机\"菜单项(重启生效)"},
    {61218, "开始菜单中删除\"运行\"菜单项 & 禁止从浏览器访问硬盘资源(重启生效)"},
    {61219, "开始菜单中删除\"查找\"菜单项(重启生效)"},
    {61220, "开始菜单中删除\"Windows Update\"菜单项(重启生效)"},
    {61221, "开始菜单中删除\"注销<用户>\"菜单项(重启生效)"},
    {61222, "开始菜单中删除\"程序菜单\"公共子菜单(重启生效)"},
    {61223, "开始菜单中删除\"设置\"下\"控制面板\"、\"网络和拨号连接\"及\"打印机\"(重启生效)"},
    {61224, "删除\"关闭系统\"中的\"重新启动计算机并切换到MS-DOS方式\"(重启生效)"},
    {61225, "在Shell文件夹中关闭上下文菜单(重启生效)"},
    {61273, "禁止使用网络邻居（重启生效）"},
    {61226, "禁止使用\"Internet选项\"(重启生效)"},
    {61227, "禁止更改各个\"安全区域\"的安全级别(重启生效)"},
    {61228, "禁止增加或者删除\"安全区域\"中的站点(重启生效)"},
    {61229, "让\"安全\"页的设置应用到所有的用户(重启生效)"},
    {61230, "禁止IE浏览器自动安装组件(重启生效)"},
    {61231, "禁止下载（可以自定义限制的文件类型）(重启生效)"},
    {61232, "禁止使用注册表工具(立即生效)"},
    {61233, "禁止用户更改口令(重启生效)"},
    {61234, "禁止用户锁定计算机(重启生效)"},
    {61235, "禁止用户使用任务管理器(重启生效)"},
    {61236, "禁止运行命令解释器和批处理文件(重启生效)"},
    {61237, "开机后自动登录（输域名、用户名和口令）(重启生效)"},
    {61238, "禁止使用控制面板(重启生效)"},
    {61239, "禁止修改时间(立即生效)"},
    {61240, "禁止格式化磁盘(立即生效)"},
    {61241, "禁止使用系统键(立即生效)"},
    {61242, "禁止启动时使用F5、F8键(重启生效)"},
    {61243, "Nestiva启动时自动运行(重启生效)"},
    {61244, "界面限制选项"},
    {61245, "浏览器限制选项"},
    {61246, "其他限制选项"},
};

}  // namespace

std::string LoadClientString(unsigned id) {
    for (const Entry& entry : kStrings)
        if (entry.id == id) return entry.text;
    return {};
}
