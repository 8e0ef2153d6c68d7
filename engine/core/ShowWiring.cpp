#include "engine/core/ShowWiring.h"

namespace engine {

ICE_REGISTER(ShowWiring)

}  // namespace engine
