// Options as the dialogs write them: saved at once after OK.
#pragma once

#include "foundation/Options.h"

inline void SaveChangedOptions()
{
    if (Options* options = GetOptionsObject())
        options->SaveChanged();
}
