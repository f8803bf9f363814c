#include "engine/app/StoragePersistence.h"

namespace engine {

void PersistStorage() {}

}  // namespace engine
