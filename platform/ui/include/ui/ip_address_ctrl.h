// An IPv4 address field. As a number the first field is the high byte; a blank field counts
// as 0, so a blank control gives 0.0.0.0.
#pragma once

#include <QLineEdit>

#include "ui/win_types.h"

class CIPAddressCtrl : public QLineEdit {
public:
    explicit CIPAddressCtrl(QWidget* parent = nullptr);

    void SetAddress(DWORD address);
    void SetAddress(BYTE field0, BYTE field1, BYTE field2, BYTE field3);
    // The number of fields that are not blank.
    int GetAddress(DWORD& address) const;
    BOOL IsBlank() const;
    void ClearAddress();
};
