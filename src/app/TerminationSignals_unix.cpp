// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <iterator>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

// A signal handler may do almost nothing: it writes one byte into a socket
// pair, and the event loop reads it from the other end through a
// QSocketNotifier, outside the handler.
namespace {

int g_writeEnd = -1;

void onSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &byte, 1);
    errno = savedErrno;
}

constexpr int kSignals[] = {SIGTERM, SIGINT};

} // namespace

struct TerminationSignals::Private
{
    int sockets[2] = {-1, -1};
    QSocketNotifier *notifier = nullptr;
    struct sigaction previous[std::size(kSignals)] = {};
};

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, d->sockets) != 0) {
        qWarning("kestravo: cannot watch for SIGTERM and SIGINT: socketpair failed");
        return;
    }
    // A burst of signals must never block the handler.
    for (int socket : d->sockets)
        ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK);
    g_writeEnd = d->sockets[0];

    d->notifier = new QSocketNotifier(d->sockets[1], QSocketNotifier::Read, this);
    connect(d->notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(d->sockets[1], bytes, sizeof bytes) > 0) {
        }
        emit terminationRequested();
    });

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &d->previous[i]);
}

TerminationSignals::~TerminationSignals()
{
    if (d->notifier) {
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            ::sigaction(kSignals[i], &d->previous[i], nullptr);
        g_writeEnd = -1;
    }
    for (int socket : d->sockets) {
        if (socket >= 0)
            ::close(socket);
    }
    delete d;
}
