#pragma once
#include <QByteArray>

// An animated GIF of frames x (width x height), each frame one colour of
// four in turn, looping for ever. Its pixels are written uncoded: a clear
// code before every two, so the codes stay three bits wide.
inline QByteArray animatedGif(int width, int height, int frames, int delayCs = 2)
{
    auto put16 = [](QByteArray& b, int v) {
        b.append(char(v & 0xFF));
        b.append(char((v >> 8) & 0xFF));
    };
    QByteArray b("GIF89a");
    put16(b, width);
    put16(b, height);
    b.append(char(0x81));   // four colours
    b.append(char(0));
    b.append(char(0));
    b.append(QByteArray::fromHex("000000ff000000ff000000ff"));
    b.append(QByteArray::fromHex("21ff0b4e45545343415045322e300301000000"));
    for (int f = 0; f < frames; ++f) {
        QByteArray codes;
        quint32 acc = 0;
        int bits = 0;
        auto code = [&](int c) {
            acc |= quint32(c) << bits;
            bits += 3;
            while (bits >= 8) {
                codes.append(char(acc & 0xFF));
                acc >>= 8;
                bits -= 8;
            }
        };
        const qint64 pixels = qint64(width) * height;
        for (qint64 p = 0; p < pixels; ++p) {
            if (p % 2 == 0)
                code(4);
            code(f % 4);
        }
        code(5);
        if (bits > 0)
            codes.append(char(acc & 0xFF));
        b.append(QByteArray::fromHex("21f904"));
        b.append(char(0));
        put16(b, delayCs);
        b.append(char(0));
        b.append(char(0));
        b.append(char(0x2C));
        put16(b, 0);
        put16(b, 0);
        put16(b, width);
        put16(b, height);
        b.append(char(0));
        b.append(char(2));
        for (qsizetype at = 0; at < codes.size(); at += 255) {
            const QByteArray part = codes.mid(at, 255);
            b.append(char(part.size()));
            b.append(part);
        }
        b.append(char(0));
    }
    b.append(char(0x3B));
    return b;
}
