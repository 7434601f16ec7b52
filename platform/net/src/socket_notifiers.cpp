#include "socket_notifiers.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t kWatched[3] = {EPOLLIN, EPOLLOUT, EPOLLPRI};
// An error or a hang-up wakes a reader, an error a writer, as the event loop's own poll does.
constexpr std::uint32_t kToldBy[3] = {EPOLLIN | EPOLLHUP | EPOLLERR, EPOLLOUT | EPOLLERR, EPOLLPRI};
constexpr std::uint64_t kWakeId = 0;
constexpr int kEventsPerTurn = 256;

std::uint32_t WatchedEvents(unsigned wanted) {
    std::uint32_t events = 0;
    for (int kind = 0; kind < 3; ++kind)
        if ((wanted & (1u << kind)) != 0) events |= kWatched[kind];
    return events;
}

}  // namespace

struct SocketNotifiers::Entry {
    int socket = -1;
    std::uint64_t id = 0;
    std::function<void(int kind)> activated;
    unsigned wanted = 0;           // one bit per kind
    std::uint32_t registered = 0;  // what the epoll set holds for the socket
    bool dirty = false;
    bool removed = false;
};

class SocketNotifiers::Hub {
public:
    // The hub of the calling thread; null when the thread runs no event loop.
    static std::shared_ptr<Hub> OfThisThread();

    Hub();
    ~Hub();
    Hub(const Hub&) = delete;
    Hub& operator=(const Hub&) = delete;

    std::shared_ptr<Entry> Add(int socket, std::function<void(int kind)> activated);
    void Remove(const std::shared_ptr<Entry>& entry);
    void Enable(const std::shared_ptr<Entry>& entry, int kind, bool on);

private:
    void WatchOn(QAbstractEventDispatcher* dispatcher);
    // Brings the epoll set up to what the sockets want (1).
    void Flush();
    void Run();
    bool Wanted(const Entry& entry, int kind);

    int epoll_ = -1;
    int wake_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QAbstractEventDispatcher* dispatcher_ = nullptr;
    std::uint64_t turns_ = 0;  // only on the hub's own thread

    // A socket may be closed from another thread than the one whose loop tells it.
    std::mutex mutex_;
    std::unordered_map<std::uint64_t, std::shared_ptr<Entry>> entries_;
    std::vector<std::shared_ptr<Entry>> dirty_;
    bool woken_ = false;
    std::uint64_t nextId_ = kWakeId + 1;
};

std::shared_ptr<SocketNotifiers::Hub> SocketNotifiers::Hub::OfThisThread() {
    thread_local std::shared_ptr<Hub> hub;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher == nullptr) return nullptr;
    if (!hub) hub = std::make_shared<Hub>();
    // A loop made again (a new application object) watches the same set.
    if (hub->dispatcher_ != dispatcher) hub->WatchOn(dispatcher);
    return hub->epoll_ < 0 ? nullptr : hub;
}

SocketNotifiers::Hub::Hub() {
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (epoll_ < 0 || wake_ < 0) {
        if (epoll_ >= 0) ::close(epoll_);
        if (wake_ >= 0) ::close(wake_);
        epoll_ = wake_ = -1;
        return;
    }
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kWakeId;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
}

SocketNotifiers::Hub::~Hub() {
    if (notifier_ != nullptr) {
        // Deleted only by its own thread while its loop is there; otherwise it stays behind.
        if (notifier_->thread() == QThread::currentThread() &&
            QAbstractEventDispatcher::instance() == dispatcher_)
            delete notifier_;
        else
            QObject::disconnect(notifier_, nullptr, nullptr, nullptr);
    }
    if (epoll_ >= 0) ::close(epoll_);
    if (wake_ >= 0) ::close(wake_);
}

void SocketNotifiers::Hub::WatchOn(QAbstractEventDispatcher* dispatcher) {
    if (epoll_ < 0) return;
    if (notifier_ != nullptr) {
        // Its loop is gone: it is not deleted through a dispatcher that no longer knows it.
        QObject::disconnect(notifier_, nullptr, nullptr, nullptr);
    }
    dispatcher_ = dispatcher;
    notifier_ = new QSocketNotifier(epoll_, QSocketNotifier::Read);
    QObject::connect(notifier_, &QSocketNotifier::activated,
                     [this](QSocketDescriptor, QSocketNotifier::Type) { Run(); });
}

std::shared_ptr<SocketNotifiers::Entry> SocketNotifiers::Hub::Add(
    int socket, std::function<void(int kind)> activated) {
    auto entry = std::make_shared<Entry>();
    entry->socket = socket;
    entry->activated = std::move(activated);
    std::lock_guard lock(mutex_);
    entry->id = nextId_++;
    entries_.emplace(entry->id, entry);
    return entry;
}

void SocketNotifiers::Hub::Remove(const std::shared_ptr<Entry>& entry) {
    std::lock_guard lock(mutex_);
    entry->removed = true;
    // Before the socket is closed: a copy of it held by a child process would keep it watched.
    if (entry->registered != 0) ::epoll_ctl(epoll_, EPOLL_CTL_DEL, entry->socket, nullptr);
    entry->registered = 0;
    entries_.erase(entry->id);
    if (entry->dirty) {
        for (auto& held : dirty_) {
            if (held == entry) {
                held = std::move(dirty_.back());
                dirty_.pop_back();
                break;
            }
        }
        entry->dirty = false;
    }
}

void SocketNotifiers::Hub::Enable(const std::shared_ptr<Entry>& entry, int kind, bool on) {
    std::lock_guard lock(mutex_);
    const unsigned bit = 1u << kind;
    const unsigned wanted = on ? entry->wanted | bit : entry->wanted & ~bit;
    if (wanted == entry->wanted || entry->removed) return;
    entry->wanted = wanted;
    if (!entry->dirty) {
        entry->dirty = true;
        dirty_.push_back(entry);
    }
    // A kind switched off needs no turn of the loop (2); one switched on that the set lacks does.
    if ((WatchedEvents(wanted) & ~entry->registered) != 0 && !woken_) {
        woken_ = true;
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
    }
}

void SocketNotifiers::Hub::Flush() {
    std::lock_guard lock(mutex_);
    if (woken_) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t read = ::read(wake_, &count, sizeof count);
        woken_ = false;
    }
    for (const auto& entry : dirty_) {
        entry->dirty = false;
        const std::uint32_t events = WatchedEvents(entry->wanted);
        if (events == entry->registered) continue;
        epoll_event event{};
        event.events = events;
        event.data.u64 = entry->id;
        int op = entry->registered == 0 ? EPOLL_CTL_ADD
                 : events == 0          ? EPOLL_CTL_DEL
                                        : EPOLL_CTL_MOD;
        if (::epoll_ctl(epoll_, op, entry->socket, &event) != 0 && op != EPOLL_CTL_DEL) {
            // The set knew the socket after all, or no longer did: the other way round.
            op = errno == EEXIST ? EPOLL_CTL_MOD : EPOLL_CTL_ADD;
            ::epoll_ctl(epoll_, op, entry->socket, &event);
        }
        entry->registered = events;
    }
    dirty_.clear();
}

bool SocketNotifiers::Hub::Wanted(const Entry& entry, int kind) {
    std::lock_guard lock(mutex_);
    return !entry.removed && (entry.wanted & (1u << kind)) != 0;
}

void SocketNotifiers::Hub::Run() {
    const std::uint64_t turn = ++turns_;
    Flush();
    epoll_event events[kEventsPerTurn];
    const int count = ::epoll_wait(epoll_, events, kEventsPerTurn, 0);
    for (int i = 0; i < count; ++i) {
        std::shared_ptr<Entry> entry;
        {
            std::lock_guard lock(mutex_);
            const auto found = entries_.find(events[i].data.u64);
            if (found == entries_.end()) continue;
            entry = found->second;
        }
        for (int kind = 0; kind < 3; ++kind) {
            if ((events[i].events & kToldBy[kind]) == 0 || !Wanted(*entry, kind)) continue;
            entry->activated(kind);
            if (turns_ != turn) return;  // (3): the set is still level-triggered
        }
    }
}

SocketNotifiers::SocketNotifiers(int socket, std::function<void(int kind)> activated)
    : hub_(Hub::OfThisThread()) {
    if (hub_) entry_ = hub_->Add(socket, std::move(activated));
}

SocketNotifiers::~SocketNotifiers() {
    // The socket may be closed from inside one of its own notifications: the entry stays alive
    // until that returns.
    if (hub_) hub_->Remove(entry_);
}

void SocketNotifiers::Enable(int kind, bool on) {
    if (hub_) hub_->Enable(entry_, kind, on);
}
