#pragma once
#include <QImage>
#include <QString>
#include <functional>

// The turn by any angle and the grid of circles of the rotate and shake dialog.
namespace Rotation {

inline constexpr double Pi = 3.14159265359;

// The canvas a turn by the typed angle draws on: "180" keeps the picture,
// "90" and "270" swap width and height, anything else is a square of side
// the picture's diagonal, filled with the background. A picture with
// transparency gets a canvas with it, clear instead of the background.
QImage canvasFor(const QString& angleText, const QImage& picture, const QColor& background);

// The typed angle's whole quarter turns clockwise (1 to 3) when it is
// exactly "90", "180" or "270"; 0 for any other text, which keeps the square
// canvas and the point-by-point turn.
int quarterTurns(const QString& angleText, bool clockwise);

// The picture turned by whole quarters clockwise, pixel for pixel: nothing
// shifts, nothing is lost and no background shows.
QImage turnedQuarters(const QImage& picture, int quarters);

// Turns source into destination around both centres, point by point over
// polar radii rounded to whole pixels. keepGoing runs after each column of
// the square; a false answer stops the turn there.
void RotateByAngle(const QImage& source, QImage& destination, double angle,
                   const std::function<bool()>& keepGoing = {});

// The angle in radians for the typed degrees; clockwise turns are negative.
double radiansFor(const QString& angleText, bool clockwise);

struct ShakeSteps {
    int column = 4;
    int row = 4;
    int size = 7;
};

// Draws the grid of circles over canvas, each in the colour of source at its
// centre (the last colour found where the centre lies outside it). onRow gets
// each new row's y. Steps must be positive.
void Shake(QImage& canvas, const QImage& source, const ShakeSteps& steps, const std::function<void(int)>& onRow = {});

// "AGUARDE... Linha 8 de 67"
QString shakeStatus(int row, int lastRow);

}
