#include "cpp_names.h"

#include <cstdio>
#include <set>

namespace idlgen {

std::string CppType(const TypeRef& type) {
    std::string name;
    switch (type.base) {
        case BaseType::Bstr:
            name = "BSTR";
            break;
        case BaseType::Short:
            name = "SHORT";
            break;
        case BaseType::Long:
            name = "LONG";
            break;
        case BaseType::Byte:
            name = "BYTE";
            break;
        case BaseType::Date:
            name = "DATE";
            break;
        case BaseType::Currency:
            name = "CURRENCY";
            break;
        case BaseType::Bool:
            name = "VARIANT_BOOL";
            break;
        case BaseType::Double:
            name = "DOUBLE";
            break;
        case BaseType::Float:
            name = "FLOAT";
            break;
        case BaseType::Variant:
            name = "VARIANT";
            break;
        case BaseType::Interface:
            name = type.interfaceName;
            break;
    }
    return name + std::string(static_cast<std::size_t>(type.pointers), '*');
}

bool IsDispatchInterface(const TypeRef& type) {
    return type.interfaceName == "IDispatch" || (type.target && type.target->dispatch);
}

std::string VarType(const Param& param) {
    std::string vt;
    switch (param.type.base) {
        case BaseType::Bstr:
            vt = "VT_BSTR";
            break;
        case BaseType::Short:
            vt = "VT_I2";
            break;
        case BaseType::Long:
            vt = "VT_I4";
            break;
        case BaseType::Byte:
            vt = "VT_UI1";
            break;
        case BaseType::Date:
            vt = "VT_DATE";
            break;
        case BaseType::Currency:
            vt = "VT_CY";
            break;
        case BaseType::Bool:
            vt = "VT_BOOL";
            break;
        case BaseType::Double:
            vt = "VT_R8";
            break;
        case BaseType::Float:
            vt = "VT_R4";
            break;
        case BaseType::Variant:
            vt = "VT_VARIANT";
            break;
        case BaseType::Interface:
            vt = IsDispatchInterface(param.type) ? "VT_DISPATCH" : "VT_UNKNOWN";
            break;
    }
    return param.out ? vt + " | VT_BYREF" : vt;
}

std::string MemberCppName(const Member& member) {
    switch (member.kind) {
        case MemberKind::PropertyGet:
            return "get_" + member.name;
        case MemberKind::PropertyPut:
            return "put_" + member.name;
        case MemberKind::PropertyPutRef:
            return "putref_" + member.name;
        case MemberKind::Method:
            break;
    }
    return member.name;
}

std::string WrapperName(const Member& member) {
    switch (member.kind) {
        case MemberKind::PropertyGet:
            return "Get" + member.name;
        case MemberKind::PropertyPut:
            return "Put" + member.name;
        case MemberKind::PropertyPutRef:
            return "PutRef" + member.name;
        case MemberKind::Method:
            break;
    }
    return member.name;
}

bool HidesReferenceMember(const std::string& wrapperName) {
    static const std::set<std::string> members = {"Attach",  "Detach", "Reset", "Out",
                                                  "OutVoid", "get",    "As"};
    return members.count(wrapperName) != 0;
}

std::string GuidInitializer(const Guid& guid) {
    char text[128];
    std::snprintf(text, sizeof text,
                  "{0x%08X, 0x%04X, 0x%04X, {0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, "
                  "0x%02X, 0x%02X}}",
                  guid.data1, guid.data2, guid.data3, guid.data4[0], guid.data4[1], guid.data4[2],
                  guid.data4[3], guid.data4[4], guid.data4[5], guid.data4[6], guid.data4[7]);
    return text;
}

std::string CppString(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        // "??x" would be a trigraph in older dialects; keep the literal plain for any reader.
        if (c == '?' && !quoted.empty() && quoted.back() == '?') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string FileName(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace idlgen
