#pragma once
// The generators a recipe row can name. Each builds one clip; `variant` picks among its flavours.
#include <string_view>

#include "Dsp.h"

namespace synth {

using Generator = Clip (*)(int variant);

struct GeneratorInfo {
  Generator make;
  bool loops;  // the clip's end flows into its start: no fade-out, it repeats seamlessly
};

// The generator of that name, or nullptr.
const GeneratorInfo* FindGenerator(std::string_view name);

// Loops: the clip's end flows into its start (used for the tune and the station hums).
Clip Tune(int variant);
Clip WinJingle(int variant);
Clip LoseSting(int variant);
Clip Fanfare(int variant);

}  // namespace synth
