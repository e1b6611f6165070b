// Leak-checker exceptions for the libraries under the window (X11, Mesa and its
// LLVM, SDL's video and audio drivers, fontconfig and dbus): they keep
// process-lifetime allocations that the checker would report at exit. Our own
// code is still checked. Linked into the executables that open windows.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libGLX\n"
           "leak:libGL.so\n"
           "leak:libEGL\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:_dri.so\n"
           "leak:libLLVM\n"
           "leak:libglapi\n"
           "leak:libSDL2\n"
           "leak:libdbus\n"
           "leak:libfontconfig\n"
           "leak:libpulse\n"
           "leak:libasound\n";
}

// The list of suppressions that matched is noise in every window run's output.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
