// The client agent's resource ids: dialogs, controls, bitmaps, icons, cursors and strings.
#pragma once

// Dialogs and their controls.
inline constexpr unsigned IDD_ADMINPSWD = 189;
inline constexpr int IDC_ADMINPSWD = 1062;
inline constexpr int IDC_ADMINPSWD_PROMPT = 1063;
inline constexpr int IDC_ADMINPSWD_ICON = 1064;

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
