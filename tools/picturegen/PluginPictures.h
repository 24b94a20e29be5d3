#pragma once
#include <QColor>
#include <QPainter>
#include <QString>
#include <functional>
#include <vector>

// The pictures of the daily cycle and the phone book plug-ins, each drawn in
// a box of boxWidth x boxHeight units onto width x height pixels.
struct PluginPicture {
    QString file;
    int width;
    int height;
    qreal boxWidth;
    qreal boxHeight;
    QColor background;   // transparent for icons
    std::function<void(QPainter&)> draw;
};
std::vector<PluginPicture> pluginPictures();
