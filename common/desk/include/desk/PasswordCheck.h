// The answer of a password dialog's OK, the same at every desk.
#pragma once

#include <string>

class CDialog;

namespace desk {

// True when the typed text is the expected one, byte for byte. Otherwise "口令错误，请重新输入！"
// (caption "失败", exclamation icon), and the edit's text is selected and keeps the focus.
bool CheckTypedPassword(CDialog& dialog, int editId, const std::string& typed,
                        const std::string& expected);

}  // namespace desk
