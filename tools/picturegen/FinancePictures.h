#pragma once
#include <QPainter>
#include <QString>
#include <functional>

// The finance book's toolbar icons, drawn in a 100 x 100 box.
using IconAdder = std::function<void(const QString& file, int size, std::function<void(QPainter&)> draw)>;
void addFinancePictures(const IconAdder& icon);
