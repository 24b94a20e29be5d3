#include "plugins/psalms/CrPSal.h"

#include <stdexcept>

Form& CrPSal::mainForm()
{
    if (frmSalmo* open = Forms::loaded<frmSalmo>()) {
        open->bringToFront();
        return *open;
    }
    frmSalmo& reader = Forms::get<frmSalmo>();
    const QString error = reader.loadError();
    if (!error.isEmpty()) {
        // The window never appears; the host shows why.
        reader.unload();
        throw std::runtime_error(error.toLocal8Bit().toStdString());
    }
    return reader;
}
