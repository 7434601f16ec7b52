// The receiving side of a program's top-level window: other programs find it by title or class
// and send or post to it. Messages are handled on the event loop of the thread that opened it,
// also inside modal loops; a sent message's sender waits until the handler returns.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ipc/window_message.h"

namespace ipc {

class WindowEndpoint {
public:
    using Handler = std::function<std::intptr_t(const WindowMessage&)>;

    // Names are UTF-8. The folder defaults to the installation's runtime folder.
    WindowEndpoint(std::string title, std::string className, Handler handler,
                   std::string runtimeFolder = {});
    // Withdraws the window: later messages to it fail.
    ~WindowEndpoint();
    WindowEndpoint(const WindowEndpoint&) = delete;
    WindowEndpoint& operator=(const WindowEndpoint&) = delete;

    // Creates the window's socket and publishes its title and class; false with Error() when
    // the runtime folder cannot hold it.
    bool Open();
    WindowHandle Handle() const;
    const std::string& Error() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace ipc
