#include "socket_notifiers.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>

SocketNotifiers::SocketNotifiers(int socket, std::function<void(int kind)> activated) {
    if (QAbstractEventDispatcher::instance() == nullptr) {
        return;
    }
    active_ = true;
    const QSocketNotifier::Type types[3] = {QSocketNotifier::Read, QSocketNotifier::Write,
                                            QSocketNotifier::Exception};
    for (int kind = 0; kind < 3; ++kind) {
        auto* notifier = new QSocketNotifier(socket, types[kind]);
        notifier->setEnabled(false);
        QObject::connect(
            notifier, &QSocketNotifier::activated,
            [activated, kind](QSocketDescriptor, QSocketNotifier::Type) { activated(kind); });
        notifiers_[kind] = notifier;
    }
}

SocketNotifiers::~SocketNotifiers() {
    // The socket may be closed from inside one of these notifiers' own signals.
    for (QSocketNotifier* notifier : notifiers_) {
        if (notifier != nullptr) {
            notifier->setEnabled(false);
            QObject::disconnect(notifier, nullptr, nullptr, nullptr);
            notifier->deleteLater();
        }
    }
}

void SocketNotifiers::Enable(int kind, bool on) {
    if (notifiers_[kind] != nullptr && notifiers_[kind]->isEnabled() != on) {
        notifiers_[kind]->setEnabled(on);
    }
}
