/*
 * Reports which language edition the build was made as and gives each edition a fixed English
 * name.
 */
#include "edition.h"

namespace lang {

Edition builtEdition()
{
#if defined(METER_EDITION_GERMAN)
    // The edition is fixed at compile time. If both settings are defined, German wins, and with
    // neither the build is English.
    return Edition::German;
#elif defined(METER_EDITION_TURKISH)
    return Edition::Turkish;
#else
    return Edition::English;
#endif
}

const char* editionName(Edition edition)
{
    // The switch covers all three enumerators; a value outside them, such as one cast from an
    // integer, falls through to "English".
    switch (edition) {
    case Edition::English:
        return "English";
    case Edition::German:
        return "German";
    case Edition::Turkish:
        return "Turkish";
    }
    return "English";
}

} // namespace lang
