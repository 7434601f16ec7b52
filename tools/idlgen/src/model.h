// What one interface description says: the library, its interfaces and its classes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace idlgen {

struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};
};

enum class BaseType {
    Bstr,
    Short,
    Long,
    Byte,
    Date,
    Currency,
    Bool,
    Double,
    Float,
    Variant,
    Interface,
};

struct Interface;

struct TypeRef {
    BaseType base = BaseType::Long;
    std::string interfaceName;          // for BaseType::Interface
    const Interface* target = nullptr;  // resolved; null for IUnknown and IDispatch
    int pointers = 0;
};

struct Param {
    std::string name;
    TypeRef type;
    bool in = false;
    bool out = false;
    bool retval = false;
    int line = 0;
};

enum class MemberKind { Method, PropertyGet, PropertyPut, PropertyPutRef };

struct Member {
    MemberKind kind = MemberKind::Method;
    std::string name;
    std::vector<Param> params;
    int line = 0;
    int slot = 0;                              // vtable position: IUnknown 0-2, IDispatch 3-6
    int dispid = 0;                            // shared by the get and put of one property
    const struct Member* forwardTo = nullptr;  // the member of the same name it hands on to
};

struct Interface {
    std::string name;
    Guid uuid;
    std::string baseName;
    const Interface* base = nullptr;  // null when the base is IUnknown or IDispatch
    bool dual = false;
    bool dispatch = false;  // derives from IDispatch, directly or not
    std::vector<Member> members;
    int line = 0;
    int firstSlot = 0;
    std::string library;  // `name` of the description that declares it
    // forwards(Class): the members that the class's default interface has too, with the same
    // parameters, are handed on to a new object of that class (the forwarding base).
    std::string forwardsTo;
    int forwardsLine = 0;
    const struct CoClass* forwardClass = nullptr;
};

struct ClassEntry {
    std::string interfaceName;
    const Interface* target = nullptr;
    bool isDefault = false;
    bool isSource = false;
    int line = 0;
};

struct CoClass {
    std::string name;
    Guid uuid;
    std::string helpString;
    std::string progId;
    std::vector<ClassEntry> entries;
    int line = 0;

    const Interface* DefaultInterface() const;
    const Interface* DefaultSource() const;
};

// A named code of the description: `const short X = 1;` or an enumerator of `enum`.
struct Enumerator {
    std::string name;
    std::int64_t value = 0;
    bool hex = false;  // written in hexadecimal, and so generated
    int line = 0;
};

struct Enum {
    std::string name;
    std::vector<Enumerator> values;
    int line = 0;
};

enum class ConstType { Short, Long, Hresult };

struct Constant {
    ConstType type = ConstType::Long;
    Enumerator value;
};

struct Description {
    std::string file;
    std::string libraryName;  // as MIDL gives it, e.g. TESSALYLib
    std::string name;         // e.g. Tessaly: header names and program identifiers
    Guid uuid;
    int majorVersion = 0;
    int minorVersion = 0;
    std::string helpString;
    std::vector<std::unique_ptr<Description>> imports;
    std::vector<Interface> interfaces;
    std::vector<CoClass> coclasses;
    std::vector<Enum> enums;
    std::vector<Constant> constants;

    // Interfaces and classes of this description and of those it imports, directly or not.
    const Interface* FindInterface(const std::string& name) const;
    const CoClass* FindCoClass(const std::string& name) const;
};

}  // namespace idlgen
