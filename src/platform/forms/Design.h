#pragma once
#include "platform/format/TextRules.h"

#include <QLatin1String>
#include <QRect>
#include <QWidget>

// Building a window as it was designed: geometry in twips, controls named
// as the rest of the program and the plug-ins look them up.
inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(Fmt::twips(left), Fmt::twips(top), Fmt::twips(width), Fmt::twips(height));
}

template <class W>
W* makeControl(QWidget* parent, const char* name, const QRect& geometry = {})
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    if (geometry.isValid())
        w->setGeometry(geometry);
    return w;
}

// A work control that lies out of sight; others read and write it by name.
template <class W>
W* makeHidden(QWidget* parent, const char* name)
{
    W* w = makeControl<W>(parent, name);
    w->hide();
    return w;
}
