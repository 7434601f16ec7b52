// The online audit's current-data page: who is logged on at the PCs of one cafe of the chain.
#pragma once

#include "ui/property_sheet.h"

class CRtDataCurrentPage : public CPropertyPage {
public:
    enum { IDD = 148 };
    CRtDataCurrentPage();
};
