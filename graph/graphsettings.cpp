#include "graphsettings.h"
