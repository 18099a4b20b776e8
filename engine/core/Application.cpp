#include "gv/Application.h"

namespace gv {

namespace {
Application* theApplication = nullptr;
}

Application::Application() { theApplication = this; }

Application::~Application() {
    if (theApplication == this) theApplication = nullptr;
}

Application* Application::sharedApplication() { return theApplication; }

bool Application::run() { return applicationDidFinishLaunching(); }

}  // namespace gv
