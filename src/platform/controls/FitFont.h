#pragma once
#include <QFont>
#include <QString>

// The face a text is drawn in when it must show whole in a fixed room: the
// given face, or a smaller size of it (a quarter point, or a pixel, at a
// time) down to the smallest size given, so a long number is never cut.
QFont fontToFit(const QFont& face, const QString& text, int room, qreal smallestSize = 4);
