/*
 * Implements the OLE Automation calls for VARIANT and SAFEARRAY. A type change runs in stages:
 * VariantChangeType follows references, Read turns the source into a neutral Value, Convert builds
 * a separate VARIANT from it through AsInteger, AsReal or AsMoney, and the target is cleared and
 * overwritten last. Copying and clearing share one ownership rule: a VARIANT owns its string,
 * array or interface reference unless VT_BYREF is set. Arrays are one-dimensional vectors whose
 * elements own nothing, so they are copied and freed as raw bytes. The factories at the end build
 * Variant values that hold their own string or reference.
 */
#include "com/variant.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "com/bstr.h"
#include "com/unknown.h"
#include "text/ole_date.h"

// Overwrites without releasing, so it suits storage that is new or whose content has already been
// given up. A live value needs VariantClear.
void VariantInit(VARIANT* v) {
    if (!v) return;
    std::memset(v, 0, sizeof(VARIANT));
    v->vt = VT_EMPTY;
}

namespace {

// Expects a bare type code. A code that carries VT_BYREF or VT_ARRAY matches no case and gives
// false, so callers test those flags first.
bool IsKnownScalar(VARTYPE vt) {
    switch (vt) {
        case VT_EMPTY:
        case VT_NULL:
        case VT_I2:
        case VT_I4:
        case VT_R4:
        case VT_R8:
        case VT_CY:
        case VT_DATE:
        case VT_BSTR:
        case VT_DISPATCH:
        case VT_ERROR:
        case VT_BOOL:
        case VT_VARIANT:
        case VT_UNKNOWN:
        case VT_I1:
        case VT_UI1:
        case VT_UI2:
        case VT_UI4:
        case VT_I8:
        case VT_UI8:
        case VT_INT:
        case VT_UINT:
            return true;
        default:
            return false;
    }
}

}  // namespace

HRESULT VariantClear(VARIANT* v) {
    if (!v) return E_INVALIDARG;
    // A reference borrows its storage, so only the VARIANT itself is reset. This test comes before
    // the array test because VT_BYREF | VT_ARRAY carries both flags, and that array belongs to
    // someone else.
    if (v->vt & VT_BYREF) {
        VariantInit(v);
        return S_OK;
    }
    if (v->vt & VT_ARRAY) {
        HRESULT hr = SafeArrayDestroy(v->parray);
        VariantInit(v);
        return hr;
    }
    // What an unknown type owns cannot be told, so the VARIANT is left as it is rather than wiped.
    if (!IsKnownScalar(v->vt)) return DISP_E_BADVARTYPE;
    switch (v->vt) {
        case VT_BSTR:
            SysFreeString(v->bstrVal);
            break;
        // Both types share this branch because IDispatch derives from IUnknown and the two
        // pointers overlay each other in the union.
        case VT_DISPATCH:
        case VT_UNKNOWN:
            if (v->punkVal) v->punkVal->Release();
            break;
        default:
            break;
    }
    VariantInit(v);
    return S_OK;
}

// Builds the complete copy before it clears the target, so a failed allocation or an unknown
// source type leaves the target as it was. A VT_BYREF source is copied as a reference and still
// points at the same storage.
HRESULT VariantCopy(VARIANT* target, const VARIANT* source) {
    if (!target || !source) return E_INVALIDARG;
    if (target == source) return S_OK;
    // The bitwise copy already carries plain numbers and references; the branches below only
    // duplicate or count what is owned.
    VARIANT copy = *source;
    if (!(source->vt & VT_BYREF)) {
        if (source->vt & VT_ARRAY) {
            copy.parray = nullptr;
            if (source->parray) {
                HRESULT hr = SafeArrayCopy(source->parray, &copy.parray);
                if (FAILED(hr)) return hr;
            }
        } else if (!IsKnownScalar(source->vt)) {
            return DISP_E_BADVARTYPE;
        } else if (source->vt == VT_BSTR && source->bstrVal) {
            // Copies by counted length, so null characters inside the string survive.
            copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
            if (!copy.bstrVal) return E_OUTOFMEMORY;
        } else if ((source->vt == VT_DISPATCH || source->vt == VT_UNKNOWN) && source->punkVal) {
            // Both VARIANTs will release the object when they are cleared, so the copy needs a
            // reference of its own.
            source->punkVal->AddRef();
        }
    }
    HRESULT hr = VariantClear(target);
    if (FAILED(hr)) {
        // By now the copy owns its string, array or reference, which would leak if it were simply
        // dropped.
        VARIANT undo = copy;
        VariantClear(&undo);
        return hr;
    }
    *target = copy;
    return S_OK;
}

namespace {

// A CY is a 64-bit count of 1/10,000 units, so 1.5 is stored as 15000.
constexpr LONGLONG kCyScale = 10000;

// The value of a source, whatever its type, before it becomes the target type.
struct Value {
    // Tells which field below is meaningful; the others keep their defaults. The narrower integer
    // types, signed or not, all use Integer because they fit in a LONGLONG, which leaves Unsigned
    // to VT_UI8.
    enum Kind {
        Empty,
        Null,
        Integer,
        Unsigned,
        Real,
        Money,
        Date,
        Bool,
        Text,
        Object
    } kind = Empty;
    // Serves Integer, Money (in 1/10,000 units) and Bool (0 or 1).
    LONGLONG integer = 0;
    ULONGLONG unsignedInteger = 0;
    // Serves Real, and Date as a count of days from 1899-12-30 with the time as the fraction.
    double real = 0;
    std::u16string text;
    IUnknown* object = nullptr;  // not owned
    VARTYPE objectType = VT_EMPTY;
};

// Follows VARIANT references through any depth. Other references, such as VT_BYREF | VT_I4, are
// left for Read to load.
const VARIANT* Dereference(const VARIANT* v) {
    while (v->vt == (VT_BYREF | VT_VARIANT)) v = v->pvarVal;
    return v;
}

// Loads a source, held directly or by reference, into a Value. Text is copied, but an object
// pointer is only borrowed and stays valid just as long as the source keeps its reference.
HRESULT Read(const VARIANT* v, Value* out) {
    VARTYPE vt = v->vt;
    bool byref = (vt & VT_BYREF) != 0;
    vt &= static_cast<VARTYPE>(~VT_BYREF);
    if (vt & VT_ARRAY) return DISP_E_TYPEMISMATCH;
    // pick dereferences this pointer below, so a null reference has to be turned away first.
    if (byref && !v->byref) return E_INVALIDARG;
    // Lets one case serve both forms of a type: VT_I2 yields iVal, and VT_BYREF | VT_I2 yields
    // *piVal.
    auto pick = [&](auto direct, auto* pointer) { return byref ? *pointer : direct; };
    switch (vt) {
        case VT_EMPTY:
            out->kind = Value::Empty;
            return S_OK;
        case VT_NULL:
            out->kind = Value::Null;
            return S_OK;
        case VT_I1:
            out->kind = Value::Integer;
            out->integer = pick(v->cVal, static_cast<CHAR*>(v->byref));
            return S_OK;
        case VT_UI1:
            out->kind = Value::Integer;
            out->integer = pick(v->bVal, v->pbVal);
            return S_OK;
        case VT_I2:
            out->kind = Value::Integer;
            out->integer = pick(v->iVal, v->piVal);
            return S_OK;
        case VT_UI2:
            out->kind = Value::Integer;
            out->integer = pick(v->uiVal, static_cast<USHORT*>(v->byref));
            return S_OK;
        case VT_I4:
        case VT_INT:
            out->kind = Value::Integer;
            out->integer = pick(v->lVal, v->plVal);
            return S_OK;
        case VT_UI4:
        case VT_UINT:
            out->kind = Value::Integer;
            out->integer = pick(v->ulVal, static_cast<ULONG*>(v->byref));
            return S_OK;
        case VT_I8:
            out->kind = Value::Integer;
            out->integer = pick(v->llVal, static_cast<LONGLONG*>(v->byref));
            return S_OK;
        case VT_UI8:
            out->kind = Value::Unsigned;
            out->unsignedInteger = pick(v->ullVal, static_cast<ULONGLONG*>(v->byref));
            return S_OK;
        case VT_R4:
            out->kind = Value::Real;
            out->real = pick(v->fltVal, static_cast<FLOAT*>(v->byref));
            return S_OK;
        case VT_R8:
            out->kind = Value::Real;
            out->real = pick(v->dblVal, v->pdblVal);
            return S_OK;
        case VT_CY:
            out->kind = Value::Money;
            out->integer = pick(v->cyVal, v->pcyVal).int64;
            return S_OK;
        case VT_DATE:
            out->kind = Value::Date;
            out->real = pick(v->date, v->pdate);
            return S_OK;
        case VT_BOOL:
            out->kind = Value::Bool;
            // VARIANT_TRUE is -1, but any nonzero value counts as true here and is stored as 1.
            // AsInteger and AsReal turn it back into -1.
            out->integer = pick(v->boolVal, v->pboolVal) ? 1 : 0;
            return S_OK;
        case VT_BSTR:
            out->kind = Value::Text;
            out->text = std::u16string(com::View(pick(v->bstrVal, v->pbstrVal)));
            return S_OK;
        case VT_DISPATCH:
        case VT_UNKNOWN:
            out->kind = Value::Object;
            out->object = pick(v->punkVal, v->ppunkVal);
            out->objectType = vt;
            return S_OK;
        // An error code converts to no other type. A plain VT_ERROR requested as VT_ERROR does not
        // get this far, because VariantChangeType copies it.
        case VT_ERROR:
            return DISP_E_TYPEMISMATCH;
        default:
            return DISP_E_BADVARTYPE;
    }
}

// A single character above 0x7F empties the whole result, and the parsers refuse an empty text.
// Dropping just that character would let the remainder pass as a different number.
std::string Ascii(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        if (c > 0x7F) return {};
        out.push_back(static_cast<char>(c));
    }
    return out;
}

std::string Trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
    std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Parses a plain decimal text ("-12.5") with at most four decimals exactly into 1/10,000 units;
// no value for anything else.
std::optional<LONGLONG> ParseMoney(const std::string& s) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    __int128 whole = 0;
    int digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        whole = whole * 10 + (s[i++] - '0');
        // Bounds the accumulator long before __int128 could overflow, even after the scaling by
        // 10,000 below. The exact CY range is tested at the end.
        if (whole > (__int128(1) << 80)) return std::nullopt;
        ++digits;
    }
    __int128 fraction = 0;
    int fractionDigits = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            // Counts digits, not value, so even "1.50000" gives no value here and AsMoney takes it
            // through ParseReal instead.
            if (++fractionDigits > 4) return std::nullopt;
            fraction = fraction * 10 + (s[i++] - '0');
            ++digits;
        }
    }
    // Refuses a lone sign or point, and anything left over, such as an exponent.
    if (digits == 0 || i != s.size()) return std::nullopt;
    // Pads the fraction to four places. For "12.5" the fraction 5 becomes 5000, and the units are
    // 12 * 10000 + 5000 = 125000.
    for (; fractionDigits < 4; ++fractionDigits) fraction *= 10;
    __int128 units = whole * kCyScale + fraction;
    if (negative) units = -units;
    // The sign is applied in 128 bits before this test, so the smallest LONGLONG, whose magnitude
    // is one more than the largest, is still accepted.
    if (units > std::numeric_limits<LONGLONG>::max() ||
        units < std::numeric_limits<LONGLONG>::min())
        return std::nullopt;
    return static_cast<LONGLONG>(units);
}

// A money text as the zh-CN locale writes it, in the plain form ParseMoney and ParseReal read:
// blanks around it, the currency sign "¥" before or after the number, a sign before or after it
// (or parentheses around a negative amount), and commas grouping the whole part ("1,234.5").
std::optional<std::string> PlainMoneyText(const std::u16string& text) {
    constexpr char16_t kYuanSign = u'\u00A5';
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    };
    auto isDigit = [&](std::size_t at) {
        return at < text.size() && text[at] >= u'0' && text[at] <= u'9';
    };
    bool parentheses = false, currency = false, negative = false;
    int signs = 0;
    // Signs and the currency sign, each at most once, on either side of the number.
    auto affixes = [&] {
        // Runs before and after the number with the same flags. In "-5-" the second sign is
        // therefore not consumed, and the text fails the test for leftovers at the end.
        for (;;) {
            skipBlanks();
            if (i < text.size() && (text[i] == u'-' || text[i] == u'+') && signs == 0) {
                negative = text[i++] == u'-';
                ++signs;
            } else if (i < text.size() && text[i] == kYuanSign && !currency) {
                currency = true;
                ++i;
            } else {
                return;
            }
        }
    };
    skipBlanks();
    if (i < text.size() && text[i] == u'(') {
        parentheses = true;
        ++i;
    }
    affixes();
    std::string number;
    bool anyDigit = false;
    // A comma is taken only between digits and then dropped, so "1,234" becomes "1234" while
    // "1,,234" stops at the first comma. The size of the groups does not matter.
    while (isDigit(i) || (i < text.size() && text[i] == u',' && anyDigit && isDigit(i + 1))) {
        if (text[i] != u',') number.push_back(static_cast<char>(text[i]));
        anyDigit = true;
        ++i;
    }
    if (i < text.size() && text[i] == u'.') {
        number.push_back('.');
        for (++i; isDigit(i); ++i) {
            number.push_back(static_cast<char>(text[i]));
            anyDigit = true;
        }
    }
    // Digits on either side of the point are enough: ".5" and "5." pass, a lone "." does not.
    if (!anyDigit) return std::nullopt;
    // The exponent is kept for ParseReal; ParseMoney stops at it and gives no value.
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        number.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
            number.push_back(static_cast<char>(text[i++]));
        if (!isDigit(i)) return std::nullopt;
        for (; isDigit(i); ++i) number.push_back(static_cast<char>(text[i]));
    }
    affixes();
    if (parentheses) {
        // Parentheses already mean a negative amount, so a sign inside them is refused, as is a
        // missing closing one. "(1,234.5)" becomes "-1234.5". A currency sign has to stand inside
        // the parentheses.
        if (i == text.size() || text[i] != u')' || signs != 0) return std::nullopt;
        ++i;
        negative = true;
        skipBlanks();
    }
    if (i != text.size()) return std::nullopt;
    return (negative ? "-" : "") + number;
}

// The whole text must be consumed and the result finite, so callers trim blanks first; "12abc" and
// "1e400" both give no value.
std::optional<double> ParseReal(const std::string& s) {
    if (s.empty()) return std::nullopt;
    // strtod sets errno on a range error but does not reset it on success, so an old ERANGE would
    // make a good number fail.
    errno = 0;
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || errno == ERANGE || std::isnan(d) || std::isinf(d))
        return std::nullopt;
    // strtod also takes hexadecimal and "inf"; automation texts are decimal only.
    for (char c : s)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
              c == 'e' || c == 'E'))
            return std::nullopt;
    return d;
}

// "YYYY/M/D", "YYYY-M-D", either followed by " H:M[:S]", or "H:M[:S]" alone.
std::optional<double> ParseDate(const std::string& s) {
    text::DateParts parts{};
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    char sep1 = 0, sep2 = 0;
    int used = 0;
    bool haveDate = false;
    std::size_t pos = 0;
    // The %n does not count towards the five results; it records where the date ended. A time such
    // as "10:20:30" also fills all five fields, so it is the separator test that sends it to the
    // other branch.
    if (std::sscanf(s.c_str(), "%d%c%d%c%d%n", &y, &sep1, &mo, &sep2, &d, &used) == 5 &&
        sep1 == sep2 && (sep1 == '/' || sep1 == '-')) {
        haveDate = true;
        pos = static_cast<std::size_t>(used);
    } else {
        // A time alone belongs to day 0, 1899-12-30, so that only the fraction of the day remains.
        // These assignments also replace whatever the date scan left behind.
        y = 1899;
        mo = 12;
        d = 30;
    }
    std::string rest = Trim(s.substr(pos));
    bool haveTime = false;
    if (!rest.empty()) {
        used = 0;
        int n = std::sscanf(rest.c_str(), "%d:%d%n", &h, &mi, &used);
        if (n != 2) return std::nullopt;
        std::size_t p = static_cast<std::size_t>(used);
        // Seconds are optional, but a second colon must be followed by a number: "8:30" means 0
        // seconds and "8:30:" is refused.
        if (p < rest.size() && rest[p] == ':') {
            int more = 0;
            if (std::sscanf(rest.c_str() + p, ":%d%n", &sec, &more) != 1) return std::nullopt;
            p += static_cast<std::size_t>(more);
        }
        if (Trim(rest.substr(p)).size() != 0) return std::nullopt;
        haveTime = true;
    }
    if (!haveDate && !haveTime) return std::nullopt;
    // Only the time is range-checked here; a date that text::PartsToDate refuses gives no value
    // further down.
    if (h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec > 59) return std::nullopt;
    parts.year = y;
    parts.month = mo;
    parts.day = d;
    parts.hour = h;
    parts.minute = mi;
    parts.second = sec;
    double date = 0;
    if (!text::PartsToDate(parts, &date)) return std::nullopt;
    return date;
}

// Each byte becomes one UTF-16 unit, which is correct only for ASCII. The callers pass formatted
// numbers and dates.
std::u16string Widen(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

std::u16string MoneyText(LONGLONG units) {
    bool negative = units < 0;
    // Negating in unsigned arithmetic also works for the smallest LONGLONG, whose magnitude has no
    // signed counterpart.
    unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(units)
                                            : static_cast<unsigned long long>(units);
    std::string s = std::to_string(magnitude / kCyScale);
    unsigned long long fraction = magnitude % kCyScale;
    if (fraction) {
        char buffer[8];
        // Padding to four digits keeps the place value. For 10500 units the whole part is 1 and
        // the fraction 500, printed as ".0500" and trimmed to give "1.05". The fraction is
        // nonzero, so trimming stops before the point.
        std::snprintf(buffer, sizeof buffer, ".%04llu", fraction);
        std::string f = buffer;
        while (f.back() == '0') f.pop_back();
        s += f;
    }
    return Widen((negative ? "-" : "") + s);
}

std::u16string RealText(double d) {
    char buffer[40];
    // Fifteen significant digits hide binary rounding noise: the sum of 0.1 and 0.2 prints as
    // "0.3". Large values switch to an exponent, as in "1E+20".
    std::snprintf(buffer, sizeof buffer, "%.15G", d);
    return Widen(buffer);
}

// Only the time for a value of day 0 (midnight alone is "0:00:00"), only the date for a whole
// day, and both whenever the value has a fraction, even one that rounds to midnight.
std::u16string DateText(double date) {
    text::DateParts p{};
    // A value with no calendar form is written as a plain number instead of failing.
    if (!text::DateToParts(date, &p)) return RealText(date);
    char buffer[48];
    // 2.5 has the whole part 2 and gets date and time, 2.0 gets only the date, and 0.5 only the
    // time.
    const double whole = std::trunc(date);
    const bool hasDate = whole != 0.0;
    const bool hasTime = !hasDate || date != whole;
    if (hasDate && hasTime) {
        std::snprintf(buffer, sizeof buffer, "%d/%d/%d %d:%02d:%02d", p.year, p.month, p.day,
                      p.hour, p.minute, p.second);
    } else if (hasTime) {
        std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d", p.hour, p.minute, p.second);
    } else {
        std::snprintf(buffer, sizeof buffer, "%d/%d/%d", p.year, p.month, p.day);
    }
    return Widen(buffer);
}

// Rounds half to even, as automation does when a number becomes an integer.
std::optional<LONGLONG> RoundToInteger(double d) {
    if (std::isnan(d)) return std::nullopt;
    // nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5
    // gives 4.
    double r = std::nearbyint(d);
    // The bounds are -2^63, which a LONGLONG can hold, and 2^63, which it cannot, hence the
    // unequal comparisons. They must come before the cast, which is undefined for values out of
    // range, and they also catch infinities.
    if (r < -9223372036854775808.0 || r >= 9223372036854775808.0) return std::nullopt;
    return static_cast<LONGLONG>(r);
}

// The double times 10,000, rounded half to even from the exact product (as the x87 code with
// its wider intermediate does), not from the product first rounded to a double.
std::optional<LONGLONG> ScaleToMoney(double d) {
    if (!std::isfinite(d)) return std::nullopt;
    if (d == 0.0) return 0;
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(d), &exponent);
    // frexp gives a fraction in [0.5, 1), and a double has 53 significant bits, so this product is
    // a whole number and loses nothing. For 1.5 the fraction is 0.75 and the exponent 1, which
    // becomes -52 below.
    const auto mantissa = static_cast<unsigned long long>(std::ldexp(fraction, 53));
    exponent -= 53;  // |d| = mantissa * 2^exponent
    unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * kCyScale;  // < 2^67
    const unsigned __int128 limit = static_cast<unsigned __int128>(1) << 63;
    if (exponent >= 0) {
        if (exponent > 63) return std::nullopt;
        // Shifts the limit down rather than the product up, so the test itself cannot overflow. It
        // lets a product equal to the limit through, and the sign decides on that below.
        if (product > (limit >> exponent)) return std::nullopt;
        product <<= exponent;
    } else if (-exponent >= 68) {
        product = 0;  // below half a unit
    } else {
        const int shift = -exponent;
        // rest holds the bits worth less than one unit. 0.03125 is 312.5 units, an exact tie, and
        // stays at the even 312; 0.09375 is 937.5 units and goes up to 938.
        const unsigned __int128 rest = product & ((static_cast<unsigned __int128>(1) << shift) - 1);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        product >>= shift;
        if (rest > half || (rest == half && (product & 1))) ++product;
    }
    // The negative range reaches one unit further, so a product of exactly 2^63 is accepted only
    // when d is negative.
    if (d > 0 ? product >= limit : product > limit) return std::nullopt;
    return d > 0 ? static_cast<LONGLONG>(product) : static_cast<LONGLONG>(0 - product);
}

// Division truncates towards zero, so q moves one step away from zero when the remainder is over
// half, or exactly half with q odd. 25000 units leave 5000 with q = 2 and stay 2; 35000 leave 5000
// with q = 3 and become 4.
LONGLONG DivideRoundingHalfEven(LONGLONG units) {
    LONGLONG q = units / kCyScale;
    LONGLONG r = units % kCyScale;
    LONGLONG twice = 2 * (r < 0 ? -r : r);
    // The direction comes from units and not from q, which has lost the sign when it is 0: -6000
    // units give q = 0 and must become -1.
    if (twice > kCyScale || (twice == kCyScale && (q & 1))) q += units < 0 ? -1 : 1;
    return q;
}

// The value as an integer, for integer and boolean targets.
HRESULT AsInteger(const Value& v, LONGLONG* out) {
    switch (v.kind) {
        case Value::Empty:
            *out = 0;
            return S_OK;
        case Value::Integer:
            *out = v.integer;
            return S_OK;
        case Value::Unsigned:
            if (v.unsignedInteger > ULONGLONG(std::numeric_limits<LONGLONG>::max()))
                return DISP_E_OVERFLOW;
            *out = static_cast<LONGLONG>(v.unsignedInteger);
            return S_OK;
        // Automation's true has all bits set, so it is -1 as a number and not 1.
        case Value::Bool:
            *out = v.integer ? -1 : 0;
            return S_OK;
        case Value::Money:
            *out = DivideRoundingHalfEven(v.integer);
            return S_OK;
        case Value::Real:
        case Value::Date: {
            auto r = RoundToInteger(v.real);
            if (!r) return DISP_E_OVERFLOW;
            *out = *r;
            return S_OK;
        }
        case Value::Text: {
            // The words are tried before the number. "2.5" gives 2 through the same rounding as a
            // double, while an empty text is a type mismatch and not zero.
            std::string s = Trim(Ascii(v.text));
            if (EqualsIgnoringCase(s, "true")) {
                *out = -1;
                return S_OK;
            }
            if (EqualsIgnoringCase(s, "false")) {
                *out = 0;
                return S_OK;
            }
            auto d = ParseReal(s);
            if (!d) return DISP_E_TYPEMISMATCH;
            auto r = RoundToInteger(*d);
            if (!r) return DISP_E_OVERFLOW;
            *out = *r;
            return S_OK;
        }
        default:
            return DISP_E_TYPEMISMATCH;
    }
}

// Serves the floating-point and date targets and does no range checks; Convert applies the limits
// of VT_R4 and VT_DATE to the result. Unlike AsInteger, it does not accept the words "true" and
// "false".
HRESULT AsReal(const Value& v, double* out) {
    switch (v.kind) {
        case Value::Empty:
            *out = 0;
            return S_OK;
        case Value::Integer:
            *out = static_cast<double>(v.integer);
            return S_OK;
        case Value::Unsigned:
            *out = static_cast<double>(v.unsignedInteger);
            return S_OK;
        case Value::Bool:
            *out = v.integer ? -1.0 : 0.0;
            return S_OK;
        case Value::Money:
            *out = static_cast<double>(v.integer) / kCyScale;
            return S_OK;
        case Value::Real:
        case Value::Date:
            *out = v.real;
            return S_OK;
        case Value::Text: {
            std::string s = Trim(Ascii(v.text));
            auto d = ParseReal(s);
            if (!d) return DISP_E_TYPEMISMATCH;
            *out = *d;
            return S_OK;
        }
        default:
            return DISP_E_TYPEMISMATCH;
    }
}

// Stays exact where it can: Money passes through unchanged and text with up to four decimals is
// parsed in integers. Only real numbers, dates and the remaining texts go through ScaleToMoney.
HRESULT AsMoney(const Value& v, LONGLONG* out) {
    switch (v.kind) {
        case Value::Money:
            *out = v.integer;
            return S_OK;
        case Value::Text: {
            const auto plain = PlainMoneyText(v.text);
            if (!plain) return DISP_E_TYPEMISMATCH;
            if (const auto m = ParseMoney(*plain)) {
                *out = *m;
                return S_OK;
            }
            // More than four decimals or an exponent: through the nearest double, as the
            // Windows call does, so "0.00015" gives 0.0001.
            const auto d = ParseReal(*plain);
            if (!d) return DISP_E_TYPEMISMATCH;
            const auto r = ScaleToMoney(*d);
            if (!r) return DISP_E_OVERFLOW;
            *out = *r;
            return S_OK;
        }
        case Value::Real:
        case Value::Date: {
            const auto r = ScaleToMoney(v.real);
            if (!r) return DISP_E_OVERFLOW;
            *out = *r;
            return S_OK;
        }
        default: {
            LONGLONG i = 0;
            HRESULT hr = AsInteger(v, &i);
            if (FAILED(hr)) return hr;
            // Tested before the multiplication, because signed overflow is undefined. The largest
            // whole amount that passes is 922337203685477.
            if (i > std::numeric_limits<LONGLONG>::max() / kCyScale ||
                i < std::numeric_limits<LONGLONG>::min() / kCyScale)
                return DISP_E_OVERFLOW;
            *out = i * kCyScale;
            return S_OK;
        }
    }
}

// Stores i only if T can hold it. The upper bound is compared as unsigned, once i is known to be
// positive, so the same test works for signed and unsigned T. 300 is refused for the byte in bVal,
// and so is -1.
template <class T>
HRESULT Narrow(LONGLONG i, T* out) {
    if (i < static_cast<LONGLONG>(std::numeric_limits<T>::min()) ||
        (i > 0 &&
         static_cast<ULONGLONG>(i) > static_cast<ULONGLONG>(std::numeric_limits<T>::max())))
        return DISP_E_OVERFLOW;
    *out = static_cast<T>(i);
    return S_OK;
}

// Fills separate storage and sets vt only on success, so after a failure out is VT_EMPTY and holds
// nothing to release. Its earlier content is overwritten without being released.
HRESULT Convert(const Value& v, VARTYPE vt, VARIANT* out) {
    VariantInit(out);
    // Null does not stand for zero or empty text; it converts to nothing but itself.
    if (v.kind == Value::Null) {
        if (vt == VT_NULL) {
            out->vt = VT_NULL;
            return S_OK;
        }
        return DISP_E_TYPEMISMATCH;
    }
    if (v.kind == Value::Object) {
        if (vt != VT_DISPATCH && vt != VT_UNKNOWN) return DISP_E_TYPEMISMATCH;
        IUnknown* object = nullptr;
        if (v.object) {
            // QueryInterface hands back a new reference, which the result then owns, while the
            // source keeps its own. A null object skips the query and gives a null pointer of the
            // requested type.
            HRESULT hr = v.object->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown,
                                                  reinterpret_cast<void**>(&object));
            if (FAILED(hr)) return hr;
        }
        out->vt = vt;
        out->punkVal = object;
        return S_OK;
    }
    LONGLONG i = 0;
    HRESULT hr = S_OK;
    switch (vt) {
        case VT_EMPTY:
            if (v.kind != Value::Empty) return DISP_E_TYPEMISMATCH;
            return S_OK;
        case VT_NULL:
            return DISP_E_TYPEMISMATCH;
        case VT_I1:
            hr = AsInteger(v, &i);
            if (SUCCEEDED(hr)) hr = Narrow(i, &out->cVal);
            break;
        case VT_UI1:
            hr = AsInteger(v, &i);
            if (SUCCEEDED(hr)) hr = Narrow(i, &out->bVal);
            break;
        case VT_I2:
            hr = AsInteger(v, &i);
            if (SUCCEEDED(hr)) hr = Narrow(i, &out->iVal);
            break;
        case VT_UI2:
            hr = AsInteger(v, &i);
            if (SUCCEEDED(hr)) hr = Narrow(i, &out->uiVal);
            break;
        case VT_I4:
        case VT_INT:
            hr = AsInteger(v, &i);
            if (SUCCEEDED(hr)) hr = Narrow(i, &out->lVal);
            break;
        case VT_UI4:
        case VT_UINT:
            hr = AsInteger(v, &i);
            if (SUCCEEDED(hr)) hr = Narrow(i, &out->ulVal);
            break;
        case VT_I8:
            hr = AsInteger(v, &out->llVal);
            break;
        case VT_UI8:
            // Stored directly because AsInteger refuses values above the signed maximum. Other
            // sources go through AsInteger and need only a test for negative values.
            if (v.kind == Value::Unsigned) {
                out->ullVal = v.unsignedInteger;
            } else {
                hr = AsInteger(v, &i);
                if (SUCCEEDED(hr)) {
                    if (i < 0)
                        hr = DISP_E_OVERFLOW;
                    else
                        out->ullVal = static_cast<ULONGLONG>(i);
                }
            }
            break;
        case VT_R4: {
            double d = 0;
            hr = AsReal(v, &d);
            if (SUCCEEDED(hr)) {
                // Tested before the cast, which is undefined beyond the range of float. Infinity
                // is refused here as well, while a NaN compares false and is passed on.
                if (std::fabs(d) > std::numeric_limits<float>::max())
                    hr = DISP_E_OVERFLOW;
                else
                    out->fltVal = static_cast<float>(d);
            }
            break;
        }
        case VT_R8:
            hr = AsReal(v, &out->dblVal);
            break;
        case VT_DATE:
            if (v.kind == Value::Text) {
                // Text must look like a date or a time, so a bare day number such as "45000" is a
                // type mismatch, although the same number as a VT_R8 converts.
                auto d = ParseDate(Trim(Ascii(v.text)));
                if (!d) {
                    hr = DISP_E_TYPEMISMATCH;
                } else {
                    out->date = *d;
                }
            } else {
                hr = AsReal(v, &out->date);
                // Automation dates run from the year 100 to 9999. The upper bound is exclusive so
                // that times during the last day, 2958465, still pass.
                if (SUCCEEDED(hr) && (out->date < -657434.0 || out->date >= 2958466.0))
                    hr = DISP_E_OVERFLOW;
            }
            break;
        case VT_CY:
            hr = AsMoney(v, &out->cyVal.int64);
            break;
        case VT_BOOL:
            if (v.kind == Value::Text) {
                hr = AsInteger(v, &i);
            } else if (v.kind == Value::Real || v.kind == Value::Date) {
                // Compared with zero and not rounded, so 0.4 is true, where AsInteger would make
                // it 0. Money is treated the same way below.
                i = v.real != 0.0;
            } else if (v.kind == Value::Money) {
                i = v.integer != 0;
            } else {
                hr = AsInteger(v, &i);
            }
            if (SUCCEEDED(hr)) out->boolVal = i ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        case VT_BSTR: {
            std::u16string text;
            switch (v.kind) {
                case Value::Empty:
                    break;
                case Value::Integer:
                    text = Widen(std::to_string(v.integer));
                    break;
                case Value::Unsigned:
                    text = Widen(std::to_string(v.unsignedInteger));
                    break;
                case Value::Real:
                    text = RealText(v.real);
                    break;
                case Value::Money:
                    text = MoneyText(v.integer);
                    break;
                case Value::Date:
                    text = DateText(v.real);
                    break;
                case Value::Bool:
                    // These are words that AsInteger reads back, so a boolean survives the trip
                    // through text.
                    text = v.integer ? u"True" : u"False";
                    break;
                case Value::Text:
                    text = v.text;
                    break;
                default:
                    return DISP_E_TYPEMISMATCH;
            }
            // An empty text is allocated too, so success always means a non-null string, even for
            // an Empty source.
            out->bstrVal = com::BstrFromUtf16(text);
            if (!out->bstrVal) return E_OUTOFMEMORY;
            break;
        }
        default:
            return DISP_E_BADVARTYPE;
    }
    if (FAILED(hr)) {
        // A failed branch may already have written to the union, as VT_DATE does before its range
        // test, so the result is wiped.
        VariantInit(out);
        return hr;
    }
    out->vt = vt;
    return S_OK;
}

}  // namespace

// Converts source to type vt and stores it in target, which may be the same VARIANT. Until the
// result is complete the target is not touched, so a failed conversion keeps its old value.
HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, USHORT /*flags*/, VARTYPE vt) {
    if (!target || !source) return E_INVALIDARG;
    source = Dereference(source);
    // A request for the source's own type, or for VT_VARIANT, is a plain copy. This is the only
    // way through for arrays, which have no conversion below.
    if (vt == VT_VARIANT || (vt == source->vt && !(vt & VT_BYREF))) {
        if (target == source) return S_OK;
        return VariantCopy(target, source);
    }
    if ((vt & (VT_ARRAY | VT_BYREF)) || (source->vt & VT_ARRAY)) return DISP_E_TYPEMISMATCH;
    Value value;
    HRESULT hr = Read(source, &value);
    if (FAILED(hr)) return hr;
    VARIANT result;
    hr = Convert(value, vt, &result);
    if (FAILED(hr)) return hr;
    // The source may be the target: only now is the old value given up.
    hr = VariantClear(target);
    if (FAILED(hr)) {
        // The result was never handed over, so its string or reference has to be released here.
        VariantClear(&result);
        return hr;
    }
    *target = result;
    return S_OK;
}

namespace {

// Gives the element size in bytes, or 0 for types a vector cannot hold. Strings, interfaces and
// VARIANTs are left out, which is what allows SafeArrayCopy and SafeArrayDestroy to work without
// visiting the elements.
ULONG ElementSize(VARTYPE vt) {
    switch (vt) {
        case VT_I1:
        case VT_UI1:
            return 1;
        case VT_I2:
        case VT_UI2:
        case VT_BOOL:
            return 2;
        case VT_I4:
        case VT_UI4:
        case VT_INT:
        case VT_UINT:
        case VT_R4:
        case VT_ERROR:
            return 4;
        case VT_I8:
        case VT_UI8:
        case VT_R8:
        case VT_CY:
        case VT_DATE:
            return 8;
        default:
            return 0;
    }
}

}  // namespace

// The header and the data are two separate zeroed blocks, and SafeArrayDestroy frees both. A null
// result means either an element type that ElementSize refuses or a lack of memory.
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements) {
    ULONG size = ElementSize(vt);
    if (size == 0) return nullptr;
    auto* array = static_cast<SAFEARRAY*>(std::calloc(1, sizeof(SAFEARRAY)));
    if (!array) return nullptr;
    array->cDims = 1;
    array->cbElements = size;
    array->vt = vt;
    array->rgsabound[0].cElements = elements;
    array->rgsabound[0].lLbound = lowerBound;
    // calloc may return null for a size of zero, which would look like a lack of memory, so an
    // empty vector still gets room for one element.
    array->pvData = std::calloc(elements ? elements : 1, size);
    if (!array->pvData) {
        std::free(array);
        return nullptr;
    }
    return array;
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
    // Null counts as success, so VariantClear can pass on an array VARIANT that holds no array.
    if (!array) return S_OK;
    // A nonzero count means that someone may still be using the pointer from SafeArrayAccessData,
    // so nothing is freed.
    if (array->cLocks) return DISP_E_ARRAYISLOCKED;
    std::free(array->pvData);
    std::free(array);
    return S_OK;
}

// The copy has its own data block and starts unlocked whatever the lock count of the source,
// because it is built as a new vector with the same type and bounds.
HRESULT SafeArrayCopy(SAFEARRAY* source, SAFEARRAY** target) {
    if (!source || !target) return E_INVALIDARG;
    *target = SafeArrayCreateVector(source->vt, source->rgsabound[0].lLbound,
                                    source->rgsabound[0].cElements);
    if (!*target) return E_OUTOFMEMORY;
    std::memcpy((*target)->pvData, source->pvData,
                std::size_t(source->cbElements) * source->rgsabound[0].cElements);
    return S_OK;
}

// Hands out the array's own storage, not a copy. Locks are counted, so each successful call needs
// one SafeArrayUnaccessData before the array can be destroyed.
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
    if (!array || !data) return E_INVALIDARG;
    ++array->cLocks;
    *data = array->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) {
    if (!array) return E_INVALIDARG;
    // Keeps the count from passing below zero, which SafeArrayDestroy would take for a lock.
    if (array->cLocks == 0) return E_UNEXPECTED;
    --array->cLocks;
    return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dimension, LONG* bound) {
    if (!array || !bound) return E_INVALIDARG;
    // Dimensions are numbered from 1, and a vector has just that one.
    if (dimension != 1) return DISP_E_BADINDEX;
    *bound = array->rgsabound[0].lLbound;
    return S_OK;
}

// The bound is inclusive: a lower bound of 1 with 3 elements gives 3. An empty vector gives one
// less than its lower bound.
HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dimension, LONG* bound) {
    if (!array || !bound) return E_INVALIDARG;
    if (dimension != 1) return DISP_E_BADINDEX;
    *bound = array->rgsabound[0].lLbound + static_cast<LONG>(array->rgsabound[0].cElements) - 1;
    return S_OK;
}

namespace {

// Turns an index, counted from the array's lower bound, into an address, or null when it lies
// outside. With lower bound 1 and three 4-byte elements, index 3 has offset 2 and lies 8 bytes in;
// index 4 has offset 3 and is refused.
void* ElementAt(SAFEARRAY* array, LONG* index) {
    if (!array || !index) return nullptr;
    LONG offset = *index - array->rgsabound[0].lLbound;
    if (offset < 0 || static_cast<ULONG>(offset) >= array->rgsabound[0].cElements) return nullptr;
    return static_cast<char*>(array->pvData) + std::size_t(offset) * array->cbElements;
}

}  // namespace

// value must have room for cbElements bytes. A null argument is reported as a bad index, just like
// one out of range.
HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* index, void* value) {
    void* element = ElementAt(array, index);
    if (!element || !value) return DISP_E_BADINDEX;
    std::memcpy(value, element, array->cbElements);
    return S_OK;
}

// Reads cbElements bytes from value and overwrites the element in place. The old element needs no
// release, because no type that ElementSize admits owns anything.
HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* index, void* value) {
    void* element = ElementAt(array, index);
    if (!element || !value) return DISP_E_BADINDEX;
    std::memcpy(element, value, array->cbElements);
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* array) { return array ? array->cDims : 0; }

UINT SafeArrayGetElemsize(SAFEARRAY* array) { return array ? array->cbElements : 0; }

namespace com {

// Copies the string by its counted length; the caller keeps ownership of text.
Variant Variant::FromBstr(BSTR text) {
    Variant v;
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocStringLen(text, SysStringLen(text));
    return v;
}

// A null pointer is treated as empty text.
Variant Variant::FromUtf8(const char* utf8) {
    Variant v;
    v.vt = VT_BSTR;
    v.bstrVal = BstrFromUtf8(utf8 ? utf8 : "");
    return v;
}

Variant Variant::FromDispatch(IDispatch* object) {
    Variant v;
    v.vt = VT_DISPATCH;
    v.pdispVal = object;
    // Gives the returned Variant a reference of its own, and the caller keeps the one it had. A
    // null object makes a VT_DISPATCH holding null, which VariantClear skips.
    if (object) object->AddRef();
    return v;
}

// Follows the same reference rule as FromDispatch, for objects known only by IUnknown.
Variant Variant::FromUnknown(IUnknown* object) {
    Variant v;
    v.vt = VT_UNKNOWN;
    v.punkVal = object;
    if (object) object->AddRef();
    return v;
}

}  // namespace com
