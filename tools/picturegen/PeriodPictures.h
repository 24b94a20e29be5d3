#pragma once
#include "FinancePictures.h"

// The period dialog's calendar buttons.
void addPeriodPictures(const IconAdder& icon);
