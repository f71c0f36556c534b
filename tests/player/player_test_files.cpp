#include "player_test_files.h"

#include "player/player_bar.h"
#include "support/test_support.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QTimer>

namespace playertest {

using testsupport::appendLe16;
using testsupport::appendLe32;

bool writeSilentWav(const QString &path, double seconds, int sampleRate)
{
    const quint32 dataBytes = quint32(seconds * sampleRate) * 2;
    QByteArray b;
    b.append("RIFF");
    appendLe32(b, 36 + dataBytes);
    b.append("WAVEfmt ");
    appendLe32(b, 16);
    appendLe16(b, 1); // PCM
    appendLe16(b, 1); // mono
    appendLe32(b, quint32(sampleRate));
    appendLe32(b, quint32(sampleRate) * 2);
    appendLe16(b, 2);
    appendLe16(b, 16);
    b.append("data");
    appendLe32(b, dataBytes);
    b.append(QByteArray(int(dataBytes), '\0'));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}

bool writeGarbage(const QString &path)
{
    QByteArray b;
    for (int i = 0; i < 4096; ++i)
        b.append(char((i * 7919 + 13) % 251));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}

BarWidgets::BarWidgets()
{
    panel.resize(600, 40);
    paPrBack = new QFrame(&panel);
    paPrBack->setGeometry(0, 0, 214, 8);
    paVolBack = new QFrame(&panel);
    paVolBack->setGeometry(0, 20, PlayerBar::VolumeMax + 3, 8);
    paVolFront = new QFrame(paVolBack);
    paVolFront->setGeometry(1, 1, 51, 6);
    lblTitle = new QLabel(&panel);
    lblPos = new QLabel(&panel);
    timer = new QTimer(&panel);
    timer->setSingleShot(true);
    timer->setInterval(2000);
}

} // namespace playertest
