// The state of one command as its update handler sets it: enabled, checked, text.
#pragma once

#include <string>

#include "ui/win_types.h"

class CCmdUI {
public:
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(const std::string& text);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    // Identifies what is being updated; a status bar puts its marker here instead of a menu.
    void* m_pMenu = nullptr;
    BOOL m_bEnableChanged = FALSE;
    // What the handler asked for, kept so that a caller can test a command's state.
    BOOL m_bEnabled = TRUE;
    int m_nCheck = 0;
};
