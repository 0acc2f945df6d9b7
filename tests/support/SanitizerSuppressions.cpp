// Leaks the sanitizer build of the test programs is told to ignore: none of ours.
#if defined(__SANITIZE_ADDRESS__)

// glibc keeps the LOCPATH search list it builds on the first locale lookup for the life of
// the process (the tests run with LOCPATH pointing at the build folder's locales).
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }

#endif
