#include "ui/ip_address_ctrl.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStringList>

CIPAddressCtrl::CIPAddressCtrl(QWidget* parent) : QLineEdit(parent) {
    // Up to four fields of 0-255 separated by dots; a field may be left blank while typing.
    static const QRegularExpression address(
        QStringLiteral("^((25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d)?\\.){0,3}"
                       "(25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d)?$"));
    setValidator(new QRegularExpressionValidator(address, this));
}

void CIPAddressCtrl::SetAddress(DWORD address) {
    SetAddress(static_cast<BYTE>(address >> 24), static_cast<BYTE>(address >> 16),
               static_cast<BYTE>(address >> 8), static_cast<BYTE>(address));
}

void CIPAddressCtrl::SetAddress(BYTE field0, BYTE field1, BYTE field2, BYTE field3) {
    setText(QStringLiteral("%1.%2.%3.%4").arg(field0).arg(field1).arg(field2).arg(field3));
}

int CIPAddressCtrl::GetAddress(DWORD& address) const {
    const QStringList fields = text().split(QLatin1Char('.'));
    address = 0;
    int filled = 0;
    for (int i = 0; i < 4; ++i) {
        DWORD value = 0;
        if (i < fields.size() && !fields[i].trimmed().isEmpty()) {
            value = fields[i].trimmed().toUInt() & 0xFF;
            ++filled;
        }
        address = (address << 8) | value;
    }
    return filled;
}

BOOL CIPAddressCtrl::IsBlank() const {
    DWORD address = 0;
    return GetAddress(address) == 0 ? TRUE : FALSE;
}

void CIPAddressCtrl::ClearAddress() { clear(); }
