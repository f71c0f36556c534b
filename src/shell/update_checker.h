#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;

class QTimer;

// Fetches the version file from the web site without blocking the program: one
// transfer at a time, over https (plain http only for a loopback host), with a
// time-out and a cap on the answer's size.
class UpdateChecker : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultTimeoutMs = 15000;
    static constexpr qint64 MaxAnswerBytes = 64 * 1024;

    explicit UpdateChecker(QObject *parent = nullptr);
    ~UpdateChecker() override;

    // Starts a check of host's version file. While a check runs, a further
    // request starts nothing; a manual one makes the running check report as
    // manual. False when nothing was started.
    bool start(const QString &host, bool manual);
    bool isRunning() const { return m_reply != nullptr; }

    // Transfer time-out in milliseconds (tests shorten it).
    void setTimeout(int ms) { m_timeoutMs = ms; }
    int timeout() const { return m_timeoutMs; }

    static QByteArray userAgent();

    // Why the last check that ended without an answer failed, in a few words
    // ("HTTP status 404 Not Found", the network error, a time-out); empty after
    // an answer.
    QString failureReason() const { return m_failure; }

Q_SIGNALS:
    // The check ended: answer is the version file's text, or nothing when the
    // transfer failed.
    void finished(const std::optional<QString> &answer, bool manual);

private:
    void readAvailable();
    void redirected(const QUrl &url);
    void replyFinished();
    void fail(const QString &reason);
    void done(const std::optional<QString> &answer);

    QNetworkAccessManager *m_network = nullptr;
    QTimer *m_deadline = nullptr;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    QUrl m_url;
    bool m_manual = false;
    bool m_failed = false;
    QString m_failure;
    int m_timeoutMs = DefaultTimeoutMs;
};
