#include "base/AppState.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orvix {

u16 target = RAM;
u16 poll = 0;
u16 comecho = 0;

QString proj_dir;
QString file_name;

#ifdef Q_OS_LINUX
namespace {

// Creates the directory and its parents by the bytes of their names.
void MakePathByBytes(const QByteArray& path) {
    for (qsizetype slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1))
        ::mkdir(path.left(slash).constData(), 0777);
    ::mkdir(path.constData(), 0777);
}

// Qt spells file names in UTF-8, so a directory whose name is not valid UTF-8 would turn
// into another name in a QString. It is opened by the bytes of its name instead and reached
// through its descriptor's entry in /proc, which leads to exactly that directory.
QString DirectoryByBytes(const QByteArray& name) {
    static int descriptor = -1; // open for as long as proj_dir names it
    if (descriptor >= 0)
        ::close(descriptor);
    MakePathByBytes(name);
    descriptor = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return QFile::decodeName(name); // not created there: saves fail and say so
    return QStringLiteral("/proc/self/fd/%1").arg(descriptor);
}

} // namespace
#endif

QString ProjectDirectory() {
#ifdef Q_OS_LINUX
    const QByteArray bytes = qgetenv("ORVIX_HOME");
    if (!bytes.isEmpty() && !QByteArrayView(bytes).isValidUtf8())
        return DirectoryByBytes(bytes);
#endif
    const QString home = qEnvironmentVariable("ORVIX_HOME");
    if (!home.isEmpty()) {
        QDir().mkpath(home);
        return QDir::cleanPath(home);
    }
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (!exeDir.isEmpty() && QFileInfo(exeDir).isWritable())
        return exeDir;
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dataDir);
    return dataDir;
}

QString ProjectFile(const QString& name) {
    return QDir::toNativeSeparators(proj_dir + QLatin1Char('/') + name);
}

QString VersionText(const QByteArray& reply) {
    QByteArray text = reply.left(36);
    const int end = text.indexOf('\0');
    if (end >= 0)
        text.truncate(end);
    return QString::fromLatin1(text);
}

} // namespace orvix
