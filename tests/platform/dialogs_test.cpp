/*
 * Exercises the program's dialog functions in two ways: answered by a scripted responder, and with
 * no responder, so that real Qt dialogs open and are driven by timers from inside their own event
 * loops. A scripted test queues its answers, calls the Dialogs functions, then reads back what was
 * shown and which failures were reported. A responder counts for as long as its object lives, so
 * the tests of real dialogs first assert that none is installed; otherwise no widget would appear
 * for their timers to find. The start folder tests depend on folders remembered across calls,
 * which a scoped helper forgets before and after.
 */
#include <gtest/gtest.h>

#include "platform/apptitle.h"
#include "platform/dialogs.h"
#include "platform/input_hold.h"
#include "platform/input_hold_filter.h"
#include "platform/scripted_dialogs.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

namespace {

// A scripted responder whose failures are collected instead of failing the test.
struct Collecting {
    // Declared before the responder on purpose: members are destroyed in reverse order, so this
    // list still exists when the responder's destructor reports expectations nobody used.
    QStringList failures;
    // The callback keeps this object's address, so a Collecting has to stay where it was
    // constructed.
    ScriptedDialogs dialogs {[this](const QString &what) { failures << what; }};
};

} // namespace

// Responders nest like a stack: the innermost living one answers, and its destruction brings back
// the one before it, down to none. Later tests rely on this to start without a responder.
TEST(ScriptedDialogs, InstallsItselfAndRestoresThePreviousResponder)
{
    EXPECT_EQ(Dialogs::installedResponder(), nullptr);
    {
        testsupport::GtestDialogs outer;
        EXPECT_EQ(Dialogs::responder(), &outer);
        {
            testsupport::GtestDialogs inner;
            EXPECT_EQ(Dialogs::responder(), &inner);
        }
        EXPECT_EQ(Dialogs::responder(), &outer);
    }
    EXPECT_EQ(Dialogs::installedResponder(), nullptr);
}

TEST(ScriptedDialogs, AnswersExpectedMessagesInOrderAndRecordsThem)
{
    testsupport::GtestDialogs dialogs;
    // The expected text need only be part of the message, so "Save changes" accepts "Save changes
    // to main.qv?". The null string on the next line accepts the "Disk full" message whatever it
    // says.
    dialogs.expectMessage(QStringLiteral("Save changes"), Dialogs::Yes);
    dialogs.expectMessage(QString(), Dialogs::Ok);

    EXPECT_EQ(Dialogs::messageBox(QStringLiteral("Save changes to main.qv?"), Dialogs::Icon::Question,
                                  Dialogs::Yes | Dialogs::No | Dialogs::Cancel),
              Dialogs::Yes);
    Dialogs::showError(QStringLiteral("Disk full"));

    const auto shown = dialogs.messages();
    // An assertion that ends the test here, since the lines below index into the list.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].caption, QString::fromLatin1(AppTitle));
    EXPECT_EQ(shown[0].icon, Dialogs::Icon::Question);
    EXPECT_EQ(shown[0].buttons, Dialogs::Yes | Dialogs::No | Dialogs::Cancel);
    EXPECT_EQ(shown[1].text, QStringLiteral("Disk full"));
    EXPECT_EQ(shown[1].icon, Dialogs::Icon::Error);
    EXPECT_EQ(dialogs.pendingCount(), 0);
}

TEST(ScriptedDialogs, UnexpectedDialogsFailAndBackOut)
{
    Collecting c;
    struct Case {
        int buttons;
        int answer;
    };
    // With nothing scripted, each set of buttons gets the answer that does least: Cancel where it
    // is offered, otherwise No, Abort for the abort, retry and ignore set, and Ok when it is the
    // only button.
    const Case cases[] = {
        {Dialogs::Yes | Dialogs::No | Dialogs::Cancel, Dialogs::Cancel},
        {Dialogs::Yes | Dialogs::No, Dialogs::No},
        {Dialogs::Abort | Dialogs::Retry | Dialogs::Ignore, Dialogs::Abort},
        {Dialogs::Ok, Dialogs::Ok},
    };
    for (const Case &k : cases)
        EXPECT_EQ(Dialogs::messageBox(QStringLiteral("?"), Dialogs::Icon::Question, k.buttons), k.answer);

    EXPECT_TRUE(Dialogs::getOpenFileName(nullptr, QStringLiteral("Open"), QString(), QString()).isEmpty());
    // Starts with a known colour so that the check after the call shows a refused dialog leaves
    // the caller's variable alone.
    QColor color(Qt::red);
    EXPECT_FALSE(Dialogs::getColor(nullptr, color));
    EXPECT_EQ(color, QColor(Qt::red));
    QFont font;
    EXPECT_FALSE(Dialogs::getFont(nullptr, font));

    // Seven is the four message boxes of the table plus one file, one colour and one font dialog.
    // Each is both reported as a failure and recorded as shown.
    EXPECT_EQ(c.failures.size(), 7);
    EXPECT_EQ(c.dialogs.shown().size(), 7);
    EXPECT_FALSE(c.dialogs.shown().first().expected);
}

TEST(ScriptedDialogs, MessageWithOtherTextIsAFailure)
{
    Collecting c;
    c.dialogs.expectMessage(QStringLiteral("Delete"), Dialogs::Yes);
    // The scripted Yes is not used for a message with other text: the box gets No, the same answer
    // as one that was not expected at all.
    EXPECT_EQ(Dialogs::messageBox(QStringLiteral("Overwrite?"), Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No),
              Dialogs::No);
    // Counted while the responder is still alive, so whatever it reports on its destruction is not
    // in this number.
    ASSERT_EQ(c.failures.size(), 1);
    EXPECT_TRUE(c.failures.first().contains(QStringLiteral("Overwrite?")));
}

TEST(ScriptedDialogs, UnusedExpectationsAreReportedAtTheEnd)
{
    QStringList failures;
    {
        // The inner scope matters: unused expectations are reported by the destructor, so the list
        // is checked after the brace. The list is declared outside because the callback writes to
        // it that late. Two expectations left over give two failures, one each.
        ScriptedDialogs dialogs([&](const QString &what) { failures << what; });
        dialogs.expectMessage(QStringLiteral("never"), Dialogs::Ok);
        dialogs.expectFiles({QStringLiteral("/tmp/a")});
    }
    EXPECT_EQ(failures.size(), 2);

    failures.clear();
    {
        ScriptedDialogs dialogs([&](const QString &what) { failures << what; });
        dialogs.expectColor(Qt::blue);
        // Drops the queued colour, so the destructor finds nothing unused and reports nothing.
        dialogs.clearExpectations();
    }
    EXPECT_TRUE(failures.isEmpty());
}

TEST(ScriptedDialogs, FileColourAndFontAnswers)
{
    testsupport::GtestDialogs dialogs;
    // Seven answers are queued for the seven calls below, in the same order. A new call in the
    // middle needs its answer at the matching place, or later dialogs get the wrong one.
    dialogs.expectFiles({QStringLiteral("/music/a.mp3"), QStringLiteral("/music/b.mp3")});
    dialogs.expectFiles({QStringLiteral("/out/list.m3u")}, QStringLiteral("M3U (*.m3u)"));
    // An empty list stands for a cancelled file dialog; the caller gets an empty name back.
    dialogs.expectFiles({});
    dialogs.expectFiles({QStringLiteral("/music")});
    dialogs.expectColor(QColor(1, 2, 3));
    // The false makes this a cancelled dialog. The green must not reach the caller, whose variable
    // keeps the 1, 2, 3 of the call before.
    dialogs.expectColor(Qt::green, false);
    dialogs.expectFont(QFont(QStringLiteral("Serif"), 13));

    EXPECT_EQ(Dialogs::getOpenFileNames(nullptr, QStringLiteral("Add"), QString(), QString()),
              (QStringList {QStringLiteral("/music/a.mp3"), QStringLiteral("/music/b.mp3")}));
    QString filter;
    EXPECT_EQ(Dialogs::getSaveFileName(nullptr, QStringLiteral("Save"), QStringLiteral("/out"),
                                       QStringLiteral("PLS (*.pls);;M3U (*.m3u)"), &filter),
              QStringLiteral("/out/list.m3u"));
    // The filter chosen in the dialog comes back through the pointer argument, here the second of
    // the two filters offered.
    EXPECT_EQ(filter, QStringLiteral("M3U (*.m3u)"));
    EXPECT_TRUE(Dialogs::getOpenFileName(nullptr, QStringLiteral("Open"), QString(), QString()).isEmpty());
    EXPECT_EQ(Dialogs::getExistingDirectory(nullptr, QStringLiteral("Folder"), QString()), QStringLiteral("/music"));

    QColor color(Qt::white);
    EXPECT_TRUE(Dialogs::getColor(nullptr, color));
    EXPECT_EQ(color, QColor(1, 2, 3));
    EXPECT_FALSE(Dialogs::getColor(nullptr, color));
    EXPECT_EQ(color, QColor(1, 2, 3));
    QFont font;
    EXPECT_TRUE(Dialogs::getFont(nullptr, font));
    EXPECT_EQ(font.pointSize(), 13);

    const auto requests = dialogs.fileRequests();
    // Only the file dialogs are counted here, not the colour and font ones. The cancelled one is
    // recorded too, at index 2, which is why the folder request is at index 3.
    ASSERT_EQ(requests.size(), 4);
    EXPECT_EQ(requests[0].kind, Dialogs::FileRequest::OpenFiles);
    EXPECT_EQ(requests[1].kind, Dialogs::FileRequest::SaveFile);
    EXPECT_EQ(requests[1].directory, QStringLiteral("/out"));
    EXPECT_EQ(requests[3].kind, Dialogs::FileRequest::Folder);
}

TEST(ScriptedDialogs, ListChoicesAnswerByTextAndCancel)
{
    const QStringList tables {QStringLiteral("Orders"), QStringLiteral("Order Details"), QStringLiteral("Shippers")};
    Collecting c;
    c.dialogs.expectItem(QStringLiteral("Order Details"));
    c.dialogs.expectItem(QString());                     // cancelled
    c.dialogs.expectItem(QStringLiteral("Not offered")); // a failure, answered as cancelled
    // The script names the entry by its text and the caller gets its index: "Order Details" is at
    // 1. The 2 passed last is only the entry preselected in the list, and does not decide the
    // answer.
    EXPECT_EQ(Dialogs::getItem(nullptr, QStringLiteral("Import"), QStringLiteral("Table:"), tables, 2), 1);
    EXPECT_EQ(Dialogs::getItem(nullptr, QStringLiteral("Import"), QStringLiteral("Table:"), tables), -1);
    EXPECT_EQ(Dialogs::getItem(nullptr, QStringLiteral("Import"), QStringLiteral("Table:"), tables), -1);
    EXPECT_EQ(c.failures.size(), 1);
    // An empty list asks nothing.
    EXPECT_EQ(Dialogs::getItem(nullptr, QStringLiteral("Import"), QStringLiteral("Table:"), {}), -1);
    // Four calls but three records: the one with the empty list returns -1 without reaching the
    // responder.
    ASSERT_EQ(c.dialogs.shown().size(), 3);
    const Dialogs::ItemRequest &first = c.dialogs.shown().first().item;
    EXPECT_EQ(c.dialogs.shown().first().kind, ScriptedDialogs::Shown::Item);
    EXPECT_EQ(first.items, tables);
    EXPECT_EQ(first.current, 2);
    EXPECT_EQ(first.label, QStringLiteral("Table:"));
}

// A message box opened without waiting is checked against the script as it opens and stays open,
// the program going on, until the test answers it; one left open is a failure.
TEST(ScriptedDialogs, AMessageOpenedWithoutWaitingIsAnsweredWhenTheTestSays)
{
    Collecting c;
    c.dialogs.expectMessage(QStringLiteral("Quit"), Dialogs::Yes);
    QList<int> answers;
    Dialogs::openMessageBox(QStringLiteral("Quit now?"), Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No,
                            Dialogs::Yes, nullptr, [&](int answer) { answers << answer; });
    Dialogs::openMessageBox(QStringLiteral("Not expected"), Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No,
                            Dialogs::Yes, nullptr, [&](int answer) { answers << answer; });
    EXPECT_TRUE(answers.isEmpty());
    // The unexpected message is reported as a failure but still counts as open, and neither
    // callback has run yet.
    EXPECT_EQ(c.dialogs.openMessageCount(), 2);
    ASSERT_EQ(c.dialogs.shown().size(), 2);
    EXPECT_FALSE(c.dialogs.shown().first().waited);
    EXPECT_EQ(c.dialogs.messages().first().buttons, Dialogs::Yes | Dialogs::No);
    EXPECT_EQ(c.failures.size(), 1); // the unexpected one, as it opened
    // Answers the open messages one at a time, oldest first: the scripted Yes, then No for the
    // unexpected one, although Yes was passed as its default button. With none left open it
    // returns false.
    EXPECT_TRUE(c.dialogs.answerOpenMessage());
    EXPECT_EQ(answers, QList<int> {Dialogs::Yes});
    EXPECT_TRUE(c.dialogs.answerOpenMessage());
    EXPECT_EQ(answers, (QList<int> {Dialogs::Yes, Dialogs::No}));
    EXPECT_FALSE(c.dialogs.answerOpenMessage());

    QStringList failures;
    {
        ScriptedDialogs dialogs([&](const QString &what) { failures << what; });
        // This expectation is met when the box opens, so the single failure counted below comes
        // from the box being left unanswered, not from an unused expectation.
        dialogs.expectMessage(QString(), Dialogs::Ok);
        Dialogs::openMessageBox(QStringLiteral("Left open"), Dialogs::Icon::Information, Dialogs::Ok, Dialogs::Ok,
                                nullptr, [](int) {});
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.first().contains(QStringLiteral("Left open")));
}

TEST(QtDialogs, ListChoiceOffersTheEntriesAndGivesTheChosenIndex)
{
    ASSERT_EQ(Dialogs::installedResponder(), nullptr);
    const QStringList tables {QStringLiteral("Orders"), QStringLiteral("Customers")};
    QString title;
    QStringList offered;
    // Starts as the opposite of what is expected, so the check fails if the timer's code never
    // reached the dialog.
    bool editable = true;
    // getItem does not return until its dialog closes, so the timer is set beforehand and fires
    // inside the dialog's own event loop, where the dialog is the active modal widget. The same
    // pattern serves the other tests of real dialogs.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        offered = dialog->comboBoxItems();
        editable = dialog->isComboBoxEditable();
        dialog->setTextValue(QStringLiteral("Customers"));
        dialog->accept();
    });
    EXPECT_EQ(Dialogs::getItem(nullptr, QString(), QStringLiteral("Table:"), tables), 1);
    EXPECT_EQ(title, QString::fromLatin1(AppTitle));
    EXPECT_EQ(offered, tables);
    EXPECT_FALSE(editable);

    QTimer::singleShot(0, [] {
        if (auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    EXPECT_EQ(Dialogs::getItem(nullptr, QString(), QStringLiteral("Table:"), tables), -1);
}

TEST(QtDialogs, MessageBoxShowsPlainTextWithTheProgramsCaptionAndMapsButtons)
{
    ASSERT_EQ(Dialogs::installedResponder(), nullptr);
    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    bool hasYes = false, hasNo = false, hasOk = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        format = box->textFormat();
        icon = box->icon();
        hasYes = box->button(QMessageBox::Yes) != nullptr;
        hasNo = box->button(QMessageBox::No) != nullptr;
        hasOk = box->button(QMessageBox::Ok) != nullptr;
        // Clicks No while Yes is the default button, so the returned answer can only come from the
        // button that was clicked.
        box->button(QMessageBox::No)->click();
    });
    const int answer = Dialogs::messageBox(QStringLiteral("Delete <b>a.mp3</b>?"), Dialogs::Icon::Warning,
                                           Dialogs::Yes | Dialogs::No, Dialogs::Yes);
    EXPECT_EQ(answer, Dialogs::No);
    EXPECT_EQ(title, QString::fromLatin1(AppTitle));
    EXPECT_EQ(text, QStringLiteral("Delete <b>a.mp3</b>?"));
    // In plain text the tags stay visible as typed. With automatic detection Qt could take the <b>
    // in the name for markup and show something other than the real name.
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_TRUE(hasYes && hasNo && !hasOk);
}

TEST(QtDialogs, AMessageShownWhileAWindowStaysOnTopIsAboveIt)
{
    // The splash window at start stays on top: a message of the catalog it loads must not open
    // behind it. Without such a window a message is an ordinary window.
    ASSERT_EQ(Dialogs::installedResponder(), nullptr);
    // Opens one message and tells whether it was given the stay-on-top flag. The flag has to be
    // read inside the box's event loop, since the box is gone once messageBox returns; accepting
    // it is what lets the call return.
    const auto onTopOfMessage = [] {
        bool onTop = false;
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                box->accept();
            }
        });
        Dialogs::messageBox(QStringLiteral("Cut short"), Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::Ok);
        return onTop;
    };
    EXPECT_FALSE(onTopOfMessage());
    QWidget splash(nullptr, Qt::SplashScreen | Qt::WindowStaysOnTopHint);
    splash.show();
    EXPECT_TRUE(onTopOfMessage());
    splash.hide();
    // The splash object still exists here and is only hidden, so a window must be visible to put
    // messages on top.
    EXPECT_FALSE(onTopOfMessage());
}

namespace {

// The message boxes on the screen.
QList<QMessageBox *> shownBoxes()
{
    QList<QMessageBox *> boxes;
    // A box that was closed but not yet deleted can still be among the top-level widgets, hence
    // the test for visibility.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            boxes << box;
    return boxes;
}

// A modal window of long work, with a button that counts its clicks.
struct WorkWindow {
    explicit WorkWindow(QWidget *parent) : dialog(parent)
    {
        dialog.setModal(true);
        button = new QPushButton(QStringLiteral("Cancel"), &dialog);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    }
    QDialog dialog;
    // Owned by the dialog as its child, so it is deleted along with it.
    QPushButton *button;
    int clicks = 0;
};

} // namespace

// A question asked while work goes on opens and returns at once. It shows over the work's modal
// window (beside it, leaving its bar in sight), blocking neither that window nor being blocked by it,
// and takes input while the work holds the user's; it stays up when that window goes (over its parent
// then, whose window waits for it), moves over a modal window shown later, and gives the answer once,
// when the user answers.
TEST(QtDialogs, AMessageOpenedWithoutWaitingStaysUsableOverTheWorksWindowsUntilAnswered)
{
    ASSERT_EQ(Dialogs::installedResponder(), nullptr);
    InstallInputHoldFilter();
    QWidget main;
    main.resize(300, 200);
    main.show();
    QList<int> answers;
    // A QPointer becomes null when its box is deleted, so the later checks can tell a box that
    // survived from one that went with its parent window.
    QPointer<QMessageBox> box;
    int workClicks = -1;
    bool overWork = false, blocking = true, besideWork = false;
    {
        WorkWindow work(&main);
        // Lets the click on Cancel below count while the hold is alive. The question gets no such
        // call here, yet has to take clicks during a hold as well.
        LetInputThroughInHolds(&work.dialog);
        // Plays the part of the long work: it runs inside the work window's exec, and the hold
        // lasts until the end of this function.
        QTimer::singleShot(0, [&] {
            const InputHold hold;
            Dialogs::openMessageBox(QStringLiteral("Quit?"), Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No,
                                    Dialogs::Yes, &main, [&](int answer) { answers << answer; });
            const QList<QMessageBox *> boxes = shownBoxes();
            EXPECT_EQ(boxes.size(), 1);
            box = boxes.value(0);
            overWork = box && box->parentWidget() == &work.dialog;
            blocking = !box || box->isModal();
            besideWork = box && !box->frameGeometry().intersects(work.dialog.frameGeometry());
            testsupport::waitForPostedWork();
            QTest::mouseClick(work.button, Qt::LeftButton); // the work's Cancel answers
            workClicks = work.clicks;
            // Ends exec, after which the work window is destroyed at the end of the scope. Qt
            // deletes children with their parent, so the question, a child of that window until
            // now, has to be moved to the main window in time to survive.
            work.dialog.done(QDialog::Rejected);
        });
        work.dialog.exec();
    }
    EXPECT_EQ(workClicks, 1);
    EXPECT_TRUE(overWork);
    EXPECT_FALSE(blocking);
    EXPECT_TRUE(besideWork) << "the question hides the work's window";
    EXPECT_TRUE(answers.isEmpty());
    // The work's window gone (deleted): the question waits over the parent.
    testsupport::waitForPostedWork();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->parentWidget(), &main);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    // Another modal window: the question moves over it, and both take clicks.
    {
        WorkWindow work(&main);
        bool movedOver = false;
        QTimer::singleShot(0, [&] {
            testsupport::waitForPostedWork();
            // isModal is also true for a window-modal box, so this requires the question to have
            // dropped the modality it had over the main window, not just to have changed parents.
            movedOver = box && box->isVisible() && box->parentWidget() == &work.dialog && !box->isModal();
            QTest::mouseClick(work.button, Qt::LeftButton);
            // The hold starts only after the click on the work's button, because this second
            // window was not let through holds. The click on No then shows that the question
            // itself takes input during one.
            const InputHold hold;
            if (box)
                QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
            work.dialog.done(QDialog::Rejected);
        });
        work.dialog.exec();
        EXPECT_TRUE(movedOver);
        EXPECT_EQ(work.clicks, 1);
    }
    EXPECT_EQ(answers, QList<int> {Dialogs::No});
    testsupport::waitForPostedWork();
    // Checked again once posted work has run, to catch an answer delivered a second time.
    EXPECT_EQ(answers, QList<int> {Dialogs::No});

    // A question whose parent goes before it is answered answers as Escape does.
    auto *parent = new QWidget;
    parent->show();
    Dialogs::openMessageBox(QStringLiteral("Quit?"), Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No, Dialogs::Yes,
                            parent, [&](int answer) { answers << answer; });
    delete parent;
    // The callback has already run when delete returns, with no event loop in between. The answer
    // is No although Yes is the default button.
    EXPECT_EQ(answers, (QList<int> {Dialogs::No, Dialogs::No}));
}

namespace {

// HOME pointed at a temporary folder, and the folders last used forgotten, for one test.
class ScopedHome {
public:
    ScopedHome()
    {
        m_old = qgetenv("HOME");
        qputenv("HOME", m_dir.path().toLocal8Bit());
        Dialogs::forgetLastFolders();
    }
    ~ScopedHome()
    {
        qputenv("HOME", m_old);
        // Forgets the folders used by the test, which lie in the temporary folder about to be
        // deleted, so that they do not carry over into later tests.
        Dialogs::forgetLastFolders();
    }
    QString path(const QString &rel = QString()) const
    {
        return rel.isEmpty() ? m_dir.path() : m_dir.path() + QLatin1Char('/') + rel;
    }
    QString folder(const QString &rel) const
    {
        // Creates missing parents too, as needed for "Scans/Rock".
        QDir().mkpath(path(rel));
        return path(rel);
    }

private:
    testsupport::ScopedXdgHome m_xdg; // no user-dirs.dirs: the music folder is ~/Music
    QTemporaryDir m_dir;
    QByteArray m_old;
};

} // namespace

TEST(DialogStartFolder, LastUsedOfItsKindThenMusicThenHome)
{
    using Kind = Dialogs::FileRequest;
    ScopedHome home;
    // No Music folder exists yet, so the start is the home folder itself. Once it is created, each
    // of the four kinds starts there.
    EXPECT_EQ(Dialogs::startFolder(Kind::OpenFile), home.path());
    const QString music = home.folder(QStringLiteral("Music"));
    for (auto kind : {Kind::OpenFile, Kind::OpenFiles, Kind::SaveFile, Kind::Folder})
        EXPECT_EQ(Dialogs::startFolder(kind), music);

    testsupport::GtestDialogs dialogs;
    const QString catalogs = home.folder(QStringLiteral("Catalogs"));
    const QString lists = home.folder(QStringLiteral("Lists"));
    const QString scans = home.folder(QStringLiteral("Scans/Rock"));
    // Answers given by the script are remembered like a user's choices, so no real dialog is
    // needed to set the last folder.
    dialogs.expectFiles({catalogs + QStringLiteral("/a.qv")});
    Dialogs::getOpenFileName(nullptr, QStringLiteral("Open"), QString(), QString());
    dialogs.expectFiles({lists + QStringLiteral("/b.m3u")});
    Dialogs::getSaveFileName(nullptr, QStringLiteral("Save"), QString(), QString());
    dialogs.expectFiles({scans});
    Dialogs::getExistingDirectory(nullptr, QStringLiteral("Folder"), QString());
    EXPECT_EQ(Dialogs::startFolder(Kind::OpenFile), catalogs);
    // Opening one file and opening several share one remembered folder, while saving and choosing
    // a folder each keep their own. For a chosen folder it is that folder itself, Scans/Rock, and
    // not its parent.
    EXPECT_EQ(Dialogs::startFolder(Kind::OpenFiles), catalogs);
    EXPECT_EQ(Dialogs::startFolder(Kind::SaveFile), lists);
    EXPECT_EQ(Dialogs::startFolder(Kind::Folder), scans);

    // Several files: the folder of the first; a cancelled dialog changes nothing.
    dialogs.expectFiles({music + QStringLiteral("/x.mp3"), catalogs + QStringLiteral("/y.mp3")});
    Dialogs::getOpenFileNames(nullptr, QStringLiteral("Add"), QString(), QString());
    EXPECT_EQ(Dialogs::startFolder(Kind::OpenFile), music);
    dialogs.expectFiles({});
    Dialogs::getSaveFileName(nullptr, QStringLiteral("Save"), QString(), QString());
    EXPECT_EQ(Dialogs::startFolder(Kind::SaveFile), lists);

    // A folder that is gone no longer counts.
    QDir(lists).removeRecursively();
    EXPECT_EQ(Dialogs::startFolder(Kind::SaveFile), music);

    // The caller's own folder wins; a bare file name is placed in the start folder.
    Kind request;
    request.kind = Kind::SaveFile;
    request.directory = QStringLiteral("/named/folder");
    EXPECT_EQ(Dialogs::dialogDirectory(request), QStringLiteral("/named/folder"));
    request.directory = QStringLiteral("main.qv");
    // The Lists folder was removed above, so the start folder for saving is Music by now and the
    // bare name becomes Music/main.qv.
    EXPECT_EQ(Dialogs::dialogDirectory(request), music + QStringLiteral("/main.qv"));
    request.kind = Kind::Folder;
    request.directory.clear();
    // With no directory in the request, the start folder of its kind is used, here the folder
    // chosen earlier.
    EXPECT_EQ(Dialogs::dialogDirectory(request), scans);
}

TEST(QtDialogs, AFileDialogWithoutAFolderOpensInTheStartFolder)
{
    ASSERT_EQ(Dialogs::installedResponder(), nullptr);
    ScopedHome home;
    const QString music = home.folder(QStringLiteral("Music"));
    QString shown;
    QTimer poll;
    // Looks every 10 ms until a visible file dialog turns up, so the test does not depend on how
    // soon it opens. The folder is read before the dialog is rejected, and the rejection lets
    // getOpenFileName return an empty name.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible()) {
                shown = d->directory().absolutePath();
                d->reject();
                poll.stop();
            }
        }
    });
    poll.start(10);
    EXPECT_TRUE(Dialogs::getOpenFileName(nullptr, QStringLiteral("Open"), QString(), QString()).isEmpty());
    EXPECT_EQ(shown, music);
}
