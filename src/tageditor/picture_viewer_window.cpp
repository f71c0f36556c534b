#include "tageditor/picture_viewer_window.h"

#include "platform/window_frame.h"
#include "platform/named_widgets.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

TfrmTagImg *frmTagImg = nullptr;

TfrmTagImg::TfrmTagImg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTagImg"));
    setWindowTitle(QStringLiteral("Picture"));
    setWindowFlag(Qt::Tool, true);
    setModal(false);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    WebImage = AddNamed<QLabel>(this, "WebImage");
    WebImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    WebImage->setScaledContents(true);
    WebImage->setMinimumSize(1, 1);
}

TfrmTagImg::~TfrmTagImg()
{
    stopMovie();
    if (frmTagImg == this)
        frmTagImg = nullptr;
}

void TfrmTagImg::stopMovie()
{
    if (m_movie) {
        WebImage->setMovie(nullptr);
        delete m_movie;
        m_movie = nullptr;
    }
    delete m_buffer;
    m_buffer = nullptr;
}

bool TfrmTagImg::isAnimating() const
{
    return m_movie && m_movie->state() == QMovie::Running;
}

bool TfrmTagImg::ShowPicture(const QByteArray &data, const QString &caption, bool animate)
{
    stopMovie();
    QImage image;
    if (!image.loadFromData(data))
        return false;
    m_data = data;
    QSize size = image.size();
    // A picture larger than the screen is shown at the screen's size.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableGeometry().size() * 0.9;
        if (size.width() > room.width() || size.height() > room.height())
            size = size.scaled(room, Qt::KeepAspectRatio);
    }
    if (animate) {
        m_buffer = new QBuffer(&m_data, this);
        m_buffer->open(QIODevice::ReadOnly);
        m_movie = new QMovie(m_buffer, QByteArray(), this);
        WebImage->setScaledContents(false);
        WebImage->setMovie(m_movie);
        m_movie->start();
        setFixedSize(size);
    } else {
        WebImage->setScaledContents(true);
        WebImage->setPixmap(QPixmap::fromImage(image));
        setMinimumSize(1, 1);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(size);
    }
    setWindowTitle(caption);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        // The picture fills the window's inside; the window with its frame is centred.
        QRect outer(QPoint(), size.grownBy(WindowFrameMargins(this)));
        outer.moveCenter(screen->availableGeometry().center());
        SetOuterGeometry(this, outer);
    }
    show();
    raise();
    return true;
}
