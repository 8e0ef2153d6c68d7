/*
 * Holds the component set as the current caller and logs each reported failure as one line, such
 * as "Door on Gate: Update failed: reason".
 */
#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/services/Log.h"

namespace engine {

namespace {
Component* g_caller = nullptr;
}

Component* CurrentCaller() { return g_caller; }
void SetCurrentCaller(Component* c) { g_caller = c; }

void ReportFailure(const Component* who, const char* operation, const char* what) {
  // Without a component, the line is put down to the engine.
  std::string name = who ? who->Type().name : std::string("engine");
  if (who && who->gameObject()) name += " on " + who->gameObject()->name;
  Log::Error(name + ": " + operation + " failed: " + what);
}

}  // namespace engine
