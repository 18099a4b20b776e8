/*
 * Running means calling applicationDidFinishLaunching() and returning its result; no loop runs
 * here.
 */
#include "gv/Application.h"

namespace gv {

bool Application::run() { return applicationDidFinishLaunching(); }

}  // namespace gv
