#include "outputformat.h"

#include "clock.h"

namespace output {

OutputFormat OutputFormat::system()
{
    return {lang::builtEdition(), systemCodePage(), model::systemDecimalSeparator()};
}

} // namespace output
