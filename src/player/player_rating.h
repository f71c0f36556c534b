#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class PlayerTransport;
class QAction;
class QLabel;
class QMenu;
class QWidget;

// The five rating stars of the player bar: the rating of the file the target's player plays, a
// preview of n stars while the pointer is on star n, and a click that writes n stars into that
// file (only MP3 and Ogg files show stars and are written).
class PlayerRatingDisplay : public QObject {
    Q_OBJECT
public:
    // Makes imgRating1..5 (grey) and imgRating1Hi..5Hi (highlighted) in parent; the rating items
    // pPlRating0..5 of ratingMenu get their default mark from the stars shown.
    PlayerRatingDisplay(PlayerTransport *transport, QWidget *parent, QMenu *ratingMenu);

    std::array<QLabel *, 5> grey {};
    std::array<QLabel *, 5> lit {};
    QString PlayerRatingFile;
    int PlayerRatingStars = 0;
    bool shown() const { return !PlayerRatingFile.isEmpty(); }
    // The stars the images show now (a preview included).
    int starsShown() const;

    // Reads a file's stars (again only for another file, or when forced) and shows them.
    void ShowPlayerRating(const QString &file, bool force);
    void HidePlayerRating();
    // The stars of the target's current file, or none.
    void UpdatePlayerRating(bool force);
    void ShowStars(int stars);
    // The pointer on star n, off the stars.
    void Enter(int n);
    void Leave();
    // Writes n stars (0: no rating) into the target's current file: its player is stopped around
    // the write and goes on as it was, at the same second; its catalog row (among the rows shown)
    // takes the new rating; the catalog counts as changed. A failed write is reported in one
    // message and changes no cell.
    void RatePlayingFile(int stars);

    // Called when a rating was written into the file shown (tests observe it).
    std::function<void(const QString &error)> reportFailure;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void markDefault(int stars);
    // Shows stars (all hidden when shown is false) without answering the Enter and Leave the
    // toolkit sends meanwhile.
    void setStars(int stars, bool shown);
    PlayerTransport *m_transport;
    QMenu *m_menu;
    bool m_changing = false;
};
