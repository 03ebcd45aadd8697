/*
 * Drives a simulated link's outbox and the two transports under it. send and hangUpWhenSent append
 * items. scheduleNext sends front items at once while they carry no pause; at the first pause it
 * starts the clock timer, whose callback sends that item and goes on draining. Reaching a hang-up
 * item clears the outbox and calls the transport's hangUp, after which send and hangUpWhenSent do
 * nothing. TcpSimLink writes straight to its socket. FdSimLink buffers what its descriptor will
 * not take yet.
 */
#include "sim/SimLink.h"

#include <QSocketNotifier>
#include <QTcpSocket>

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace orvix {

SimLink::SimLink(QObject* parent)
    : QObject(parent), timer_([this] {
          if (!outbox_.isEmpty())
              sendFirst();
          scheduleNext();
      }) {}

void SimLink::send(const QList<SimChunk>& chunks, bool autoSent) {
    if (hungUp_)
        return;
    for (qsizetype i = 0; i < chunks.size(); ++i)
        outbox_.append({chunks[i], false, autoSent, autoSent && i == 0});
    scheduleNext();
}

void SimLink::dropUnsentAutoSent() {
    // The pieces of one frame are queued together, so a frame start marks the pieces behind
    // it up to the next item that is no piece of it.
    const bool frontWaits = !outbox_.isEmpty() && outbox_.front().frameStart;
    bool dropping = false;
    outbox_.removeIf([&dropping](const Item& item) {
        // Dropping starts at each auto-sent frame start and runs on over the pieces after it. It
        // ends at the first item not sent by itself. For [A1 start, A2, reply R, B1 start], A1, A2
        // and B1 go and R stays. Pieces left from a frame whose first piece already left follow no
        // start, so they stay.
        dropping = item.autoSent && (item.frameStart || dropping);
        return dropping;
    });
    // When the front frame waited and was dropped, the running pause was its own. The new front
    // must start its own pause instead.
    if (frontWaits && timer_.isActive()) {
        // The pause that was running belonged to a dropped frame; the next item has its own.
        timer_.stop();
        scheduleNext();
    }
}

void SimLink::hangUpWhenSent() {
    if (hungUp_)
        return;
    // An empty chunk with no pause, so the hang-up waits only for the items ahead of it.
    outbox_.append({{}, true});
    scheduleNext();
}

void SimLink::scheduleNext() {
    while (!timer_.isActive() && !outbox_.isEmpty()) {
        Item& next = outbox_.front();
        if (next.chunk.delayMs > 0) {
            // The timer takes seconds here, so a 250 ms pause starts it with 0.25. The delay is
            // zeroed as it starts, so a later scheduleNext never serves it twice.
            timer_.start(std::exchange(next.chunk.delayMs, 0) / 1000.0);
            return;
        }
        sendFirst();
    }
}

void SimLink::sendFirst() {
    // Taken by value, because clear below would otherwise destroy the item being handled.
    const Item item = outbox_.takeFirst();
    if (item.hangUp) {
        outbox_.clear();
        hungUp_ = true;
        hangUp();
    } else if (!hungUp_) {
        write(item.chunk.bytes);
    }
}

TcpSimLink::TcpSimLink(QTcpSocket* socket, QObject* parent) : SimLink(parent), socket_(socket) {
    // The link now owns the socket and deletes it with itself.
    socket_->setParent(this);
    // Low delay keeps small pieces from being held back and merged by the TCP stack.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket_, &QTcpSocket::readyRead, this,
            [this] { emit bytesArrived(socket_->readAll()); });
    connect(socket_, &QTcpSocket::disconnected, this, &TcpSimLink::closed);
}

void TcpSimLink::write(const QByteArray& bytes) {
    socket_->write(bytes);
    socket_->flush();
}

void TcpSimLink::hangUp() {
    socket_->disconnectFromHost();
}

FdSimLink::FdSimLink(int fd, int keepOpen, QObject* parent)
    : SimLink(parent), fd_(fd), keepOpen_(keepOpen),
      reader_(new QSocketNotifier(fd, QSocketNotifier::Read, this)),
      writer_(new QSocketNotifier(fd, QSocketNotifier::Write, this)) {
    // The writer notifier is on only while bytes wait in pending_.
    writer_->setEnabled(false);
    connect(reader_, &QSocketNotifier::activated, this, &FdSimLink::readAvailable);
    connect(writer_, &QSocketNotifier::activated, this, &FdSimLink::writePending);
}

FdSimLink::~FdSimLink() {
    ::close(fd_);
    if (keepOpen_ >= 0)
        ::close(keepOpen_);
}

void FdSimLink::readAvailable() {
    QByteArray bytes;
    char chunk[512];
    // Reads until the descriptor has nothing more. An interrupted read is retried; end of file or
    // any error other than "would block" disables the reader.
    for (;;) {
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n > 0) {
            bytes.append(chunk, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            reader_->setEnabled(false); // the line is gone; do not spin on it
        break;
    }
    // After a hang-up, whatever comes in is discarded, as on a cut line.
    if (!bytes.isEmpty() && !hungUp())
        emit bytesArrived(bytes);
}

void FdSimLink::write(const QByteArray& bytes) {
    // Appended behind unwritten bytes, so order is kept.
    pending_.append(bytes);
    writePending();
}

void FdSimLink::writePending() {
    while (!pending_.isEmpty()) {
        const ssize_t n = ::write(fd_, pending_.constData(), pending_.size());
        if (n > 0) {
            pending_.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // A zero write or a hard error drops everything still waiting.
        pending_.clear(); // the line is gone
    }
    // Enabled only while bytes wait, so the notifier fires when the descriptor can take more.
    writer_->setEnabled(!pending_.isEmpty());
}

void FdSimLink::hangUp() {
    // The descriptor stays open until destruction; only waiting bytes are dropped, and
    // readAvailable ignores further input.
    pending_.clear();
}

} // namespace orvix
