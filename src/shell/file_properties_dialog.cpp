/*
 * Collects a file's details as label and value pairs and lays them out in a small dialog.
 * ShowFileProperties asks the desktop first and builds the dialog only when that declines. The
 * values are read through QFileInfo while the dialog is built and do not follow later changes to
 * the file.
 */
#include "shell/file_properties_dialog.h"

#include "formats/catalog_columns.h"

#include "platform/platform_shell.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace {

// "rw-r--r--" from the owner, group and other bits.
QString permissionText(QFile::Permissions p)
{
    // The order of the table is the order of the letters: mode 750 gives "rwxr-x---".
    const struct {
        QFile::Permission bit;
        char letter;
    } bits[] = {{QFile::ReadOwner, 'r'}, {QFile::WriteOwner, 'w'}, {QFile::ExeOwner, 'x'},
                {QFile::ReadGroup, 'r'}, {QFile::WriteGroup, 'w'}, {QFile::ExeGroup, 'x'},
                {QFile::ReadOther, 'r'}, {QFile::WriteOther, 'w'}, {QFile::ExeOther, 'x'}};
    QString text;
    for (const auto &b : bits)
        text.append(p.testFlag(b.bit) ? QLatin1Char(b.letter) : QLatin1Char('-'));
    return text;
}

} // namespace

QList<QPair<QString, QString>> FilePropertiesLines(const QString &path)
{
    const QFileInfo info(path);
    const QLocale locale;
    QList<QPair<QString, QString>> lines;
    lines << qMakePair(QStringLiteral("Name:"), info.fileName());
    lines << qMakePair(QStringLiteral("Folder:"), info.absolutePath());
    lines << qMakePair(
        QStringLiteral("Size:"),
        QStringLiteral("%1 (%2 bytes)").arg(locale.formattedDataSize(info.size()), locale.toString(info.size())));
    lines << qMakePair(QStringLiteral("Modified:"), FileDateText(info.lastModified(), locale));
    // One arg() call fills all three places at once, so a "%1" inside an owner or group name is
    // not taken for a placeholder.
    lines << qMakePair(
        QStringLiteral("Permissions:"),
        QStringLiteral("%1 (owner %2, group %3)").arg(permissionText(info.permissions()), info.owner(), info.group()));
    return lines;
}

FilePropertiesDialog::FilePropertiesDialog(const QString &path, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgFileProperties"));
    setWindowTitle(QStringLiteral("Properties of %1").arg(QFileInfo(path).fileName()));
    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    for (const auto &line : FilePropertiesLines(path)) {
        auto *value = new QLabel(line.second, this);
        // A label guesses the format by default, and a file name holding tags could be shown as
        // rich text.
        value->setTextFormat(Qt::PlainText);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(line.first, value);
    }
    column->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so the box reports it through rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

void ShowFileProperties(const QString &path, QWidget *parent)
{
    if (platformShell().showItemProperties(path))
        return;
    auto *dialog = new FilePropertiesDialog(path, parent);
    // No pointer is kept and show() returns at once, so the dialog has to delete itself when it is
    // closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}
