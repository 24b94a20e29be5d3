#pragma once
#include "platform/forms/Form.h"

#include <QRect>

class QTextEdit;

// "Decifrador": shows a deciphered appointment or diary entry. It only
// displays; nothing it shows is written back.
class frmDecipher : public Form {
    Q_OBJECT
public:
    explicit frmDecipher(QWidget* parent = nullptr);

    QTextEdit* Text1 = nullptr; // the deciphered text, filling the window
    QTextEdit* Text2 = nullptr; // a carrier the diary passes its texts through

protected:
    void Form_Load() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Keeps the boxes in proportion to the window, as laid out at load.
    void rescale();

    QSize m_designSize;
    QRect m_text1Design;
    QRect m_text2Design;
};
