#include "player/player_rating.h"

#include "platform/dialogs.h"
#include "platform/string_grid.h"
#include "player/catalog_rating.h"
#include "player/player_popup.h"
#include "player/player_transport.h"
#include "formats/catalog_columns.h"
#include "document/catalog_commands.h"
#include "document/catalog_busy_scope.h"
#include "document/catalog_document.h"
#include "document/catalog_hooks.h"
#include "document/catalog_state.h"
#include "tags/file_rating.h"
#include "tags/tag_io.h"
#include "tags/tag_records.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScopedValueRollback>

#include <cmath>

namespace {

QPixmap starPicture(bool lit)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? 7.2 : 3.0;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(8 + r * std::cos(a), 8.4 + r * std::sin(a));
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(lit ? QColor(0x10, 0x50, 0xB0) : QColor(0x90, 0x90, 0x90));
    p.setBrush(lit ? QColor(0x40, 0x90, 0xF0) : QColor(0xD8, 0xD8, 0xD8));
    p.drawPath(star);
    return pm;
}

// The rating words of one to five stars, as the language's defaults name them.
const char *const ratingWords[5] = {"Bad", "Poor", "Good", "Very Good", "Awesome"};

} // namespace

PlayerRatingDisplay::PlayerRatingDisplay(PlayerTransport *transport, QWidget *parent, QMenu *ratingMenu)
    : QObject(parent)
    , m_transport(transport)
    , m_menu(ratingMenu)
{
    const QPixmap greyPicture = starPicture(false), litPicture = starPicture(true);
    for (int i = 0; i < 5; ++i) {
        for (bool hi : {false, true}) {
            auto *star = new QLabel(parent);
            star->setObjectName(QStringLiteral("imgRating%1%2").arg(i + 1).arg(hi ? QStringLiteral("Hi") : QString()));
            star->setPixmap(hi ? litPicture : greyPicture);
            star->setFixedSize(16, 16);
            star->setProperty("Tag", i + 1);
            star->setCursor(Qt::PointingHandCursor);
            star->setToolTip(QStringLiteral("Set Rating: [%1] %2").arg(i + 1).arg(QLatin1String(ratingWords[i])));
            star->installEventFilter(this);
            star->hide();
            (hi ? lit : grey)[i] = star;
        }
    }
}

int PlayerRatingDisplay::starsShown() const
{
    int n = 0;
    for (QLabel *l : lit)
        n += l->isVisibleTo(l->parentWidget()) ? 1 : 0;
    return n;
}

void PlayerRatingDisplay::ShowStars(int stars)
{
    setStars(stars, true);
}

void PlayerRatingDisplay::setStars(int stars, bool shown)
{
    // A star shown or hidden under the pointer makes the toolkit send the stars under it an Enter
    // and a Leave at once; they tell of no move of the pointer, and answering them would show the
    // stars again from inside this loop, without end.
    const QScopedValueRollback<bool> changing(m_changing, true);
    for (int i = 0; i < 5; ++i) {
        grey[i]->setVisible(shown && i >= stars);
        lit[i]->setVisible(shown && i < stars);
    }
}

void PlayerRatingDisplay::markDefault(int stars)
{
    if (!m_menu)
        return;
    QAction *item = stars >= 0 && stars <= 5 ? m_menu->findChild<QAction *>(QStringLiteral("pPlRating%1").arg(stars))
                                             : nullptr;
    m_menu->setDefaultAction(item);
}

void PlayerRatingDisplay::ShowPlayerRating(const QString &file, bool force)
{
    if (file == PlayerRatingFile && !force)
        return;
    // Only files that can be rated show stars (the playing file may be of any format).
    if (!IsRateableFile(file)) {
        HidePlayerRating();
        return;
    }
    PlayerRatingFile = file;
    ClearTagRecord();
    ReadTagsByExtension(file);
    PlayerRatingStars = CurrentTags.RatingStars;
    ShowStars(PlayerRatingStars);
    markDefault(PlayerRatingStars);
}

void PlayerRatingDisplay::HidePlayerRating()
{
    PlayerRatingFile.clear();
    PlayerRatingStars = 0;
    markDefault(-1);
    setStars(0, false);
}

void PlayerRatingDisplay::UpdatePlayerRating(bool force)
{
    const QString file = m_transport->TargetFile();
    if (IsRateableFile(file))
        ShowPlayerRating(file, force);
    else
        HidePlayerRating();
}

void PlayerRatingDisplay::Enter(int n)
{
    const QString file = m_transport->TargetFile();
    if (!IsRateableFile(file)) {
        HidePlayerRating();
        return;
    }
    ShowPlayerRating(file, true); // a rating written meanwhile by another program shows
    ShowStars(n);
}

void PlayerRatingDisplay::Leave()
{
    if (shown())
        ShowStars(PlayerRatingStars);
}

void PlayerRatingDisplay::RatePlayingFile(int stars)
{
    const QString file = m_transport->TargetFile();
    // While other work holds the catalog its rows wait (the click itself is held back then).
    if (!IsRateableFile(file) || CatalogDocument::busy() || CatalogJobRunning())
        return;
    // A second click while AIMP's position is still being restored waits for it.
    if (!m_transport->SuspendForTagWrite(file))
        return;
    CatalogDocument *doc = TheCatalog();
    const int row = doc ? FindCatalogRowOfFile(doc->sg(), file) : -1;
    if (doc)
        doc->beginCatalogSave();
    const TagWriteResult result = SetFileRating(file, StarsToRatingValue(stars), stars, row);
    ShowPlayerRating(file, true);
    m_transport->ResumeAfterTagWrite();
    if (doc) {
        CatalogSaved = false;
        doc->endCatalogSave();
    }
    if (!result) {
        // The reason names no file: the line names the one rated.
        const QString line = file + QStringLiteral(": ") + result.error;
        if (reportFailure)
            reportFailure(line);
        else
            Dialogs::showError(QStringLiteral("The rating could not be written: %1").arg(line));
    }
}

bool PlayerRatingDisplay::eventFilter(QObject *watched, QEvent *event)
{
    auto *star = qobject_cast<QLabel *>(watched);
    if (!star)
        return QObject::eventFilter(watched, event);
    const int n = star->property("Tag").toInt();
    if (m_changing && (event->type() == QEvent::Enter || event->type() == QEvent::Leave))
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        Enter(n);
        break;
    case QEvent::Leave:
        if (star->objectName().endsWith(QLatin1String("Hi")))
            Leave();
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            RatePlayingFile(n);
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
