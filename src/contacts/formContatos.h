#pragma once
#include "platform/forms/Form.h"

// The contacts book. For now the window itself and its reminder mode:
// activating it takes the launcher's birthday reminder and clears it.
class formContatos : public Form {
    Q_OBJECT
public:
    formContatos();
    // True when an activation found the birthday reminder set.
    bool openedForBirthdays() const { return m_birthdays; }

protected:
    void Form_Activate() override;

private:
    bool m_birthdays = false;
};
