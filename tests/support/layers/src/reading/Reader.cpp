#include "platform/Backend.h"
#include "capture/Manager.h"
#include <leptonica/allheaders.h>
