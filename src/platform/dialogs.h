#pragma once

// The one seam through which the program shows message boxes and the file, folder, colour and
// font dialogs. The real responder shows Qt dialogs; tests install a ScriptedDialogs responder
// that answers from a script and fails the test on any dialog it was not told to expect.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace Dialogs {

enum class Icon { None, Information, Warning, Error, Question };

// Message box buttons, combinable as flags; a message box returns the one pressed.
enum Button : int {
    NoButton = 0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
    YesToAll = 0x80,
    NoToAll = 0x100,
};

struct MessageRequest {
    QString caption; // empty: AppTitle
    QString text;
    Icon icon = Icon::None;
    int buttons = Ok;
    int defaultButton = NoButton;
};

struct FileRequest {
    enum Kind { OpenFile, OpenFiles, SaveFile, Folder };
    Kind kind = OpenFile;
    QString caption;
    QString directory; // initial folder (or initial file for SaveFile)
    QString filter;    // Qt filter text: "Catalogs (*.qv);;All files (*)"
    QString selectedFilter;
};

// A choice of one entry from a list (the table of a database, for example).
struct ItemRequest {
    QString caption; // empty: AppTitle
    QString label;
    QStringList items;
    int current = 0; // the entry chosen when the list opens
};

// Answers to dialogs. Implementations: the real one (Qt dialogs) and ScriptedDialogs (tests).
class Responder {
public:
    virtual ~Responder() = default;
    virtual int message(QWidget *parent, const MessageRequest &request) = 0;
    // A message box that does not wait: it is shown and the call returns; answered is called once,
    // with the button pressed, when the user answers (see openMessageBox).
    virtual void openMessage(QWidget *parent, const MessageRequest &request, std::function<void(int)> answered) = 0;
    // Empty list: the user cancelled. OpenFile, SaveFile and Folder give at most one entry.
    virtual QStringList files(QWidget *parent, const FileRequest &request, QString *selectedFilter) = 0;
    // False: cancelled.
    virtual bool color(QWidget *parent, QColor &color) = 0;
    virtual bool font(QWidget *parent, QFont &font) = 0;
    // The index of the chosen entry; -1: cancelled.
    virtual int item(QWidget *parent, const ItemRequest &request) = 0;
};

// The responder in force; by default the real Qt dialogs. setResponder(nullptr) restores the default.
Responder *responder();
void setResponder(Responder *r);
// The responder set by setResponder, or nullptr when the real Qt dialogs are in force.
Responder *installedResponder();

// Where a file or folder dialog opens when its caller names no folder: the folder last used by a
// dialog of its kind (opening files, saving a file, choosing a folder), else the user's music folder,
// else the home folder. Only folders that exist count.
QString startFolder(FileRequest::Kind kind);
// The folder a dialog is shown in: the request's own folder, an empty one replaced by startFolder
// and a bare or relative name (a save dialog's suggested file) placed inside it.
QString dialogDirectory(const FileRequest &request);
// Forgets the folders last used (tests).
void forgetLastFolders();

// Convenience calls used throughout the program.
int messageBox(const QString &text, Icon icon = Icon::Information, int buttons = Ok, int defaultButton = NoButton,
               QWidget *parent = nullptr, const QString &caption = QString());
void showError(const QString &text, QWidget *parent = nullptr); // error icon, OK
// A message box that does not wait for its answer, for a question asked while work goes on: the call
// returns at once and answered gets the button pressed once the user answers (Escape and the window's
// close answer as in messageBox). It is shown over the modal window in use when it opens (a progress
// window; placed beside it, so that its bar stays in sight), else over parent, and blocks no window: the work's own
// windows stay usable, and it takes the user's input while long work holds it (input_hold_filter.h). It stays up until
// answered: when the window it is shown over goes, it moves over the modal window then in use, else over parent (modal
// to parent's window then). Destroyed unanswered (with parent), it answers as Escape does.
void openMessageBox(const QString &text, Icon icon, int buttons, int defaultButton, QWidget *parent,
                    std::function<void(int answer)> answered);

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                        QString *selectedFilter = nullptr);
QStringList getOpenFileNames(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                             QString *selectedFilter = nullptr);
QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                        QString *selectedFilter = nullptr);
QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &dir);
bool getColor(QWidget *parent, QColor &color);
bool getFont(QWidget *parent, QFont &font);
// The index of the entry chosen from items, -1 when cancelled or when there is nothing to choose.
int getItem(QWidget *parent, const QString &caption, const QString &label, const QStringList &items, int current = 0);

} // namespace Dialogs
