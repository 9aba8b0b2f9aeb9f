#pragma once
#include "ui/Window.h"
#include "capture/Manager.h"
