// The button row most desk dialogs end with: "确定" (IDOK) and "取消" (IDCANCEL), on the right.
#pragma once

class CDialog;
class QBoxLayout;

void AddOkCancel(CDialog& dialog, QBoxLayout* layout);
