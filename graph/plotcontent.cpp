/*
 * Decides whether a new plot can be drawn onto the existing one by appending segments.
 */
#include "plotcontent.h"

namespace graph {

bool extendsDrawing(const PlotContent& shown, const PlotContent& wanted)
{
    // The view checks come first so neither optional is read empty. Shown base 0 length 100 and
    // wanted base 0 length 150 give true. Equal lengths, or a shorter wanted one, give false.
    return shown.view && wanted.view && shown.view->base == wanted.view->base &&
           shown.view->length < wanted.view->length && shown.fullScale == wanted.fullScale &&
           shown.channelShown == wanted.channelShown;
}

} // namespace graph
