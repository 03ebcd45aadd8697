#include "headless/StopSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace orvix {

namespace {

// The pipe a signal handler writes its stop request into: handlers are process-wide.
int pipeEnds[2] = {-1, -1};

void OnSignal(int signal) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a stop request; losing this one changes nothing.
    static_cast<void>(write(pipeEnds[1], &byte, 1));
    errno = saved;
}

void Handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

} // namespace

StopSignals::StopSignals(std::function<void(int)> receiver, QObject* parent)
    : QObject(parent), receiver_(std::move(receiver)) {
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &StopSignals::deliver);
    Handle(SIGINT, OnSignal);
    Handle(SIGTERM, OnSignal);
}

StopSignals::~StopSignals() {
    if (!notifier_)
        return;
    Handle(SIGINT, SIG_DFL);
    Handle(SIGTERM, SIG_DFL);
    delete notifier_;
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void StopSignals::deliver() {
    unsigned char byte = 0;
    while (read(pipeEnds[0], &byte, 1) == 1)
        receiver_(byte);
}

} // namespace orvix
