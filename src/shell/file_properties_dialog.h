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

// The properties of a file: the desktop's file manager shows them when it offers that, else this
// window (not modal). The file is never opened.
void ShowFileProperties(const QString &path, QWidget *parent);
