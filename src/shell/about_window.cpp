/*
 * Builds the About dialog in code and reacts to its links. The constructor makes the panels and
 * labels first, then sets the language texts through ApplyLanguage(), registers that method for
 * language changes, and fixes the border last. An event filter on the link labels turns mouse
 * events into hover styles and clicks. Site clicks build their address from the texts of the host
 * and version labels, and showEvent() refreshes the host and the language texts each time the
 * window is shown. The dialog also holds an alert window whose click brings back a hidden main
 * window.
 */
#include "shell/about_window.h"

#include "language/catalog_tool_texts.h"
#include "language/language_blocks.h"
#include "language/language_ini.h"
#include "language/language_menu.h"
#include "nametools/filename_to_tag_window.h"
#include "platform/apptitle.h"
#include "platform/fixed_border.h"
#include "platform/lang_format.h"
#include "platform/language_text.h"
#include "platform/platform_shell.h"
#include "shell/alert_window.h"
#include "shell/app_icon.h"
#include "shell/main_window.h"
#include "platform/program_version.h"
#include "shell/web_site.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

// The constructor does not set this pointer, so it stays null until the code that creates the
// window assigns it.
TfrmAbout *frmAbout = nullptr;

namespace {

// The object name is what FindWindowChild() searches by, so renaming a label breaks such a lookup.
QLabel *label(QWidget *parent, const char *name, const QString &caption = QString())
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    // Plain text shows characters such as < and & as they are; Qt's automatic detection could take
    // them for markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

// The flags in the window's order, with the language each stands for.
struct FlagEntry {
    const char *name;
    const char *language;
};
// The flags appear from left to right, and enter languageFlags, in this order.
constexpr FlagEntry Flags[] = {
    {"imgLngSpanish", "Spanish"},     {"imgLngRussian", "Russian"},         {"imgLngArabic", "Arabic"},
    {"imgLngItalian", "Italian"},     {"imgLngBelarussian", "Belarussian"}, {"imgLngUkrainian", "Ukrainian"},
    {"imgLngEnglish", "English"},     {"imgLngGerman", "German"},           {"imgLngRomanian", "Romanian"},
    {"imgLngFrench", "French"},       {"imgLngPolish", "Polish"},           {"imgLngDutch", "Dutch"},
    {"imgLngHungarian", "Hungarian"}, {"imgLngBulgarian", "Bulgarian"},
};

} // namespace

TfrmAbout::TfrmAbout(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    AdvPanelTop = label(this, "AdvPanelTop");
    AdvPanelTop->setTextFormat(Qt::RichText); // the language text sits in a centred paragraph
    AdvPanelTop->setAlignment(Qt::AlignCenter);
    // Without the automatic fill the label would not paint the Mid background itself.
    AdvPanelTop->setAutoFillBackground(true);
    AdvPanelTop->setBackgroundRole(QPalette::Mid);
    AdvPanelTop->setMargin(4);
    QFont bold = AdvPanelTop->font();
    bold.setBold(true);
    AdvPanelTop->setFont(bold);
    layout->addWidget(AdvPanelTop);

    AdvPanelMain = new QFrame(this);
    AdvPanelMain->setObjectName(QStringLiteral("AdvPanelMain"));
    auto *main = new QVBoxLayout(AdvPanelMain);
    main->setContentsMargins(12, 12, 12, 8);
    auto *top = new QHBoxLayout;
    advimgLogo = label(AdvPanelMain, "advimgLogo");
    advimgLogo->setPixmap(AppIcon().pixmap(64, 64));
    advimgLogo->setCursor(Qt::PointingHandCursor);
    advimgLogo->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    top->addWidget(advimgLogo);
    top->addSpacing(12);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    // The caption labels start empty and only the value labels get a text here. ApplyLanguage()
    // follows once they all exist.
    lblProductNamef = label(AdvPanelMain, "lblProductNamef");
    lblProductName = label(AdvPanelMain, "lblProductName", QString::fromLatin1(AppTitle));
    lblVersionf = label(AdvPanelMain, "lblVersionf");
    lblVersion = label(AdvPanelMain, "lblVersion", ProgramVersion());
    lblReleaseCapt = label(AdvPanelMain, "lblReleaseCapt");
    lblRelease = label(AdvPanelMain, "lblRelease", QString::fromLatin1(ProgramReleaseDate));
    lblHomepagef = label(AdvPanelMain, "lblHomepagef");
    lblHomepage = label(AdvPanelMain, "lblHomepage", WebSiteHost());
    lblMailTof = label(AdvPanelMain, "lblMailTof");
    lblMail = label(AdvPanelMain, "lblMail", QString::fromLatin1(SupportMailAddress));
    const QList<QPair<QLabel *, QLabel *>> rows = {{lblProductNamef, lblProductName},
                                                   {lblVersionf, lblVersion},
                                                   {lblReleaseCapt, lblRelease},
                                                   {lblHomepagef, lblHomepage},
                                                   {lblMailTof, lblMail}};
    // The list index becomes the grid row, so lblVersionf and lblVersion share row 1.
    for (int r = 0; r < rows.size(); ++r) {
        grid->addWidget(rows[r].first, r, 0);
        grid->addWidget(rows[r].second, r, 1);
    }
    QFont productFont = lblProductName->font();
    productFont.setBold(true);
    lblProductName->setFont(productFont);
    // The value column takes the spare width, which keeps the captions close to their values.
    grid->setColumnStretch(1, 1);
    top->addLayout(grid, 1);
    main->addLayout(top);

    // eventFilter() tells these labels apart by pointer, so a further link needs a branch there as
    // well as a place in this list.
    for (QLabel *link : {lblHomepage, lblMail, advimgLogo}) {
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
    // Starts the links in the same style that leaving them restores, so the first hover changes
    // from a known state.
    linkLeave(lblHomepage);
    linkLeave(lblMail);

    Bevel = new QFrame(AdvPanelMain);
    Bevel->setObjectName(QStringLiteral("Bevel"));
    Bevel->setFrameShape(QFrame::HLine);
    Bevel->setFrameShadow(QFrame::Sunken);
    main->addSpacing(8);
    main->addWidget(Bevel);
    auto *flags = new QHBoxLayout;
    flags->setSpacing(2);
    flags->addStretch(1);
    for (const FlagEntry &f : Flags) {
        const QString language = QString::fromLatin1(f.language);
        QLabel *flag = label(AdvPanelMain, f.name);
        // One language name picks the flag and fills the tool tip, so a table entry must use a
        // name LanguageFlagIndex() knows.
        flag->setPixmap(LanguageFlagIcon(LanguageFlagIndex(language)).pixmap(16, 16));
        flag->setToolTip(QStringLiteral("Language: ") + language);
        flag->setCursor(Qt::PointingHandCursor);
        flags->addWidget(flag);
        languageFlags.append(flag);
    }
    flags->addStretch(1);
    main->addLayout(flags);
    layout->addWidget(AdvPanelMain, 1);

    AdvPanelBot = new QFrame(this);
    AdvPanelBot->setObjectName(QStringLiteral("AdvPanelBot"));
    auto *bottom = new QHBoxLayout(AdvPanelBot);
    bottom->setContentsMargins(8, 6, 8, 8);
    btnOK = new QPushButton(QStringLiteral("OK"), AdvPanelBot);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // As the default button, OK also answers the Enter key.
    btnOK->setDefault(true);
    bottom->addStretch(1);
    bottom->addWidget(btnOK);
    bottom->addStretch(1);
    layout->addWidget(AdvPanelBot);
    // OK closes the window, as Esc does.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::reject);

    AdvAlertWindow = new AlertWindow(this);
    AdvAlertWindow->setObjectName(QStringLiteral("AdvAlertWindow"));
    // The callback captures this dialog, so it must not run after the dialog is gone.
    AdvAlertWindow->onClick = [this] { AdvAlertWindowAlertClick(); };

    // Needs the labels above to exist. Later calls come from the block registered next and from
    // showEvent().
    ApplyLanguage();
    RegisterLanguageBlock(LanguageSlot::About, this, QStringLiteral("About"), [this] { ApplyLanguage(); });
    GiveFixedBorder(this, QSize(), TitleButtons::MinimiseAndClose);
}

void TfrmAbout::ApplyLanguage()
{
    ApplyLanguageTableBlock(this, AboutTexts());
}

// Qt delivers this event before the window is painted, so the refreshed texts are there from the
// start.
void TfrmAbout::showEvent(QShowEvent *event)
{
    // The host setting may have changed since the window was made.
    lblHomepage->setText(WebSiteHost());
    ApplyLanguage();
    QDialog::showEvent(event);
}

// The window, its label and a valid colour in the label's "Color" property must all be there; if
// one is missing, the palette decides. A property that was never set gives an invalid QVariant,
// which fails the conversion test.
QColor TfrmAbout::linkHoverColor()
{
    if (frmFNameTag && frmFNameTag->lblArtist) {
        const QVariant colour = frmFNameTag->lblArtist->property("Color");
        if (colour.canConvert<QColor>() && colour.value<QColor>().isValid())
            return colour.value<QColor>();
    }
    return QApplication::palette().color(QPalette::Link);
}

void TfrmAbout::linkEnter(QLabel *link)
{
    QPalette p = link->palette();
    // QLabel draws its text in the WindowText role. Only this label's palette changes, so the
    // other labels keep their colour.
    p.setColor(QPalette::WindowText, linkHoverColor());
    link->setPalette(p);
    QFont f = link->font();
    f.setBold(false);
    f.setItalic(false);
    f.setStrikeOut(false);
    f.setUnderline(true);
    link->setFont(f);
}

void TfrmAbout::linkLeave(QLabel *link)
{
    QPalette p = link->palette();
    // The colour is read from the application's palette each time instead of being remembered, so
    // after a palette change the link takes the new colour when the mouse leaves it.
    p.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    link->setPalette(p);
    QFont f = link->font();
    f.setBold(false);
    f.setItalic(false);
    f.setStrikeOut(false);
    f.setUnderline(false);
    link->setFont(f);
}

// The labels' texts are the input: with "About" the path is "/index.php?refer=About&v=" followed
// by the text of lblVersion. Changing what either label shows changes the address opened.
void TfrmAbout::openWebSite(const char *refer)
{
    const QUrl url = WebSiteUrl(lblHomepage->text(), QStringLiteral("/index.php?refer=") + QString::fromLatin1(refer)
                                                         + QStringLiteral("&v=") + lblVersion->text());
    // An invalid address ends the click without a message.
    if (url.isValid())
        OpenUrlOrReport(
            url,
            LangFormat(LanguageText("OpenPage", 11, "The web page %s could not be opened"), {url.toDisplayString()}),
            this);
}

void TfrmAbout::lblHomepageClick()
{
    openWebSite("About");
}

void TfrmAbout::advimgLogoClick()
{
    openWebSite("AboutLogo");
}

void TfrmAbout::lblMailClick()
{
    // The label's text is the address itself, so it must hold nothing else.
    const QUrl url(QStringLiteral("mailto:") + lblMail->text());
    if (url.isValid())
        OpenUrlOrReport(url, QStringLiteral("A mail to %1 could not be started").arg(lblMail->text()), this);
}

void TfrmAbout::AdvAlertWindowAlertClick()
{
    // The tray icon's own double-click handler does the work, so both ways back to the window
    // behave alike.
    if (frmMain && !frmMain->isVisible())
        frmMain->TrayIconDblClick();
}

bool TfrmAbout::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    // The logo is missing here because it has no text to restyle; it only takes clicks.
    if (watched == lblHomepage || watched == lblMail) {
        auto *link = static_cast<QLabel *>(watched);
        if (type == QEvent::Enter)
            linkEnter(link);
        else if (type == QEvent::Leave)
            linkLeave(link);
    }
    // The type is tested first, which makes the cast to QMouseEvent valid.
    if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == lblHomepage)
            lblHomepageClick();
        else if (watched == lblMail)
            lblMailClick();
        else if (watched == advimgLogo)
            advimgLogoClick();
    }
    // The handlers above do not swallow the event: the base class decides, so the labels can still
    // process it themselves.
    return QDialog::eventFilter(watched, event);
}
