/*
 * Checks a COM module as its callers meet it, through the registry, class activation and its
 * exported unload function, and reports mismatches as GoogleTest failures. ExpectModuleClasses
 * drives the work: for each class it compares the registration, creates an object, probes its
 * interfaces and then resolves its member names. The expected classes and members must stand in
 * the library's own order, because positions are compared.
 */
#include "DbModuleTest.h"

#include <dlfcn.h>

#include "com/activation.h"
#include "com/bstr.h"
#include "registry/registry.h"

namespace dbtest {

namespace {

// Positions become ids by adding one: the first member must answer 1 and the third 3.
void ExpectSlots(IDispatch* object, const ClassSlots& c) {
    for (std::size_t i = 0; i < c.members.size(); ++i) {
        com::Bstr name(c.members[i]);
        LPOLESTR names[] = {name.get()};
        DISPID id = 0;
        EXPECT_EQ(object->GetIDsOfNames(GUID_NULL, names, 1, 0, &id), S_OK) << c.members[i];
        EXPECT_EQ(id, static_cast<DISPID>(i + 1)) << c.info->name << "::" << c.members[i];
    }
    // One member more than the class has is no member at all.
    com::Bstr none("NoSuchMember");
    LPOLESTR names[] = {none.get()};
    DISPID id = 0;
    EXPECT_NE(object->GetIDsOfNames(GUID_NULL, names, 1, 0, &id), S_OK);
}

}  // namespace

void ExpectRegistered(const com::TypeLibInfo& library, const com::CoClassInfo& info) {
    const std::string progID = std::string(library.name) + "." + info.name;
    const std::string clsid = com::GuidToString(*info.clsid);
    const std::string key = "CLSID\\" + clsid;
    auto read = [](const std::string& path, const std::string& name = "") {
        return registry::ReadString(HKEY_CLASSES_ROOT, path, name, "<missing>");
    };
    EXPECT_EQ(read(progID + ".1\\CLSID"), clsid);
    EXPECT_EQ(read(progID + "\\CLSID"), clsid);
    EXPECT_EQ(read(progID + "\\CurVer"), progID + ".1");
    EXPECT_EQ(read(key), std::string(info.name) + " Class");
    EXPECT_EQ(read(key + "\\ProgID"), progID + ".1");
    EXPECT_EQ(read(key + "\\VersionIndependentProgID"), progID);
    EXPECT_EQ(read(key + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(read(key + "\\TypeLib"), com::GuidToString(*library.libid));
}

void ExpectModuleClasses(const com::TypeLibInfo& library, const std::vector<ClassSlots>& classes) {
    // Fatal, because the loop below uses one index for both lists.
    ASSERT_EQ(library.classCount, classes.size());
    for (std::size_t i = 0; i < classes.size(); ++i) {
        const ClassSlots& c = classes[i];
        SCOPED_TRACE(c.info->name);
        EXPECT_EQ(library.classes[i], c.info) << "registration order";
        ExpectRegistered(library, *c.info);

        com::ComPtr<IDispatch> object;
        ASSERT_EQ(com::CreateInstance(*c.info->clsid, object), S_OK);
        com::ComPtr<IUnknown> own;
        EXPECT_EQ(object->QueryInterface(*c.info->defaultInterface, own.OutVoid()), S_OK);
        // The next class lends the foreign interface, and the modulo wraps the last to the first:
        // of three classes, index 2 tries class 0. This needs at least two classes with different
        // default interfaces.
        const com::CoClassInfo* other = classes[(i + 1) % classes.size()].info;
        com::ComPtr<IUnknown> foreign;
        EXPECT_EQ(object->QueryInterface(*other->defaultInterface, foreign.OutVoid()),
                  E_NOINTERFACE);
        com::ComPtr<IUnknown> inner;
        // COM demands IID_IUnknown when an outer object is passed, so the request is well formed
        // and only the aggregation itself is left to refuse.
        EXPECT_EQ(CoCreateInstance(*c.info->clsid, object.get(), CLSCTX_ALL, IID_IUnknown,
                                   inner.OutVoid()),
                  CLASS_E_NOAGGREGATION);
        UINT count = 0;
        EXPECT_EQ(object->GetTypeInfoCount(&count), S_OK);
        EXPECT_EQ(count, 1u);
        ExpectSlots(object.get(), c);
    }
}

bool CanUnloadNow(const char* modulePath) {
    // RTLD_NOLOAD finds a module already in the process and never loads one, so the answer
    // concerns the running instance.
    void* module = dlopen(modulePath, RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(module, nullptr) << modulePath << " is not loaded";
    if (!module) return false;
    auto canUnload = reinterpret_cast<HRESULT (*)()>(dlsym(module, "DllCanUnloadNow"));
    // Gives back only the reference taken above; the earlier one keeps the function's address
    // valid for the call below.
    dlclose(module);
    EXPECT_NE(canUnload, nullptr);
    return canUnload && canUnload() == S_OK;
}

}  // namespace dbtest
