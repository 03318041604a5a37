// Defaults for every sanitized program of the project; ASAN_OPTIONS still adds to them.
// This compiler's runtime guesses where a loaded library's thread-local block starts from the
// heap's own chunk headers; now and then the guess is wrong and the leak checker's tracer reads an
// unmapped address at exit (GL's driver has such blocks). Unhooked, those blocks are still found
// through the thread's block table, which the checker walks like any other heap memory.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
