#include "reading/Reader.h"
