#include "core/Value.h"
#include "capture/Manager.h"
