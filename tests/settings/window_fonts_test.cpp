// Every window of the program at its first size with a font a quarter wider than the one the
// windows were designed with: no label, button, box or grid header text is cut or runs into its
// neighbour. Texts are measured with QFontMetrics against the rectangle the window leaves them.

#include "language/language_blocks.h"
#include "language/language_ini.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "settings/file_association.h"
#include "settings/settings_ini.h"
#include "settings/window_positions.h"
#include "shell/main_window.h"
#include "shell/program_language_file.h"
#include "shell/splash_window.h"
#include "shell/window_factory.h"
#include "views/duplicate_finder_window.h"
#include "support/gtest_dialogs.h"
#include "support/language_table_check.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The application font made a quarter wider than the design font (at least), same family.
QFont widerThanDesign(double factor)
{
    QFont font = QApplication::font();
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (int px = 6; px < 40; ++px) {
        font.setPixelSize(px);
        if (QFontMetricsF(font).horizontalAdvance(letters) >= factor * DesignLettersWidth)
            break;
    }
    return font;
}

// The part of a widget's rectangle that its window shows: clipped by every parent on the way.
QRect shownRect(const QWidget *w)
{
    QRect r = w->rect();
    for (const QWidget *p = w; p && !p->isWindow(); p = p->parentWidget()) {
        r.translate(p->pos());
        r &= p->parentWidget()->rect();
    }
    return r;
}

QString plainCaption(QString text)
{
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

QString where(const QWidget *w)
{
    QString path;
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        path.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
        if (p->isWindow())
            break;
        path.prepend(u'/');
    }
    return path;
}

// What is cut or overlapping in one shown window, one line each; grid headers only with headers.
QStringList cutTexts(QWidget *window, bool headers = true)
{
    QStringList out;
    const auto children = window->findChildren<QWidget *>();
    for (QWidget *c : children) {
        if (c->window() != window || !c->isVisibleTo(window) || c->width() <= 0)
            continue;
        const QRect shown = shownRect(c);
        const int room = shown.width();
        if (auto *l = qobject_cast<QLabel *>(c)) {
            const QString text = plainCaption(l->text());
            if (text.isEmpty() || l->wordWrap() || !l->pixmap().isNull() || Qt::mightBeRichText(text)
                || text.contains(u'\n'))
                continue;
            const QMargins m = l->contentsMargins();
            const int need = l->fontMetrics().horizontalAdvance(text) + m.left() + m.right() + 2 * l->margin()
                             + std::max(0, l->indent());
            if (need > room + 1)
                out << QStringLiteral("%1 \"%2\": %3 px of %4").arg(where(l), text).arg(need).arg(room);
            // A label runs into no shown neighbour.
            for (QObject *o : l->parent()->children()) {
                auto *s = qobject_cast<QWidget *>(o);
                if (!s || s == l || s->isWindow() || !s->isVisibleTo(window))
                    continue;
                const QRect textRect(l->geometry().topLeft(), QSize(std::min(need, l->width()), l->height()));
                if (textRect.intersects(s->geometry()))
                    out << QStringLiteral("%1 \"%2\" overlaps %3").arg(where(l), text, where(s));
            }
        } else if (auto *b = qobject_cast<QAbstractButton *>(c)) {
            const QString text = plainCaption(b->text());
            if (text.isEmpty() || qobject_cast<QToolButton *>(b))
                continue;
            // Check and radio boxes know exactly what they need; a push button's text needs the
            // room of the style's contents rectangle.
            int need = b->sizeHint().width();
            int room = shown.width();
            if (!qobject_cast<QCheckBox *>(b) && !qobject_cast<QRadioButton *>(b)) {
                QStyleOptionButton opt;
                opt.initFrom(b);
                opt.text = b->text();
                opt.icon = b->icon();
                opt.iconSize = b->iconSize();
                opt.rect = QRect(QPoint(0, 0), shown.size());
                room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width();
                need = b->fontMetrics().horizontalAdvance(text) + (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
            }
            if (need > room + 1)
                out << QStringLiteral("%1 \"%2\": %3 px of %4").arg(where(b), text).arg(need).arg(room);
        } else if (auto *g = qobject_cast<QGroupBox *>(c)) {
            const QString text = plainCaption(g->title());
            const int need = g->fontMetrics().horizontalAdvance(text) + 16 + (g->isCheckable() ? 20 : 0);
            if (!text.isEmpty() && need > room + 1)
                out << QStringLiteral("%1 \"%2\": %3 px of %4").arg(where(g), text).arg(need).arg(room);
        } else if (auto *v = qobject_cast<StringGridView *>(c); v && headers) {
            QHeaderView *h = v->horizontalHeader();
            if (!h->isVisible())
                continue;
            for (int i = 0; i < h->count(); ++i) {
                if (h->isSectionHidden(i) || h->sectionSize(i) == 0)
                    continue;
                const QString text = v->model()->headerData(i, Qt::Horizontal).toString();
                const int need = h->fontMetrics().horizontalAdvance(text) + 8;
                if (!text.isEmpty() && need > h->sectionSize(i) + 1)
                    out << QStringLiteral("%1 header \"%2\": %3 px of %4")
                               .arg(where(v), text)
                               .arg(need)
                               .arg(h->sectionSize(i));
            }
        }
    }
    return out;
}

class WindowFonts : public ::testing::Test {
protected:
    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;
    QFont m_oldFont;

    void SetUp() override
    {
        m_oldFont = QApplication::font();
        SetAssociationToolRunner([](const QString &, const QStringList &) {});
        TfrmSplashScr::fadeStepMs = 0;
        CreateSettingsIni();
        // Not a first run: no New Catalog window opens by itself after the main window's show.
        SettingsIni->WriteBool(QStringLiteral("NewCatalog"), QStringLiteral("SubDirs"), true);
    }
    void TearDown() override
    {
        DestroyProgramWindows();
        // Later tests start in English.
        SetLanguageIni(nullptr);
        ReleaseSettingsIni();
        SetAssociationToolRunner({});
        QApplication::setFont(m_oldFont);
    }
};

} // namespace

namespace {

// Shows every program window in turn (at its size, not maximised) and expects no text of it cut
// once its layout has settled.
void ExpectEveryWindowWhole(bool headers = true)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const QString name = w->objectName();
        // The splash paints its own picture; the picture viewer holds no text; the progress
        // window is shown only to run a job.
        if (!name.startsWith(QLatin1String("frm")) || name == QLatin1String("frmSplashScr")
            || name == QLatin1String("frmTagImg") || name == QLatin1String("frmProgress"))
            continue;
        SCOPED_TRACE(qPrintable(name));
        w->setWindowState(w->windowState() & ~Qt::WindowMaximized);
        w->show();
        // A loaded machine may lay a window out over several passes of the event loop: a text is
        // cut only when it is still cut once the layout has settled.
        QStringList cut;
        EXPECT_TRUE(testsupport::waitFor([&] {
            cut = cutTexts(w, headers);
            return cut.isEmpty();
        })) << qPrintable(cut.join(QLatin1Char('\n')));
        w->hide();
    }
}

} // namespace

TEST_F(WindowFonts, EveryTextIsWholeAtTheFirstSizeWithAWiderFont)
{
    QApplication::setFont(widerThanDesign(1.25));
    ASSERT_GE(DesignFontScale(QApplication::font()).x, 1.25);
    CreateProgramWindows();
    ASSERT_NE(frmMain, nullptr);
    // Windows that ask for files when shown (Add Items) are answered with a cancel.
    dialogs.setFailureHandler({});
    ExpectEveryWindowWhole();
    // The group list shows all its kinds.
    QListWidget *kinds = frmMain->ListBoxGr;
    frmMain->show();
    QApplication::processEvents();
    if (kinds->isVisible() && kinds->count() > 0) {
        EXPECT_LE(kinds->visualItemRect(kinds->item(kinds->count() - 1)).bottom(), kinds->viewport()->height());
    }
}

// A switch from English to a language whose every text is 40 % longer, with every window made in
// English and made as small as it lets itself be (by hand, or by a stored size): each window
// grows to what its texts now need. (Grid columns keep the widths they were given: a header text
// may be cut there, as in any grid the user narrowed.)
TEST_F(WindowFonts, EveryTextIsWholeAfterASwitchToALongerLanguage)
{
    QApplication::setFont(widerThanDesign(1.25));
    CreateProgramWindows();
    ASSERT_NE(frmMain, nullptr);
    dialogs.setFailureHandler({});
    ASSERT_TRUE(ApplyLanguage(QString()).failedBlocks.isEmpty());
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName().startsWith(QLatin1String("frm")))
            w->resize(1, 1);
    const QTemporaryDir folder;
    const QString longer = folder.filePath(QStringLiteral("Longer.lng"));
    ASSERT_TRUE(
        testsupport::writeLanguageFile(longer, testsupport::longerEnglishTexts(ProgramLanguageFileEntries(), 0.4)));
    ASSERT_TRUE(ApplyLanguage(longer).failedBlocks.isEmpty());
    ASSERT_TRUE(frmDupFinder->cbFreq->text().startsWith(QLatin1String("Frequencyabc")));
    ExpectEveryWindowWhole(false);
}
