#pragma once
#include "platform/controls/ControlArray.h"
#include "platform/forms/Form.h"

class FlexGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Vezevu {

// "Mapa de Caracteres": the characters 21 to 255 of a font in a grid,
// magnified while the mouse is held on one, inserted into the diary's
// editor. The chosen font shows in the diary's font box while it is open.
class frmSimbolo : public Form {
    Q_OBJECT
public:
    frmSimbolo();

    // The character code of a cell of the grid.
    static int codeAt(int row, int col);
    // The character of a code page 1252 code (an unassigned code gives the control of that number).
    static QChar characterOf(int code);

    QComboBox* cboFontName;
    FlexGrid* Grid1;
    QLineEdit* Zoom;
    QLabel* lblZoom;
    QLabel* lblChar;
    QLabel* lblfont;
    ControlArray<QPushButton> ctbsimbol;

    void cboFontName_Click();
    void Grid1_SelChange();
    void Grid1_MouseDown(const QPoint& pos);
    void Grid1_MouseUp();
    void Grid1_Click();
    void Grid1_DblClick();
    void ctbsimbol_Click(int index);

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void LoadSymbolFonts();
    void setGridFont(const QString& family);
    QString selectedCharacter() const;
};

}
