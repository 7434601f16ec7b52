#include "desk/PasswordCheck.h"

#include <QLineEdit>

#include "ui/dialog.h"

namespace desk {

bool CheckTypedPassword(CDialog& dialog, int editId, const std::string& typed,
                        const std::string& expected) {
    if (typed == expected) return true;
    dialog.MessageBox("口令错误，请重新输入！", "失败", MB_OK | MB_ICONEXCLAMATION);
    if (auto* edit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(editId))) {
        edit->selectAll();
        edit->setFocus();
    }
    return false;
}

}  // namespace desk
