/*
 * Tests the check for a newer program version from the raw answer up to the notice on the screen.
 * The first tests take the pure parts alone: splitting the answer into lines, placing the notice,
 * counting its fade and deciding what to show. The later ones run the real checker and window
 * against a small HTTP server on this machine, whose address is put into the settings as the web
 * site's host. A check is automatic or manual, and that flag decides whether a failure or an
 * unchanged version is told to the user.
 */
#include <gtest/gtest.h>

#include "platform/platform_shell.h"
#include "settings/settings_ini.h"
#include "shell/auto_update_window.h"
#include "platform/program_version.h"
#include "shell/update_check.h"
#include "shell/update_checker.h"
#include "shell/web_site.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <QHostAddress>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

namespace {

// ---- Line splitting
// -----------------------------------------------------------------------------

TEST(SplitVersionLines, LineEndsAndNul)
{
    struct Case {
        QString text;
        QStringList lines;
    };
    const QString nul(QChar(u'\0'));
    const QList<Case> cases = {
        {QString(), {}},
        {QStringLiteral("1.2"), {QStringLiteral("1.2")}},
        {QStringLiteral("1.2\r\na\r\nb"), {QStringLiteral("1.2"), QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("1.2\na\nb\n"), {QStringLiteral("1.2"), QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("1.2\ra\rb"), {QStringLiteral("1.2"), QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("1.2\r\n\r\nb"), {QStringLiteral("1.2"), QString(), QStringLiteral("b")}},
        {QStringLiteral("1.2\n\rb"), {QStringLiteral("1.2"), QString(), QStringLiteral("b")}},
        {QStringLiteral("\r\n"), {QString()}},
        {QStringLiteral("1.2\na") + nul + QStringLiteral("b\nc"), {QStringLiteral("1.2"), QStringLiteral("a")}},
        {nul + QStringLiteral("1.2"), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitVersionLines(c.text), c.lines) << c.text.toStdString();
}

// ---- Placement and fades
// --------------------------------------------------------------------

TEST(BottomRightPlacement, CountsTheAreaOrigin)
{
    // 1920 - 370 = 1550 and 1040 - 360 = 680.
    EXPECT_EQ(BottomRightPlacement(QRect(0, 0, 1920, 1040), QSize(370, 360)), QPoint(1550, 680));
    // The area's origin is added: 100 + 1280 - 300 = 1080 and 30 + 1000 - 300 = 730. Without it
    // the notice would stand at 980, 700, too far to the left and too high.
    EXPECT_EQ(BottomRightPlacement(QRect(100, 30, 1280, 1000), QSize(300, 300)), QPoint(1080, 730));
}

TEST(NoticeFade, CancelFadesInTenStepsAndClosesAtTheEleventhTick)
{
    NoticeFade fade;
    fade.prepareForCheck();
    EXPECT_DOUBLE_EQ(fade.opacity(), 1.0);
    // Cancelling ends the automatic hide and starts the visible fade at once.
    fade.cancel();
    EXPECT_FALSE(fade.autoHideRunning);
    EXPECT_TRUE(fade.hideRunning);
    for (int tick = 1; tick <= 10; ++tick) {
        EXPECT_FALSE(fade.hideTick()) << tick;
        // Each tick takes 25 from 255, so ten ticks leave 5; an eleventh step would go below zero,
        // and that tick closes the notice instead.
        EXPECT_EQ(fade.alphaValue, 255 - 25 * tick);
    }
    EXPECT_DOUBLE_EQ(fade.opacity(), 5 / 255.0);
    EXPECT_TRUE(fade.hideTick());
    EXPECT_FALSE(fade.hideRunning);
    // The count is back at zero, ready for another fade.
    EXPECT_EQ(fade.count, 0);
}

TEST(NoticeFade, AutomaticHideFollowsTheCursor)
{
    // The hide starts only when the cursor is both left of 1550 and above 680. A cursor at x =
    // 1550 is no longer to the left, so the notice stays.
    const QPoint topLeft(1550, 680);
    struct Case {
        QPoint cursor;
        bool hides;
    };
    const QList<Case> cases = {
        {{1000, 100}, true},  // above and to the left
        {{1000, 700}, false}, // directly left, at the notice's height
        {{1600, 100}, false}, // above, over the notice's width
        {{1550, 100}, false}, // exactly at the left edge
        {{1700, 900}, false}, // over the notice
    };
    for (const Case &c : cases) {
        // A tick that hides changes both flags, so each case starts with a new object.
        NoticeFade fade;
        fade.autoHideTick(topLeft, c.cursor);
        EXPECT_EQ(fade.hideRunning, c.hides) << c.cursor.x() << "," << c.cursor.y();
        EXPECT_EQ(fade.autoHideRunning, !c.hides);
    }
}

TEST(NoticeFade, AutomaticHideClosesAfterSixTicksFirstThenAtOnce)
{
    NoticeFade fade;
    fade.prepareForCheck();
    // The cursor at 0, 0 is above and left of the notice, so one tick is enough to start the hide.
    fade.autoHideTick({500, 500}, {0, 0});
    // Starts at 1 because the tick that returns true ends the loop without being counted in it:
    // five ticks return false and the sixth closes.
    int ticks = 1;
    while (!fade.hideTick())
        ++ticks;
    EXPECT_EQ(ticks, 6);
    EXPECT_DOUBLE_EQ(fade.opacity(), 1.0); // no blending: no visible fade
    // A later notice: moving the mouse over it runs the automatic hide again,
    // which closes at once.
    fade.prepareForCheck();
    fade.mouseMoved();
    EXPECT_TRUE(fade.autoHideRunning);
    fade.autoHideTick({500, 500}, {0, 0});
    EXPECT_TRUE(fade.hideTick());
}

// ---- Decisions
// --------------------------------------------------------------------------------

TEST(DecideUpdate, SizesAndTexts)
{
    // The first line is the version; the others become the notes, joined with a plain LF and with
    // their empty line kept. The last argument says whether the user asked for the check.
    const UpdateDecision newer = DecideUpdate(QStringLiteral("2.0\r\nA\r\n\r\nB"), QStringLiteral("1.0"), false);
    EXPECT_EQ(newer.kind, UpdateDecision::ShowNotice);
    EXPECT_EQ(newer.newVersion, QStringLiteral("2.0"));
    EXPECT_EQ(newer.whatsNew, QStringLiteral("A\n\nB"));
    EXPECT_EQ(newer.captionAdv, QStringLiteral("A new version of the program available"));
    EXPECT_TRUE(newer.downloadVisible);
    EXPECT_EQ(newer.outerSize, QSize(370, 360));

    // With an equal version the notes in the answer are ignored, and a manual check gets the
    // smaller notice with a fixed text and no download button.
    const UpdateDecision same = DecideUpdate(QStringLiteral("1.0\nignored"), QStringLiteral("1.0"), true);
    EXPECT_EQ(same.kind, UpdateDecision::ShowNotice);
    EXPECT_EQ(same.newVersion, QStringLiteral("1.0"));
    EXPECT_EQ(same.captionAdv, QStringLiteral("The program update is not required"));
    EXPECT_EQ(same.whatsNew, QStringLiteral("The program update is not required\nYou are using "
                                            "the latest version"));
    EXPECT_FALSE(same.downloadVisible);
    EXPECT_EQ(same.outerSize, QSize(300, 300));

    // A lower version differs as well, and is offered.
    EXPECT_EQ(DecideUpdate(QStringLiteral("0.9"), QStringLiteral("1.0"), false).kind, UpdateDecision::ShowNotice);
    // The same answer to an automatic check shows nothing.
    EXPECT_EQ(DecideUpdate(QStringLiteral("1.0"), QStringLiteral("1.0"), false).kind, UpdateDecision::ShowNothing);
}

// ---- The check against a server on this machine
// ---------------------------------------------

// A one-answer HTTP server on 127.0.0.1: each request gets the set answer (or
// none at all).
class LoopbackServer : public QObject {
public:
    LoopbackServer()
    {
        // Port 0 lets the system pick a free port, so the tests do not depend on a fixed one;
        // host() gives the port that was picked.
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so they are taken until none
            // is left.
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                // The socket then lives as long as this object. Its address is therefore not used
                // again by a later connection, which would otherwise find an old request under its
                // key in m_buffers.
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }

    // 200 is answered with OK and any other value with the reason Not Found, so a different status
    // would need its own reason in serve().
    int status = 200;
    QByteArray body;
    // The request is still read and kept in lastRequest, but no answer is sent and the connection
    // stays open.
    bool silent = false;
    QByteArray lastRequest;

private:
    void serve(QTcpSocket *socket)
    {
        // A request may arrive in several pieces, so the bytes are gathered per connection until
        // the empty line that ends the headers. A GET request has no body to wait for after it.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        lastRequest = buffer;
        if (silent)
            return;
        const QByteArray reason = status == 200 ? "OK" : "Not Found";
        socket->write("HTTP/1.1 " + QByteArray::number(status) + " " + reason + "\r\nContent-Type: text/plain\r\n"
                      + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // Closes after the waiting bytes have been written, so a large body is not cut off.
        socket->disconnectFromHost();
    }

    QTcpServer server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

class UpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings must exist before the host is written, and the host is written before the
        // notice is built. check() passes no host, so the checker gets to the server through this
        // setting.
        CreateSettingsIni();
        SettingsIni->WriteString(QStringLiteral("General"), QStringLiteral("WebSiteHost"), server.host());
        notice = std::make_unique<TfrmAutoUpdate>();
        // An answer, however slow the machine, comes within the check's time; a server that never
        // answers is given a short one (silentServer).
        notice->checker()->setTimeout(testsupport::WaitLimitMilliseconds);
    }
    void TearDown() override
    {
        // Taken down in the reverse order: the notice and its checker go while the settings still
        // exist.
        notice.reset();
        ReleaseSettingsIni();
    }

    // Runs one check to its end.
    void check(bool manual)
    {
        // The spy is set up before the click, so that a check that ends quickly is not missed.
        QSignalSpy done(notice->checker(), &UpdateChecker::finished);
        notice->mCheckUpdatesClick(manual);
        ASSERT_TRUE(done.wait(testsupport::WaitLimitMilliseconds));
    }
    // The server takes requests and never answers: the check gives up after 400 ms ("1 s").
    void silentServer()
    {
        server.silent = true;
        // Replaces the long limit from SetUp; a test that goes on to expect an answer has to set
        // the long one again.
        notice->checker()->setTimeout(400);
    }

    testsupport::ScopedXdgHome home;
    LoopbackServer server;
    std::unique_ptr<TfrmAutoUpdate> notice;
};

TEST_F(UpdateCheckTest, DecisionTable)
{
    // The two messages differ in more than their words: a failed check shows the error icon, an
    // answer without lines the information icon.
    enum Outcome { Nothing, NewNotice, SameNotice, FailedMessage, NoLinesMessage };
    struct Case {
        const char *name;
        int status;
        QByteArray body;
        bool silent;
        bool manual;
        Outcome outcome;
        QString newVersion;
        QString whatsNew;
    };
    const QByteArray current = ProgramVersion().toLatin1();
    // One byte over the limit, the smallest answer that is refused.
    const QByteArray big(UpdateChecker::MaxAnswerBytes + 1, 'x');
    // Most failures come in pairs: the manual check gives a message and the automatic one stays
    // silent. Versions are compared as exact text, so the current version followed by a blank
    // counts as another one and is offered. The answers with a leading NUL are given a length of
    // 6, the NUL and five characters, because without it the text would end at once.
    const QList<Case> cases = {
        {"newer, manual", 200, "9.9.9\r\nFixed A\r\n\r\nAdded <b>B</b>", false, true, NewNotice, "9.9.9",
         "Fixed A\n\nAdded <b>B</b>"},
        {"newer, automatic", 200, "9.9.9\nFixed A", false, false, NewNotice, "9.9.9", "Fixed A"},
        {"same, manual", 200, current + "\r\nold notes", false, true, SameNotice, ProgramVersion(), {}},
        {"same, automatic", 200, current + "\r\n", false, false, Nothing, {}, {}},
        {"one line", 200, "9.9.9", false, true, NewNotice, "9.9.9", ""},
        {"version and a blank", 200, current + " \r\n", false, false, NewNotice, ProgramVersion() + " ", ""},
        {"empty, manual", 200, "", false, true, FailedMessage, {}, {}},
        {"empty, automatic", 200, "", false, false, Nothing, {}, {}},
        {"leading NUL, manual",
         200,
         QByteArray("\0"
                    "9.9.9",
                    6),
         false,
         true,
         NoLinesMessage,
         {},
         {}},
        {"leading NUL, automatic",
         200,
         QByteArray("\0"
                    "9.9.9",
                    6),
         false,
         false,
         Nothing,
         {},
         {}},
        {"404, manual", 404, "9.9.9", false, true, FailedMessage, {}, {}},
        {"404, automatic", 404, "9.9.9", false, false, Nothing, {}, {}},
        {"time-out, manual", 200, "", true, true, FailedMessage, {}, {}},
        {"time-out, automatic", 200, "", true, false, Nothing, {}, {}},
        {"oversized, manual", 200, big, false, true, FailedMessage, {}, {}},
    };
    // A failure message says in its one line what went wrong.
    const QHash<QString, QString> reasons = {
        {QStringLiteral("empty, manual"), QStringLiteral(": the version file is empty")},
        {QStringLiteral("404, manual"), QStringLiteral(": HTTP status 404 Not Found")},
        {QStringLiteral("time-out, manual"), QStringLiteral(": no answer within 1 s")},
        {QStringLiteral("oversized, manual"), QStringLiteral(": the answer is larger than 64 KB")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One notice serves all rows, and one left open by the row before would spoil the
        // visibility check below.
        notice->hide();
        server.status = c.status;
        server.body = c.body;
        // A silent row changes both the server and the time limit, so each row sets them back
        // first.
        server.silent = false;
        notice->checker()->setTimeout(testsupport::WaitLimitMilliseconds);
        if (c.silent)
            silentServer();
        // New for each row, so the counts below cover this row's messages alone.
        testsupport::GtestDialogs dialogs;
        if (c.outcome == FailedMessage)
            dialogs.expectMessage(QStringLiteral("Failed to check for updates"), Dialogs::Ok);
        if (c.outcome == NoLinesMessage)
            dialogs.expectMessage(QStringLiteral("Internet access is denied"), Dialogs::Ok);
        check(c.manual);
        // An expected message that never came up would still be waiting here.
        EXPECT_EQ(dialogs.pendingCount(), 0);
        if (c.outcome == FailedMessage) {
            ASSERT_EQ(dialogs.messages().size(), 1);
            EXPECT_EQ(dialogs.messages().first().icon, Dialogs::Icon::Error);
            const QString shown = dialogs.messages().first().text;
            // The row's name is the key into reasons, so a new failure row needs an entry under
            // exactly the same name. A missing key gives an empty string, and every text ends with
            // that.
            EXPECT_TRUE(shown.endsWith(reasons.value(QString::fromLatin1(c.name)))) << qPrintable(shown);
            EXPECT_FALSE(shown.contains(u'\n'));
        }
        if (c.outcome == NoLinesMessage) {
            ASSERT_EQ(dialogs.messages().size(), 1);
            EXPECT_EQ(dialogs.messages().first().icon, Dialogs::Icon::Information);
        }
        const bool shown = c.outcome == NewNotice || c.outcome == SameNotice;
        EXPECT_EQ(notice->isVisible(), shown);
        if (!shown)
            continue;
        EXPECT_EQ(notice->lblVerCur->text(), ProgramVersion());
        EXPECT_EQ(notice->lblVerNew->text(), c.newVersion);
        // Asks whether the button would show within the notice, which is what tells an offer from
        // the notice for an unchanged version.
        EXPECT_EQ(notice->btnOK->isVisibleTo(notice.get()), c.outcome == NewNotice);
        // The outer size, frame included, once the window system has shown the notice and a window
        // manager (where there is one) has framed it: the frame as the platform has it (QWidget's
        // own frameGeometry() may still leave the frame out after a first show).
        const QSize designed = c.outcome == NewNotice ? QSize(370, 360) : QSize(300, 300);
        const auto outer = [&] {
            // Until the window is exposed the size is empty and differs from the designed one, so
            // the wait goes on.
            const QWindow *handle = notice->windowHandle();
            return handle && handle->isExposed() ? handle->frameGeometry().size() : QSize();
        };
        EXPECT_TRUE(testsupport::waitFor([&] { return outer() == designed; }));
        // Repeats the comparison because the wait reports just true or false, while this one
        // prints both sizes when they differ.
        EXPECT_EQ(outer(), designed);
        if (c.outcome == NewNotice)
            EXPECT_EQ(notice->memWhatsNew->toPlainText(),
                      c.whatsNew); // markup stays literal
        else
            EXPECT_EQ(notice->memWhatsNew->toPlainText(), QStringLiteral("The program update is not required\nYou are "
                                                                         "using the latest version"));
    }
    // Holds the request of the last row; the path and the user agent are the same for each check.
    EXPECT_TRUE(server.lastRequest.contains("GET /files/quavrel/version HTTP/1.1"));
    EXPECT_TRUE(server.lastRequest.contains("User-Agent: " + UpdateChecker::userAgent()));
}

TEST_F(UpdateCheckTest, OneCheckAtATimeAndAManualRequestMakesItReport)
{
    // The server stays silent so that the first check is still running when the second one is
    // asked for.
    silentServer();
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Failed to check for updates"), Dialogs::Ok);
    QSignalSpy done(notice->checker(), &UpdateChecker::finished);
    EXPECT_TRUE(notice->checker()->start(server.host(), false));
    // Refused because a check is running, but its manual flag is passed on to that check. That is
    // why the failure message is expected although the check began as an automatic one.
    EXPECT_FALSE(notice->checker()->start(server.host(), true));
    ASSERT_TRUE(done.wait(testsupport::WaitLimitMilliseconds));
    EXPECT_EQ(done.count(), 1);
    // The second value of the signal is the manual flag, true here through the refused request.
    EXPECT_TRUE(done.first().at(1).toBool());
}

TEST_F(UpdateCheckTest, PlainHttpOnlyForThisMachine)
{
    // Plain HTTP needs both the last argument and a host on this machine; the cases below lack one
    // or the other and get HTTPS.
    EXPECT_EQ(WebSiteUrl(QStringLiteral("127.0.0.1:8080"), QStringLiteral("/x"), true).toString(),
              QStringLiteral("http://127.0.0.1:8080/x"));
    EXPECT_EQ(WebSiteUrl(QStringLiteral("localhost"), QStringLiteral("/x"), true).scheme(), QStringLiteral("http"));
    EXPECT_EQ(WebSiteUrl(QStringLiteral("www.example.com"), QStringLiteral("/x"), true).toString(),
              QStringLiteral("https://www.example.com/x"));
    EXPECT_EQ(WebSiteUrl(QStringLiteral("127.0.0.1"), QStringLiteral("/x"), false).scheme(), QStringLiteral("https"));
    // A host may not bring its own path, query or user name, since these would change where the
    // finished address leads; the result is an invalid address.
    EXPECT_FALSE(WebSiteUrl(QStringLiteral("evil.example/x?"), QStringLiteral("/x")).isValid());
    EXPECT_FALSE(WebSiteUrl(QStringLiteral("user@127.0.0.1"), QStringLiteral("/x"), true).isValid());
    // A name that merely begins with 127. is no address of this machine.
    EXPECT_FALSE(IsLoopbackHost(QStringLiteral("127.example.com")));
}

TEST_F(UpdateCheckTest, DownloadOpensTheDownloadPageAndCancelFades)
{
    RecordingShell shell;
    // The decision is handed to the notice directly, so no request to the server is needed.
    notice->showDecision(DecideUpdate(QStringLiteral("9.9.9"), ProgramVersion(), false));
    ASSERT_TRUE(notice->isVisible());
    notice->btnOK->click();
    // The download page is opened over HTTPS even for this local host, unlike the check itself.
    EXPECT_EQ(shell.targetsOf(RecordingShell::Call::OpenUrl),
              QStringList {QStringLiteral("https://%1/download").arg(server.host())});
    EXPECT_FALSE(notice->isVisible());

    // The download click closed the notice, so it is shown again for the second half.
    notice->showDecision(DecideUpdate(QStringLiteral("9.9.9"), ProgramVersion(), false));
    notice->btnClose->click();
    EXPECT_TRUE(notice->TimerHide->isActive());
    EXPECT_FALSE(notice->TimerAutoHide->isActive());
    // The ticks are called by hand and the event loop does not run in between, so the real timer
    // adds none of its own.
    for (int i = 0; i < 10; ++i)
        notice->TimerHideTimer();
    // 5 / 255 is about 0.02. The tolerance allows for rounding but still tells this step from the
    // one before, 30 / 255 or about 0.12.
    EXPECT_NEAR(notice->windowOpacity(), 5 / 255.0, 0.01);
    EXPECT_TRUE(notice->isVisible());
    notice->TimerHideTimer();
    EXPECT_FALSE(notice->isVisible());
    EXPECT_FALSE(notice->TimerHide->isActive());
}

TEST_F(UpdateCheckTest, AutomaticHideWithAFakeCursor)
{
    notice->showDecision(DecideUpdate(QStringLiteral("9.9.9"), ProgramVersion(), false));
    // Read after the notice is shown, because the two cursor places below are reckoned from where
    // it really stands.
    const QPoint topLeft = notice->frameGeometry().topLeft();
    EXPECT_TRUE(notice->TimerAutoHide->isActive());
    // Ten pixels to the left but five below the upper edge: the cursor is beside the notice and
    // not above it, so the notice stays.
    notice->cursorPos = [topLeft] { return QPoint(topLeft.x() - 10, topLeft.y() + 5); };
    notice->TimerAutoHideTimer();
    EXPECT_FALSE(notice->TimerHide->isActive());
    // Now both left and above, which starts the hide and stops the automatic timer.
    notice->cursorPos = [topLeft] { return topLeft - QPoint(10, 10); };
    notice->TimerAutoHideTimer();
    EXPECT_TRUE(notice->TimerHide->isActive());
    EXPECT_FALSE(notice->TimerAutoHide->isActive());
    // Six ticks are enough for a first automatic hide; the loop ends sooner if the notice has
    // already closed.
    for (int i = 0; i < 6 && notice->isVisible(); ++i)
        notice->TimerHideTimer();
    EXPECT_FALSE(notice->isVisible());
}

} // namespace
