/*
 * Returns the loaded reader after raising it, or obtains one through Forms::get.
 */
#include "plugins/psalms/CrPSal.h"

Form& CrPSal::mainForm()
{
    if (frmSalmo* open = Forms::loaded<frmSalmo>()) {
        open->bringToFront();
        return *open;
    }
    return usable(Forms::get<frmSalmo>());
}
