#include "capture/Manager.h"
#include "app/App.h"
#include "Window.moc"
