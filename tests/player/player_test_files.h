#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QTimer;

// Small files made by the player tests.
namespace playertest {
// A mono 16-bit PCM WAV file of silence.
bool writeSilentWav(const QString &path, double seconds, int sampleRate = 8000);
// Bytes that no decoder takes.
bool writeGarbage(const QString &path);

// The player bar's widgets on a panel of their own: tracks 214 and VolumeMax + 3 wide, the title,
// the time text and the one-shot 2-second title timer.
struct BarWidgets {
    BarWidgets();
    QWidget panel;
    QFrame *paPrBack, *paVolBack, *paVolFront;
    QLabel *lblTitle, *lblPos;
    QTimer *timer;
};
} // namespace playertest
