// Linked into every fuzz program: the system font library keeps some
// matching results and a cache for the life of the process and never frees
// them; those blocks are not the program's, so the leak check leaves them out.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
