#pragma once
// Hand-built MP4 item atoms for the tests of whole write paths, and tagged.m4a with one of its items
// replaced by them.

#include "support/test_support.h"

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <gtest/gtest.h>

namespace mp4t {

inline QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

inline QByteArray atom(const QByteArray &name, const QByteArray &body)
{
    return be32(quint32(8 + body.size())) + name + body;
}

// A data atom: version, type, locale, payload.
inline QByteArray data(quint8 version, quint32 type, const QByteArray &payload)
{
    return atom("data", QByteArray(1, char(version)) + be32(type).mid(1) + be32(0) + payload);
}

// A track or disc pair: two zero bytes, the number and the total, then tail zero bytes.
inline QByteArray pair(int n, int total, int tail = 2)
{
    QByteArray b(2, '\0');
    b += char(n >> 8);
    b += char(n);
    b += char(total >> 8);
    b += char(total);
    return b + QByteArray(tail, '\0');
}

struct Place {
    qint64 at = -1, size = 0;
};

// The atom name among the children of the atom body [at, end) of b.
inline Place child(const QByteArray &b, qint64 at, qint64 end, const QByteArray &name)
{
    while (at + 8 <= end) {
        const qint64 size = qFromBigEndian<quint32>(b.constData() + at);
        if (b.mid(at + 4, 4) == name)
            return {at, size};
        at += size;
    }
    return {};
}

// tagged.m4a with its item of the given name replaced by items (as many as given): the sizes of the
// atoms around them follow.
inline QByteArray taggedWithItems(const QByteArray &name, const QByteArray &items)
{
    QByteArray b = testsupport::readAll(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/tagged.m4a")));
    // moov, udta, meta (a full atom: four bytes of version and flags first) and ilst.
    QList<Place> path;
    Place p {-8, b.size() + 8};
    for (const char *container : {"moov", "udta", "meta", "ilst"}) {
        const qint64 body = p.at + 8 + (path.size() == 3 ? 4 : 0);
        p = child(b, body, p.at + p.size, container);
        EXPECT_GE(p.at, 0) << container;
        path.append(p);
    }
    const Place item = child(b, p.at + 8, p.at + p.size, name);
    EXPECT_GE(item.at, 0);
    b.replace(item.at, item.size, items);
    const qint64 delta = items.size() - item.size;
    for (const Place &q : path)
        qToBigEndian(quint32(q.size + delta), b.data() + q.at);
    return b;
}

} // namespace mp4t
