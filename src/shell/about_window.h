#pragma once

#include <QColor>
#include <QDialog>
#include <QList>

class AlertWindow;
class QFrame;
class QLabel;
class QPushButton;

// The About window: the program's name, version, release date, web site and
// support address, the logo and one flag per translation. It also holds the
// small notification window of the player.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *parent = nullptr);

    QLabel *AdvPanelTop = nullptr;
    QFrame *AdvPanelMain = nullptr;
    QLabel *advimgLogo = nullptr;
    QLabel *lblProductNamef = nullptr;
    QLabel *lblProductName = nullptr;
    QLabel *lblVersionf = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblReleaseCapt = nullptr;
    QLabel *lblRelease = nullptr;
    QLabel *lblHomepagef = nullptr;
    QLabel *lblHomepage = nullptr;
    QLabel *lblMailTof = nullptr;
    QLabel *lblMail = nullptr;
    QFrame *Bevel = nullptr;
    QList<QLabel *> languageFlags; // imgLngSpanish ... imgLngBulgarian
    QFrame *AdvPanelBot = nullptr;
    QPushButton *btnOK = nullptr;
    AlertWindow *AdvAlertWindow = nullptr;

    void ApplyLanguage();

    // The link labels' hover state: hover colour and underline; normal colour and
    // no style.
    void lblHomepageMouseEnter() { linkEnter(lblHomepage); }
    void lblMailMouseEnter() { linkEnter(lblMail); }
    void lblHomepageMouseLeave() { linkLeave(lblHomepage); }
    void lblMailMouseLeave() { linkLeave(lblMail); }
    void lblHomepageClick();
    void advimgLogoClick();
    void lblMailClick();
    // A click on the notification: brings the main window back from the tray when
    // it is hidden.
    void AdvAlertWindowAlertClick();

    // Colour of a link under the mouse: the colour the File Name to Tag window's
    // placeholder labels take under the mouse, else the palette's link colour.
    static QColor linkHoverColor();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void linkEnter(QLabel *link);
    void linkLeave(QLabel *link);
    void openWebSite(const char *refer);
};

extern TfrmAbout *frmAbout;
