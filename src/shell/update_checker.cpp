#include "shell/update_checker.h"

#include "platform/textcodec.h"
#include "platform/program_version.h"
#include "shell/update_check.h"
#include "shell/web_site.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>

namespace {

// What went wrong with a finished transfer: the HTTP status when the server
// answered with one that is no success, else the network error.
QString transferError(const QNetworkReply &reply, int status)
{
    if (status != 0 && (status < 200 || status >= 300)) {
        const QString phrase = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().simplified();
        return phrase.isEmpty() ? QStringLiteral("HTTP status %1").arg(status)
                                : QStringLiteral("HTTP status %1 %2").arg(status).arg(phrase);
    }
    if (reply.error() != QNetworkReply::NoError)
        return reply.errorString().simplified();
    return QStringLiteral("the transfer failed");
}

} // namespace

UpdateChecker::UpdateChecker(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_deadline(new QTimer(this))
{
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("no answer within %1 s").arg(std::max(1, (m_timeoutMs + 999) / 1000))); });
}

UpdateChecker::~UpdateChecker()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

QByteArray UpdateChecker::userAgent()
{
    return QByteArrayLiteral("Quavrel/") + ProgramVersion().toLatin1() + QByteArrayLiteral(" (update check)");
}

bool UpdateChecker::start(const QString &host, bool manual)
{
    if (m_reply) {
        m_manual = m_manual || manual;
        return false;
    }
    m_manual = manual;
    m_failed = false;
    m_failure.clear();
    m_body.clear();
    m_url = WebSiteUrl(host, QString::fromLatin1(VersionFilePath), true);
    if (!m_url.isValid()) {
        m_failure = QStringLiteral("the web site address \"%1\" is not valid").arg(host);
        // Reported after the caller's call returns, as a transfer's end would be.
        QTimer::singleShot(0, this, [this, manual] { Q_EMIT finished(std::nullopt, manual); });
        return true;
    }
    QNetworkRequest request(m_url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setRawHeader("Accept", "text/plain, */*");
    // Each redirect is checked: never from https to http, never to plain http off
    // this machine.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateChecker::readAvailable);
    connect(m_reply, &QNetworkReply::redirected, this, &UpdateChecker::redirected);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateChecker::replyFinished);
    m_deadline->start(m_timeoutMs);
    return true;
}

void UpdateChecker::readAvailable()
{
    if (!m_reply || m_failed)
        return;
    m_body += m_reply->readAll();
    if (m_body.size() > MaxAnswerBytes)
        fail(QStringLiteral("the answer is larger than %1 KB").arg(MaxAnswerBytes / 1024));
}

void UpdateChecker::redirected(const QUrl &url)
{
    if (!m_reply)
        return;
    const QUrl target = m_url.resolved(url);
    const bool https = target.scheme() == QLatin1String("https");
    const bool loopbackHttp = target.scheme() == QLatin1String("http") && IsLoopbackHost(target.authority());
    const bool downgrade = m_url.scheme() == QLatin1String("https") && !https;
    if ((https || loopbackHttp) && !downgrade) {
        m_url = target;
        Q_EMIT m_reply->redirectAllowed();
    } else {
        fail(QStringLiteral("redirected to an address that is not allowed (%1)").arg(target.toDisplayString()));
    }
}

void UpdateChecker::fail(const QString &reason)
{
    if (!m_reply)
        return;
    m_failed = true;
    m_failure = reason;
    m_reply->abort(); // finishes the reply; replyFinished reports the failure
}

void UpdateChecker::replyFinished()
{
    if (!m_reply)
        return;
    m_deadline->stop();
    if (!m_failed)
        m_body += m_reply->readAll();
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = !m_failed && m_reply->error() == QNetworkReply::NoError && status >= 200 && status < 300
                    && m_body.size() <= MaxAnswerBytes;
    std::optional<QString> answer;
    if (ok)
        answer = TextCodec::decode8Bit(m_body);
    else if (!m_failed)
        m_failure = transferError(*m_reply, status);
    done(answer);
}

void UpdateChecker::done(const std::optional<QString> &answer)
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (reply) {
        reply->disconnect(this);
        reply->deleteLater();
    }
    m_body.clear();
    Q_EMIT finished(answer, m_manual);
}
