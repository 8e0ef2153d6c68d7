#include "engine/ui/Text.h"

namespace engine {

ICE_REGISTER(Text)

}  // namespace engine
