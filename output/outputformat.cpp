/*
 * Builds the OutputFormat from the edition and the user's code page and decimal separator.
 */
#include "outputformat.h"

#include "userformats.h"

namespace output {

OutputFormat OutputFormat::of(lang::Edition edition, const model::UserFormats& formats)
{
    return {edition, codePageNumbered(formats.ansiCodePage()), formats.decimalSeparator()};
}

} // namespace output
