// The online audit: one modal sheet with the shift-data, current-data and occupancy pages.
// Each page fetches from the upload server at its first showing only when the sheet was opened
// for it; the others show what earlier fetches left in the program folder.
#pragma once

#include "CRtDataCountPage.h"
#include "CRtDataCurrentPage.h"
#include "CRtDataDutyPage.h"
#include "ui/property_sheet.h"

class IImportFrame;

class CRtDataSheet : public CPropertySheet {
public:
    explicit CRtDataSheet(IImportFrame& frame, CWnd* parent = nullptr, UINT selectPage = 0);

    // The sheet opened on page 0 (shift data), 1 (current data) or 2 (occupancy), run and gone.
    static void Open(IImportFrame& frame, SHORT page);

    // The page the sheet was opened for, set before it runs.
    SHORT OpenPage = 0;

    // Added in this order; destroyed in reverse.
    CRtDataDutyPage m_DutyPage;
    CRtDataCurrentPage m_CurrentPage;
    CRtDataCountPage m_CountPage;
};

// The sheet of a page, when it runs in one.
SHORT OpenPageOf(const CPropertyPage& page);
