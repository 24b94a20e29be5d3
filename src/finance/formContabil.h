#pragma once
#include "platform/forms/Form.h"

// The finance book. For now the window itself and its reminder mode:
// activating it takes the launcher's bill reminders and clears them.
class formContabil : public Form {
    Q_OBJECT
public:
    formContabil();
    // The bill reminders an activation found set.
    bool openedForPayables() const { return m_payables; }
    bool openedForReceivables() const { return m_receivables; }
    bool openedForOverdue() const { return m_overdue; }

protected:
    void Form_Activate() override;

private:
    bool m_payables = false;
    bool m_receivables = false;
    bool m_overdue = false;
};
