// The type library as the library's own resource; the build generates the file.
__asm__(
    ".pushsection .zelvik.typelib,\"a\",@progbits\n"
    ".incbin \"" ZELVIK_TYPELIB_FILE
    "\"\n"
    ".byte 0\n"
    ".popsection\n");
