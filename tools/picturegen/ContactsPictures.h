#pragma once
#include <QPainter>
#include <QString>
#include <functional>
#include <vector>

// The contacts book's icons: square pictures drawn in a 100 x 100 box on a
// transparent ground.
struct IconDrawing {
    QString file;
    int size;
    std::function<void(QPainter&)> draw;
};

std::vector<IconDrawing> contactsPictures();
