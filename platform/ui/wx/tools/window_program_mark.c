/* Linked into every window program: platform_core looks this symbol up to know that a box the
   library shows while it loads, before the program's toolkit is up, should also become a dialog.
   It must be in the executable's dynamic symbol table, so the link exports it by name. */
__attribute__((visibility("default"))) const char corvane_window_program = 1;
