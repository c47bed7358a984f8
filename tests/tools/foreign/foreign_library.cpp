// An ordinary shared library with an export of its own and none of a VST 3 module's.
extern "C" __attribute__((visibility("default"))) int UlvarenForeignAnswer() { return 42; }
