/*
 * SetCheck and SetRadio share one field; SetText discards the text it gets.
 */
#include "ui/cmd_ui.h"

void CCmdUI::Enable(BOOL on) {
    m_bEnabled = on;
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check) { m_nCheck = check; }

void CCmdUI::SetRadio(BOOL on) { m_nCheck = on ? 1 : 0; }

void CCmdUI::SetText(const std::string&) {}
