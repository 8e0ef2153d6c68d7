#include "engine/behaviours/ShowWiring.h"

namespace engine {

ICE_REGISTER(ShowWiring)

}  // namespace engine
