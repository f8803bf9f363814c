#pragma once

namespace engine {

// Start-up is the part of a process before its first World: the time to fill the type registries
// (the component and state behaviour types scene files may name). From the first world on they are
// only read, so every world of the process sees the same types, and registering a new type then is
// a mistake (asserted). Registering a type again under its own name stays harmless.
bool StartUpIsOver();
// The first World calls this; there is no way back.
void EndStartUp();

}  // namespace engine
