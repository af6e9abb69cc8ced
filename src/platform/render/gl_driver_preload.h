#pragma once
// Opening the first OpenGL window loads the system's GL libraries, and with Mesa its driver and
// the compiler that driver links (over 100 MB of code to map and relocate): half the time the
// window takes to open. Started first thing, a background thread does that loading while the
// game reads its data and SDL connects to the display; the window then finds the libraries in
// memory. A library that is not there is skipped: the window loads what it needs as before.
#include <string>

namespace engine::render {

/// Starts loading on a background thread; later calls do nothing.
void StartGlDriverPreload();

/// Waits until the loading is done (at once when it never started) and says what it loaded and
/// how long it took, for the start-up log; empty when it never started.
std::string FinishGlDriverPreload();

/// Where Mesa's driver is: in the first folder of `driversPath` (LIBGL_DRIVERS_PATH, a list
/// separated by colons) when it names one, else in dri/ beside Mesa's GLX library. One Mesa
/// build's drivers are a single file under many names, so the software one stands for all.
/// Empty when neither is known.
std::string MesaDriverPath(const char* driversPath, const std::string& mesaGlxDir);

}  // namespace engine::render
