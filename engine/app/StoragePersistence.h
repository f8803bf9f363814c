#pragma once

namespace engine {

// Makes files just written survive the program. On the desktop they already do; in the browser the
// store's folder lives in IndexedDB, which is written back here. StoragePersistence.desktop.cpp and
// StoragePersistence.web.cpp are the two sides; CMake picks one.
void PersistStorage();

}  // namespace engine
