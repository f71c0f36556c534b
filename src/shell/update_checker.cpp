#include "shell/update_checker.h"

#include "platform/textcodec.h"
#include "shell/program_version.h"
#include "shell/update_check.h"
#include "shell/web_site.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

UpdateChecker::UpdateChecker(QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)),
      m_deadline(new QTimer(this)) {
  m_deadline->setSingleShot(true);
  connect(m_deadline, &QTimer::timeout, this, &UpdateChecker::fail);
}

UpdateChecker::~UpdateChecker() {
  if (m_reply) {
    m_reply->disconnect(this);
    m_reply->abort();
    m_reply->deleteLater();
  }
}

QByteArray UpdateChecker::userAgent() {
  return QByteArrayLiteral("Quavrel/") + ProgramVersion().toLatin1() +
         QByteArrayLiteral(" (update check)");
}

bool UpdateChecker::start(const QString &host, bool manual) {
  if (m_reply) {
    m_manual = m_manual || manual;
    return false;
  }
  m_manual = manual;
  m_failed = false;
  m_body.clear();
  m_url = WebSiteUrl(host, QString::fromLatin1(VersionFilePath), true);
  if (!m_url.isValid()) {
    // Reported after the caller's call returns, as a transfer's end would be.
    QTimer::singleShot(
        0, this, [this, manual] { Q_EMIT finished(std::nullopt, manual); });
    return true;
  }
  QNetworkRequest request(m_url);
  request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
  request.setRawHeader("Accept", "text/plain, */*");
  // Each redirect is checked: never from https to http, never to plain http off
  // this machine.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::UserVerifiedRedirectPolicy);
  request.setMaximumRedirectsAllowed(5);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute,
                       QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                       QNetworkRequest::AlwaysNetwork);
  m_reply = m_network->get(request);
  connect(m_reply, &QNetworkReply::readyRead, this,
          &UpdateChecker::readAvailable);
  connect(m_reply, &QNetworkReply::redirected, this,
          &UpdateChecker::redirected);
  connect(m_reply, &QNetworkReply::finished, this,
          &UpdateChecker::replyFinished);
  m_deadline->start(m_timeoutMs);
  return true;
}

void UpdateChecker::readAvailable() {
  if (!m_reply || m_failed)
    return;
  m_body += m_reply->readAll();
  if (m_body.size() > MaxAnswerBytes)
    fail();
}

void UpdateChecker::redirected(const QUrl &url) {
  if (!m_reply)
    return;
  const QUrl target = m_url.resolved(url);
  const bool https = target.scheme() == QLatin1String("https");
  const bool loopbackHttp = target.scheme() == QLatin1String("http") &&
                            IsLoopbackHost(target.authority());
  const bool downgrade = m_url.scheme() == QLatin1String("https") && !https;
  if ((https || loopbackHttp) && !downgrade) {
    m_url = target;
    Q_EMIT m_reply->redirectAllowed();
  } else {
    fail();
  }
}

void UpdateChecker::fail() {
  if (!m_reply)
    return;
  m_failed = true;
  m_reply->abort(); // finishes the reply; replyFinished reports the failure
}

void UpdateChecker::replyFinished() {
  if (!m_reply)
    return;
  m_deadline->stop();
  if (!m_failed)
    m_body += m_reply->readAll();
  const int status =
      m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const bool ok = !m_failed && m_reply->error() == QNetworkReply::NoError &&
                  status >= 200 && status < 300 &&
                  m_body.size() <= MaxAnswerBytes;
  std::optional<QString> answer;
  if (ok)
    answer = TextCodec::decode8Bit(m_body);
  done(answer);
}

void UpdateChecker::done(const std::optional<QString> &answer) {
  QNetworkReply *reply = m_reply;
  m_reply = nullptr;
  if (reply) {
    reply->disconnect(this);
    reply->deleteLater();
  }
  m_body.clear();
  Q_EMIT finished(answer, m_manual);
}
