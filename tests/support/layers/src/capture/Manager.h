#pragma once
#include "platform/Backend.h"
#include "ui/Window.h"
#include <tesseract/baseapi.h>
