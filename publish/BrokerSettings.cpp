/*
 * ResolveBroker turns the configuration's publish settings into a BrokerTarget. It checks, in
 * order, the broker address, the CA file against the scheme, the topic prefix, and the password
 * source with the password itself. Each check runs only while no earlier one has failed, so
 * `error` holds the first problem found. On any error the password is cleared, so a target that
 * cannot be used carries no secret.
 */
#include "publish/BrokerSettings.h"

#include "publish/TopicNames.h"

#include <QFile>
#include <QUrl>

namespace orvix {

namespace {

// A password file is a secret of a few characters; anything larger is the wrong file.
constexpr qint64 kPasswordFileLimit = 4096;

QString AddressError(const QString& text, BrokerTarget& target) {
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("mqtt") && scheme != QLatin1String("mqtts")))
        return QStringLiteral("Broker \"%1\": write mqtt://host:port or mqtts://host:port.")
            .arg(text);
    // The address is echoed with its user info removed, so a password typed into the URL does not
    // appear in the message.
    if (!url.userInfo().isEmpty())
        return QStringLiteral("Broker \"%1\": user name and password do not belong in the "
                              "address; give them as the user name and the password's file or "
                              "variable.")
            .arg(url.toString(QUrl::RemoveUserInfo));
    if (url.host().isEmpty() || !(url.path().isEmpty() || url.path() == QLatin1String("/")) ||
        url.hasQuery() || url.hasFragment())
        return QStringLiteral("Broker \"%1\": write mqtt://host:port or mqtts://host:port.")
            .arg(text);
    target.tls = scheme == QLatin1String("mqtts");
    target.host = url.host();
    target.port = url.port(target.tls ? kMqttsPort : kMqttPort);
    if (target.port < 1)
        return QStringLiteral("Broker \"%1\": the port is a number from 1 to 65535.").arg(text);
    return {};
}

// Only the first line is used, with trailing CR and LF removed, so a file ending in "\r\n" gives
// the same password. An empty file gives an empty password and no error.
QString PasswordFromFile(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kPasswordFileLimit) {
        error = QStringLiteral("The broker's password file \"%1\" cannot be read.").arg(path);
        return {};
    }
    QByteArray line = file.readLine(kPasswordFileLimit);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

// With neither source set, the password stays empty and the result is empty.
QString PasswordError(const PublishConf& settings, BrokerTarget& target) {
    if (!settings.passwordFile.isEmpty() && !settings.passwordVariable.isEmpty())
        return QStringLiteral("The broker's password comes from a file or from a variable, not "
                              "both.");
    QString error;
    if (!settings.passwordFile.isEmpty())
        target.password = PasswordFromFile(settings.passwordFile, error);
    else if (!settings.passwordVariable.isEmpty()) {
        // An unset variable is an error, but a variable set to an empty value is accepted and
        // gives an empty password.
        if (!qEnvironmentVariableIsSet(settings.passwordVariable.toLocal8Bit().constData()))
            return QStringLiteral("The broker's password variable %1 is not set.")
                .arg(settings.passwordVariable);
        target.password = qEnvironmentVariable(settings.passwordVariable.toLocal8Bit().constData());
    }
    // A user name is required only when there is a non-empty password. A file error is returned as
    // it stands.
    if (error.isEmpty() && !target.password.isEmpty() && target.user.isEmpty())
        return QStringLiteral("A password for the broker needs a user name.");
    return error;
}

} // namespace

BrokerTarget ResolveBroker(const PublishConf& settings) {
    BrokerTarget target;
    target.user = settings.user;
    target.caFile = settings.caFile;
    target.topicPrefix =
        settings.topicPrefix.isEmpty() ? DefaultTopicPrefix() : settings.topicPrefix;
    target.error = AddressError(settings.url, target);
    if (target.error.isEmpty() && !target.tls && !target.caFile.isEmpty())
        target.error = QStringLiteral("A CA file is used with mqtts:// only.");
    if (target.error.isEmpty())
        target.error = TopicPrefixError(target.topicPrefix);
    if (target.error.isEmpty())
        target.error = PasswordError(settings, target);
    if (!target.error.isEmpty())
        target.password.clear();
    return target;
}

} // namespace orvix
