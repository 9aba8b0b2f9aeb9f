#pragma once
#include "platform/Backend.h"
#include "reading/Reader.h"
#include "ui/Window.h"
#include <tesseract/baseapi.h>
