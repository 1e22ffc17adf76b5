// Compiled into every test program that runs the toolkit in its own process: GTK, GLib,
// fontconfig and their kin keep memory until the process ends, and those leaks are not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgtk-3\nleak:libgdk-3\nleak:libglib-2.0\nleak:libgobject-2.0\nleak:libgio-2.0\n"
           "leak:libfontconfig\nleak:libpango\nleak:libcairo\nleak:libX11\nleak:libharfbuzz\nleak:libwx_\n"
           "leak:libatk\nleak:libatspi\nleak:libdbus\n";
}
