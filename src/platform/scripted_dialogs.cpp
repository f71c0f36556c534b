#include "platform/scripted_dialogs.h"

#include <QDebug>

namespace {

QString kindName(Dialogs::FileRequest::Kind kind)
{
    switch (kind) {
    case Dialogs::FileRequest::OpenFile:
        return QStringLiteral("open-file");
    case Dialogs::FileRequest::OpenFiles:
        return QStringLiteral("open-files");
    case Dialogs::FileRequest::SaveFile:
        return QStringLiteral("save-file");
    case Dialogs::FileRequest::Folder:
        return QStringLiteral("folder");
    }
    return QString();
}

} // namespace

ScriptedDialogs::ScriptedDialogs(FailureHandler onFailure)
    : m_onFailure(std::move(onFailure))
    , m_previous(Dialogs::installedResponder())
{
    Dialogs::setResponder(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    if (Dialogs::installedResponder() == this)
        Dialogs::setResponder(m_previous);
    for (const MessageExpectation &e : std::as_const(m_messages))
        fail(QStringLiteral("expected message box containing \"%1\" was not shown").arg(e.textContains));
    for (const FilesExpectation &e : std::as_const(m_files))
        fail(QStringLiteral("expected file dialog (answer \"%1\") was not shown").arg(e.answer.join(u'|')));
    if (!m_colors.isEmpty())
        fail(QStringLiteral("expected colour dialog was not shown"));
    if (!m_fonts.isEmpty())
        fail(QStringLiteral("expected font dialog was not shown"));
    for (const QString &answer : std::as_const(m_items))
        fail(QStringLiteral("expected list choice (answer \"%1\") was not shown").arg(answer));
    for (const OpenMessage &open : std::as_const(m_open))
        fail(QStringLiteral("message box \"%1\" was left open without an answer").arg(open.request.text));
}

void ScriptedDialogs::expectMessage(const QString &textContains, int answer)
{
    m_messages.append({textContains, answer});
}

void ScriptedDialogs::expectFiles(const QStringList &answer, const QString &selectedFilter)
{
    m_files.append({answer, selectedFilter});
}

void ScriptedDialogs::expectColor(const QColor &answer, bool accept)
{
    m_colors.append({answer, accept});
}

void ScriptedDialogs::expectFont(const QFont &answer, bool accept)
{
    m_fonts.append({answer, accept});
}

void ScriptedDialogs::expectItem(const QString &answer)
{
    m_items.append(answer);
}

QList<Dialogs::MessageRequest> ScriptedDialogs::messages() const
{
    QList<Dialogs::MessageRequest> result;
    for (const Shown &s : m_shown)
        if (s.kind == Shown::Message)
            result.append(s.message);
    return result;
}

QList<Dialogs::FileRequest> ScriptedDialogs::fileRequests() const
{
    QList<Dialogs::FileRequest> result;
    for (const Shown &s : m_shown)
        if (s.kind == Shown::Files)
            result.append(s.file);
    return result;
}

int ScriptedDialogs::pendingCount() const
{
    return int(m_messages.size() + m_files.size() + m_colors.size() + m_fonts.size() + m_items.size());
}

void ScriptedDialogs::clearExpectations()
{
    m_messages.clear();
    m_files.clear();
    m_colors.clear();
    m_fonts.clear();
    m_items.clear();
}

int ScriptedDialogs::backOutAnswer(int buttons)
{
    for (int b : {int(Dialogs::Cancel), int(Dialogs::No), int(Dialogs::Abort), int(Dialogs::Ok)})
        if (buttons & b)
            return b;
    // Any other combination: the lowest button it has.
    for (int b = 1; b <= Dialogs::NoToAll; b <<= 1)
        if (buttons & b)
            return b;
    return Dialogs::NoButton;
}

void ScriptedDialogs::fail(const QString &what)
{
    m_failures.append(what);
    if (m_onFailure)
        m_onFailure(what);
    else
        qWarning().noquote() << "ScriptedDialogs:" << what;
}

int ScriptedDialogs::message(QWidget *, const Dialogs::MessageRequest &request)
{
    return answerMessage(request, true);
}

void ScriptedDialogs::openMessage(QWidget *, const Dialogs::MessageRequest &request, std::function<void(int)> answered)
{
    const int answer = answerMessage(request, false);
    m_open.append({request, answer, std::move(answered)});
}

bool ScriptedDialogs::answerOpenMessage()
{
    if (m_open.isEmpty())
        return false;
    const OpenMessage open = m_open.takeFirst();
    if (open.answered)
        open.answered(open.answer);
    return true;
}

int ScriptedDialogs::answerMessage(const Dialogs::MessageRequest &request, bool waited)
{
    Shown shown;
    shown.kind = Shown::Message;
    shown.message = request;
    shown.waited = waited;
    if (m_messages.isEmpty()) {
        shown.expected = false;
        m_shown.append(shown);
        fail(QStringLiteral("unexpected message box: \"%1\"").arg(request.text));
        return backOutAnswer(request.buttons);
    }
    const MessageExpectation e = m_messages.takeFirst();
    if (!request.text.contains(e.textContains)) {
        shown.expected = false;
        m_shown.append(shown);
        fail(QStringLiteral("message box \"%1\" shown where one containing \"%2\" was expected")
                 .arg(request.text, e.textContains));
        return backOutAnswer(request.buttons);
    }
    m_shown.append(shown);
    return e.answer;
}

QStringList ScriptedDialogs::files(QWidget *, const Dialogs::FileRequest &request, QString *selectedFilter)
{
    Shown shown;
    shown.kind = Shown::Files;
    shown.file = request;
    if (m_files.isEmpty()) {
        shown.expected = false;
        m_shown.append(shown);
        fail(QStringLiteral("unexpected %1 dialog: \"%2\"").arg(kindName(request.kind), request.caption));
        return QStringList();
    }
    const FilesExpectation e = m_files.takeFirst();
    m_shown.append(shown);
    if (selectedFilter && !e.answer.isEmpty() && !e.selectedFilter.isEmpty())
        *selectedFilter = e.selectedFilter;
    if (request.kind != Dialogs::FileRequest::OpenFiles && e.answer.size() > 1)
        return QStringList {e.answer.first()};
    return e.answer;
}

bool ScriptedDialogs::color(QWidget *, QColor &color)
{
    Shown shown;
    shown.kind = Shown::Color;
    if (m_colors.isEmpty()) {
        shown.expected = false;
        m_shown.append(shown);
        fail(QStringLiteral("unexpected colour dialog"));
        return false;
    }
    const ColorExpectation e = m_colors.takeFirst();
    m_shown.append(shown);
    if (e.accept)
        color = e.answer;
    return e.accept;
}

bool ScriptedDialogs::font(QWidget *, QFont &font)
{
    Shown shown;
    shown.kind = Shown::Font;
    if (m_fonts.isEmpty()) {
        shown.expected = false;
        m_shown.append(shown);
        fail(QStringLiteral("unexpected font dialog"));
        return false;
    }
    const FontExpectation e = m_fonts.takeFirst();
    m_shown.append(shown);
    if (e.accept)
        font = e.answer;
    return e.accept;
}

int ScriptedDialogs::item(QWidget *, const Dialogs::ItemRequest &request)
{
    Shown shown;
    shown.kind = Shown::Item;
    shown.item = request;
    if (m_items.isEmpty()) {
        shown.expected = false;
        m_shown.append(shown);
        fail(QStringLiteral("unexpected list choice: \"%1\"").arg(request.label));
        return -1;
    }
    const QString answer = m_items.takeFirst();
    if (answer.isNull()) {
        m_shown.append(shown);
        return -1;
    }
    const int index = int(request.items.indexOf(answer));
    if (index < 0) {
        shown.expected = false;
        m_shown.append(shown);
        fail(QStringLiteral("list choice \"%1\" does not offer \"%2\"").arg(request.label, answer));
        return -1;
    }
    m_shown.append(shown);
    return index;
}
