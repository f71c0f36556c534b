#include "tageditor/text_box_view.h"

#include "platform/shown_text.h"

#include <QPlainTextEdit>
#include <QVariant>

namespace {

// The whole text beside a box that shows it cut.
constexpr const char *WholeText = "wholeText";

} // namespace

void ShowInTextBox(QPlainTextEdit *box, const QString &text)
{
    const TextBoxText shown = ShownBoxText(text);
    box->setReadOnly(!shown.whole);
    box->setProperty(WholeText, shown.whole ? QVariant() : QVariant(text));
    if (box->toPlainText() != shown.text)
        box->setPlainText(shown.text);
}

QString WholeTextOf(const QPlainTextEdit *box)
{
    return ShowsCutText(box) ? box->property(WholeText).toString() : box->toPlainText();
}

bool ShowsCutText(const QPlainTextEdit *box)
{
    return box->isReadOnly();
}
