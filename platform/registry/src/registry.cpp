/*
 * Settles which file holds the registry and offers one-call helpers for reading or writing a
 * single text or number. The path set by SetPath comes first, then the NESTIVA_REGISTRY
 * environment variable, then registry.dat in the running program's folder. The helpers open or
 * create the key through the Reg functions, do one read or write and close it; reads turn failure
 * into the caller's fallback, writes return the status.
 */
#include "registry/registry.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "registry_file.h"

namespace registry {

namespace {

std::mutex pathMutex;
std::string chosenPath;

std::string ProgramFolder() {
    std::vector<char> buffer(4096);
    ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink cuts a long target silently and adds no NUL, so a result that fills all 4096 bytes
    // may be incomplete and counts as a failure.
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return ".";
    std::string exe(buffer.data(), static_cast<std::size_t>(length));
    std::size_t slash = exe.rfind('/');
    // "/opt/app/tool" gives "/opt/app"; for "/tool" the slash is at 0 and the folder is the root.
    return slash == 0 ? "/" : exe.substr(0, slash);
}

}  // namespace

std::string Path() {
    {
        std::lock_guard<std::mutex> lock(pathMutex);
        // An empty chosenPath means no choice was made, so SetPath with an empty text brings back
        // the environment variable or the default.
        if (!chosenPath.empty()) return chosenPath;
    }
    const char* fromEnvironment = std::getenv("NESTIVA_REGISTRY");
    if (fromEnvironment && *fromEnvironment) return fromEnvironment;
    std::string folder = ProgramFolder();
    return folder == "/" ? "/registry.dat" : folder + "/registry.dat";
}

void SetPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(pathMutex);
    chosenPath = path;
    // A new path means other content, so values cached from the former file must count as stale.
    CountGeneration();
}

std::string ReadString(HKEY root, const std::string& path, const std::string& name,
                       const std::string& fallback) {
    HKEY key;
    if (RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return fallback;
    std::string text = fallback;
    DWORD type = 0, size = 0;
    // The first call fetches just type and size, so that a buffer can be made to fit and other
    // types are turned away early.
    if (RegQueryValueEx(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // The type is tested again because the value may have been rewritten in between. strnlen
        // ends the text at its first NUL and never looks beyond size bytes.
        std::vector<BYTE> data(size);
        // The value may grow between the two calls (another process); then the fallback stands.
        if (RegQueryValueEx(key, name.c_str(), nullptr, &type, data.data(), &size) ==
                ERROR_SUCCESS &&
            (type == REG_SZ || type == REG_EXPAND_SZ))
            text.assign(reinterpret_cast<const char*>(data.data()),
                        ::strnlen(reinterpret_cast<const char*>(data.data()), size));
    }
    RegCloseKey(key);
    return text;
}

DWORD ReadDword(HKEY root, const std::string& path, const std::string& name, DWORD fallback) {
    HKEY key;
    if (RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return fallback;
    // On input size is the room in value, four bytes, so a longer value cannot overrun it.
    DWORD type = 0, value = 0, size = sizeof value;
    LONG status =
        RegQueryValueEx(key, name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
    RegCloseKey(key);
    // A value of another type or length gives the fallback even when the query succeeds.
    return status == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value ? value : fallback;
}

namespace {

LONG WriteValue(HKEY root, const std::string& path, const std::string& name, DWORD type,
                const BYTE* data, DWORD size) {
    HKEY key;
    // Creates the missing keys on the path, so callers need not prepare it.
    LONG status = RegCreateKeyEx(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                 nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) return status;
    status = RegSetValueEx(key, name.c_str(), 0, type, data, size);
    RegCloseKey(key);
    return status;
}

}  // namespace

LONG WriteString(HKEY root, const std::string& path, const std::string& name,
                 const std::string& value) {
    // The size counts the terminating NUL: "abc" is passed as 4 bytes.
    return WriteValue(root, path, name, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                      static_cast<DWORD>(value.size() + 1));
}

LONG WriteDword(HKEY root, const std::string& path, const std::string& name, DWORD value) {
    return WriteValue(root, path, name, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                      sizeof value);
}

}  // namespace registry
