#pragma once
#include <QPainter>
#include <QString>
#include <functional>
#include <vector>

// The calculator's window icon and its keypad's pictures, each drawn in a
// 100 x 100 box.
struct CalculatorPicture {
    QString file;
    int size;
    std::function<void(QPainter&)> draw;
};
std::vector<CalculatorPicture> calculatorPictures();
