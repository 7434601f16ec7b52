#include "CRtDataCountPage.h"

CRtDataCountPage::CRtDataCountPage() : CPropertyPage(IDD, "上座率数据") {}
