#include "CRtDataCurrentPage.h"

CRtDataCurrentPage::CRtDataCurrentPage() : CPropertyPage(IDD, "当前营业数据") {}
