// The client agent's resource ids: dialogs, controls, bitmaps, icons, cursors and strings.
#pragma once

// Dialogs and their controls.
inline constexpr unsigned IDD_ADMINPSWD = 189;
inline constexpr int IDC_ADMINPSWD = 1062;
inline constexpr int IDC_ADMINPSWD_PROMPT = 1063;
inline constexpr int IDC_ADMINPSWD_ICON = 1064;
// The lock bar's buttons and the log-on dialog's controls.
inline constexpr int IDC_LOCKBAR_LOGON = 1057;
inline constexpr int IDC_LOCKBAR_ADMIN = 1058;
inline constexpr int IDC_LOCKBAR_ABOUT = 1059;
inline constexpr int IDC_LOCKBAR_CAPTION = 1060;
inline constexpr int IDC_LOCKBAR_SPARE = 1061;
inline constexpr int IDC_LOGON_CARDNO = 1084;
inline constexpr int IDC_LOGON_PSWD = 1015;
inline constexpr int IDC_LOGON_REMINDER = 1147;
inline constexpr int IDC_LOGON_STATUS = 1085;

// Bitmaps, icons and cursors (files in res/resources).
inline constexpr unsigned IDB_LOCKBAR = 188;
inline constexpr unsigned IDI_ADMINPSWD = 194;
inline constexpr unsigned IDC_HANDCURSOR = 133;

// Strings (StringTable.cpp).
inline constexpr unsigned IDS_ADMINPSWD_CAPTION = 40001;
inline constexpr unsigned IDS_ADMINPSWD_PROMPT = 40002;
inline constexpr unsigned IDS_ADMINPSWD_WRONG = 40003;
inline constexpr unsigned IDS_CAPTION_FAILED = 40004;
inline constexpr unsigned IDS_CAPTION_WARNING = 40005;
inline constexpr unsigned IDS_ROUTE_CONFLICT = 40006;
inline constexpr unsigned IDS_OK = 40007;
inline constexpr unsigned IDS_CANCEL = 40008;
inline constexpr unsigned IDS_ZERO_MANAGEMENT = 40009;
inline constexpr unsigned IDS_SEARCHING_SERVER = 40010;
inline constexpr unsigned IDS_INTERNET_PAGE = 61204;
inline constexpr unsigned IDS_CUSTOMER_TOOLS = 61206;
inline constexpr unsigned IDS_ADMIN_TOOLS = 61207;
inline constexpr unsigned IDS_LICENCE_INFO = 61208;
inline constexpr unsigned IDS_SETTINGS_CAPTION = 61211;
inline constexpr unsigned IDS_USE_MODE_LOCKED = 61299;
// The resolutions 640*480 .. 1600*1200 (61261-61266) and the colour depths (61267-61269).
inline constexpr unsigned IDS_RESOLUTION_FIRST = 61261;
inline constexpr unsigned IDS_COLOUR_256 = 61267;
inline constexpr unsigned IDS_COLOUR_16 = 61268;
inline constexpr unsigned IDS_COLOUR_32 = 61269;
inline constexpr unsigned IDS_CHOICE_MUST_ENTER = 61274;
inline constexpr unsigned IDS_CHOICE_MAY_OMIT = 61275;
inline constexpr unsigned IDS_CHOICE_MUST_REGISTER = 61276;
inline constexpr unsigned IDS_CHOICE_NO_REGISTER = 61277;
inline constexpr unsigned IDS_CHOICE_TEMPORARY_USE = 61278;
inline constexpr unsigned IDS_CHOICE_STAY_LOCKED = 61279;
inline constexpr unsigned IDS_CHOICE_TIMEUP_NOTHING = 61280;
inline constexpr unsigned IDS_CHOICE_TIMEUP_LOCK = 61281;
inline constexpr unsigned IDS_CHOICE_TIMEUP_REMIND = 61282;
inline constexpr unsigned IDS_CHOICE_CLOSE_PROGRAMS = 61283;
inline constexpr unsigned IDS_CHOICE_MINIMIZE_ALL = 61284;
inline constexpr unsigned IDS_CHOICE_RESTART = 61285;
inline constexpr unsigned IDS_CHOICE_CHECKOUT_NOTHING = 61286;
inline constexpr unsigned IDS_STATE_TEMPORARY = 61287;
inline constexpr unsigned IDS_STATE_NORMAL = 61288;
inline constexpr unsigned IDS_STATE_ADMINISTRATOR = 61289;
inline constexpr unsigned IDS_MODE_INTERNET = 61290;
inline constexpr unsigned IDS_MODE_LAN = 61291;
inline constexpr unsigned IDS_SERVER_UNREACHABLE = 61292;
inline constexpr unsigned IDS_USE_MODE_FORBIDDEN = 61300;
inline constexpr unsigned IDS_CHOICE_POWER_OFF = 61306;
inline constexpr unsigned IDS_CONFIRM_CLEAN_IE = 61301;
inline constexpr unsigned IDS_CONFIRM_CLEAN_TEMP = 61302;
inline constexpr unsigned IDS_CAPTION_ALERT = 61303;
inline constexpr unsigned IDS_REMINDER_SWITCH = 32796;
inline constexpr unsigned IDS_LOGOFF_PROMPT = 32797;
