#pragma once

#include <QByteArray>
#include <QDialog>

class QBuffer;
class QLabel;
class QMovie;

// The picture viewer: one picture of a tag at full size. An animated GIF moves
// (at its natural size, in a fixed window) when animation is asked for; any
// other picture is stretched to the window, which can be resized. Esc closes
// it.
class TfrmTagImg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTagImg(QWidget *parent = nullptr);
    ~TfrmTagImg() override;

    QLabel *WebImage = nullptr;

    // Shows the picture's bytes (decoded from memory) with the caption; false
    // when they do not decode. The window is shown modeless, centred on the
    // screen.
    bool ShowPicture(const QByteArray &data, const QString &caption, bool animate);
    // The picture is moving.
    bool isAnimating() const;

private:
    void stopMovie();
    QMovie *m_movie = nullptr;
    QBuffer *m_buffer = nullptr;
    QByteArray m_data;
};

extern TfrmTagImg *frmTagImg;
