#pragma once

// A dialog responder for tests: it answers message boxes and file, colour and font dialogs from a
// script instead of showing them, and records every dialog the program asked for.
//
// Expectations are kept per kind of dialog and used in the order they were given. A dialog with no
// matching expectation (none left of its kind, or a message whose text does not contain the expected
// part) is a failure: it is recorded, handed to the failure callback, and answered the way a user who
// backs out would answer it, so the code under test can go on: a message box gets Cancel, else No,
// else Abort, else Ok (the first of those it has); a file dialog gets no file; a colour or font dialog
// is cancelled. Expectations still unused when the object is destroyed are reported as failures too.
//
// A message box opened without waiting (Dialogs::openMessageBox) is checked against the next message
// expectation as it opens, like any other, but stays open until the test answers it
// (answerOpenMessage), so that a test can let the program go on meanwhile. One still open when the
// object is destroyed is a failure.
//
// The object installs itself as the responder in its constructor and puts the previous responder back
// in its destructor. tests/support holds an adapter that reports failures to GoogleTest.

#include "platform/dialogs.h"

#include <QList>
#include <functional>

class ScriptedDialogs : public Dialogs::Responder {
public:
    using FailureHandler = std::function<void(const QString &what)>;

    // One dialog the program showed, in the order shown.
    struct Shown {
        enum Kind { Message, Files, Color, Font, Item };
        Kind kind = Message;
        Dialogs::MessageRequest message; // for Message
        Dialogs::FileRequest file;       // for Files
        Dialogs::ItemRequest item;       // for Item
        bool expected = true;            // false: no expectation matched it
        bool waited = true;              // false: a message box opened without waiting
    };

    explicit ScriptedDialogs(FailureHandler onFailure = {});
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    // The next message box must contain textContains (an empty text matches any message) and is
    // answered with answer (a Dialogs::Button).
    void expectMessage(const QString &textContains, int answer);
    // The next file or folder dialog is answered with these paths; an empty list cancels it.
    // selectedFilter, when not empty, is returned as the chosen filter.
    void expectFiles(const QStringList &answer, const QString &selectedFilter = QString());
    // The next colour dialog: accepted with answer, or cancelled when accept is false.
    void expectColor(const QColor &answer, bool accept = true);
    // The next font dialog: accepted with answer, or cancelled when accept is false.
    void expectFont(const QFont &answer, bool accept = true);
    // The next list choice is answered with the entry whose text is answer; a null text cancels it.
    // An answer the list does not hold is a failure (and cancels).
    void expectItem(const QString &answer);

    // Every dialog shown so far, and the message boxes and file dialogs among them.
    const QList<Shown> &shown() const { return m_shown; }
    QList<Dialogs::MessageRequest> messages() const;
    QList<Dialogs::FileRequest> fileRequests() const;
    // Failures recorded so far (unexpected dialogs, mismatched texts).
    const QStringList &failures() const { return m_failures; }
    // Expectations not used yet.
    int pendingCount() const;
    // Message boxes opened without waiting that the test has not answered yet.
    int openMessageCount() const { return int(m_open.size()); }
    // Answers the oldest of them with its scripted answer (the back-out answer for one nobody
    // expected); false when none is open.
    bool answerOpenMessage();
    // Drops unused expectations (a test that does not care whether they were used).
    void clearExpectations();
    void setFailureHandler(FailureHandler onFailure) { m_onFailure = std::move(onFailure); }

    // Dialogs::Responder
    int message(QWidget *parent, const Dialogs::MessageRequest &request) override;
    void openMessage(QWidget *parent, const Dialogs::MessageRequest &request,
                     std::function<void(int)> answered) override;
    QStringList files(QWidget *parent, const Dialogs::FileRequest &request, QString *selectedFilter) override;
    bool color(QWidget *parent, QColor &color) override;
    bool font(QWidget *parent, QFont &font) override;
    int item(QWidget *parent, const Dialogs::ItemRequest &request) override;

    // The answer given to a message box nobody expected.
    static int backOutAnswer(int buttons);

private:
    struct MessageExpectation {
        QString textContains;
        int answer;
    };
    struct OpenMessage {
        Dialogs::MessageRequest request;
        int answer;
        std::function<void(int)> answered;
    };
    struct FilesExpectation {
        QStringList answer;
        QString selectedFilter;
    };
    struct ColorExpectation {
        QColor answer;
        bool accept;
    };
    struct FontExpectation {
        QFont answer;
        bool accept;
    };

    void fail(const QString &what);
    // Records a message box and takes its answer from the script.
    int answerMessage(const Dialogs::MessageRequest &request, bool waited);

    FailureHandler m_onFailure;
    Dialogs::Responder *m_previous = nullptr;
    QList<MessageExpectation> m_messages;
    QList<FilesExpectation> m_files;
    QList<ColorExpectation> m_colors;
    QList<FontExpectation> m_fonts;
    QList<QString> m_items;
    QList<OpenMessage> m_open;
    QList<Shown> m_shown;
    QStringList m_failures;
};
