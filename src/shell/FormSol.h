#pragma once
#include "platform/forms/Form.h"

// The launcher bar: a small frameless window from which the books and the
// other programs are opened.
class FormSol : public Form {
    Q_OBJECT
public:
    FormSol();

protected:
    void Form_Load() override;
};
