#pragma once

namespace engine { int RunDesktop(int argc, char** argv); }
