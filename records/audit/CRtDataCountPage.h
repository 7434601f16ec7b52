// The online audit's occupancy page: one cafe's customers over its day.
#pragma once

#include "ui/property_sheet.h"

class CRtDataCountPage : public CPropertyPage {
public:
    enum { IDD = 149 };
    CRtDataCountPage();
};
