/*
 * Builds the audit sheet, adding its pages in the order that gives Open's page numbers their
 * meaning.
 */
#include "CRtDataSheet.h"

CRtDataSheet::CRtDataSheet(IImportFrame& frame, CWnd* parent, UINT selectPage)
    : CPropertySheet("在线查帐", parent, selectPage), m_DutyPage(frame) {
    AddPage(&m_DutyPage);
    AddPage(&m_CurrentPage);
    AddPage(&m_CountPage);
}

void CRtDataSheet::Open(IImportFrame& frame, SHORT page) {
    CRtDataSheet sheet(frame);
    sheet.OpenPage = page;
    sheet.SetActivePage(page);
    sheet.DoModal();
}

SHORT OpenPageOf(const CPropertyPage& page) {
    const auto* sheet = dynamic_cast<const CRtDataSheet*>(page.GetSheet());
    // -1 matches no page, so a page outside this sheet makes no opening fetch.
    return sheet != nullptr ? sheet->OpenPage : -1;
}
