// The sanitizers' defaults for every program of a sanitizer build, so that a program a test
// starts with an environment of its own behaves as one run by ctest: every finding ends it, and
// leaks are not looked for (modules stay loaded to the end, as the class registry keeps them,
// and their objects with them), nor are the sized deletes of the web engine's own allocator,
// which it pairs differently from the default one. ASAN_OPTIONS and UBSAN_OPTIONS still
// override them.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0:abort_on_error=1:new_delete_type_mismatch=0";
}
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
