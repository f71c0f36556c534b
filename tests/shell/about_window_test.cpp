/*
 * Drives the about window and its alert popup through real Qt events and reads the results from
 * public widgets. The fixture makes a settings store and a fresh window for each test, and the
 * window is destroyed before the store is released. Link clicks are caught by a recording shell,
 * so the tests compare the requested targets. The last test also needs the global options and main
 * windows, which it makes and clears itself.
 */
#include <gtest/gtest.h>

#include "platform/platform_shell.h"
#include "settings/options_window.h"
#include "settings/settings_ini.h"
#include "shell/about_window.h"
#include "shell/alert_window.h"
#include "shell/main_window.h"
#include "platform/program_version.h"
#include "support/test_support.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

using Call = RecordingShell::Call;

class AboutWindowTest : public ::testing::Test {
protected:
    // The store exists before the window is made, and TearDown undoes the two in the opposite
    // order, so the window never outlives the settings.
    void SetUp() override
    {
        CreateSettingsIni();
        about = std::make_unique<TfrmAbout>();
    }
    void TearDown() override
    {
        about.reset();
        ReleaseSettingsIni();
    }
    // Constructed with the fixture, before SetUp runs, so it is already in place when
    // CreateSettingsIni is called.
    testsupport::ScopedXdgHome home;
    std::unique_ptr<TfrmAbout> about;
};

TEST_F(AboutWindowTest, ShowsTheConstantsAndTheHostSetting)
{
    EXPECT_EQ(about->lblProductName->text(), QStringLiteral("Quavrel"));
    EXPECT_EQ(about->lblVersion->text(), ProgramVersion());
    EXPECT_EQ(about->lblVersion->text(), QStringLiteral(QUAVREL_TEST_PROJECT_VERSION));
    EXPECT_EQ(about->lblRelease->text(), QString::fromLatin1(ProgramReleaseDate));
    EXPECT_EQ(about->lblMail->text(), QString::fromLatin1(SupportMailAddress));
    EXPECT_EQ(about->lblHomepage->text(), QStringLiteral("www.example.com"));
    ASSERT_EQ(about->languageFlags.size(), 14);
    EXPECT_EQ(about->languageFlags.first()->objectName(), QStringLiteral("imgLngSpanish"));
    EXPECT_EQ(about->languageFlags.first()->toolTip(), QStringLiteral("Language: Spanish"));
    EXPECT_EQ(about->findChild<QLabel *>(QStringLiteral("imgLngGerman"))->toolTip(),
              QStringLiteral("Language: German"));
}

TEST_F(AboutWindowTest, LinksGoThroughTheShell)
{
    // Stored before the window is shown; both web links must then use this host, while the mail
    // link does not depend on it.
    SettingsIni->WriteString(QStringLiteral("General"), QStringLiteral("WebSiteHost"),
                             QStringLiteral("quavrel.example.org"));
    about->show();
    RecordingShell shell;
    QTest::mouseClick(about->lblHomepage, Qt::LeftButton);
    QTest::mouseClick(about->advimgLogo, Qt::LeftButton);
    QTest::mouseClick(about->lblMail, Qt::LeftButton);
    const QString v = ProgramVersion();
    // The whole list is compared, so a missing, extra or reordered open fails. The two web targets
    // differ only in the refer value, which tells the label from the logo.
    EXPECT_EQ(shell.targetsOf(Call::OpenUrl),
              (QStringList {QStringLiteral("https://quavrel.example.org/index.php?refer=About&v=") + v,
                            QStringLiteral("https://quavrel.example.org/index.php?refer=AboutLogo&v=") + v,
                            QStringLiteral("mailto:support@example.com")}));
}

TEST_F(AboutWindowTest, HoverColourAndUnderline)
{
    for (QLabel *link : {about->lblHomepage, about->lblMail}) {
        QEvent enter(QEvent::Enter);
        // sendEvent delivers at once, so palette and font can be read on the next line without
        // moving a real pointer.
        QApplication::sendEvent(link, &enter);
        EXPECT_EQ(link->palette().color(QPalette::WindowText), TfrmAbout::linkHoverColor());
        EXPECT_TRUE(link->font().underline());
        EXPECT_FALSE(link->font().bold());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QApplication::palette().color(QPalette::WindowText));
        EXPECT_FALSE(link->font().underline());
    }
}

TEST_F(AboutWindowTest, EscClosesLikeOk)
{
    about->show();
    // The key is sent only once the window is exposed; a timeout ends the test here.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about.get(), testsupport::WaitLimitMilliseconds));
    QTest::keyClick(about.get(), Qt::Key_Escape);
    EXPECT_FALSE(about->isVisible());
    about->show();
    about->btnOK->click();
    EXPECT_FALSE(about->isVisible());
}

TEST_F(AboutWindowTest, NotificationClickRestoresAHiddenMainWindowOnly)
{
    // The options window is made before the main window and deleted after it.
    frmOptions = new TfrmOptions;
    auto main = std::make_unique<TfrmMain>();
    frmMain = main.get();

    about->AdvAlertWindow->showAlert(QStringLiteral("Artist - Title"));
    EXPECT_TRUE(about->AdvAlertWindow->isVisible());
    EXPECT_EQ(about->AdvAlertWindow->size(), AlertWindow::PopupSize);
    EXPECT_TRUE(about->AdvAlertWindow->hideTimer()->isActive());
    EXPECT_EQ(about->AdvAlertWindow->hideTimer()->interval(), 4000);

    // Hidden in the tray: a click brings it back.
    main->hide();
    QTest::mouseClick(about->AdvAlertWindow, Qt::LeftButton);
    EXPECT_TRUE(main->isVisible());
    // Shown: a click changes nothing.
    const QRect before = main->geometry();
    // Geometry and state are taken after the first click has restored the window, so the second
    // click is measured against the restored window.
    const Qt::WindowStates state = main->windowState();
    QTest::mouseClick(about->AdvAlertWindow, Qt::LeftButton);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->geometry(), before);
    EXPECT_EQ(main->windowState(), state);

    // Both globals go back to null, so no later test in the process meets a dangling window
    // pointer.
    main.reset();
    frmMain = nullptr;
    delete frmOptions;
    frmOptions = nullptr;
}

} // namespace
