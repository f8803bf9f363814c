// GlContext keeps the GL library loaded for the life of the process, so SDL's record of it outlives
// SDL's video subsystem and ICU (loaded by the GL driver) keeps a cache; LeakSanitizer would report
// both when a test process exits. Without sanitizers this is a plain unused function.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2\n"
           "leak:libicuuc\n";
}
