#pragma once

// The program's own, read-only properties window of one file, shown where the desktop's file
// manager offers none: name, folder, size, last change and permissions.

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

// The lines of the window, (label, value), for a file path.
QList<QPair<QString, QString>> FilePropertiesLines(const QString &path);

class FilePropertiesDialog : public QDialog {
    Q_OBJECT
public:
    explicit FilePropertiesDialog(const QString &path, QWidget *parent = nullptr);
};
