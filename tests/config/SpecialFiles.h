// Things other than regular files under a settings file's name: a FIFO and a device node.
#pragma once

#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace orvix {

// A FIFO for the lifetime of the object. Opening a FIFO for reading waits for a writer for
// good; should the code under test open it after all, a writer opened from the side ends
// that wait, so the test fails on its checks instead of hanging.
class Fifo {
public:
    explicit Fifo(const QString& path) : name(QFile::encodeName(path)) {
        made = ::mkfifo(name.constData(), 0600) == 0;
        if (made)
            watcher = std::thread([this] { releaseReaders(); });
    }
    ~Fifo() {
        done = true;
        if (watcher.joinable())
            watcher.join();
    }
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    bool ok() const { return made; }

private:
    void releaseReaders() {
        while (!done) {
            // Without a reader waiting this open fails at once (ENXIO).
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    QByteArray name;
    bool made = false;
    std::atomic<bool> done{false};
    std::thread watcher;
};

// A character device node like /dev/null under `path`; false where this user may not make
// one (making device nodes takes root).
inline bool MakeDeviceNode(const QString& path) {
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}

// The kind of what stands under `path` (without following a symbolic link): S_IFREG,
// S_IFIFO, S_IFCHR, S_IFDIR, ...; 0 when nothing does.
inline unsigned FileKind(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & S_IFMT;
}

} // namespace orvix
