#include "base/AppState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace orvix {

u16 anzpara = 140;
u16 anzframe = 18;
u16 anzVec = 31;
u16 anzOut = 5;
u16 sync = 85;
u16 order = 1;
u16 target = RAM;
u16 source = 0;
u16 poll = 0;
u16 comecho = 0;

u16 comprotocol = 0;
u16 comport = 1;
QString ipBuf;
QString portNumStr;
int portNum = 0;

int aktSensor = 0;
int bytesToRead = 0;
int bytesRead = 0;
int dataSize = 0;
int dataReceived = 0;
u16 nBytesW = 0;
i16 ret = 0;
QString szStatus;
QByteArray version;

double tstart = 0.0;
double tdiff = 0.0;

QString proj_dir;
QString file_name;

QString ProjectDirectory() {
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
