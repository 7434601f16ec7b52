// How the description's types and names are spelt in the generated C++.
#pragma once

#include <string>

#include "model.h"

namespace idlgen {

std::string CppType(const TypeRef& type);         // BSTR, SHORT, _Connection*, BSTR* ...
std::string VarType(const Param& param);          // VT_BSTR, VT_DISPATCH | VT_BYREF ...
std::string MemberCppName(const Member& member);  // get_UserID, put_UserID, Add
std::string WrapperName(const Member& member);    // GetUserID, PutUserID, Add
std::string GuidInitializer(const Guid& guid);    // {0x..., 0x..., 0x..., {0x.., ...}}
std::string CppString(const std::string& text);   // a quoted C++ literal
std::string FileName(const std::string& path);    // the last part of a path
bool IsDispatchInterface(const TypeRef& type);    // IDispatch or derived from it
// A wrapper of this name would hide a member of com::ComPtr (Reset, Attach ...).
bool HidesReferenceMember(const std::string& wrapperName);

}  // namespace idlgen
