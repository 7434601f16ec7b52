/*
 * Reads out the item copied at construction; a later reload of the scheme does not change it.
 */
#include "ret_TmSumDiscountC.h"

#include "com/member.h"

HRESULT Cret_TmSumDiscountC::get_MinTime(SHORT* pVal) { return com::Give(pVal, item_.MinTime); }

HRESULT Cret_TmSumDiscountC::get_MaxTime(SHORT* pVal) { return com::Give(pVal, item_.MaxTime); }

HRESULT Cret_TmSumDiscountC::get_DiscountRate(SHORT* pVal) {
    return com::Give(pVal, item_.DiscountRate);
}
