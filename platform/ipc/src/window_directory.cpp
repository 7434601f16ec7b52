/*
 * Keeps the windows of all programs as files in the "windows" subfolder of the runtime folder: a
 * description with title and class, and a socket named after the same handle. Publish adds a
 * description, Windows reads them all, and Connect reaches the owner through the socket, clearing
 * away both files when nobody answers. Beside the files, a map inside the process remembers each
 * local window's handler and thread, so a thread can find the handlers of its own windows without
 * a socket.
 */
#include "window_directory.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "shell/program_folder.h"

namespace ipc {
namespace {

namespace fs = std::filesystem;

struct Local {
    std::thread::id thread;
    WindowDirectory::LocalHandler handler;
};

std::mutex localMutex;
// Callers hold localMutex for as long as they use the map.
std::map<WindowHandle, Local>& LocalWindows() {
    static std::map<WindowHandle, Local> windows;
    return windows;
}

std::string DescriptionPath(const std::string& folder, WindowHandle window) {
    return folder + "/" + std::to_string(window) + ".window";
}

}  // namespace

SocketAddress::SocketAddress(const std::string& path) {
    address_.sun_family = AF_UNIX;
    std::string name = path;
    // Equal length is already too long, since the terminating zero needs a byte as well.
    if (name.size() >= sizeof address_.sun_path) {
        const fs::path full(path);
        folder_ = ::open(full.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folder_ < 0) return;
        name = "/proc/self/fd/" + std::to_string(folder_) + "/" + full.filename().string();
        if (name.size() >= sizeof address_.sun_path) return;
    }
    std::memcpy(address_.sun_path, name.c_str(), name.size() + 1);
    valid_ = true;
}

SocketAddress::~SocketAddress() {
    if (folder_ >= 0) ::close(folder_);
}

// folder_ stays empty when there is no runtime folder or the subfolder cannot be made; Connect
// checks for that.
WindowDirectory::WindowDirectory(const std::string& runtimeFolder) {
    std::string runtime = runtimeFolder.empty() ? shell::RuntimeFolder() : runtimeFolder;
    if (runtime.empty()) {
        return;
    }
    std::error_code error;
    fs::path folder = fs::path(runtime) / "windows";
    fs::create_directories(folder, error);
    if (fs::is_directory(folder, error)) {
        folder_ = folder.string();
    }
}

std::string WindowDirectory::SocketPath(WindowHandle window) const {
    return folder_ + "/" + std::to_string(window) + ".sock";
}

WindowHandle WindowDirectory::NewHandle() {
    static std::atomic<unsigned> sequence{0};
    // The number runs from 1 to 1023, so it never spills into the process id part and no handle
    // ends in number 0. The third window of process 5000 gets 5000 * 1024 + 3 = 5120003.
    unsigned number = sequence.fetch_add(1) % 1023 + 1;
    return static_cast<WindowHandle>(static_cast<unsigned>(getpid()) * 1024u + number);
}

bool WindowDirectory::Publish(const WindowDescription& description, std::string& error) const {
    std::string path = DescriptionPath(folder_, description.handle);
    // Written under another name and then renamed, so a reader finds either no description or a
    // whole one. Windows skips the temporary file because its extension is ".tmp".
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << description.title << '\n' << description.className << '\n';
        if (!out) {
            error = "cannot write " + temporary;
            return false;
        }
    }
    std::error_code failure;
    fs::rename(temporary, path, failure);
    if (failure) {
        error = "cannot publish " + path + ": " + failure.message();
        return false;
    }
    return true;
}

// A file that is already gone is no error, so the owner and a failed Connect may both withdraw the
// same window.
void WindowDirectory::Withdraw(WindowHandle window) const {
    std::error_code error;
    fs::remove(DescriptionPath(folder_, window), error);
    fs::remove(SocketPath(window), error);
}

std::vector<WindowDescription> WindowDirectory::Windows() const {
    std::vector<WindowDescription> windows;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error)) {
        if (entry.path().extension() != ".window") {
            continue;
        }
        WindowDescription description;
        try {
            // The handle is the file name without its extension; a name that is not a number makes
            // stoul throw, and the file is skipped.
            description.handle = static_cast<WindowHandle>(std::stoul(entry.path().stem()));
        } catch (const std::exception&) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        // The order matches Publish: title first, then class. A file without both lines is left
        // out.
        if (std::getline(in, description.title) && std::getline(in, description.className)) {
            windows.push_back(std::move(description));
        }
    }
    return windows;
}

// Returns a connected socket that the caller has to close, or -1.
int WindowDirectory::Connect(WindowHandle window) const {
    if (folder_.empty() || window == 0) {
        return -1;
    }
    const SocketAddress address(SocketPath(window));
    if (!address.Valid()) {
        return -1;
    }
    int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return -1;
    }
    if (::connect(socket, address.Get(), address.Size()) != 0) {
        // Saved at once, because close may overwrite errno.
        int error = errno;
        ::close(socket);
        // Nobody listens: the program that owned the window has died.
        if (error == ECONNREFUSED || error == ENOENT) {
            // After other errors the files stay, as the owner may still be alive.
            Withdraw(window);
        }
        return -1;
    }
    return socket;
}

void WindowDirectory::AddLocal(WindowHandle window, LocalHandler handler) {
    std::lock_guard lock(localMutex);
    // The calling thread is recorded as the window's owner, so this has to run on the thread that
    // handles its messages.
    LocalWindows()[window] = {std::this_thread::get_id(), std::move(handler)};
}

void WindowDirectory::RemoveLocal(WindowHandle window) {
    std::lock_guard lock(localMutex);
    LocalWindows().erase(window);
}

WindowDirectory::LocalHandler WindowDirectory::LocalOnThisThread(WindowHandle window) {
    std::lock_guard lock(localMutex);
    auto found = LocalWindows().find(window);
    if (found == LocalWindows().end() || found->second.thread != std::this_thread::get_id()) {
        return {};
    }
    // Returns a copy, so the caller runs the handler after the lock is released; a handler that
    // adds or removes a window would otherwise block on localMutex.
    return found->second.handler;
}

}  // namespace ipc
