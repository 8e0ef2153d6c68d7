#pragma once

namespace engine {

struct DesktopOptions {
  bool showTouches = false;  // a ring where the pointer touches (for watching a bot play)
};

int RunDesktop(int argc, char** argv, DesktopOptions options = {});

}  // namespace engine
