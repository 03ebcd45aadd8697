#include "record/RecordFileOpen.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orvix {

#ifdef Q_OS_UNIX

namespace {

// The descriptor of the regular file at `path`, opened for writing, or -1. The open follows
// no link (O_NOFOLLOW) and does not wait for a FIFO's reader (O_NONBLOCK); what it opened is
// looked at before anything is written or emptied.
int OpenRegularFile(const QString& path, RecordOpen how) {
    const int append = how == RecordOpen::Append ? O_APPEND : 0;
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | append, 0666);
    if (fd < 0)
        return -1;
    struct stat info {};
    const bool usable = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                        (how == RecordOpen::Append || ::ftruncate(fd, 0) == 0) &&
                        ::fcntl(fd, F_SETFL, append) == 0; // blocking writes again
    if (usable)
        return fd;
    ::close(fd);
    return -1;
}

} // namespace

bool OpenRecordFile(QFile& file, const QString& path, RecordOpen how) {
    const int fd = OpenRegularFile(path, how);
    if (fd < 0)
        return false;
    const QIODevice::OpenMode append =
        how == RecordOpen::Append ? QIODevice::Append : QIODevice::OpenMode();
    if (file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered | append,
                  QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}

#else

// Without O_NOFOLLOW the run's check before its start is what keeps links out.
bool OpenRecordFile(QFile& file, const QString& path, RecordOpen how) {
    file.setFileName(path);
    const QIODevice::OpenMode kind =
        how == RecordOpen::Append ? QIODevice::Append : QIODevice::Truncate;
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered | kind);
}

#endif

} // namespace orvix
