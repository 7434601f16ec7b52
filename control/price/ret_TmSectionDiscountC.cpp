/*
 * Answers each property from a copy of the item taken at construction, so the object needs nothing
 * from its scheme afterwards.
 */
#include "ret_TmSectionDiscountC.h"

#include "com/member.h"

HRESULT Cret_TmSectionDiscountC::get_WeekDay(LONG* pVal) { return com::Give(pVal, item_.WeekDay); }

HRESULT Cret_TmSectionDiscountC::get_BeginTm(SHORT* pVal) { return com::Give(pVal, item_.BeginTm); }

HRESULT Cret_TmSectionDiscountC::get_EndTm(SHORT* pVal) { return com::Give(pVal, item_.EndTm); }

HRESULT Cret_TmSectionDiscountC::get_DiscountRate(SHORT* pVal) {
    return com::Give(pVal, item_.DiscountRate);
}
