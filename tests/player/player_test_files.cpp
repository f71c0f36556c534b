#include "player_test_files.h"

#include "player/player_bar.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QtEndian>

namespace playertest {

namespace {
void put32(QByteArray &b, quint32 v)
{
    char d[4];
    qToLittleEndian(v, d);
    b.append(d, 4);
}
void put16(QByteArray &b, quint16 v)
{
    char d[2];
    qToLittleEndian(v, d);
    b.append(d, 2);
}
} // namespace

bool writeSilentWav(const QString &path, double seconds, int sampleRate)
{
    const quint32 dataBytes = quint32(seconds * sampleRate) * 2;
    QByteArray b;
    b.append("RIFF");
    put32(b, 36 + dataBytes);
    b.append("WAVEfmt ");
    put32(b, 16);
    put16(b, 1);          // PCM
    put16(b, 1);          // mono
    put32(b, quint32(sampleRate));
    put32(b, quint32(sampleRate) * 2);
    put16(b, 2);
    put16(b, 16);
    b.append("data");
    put32(b, dataBytes);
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
