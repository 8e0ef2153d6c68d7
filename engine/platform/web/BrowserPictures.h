#pragma once

namespace engine {

// Pictures from outside are decoded by the browser off the page's thread (the worker otherwise).
void InstallBrowserPictures();

}  // namespace engine
