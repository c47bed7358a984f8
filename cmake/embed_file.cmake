# Script mode of ulvaren_embed_file: cmake -DINPUT=file -DOUTPUT=source.cpp -DSYMBOL=name -P this
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
# Sixteen bytes a line keep the generated source readable by the compiler's diagnostics.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n  " bytes "${bytes}")
file(WRITE ${OUTPUT}
"// Generated from ${INPUT}; do not edit.\n#include <cstddef>\n\n"
"extern const unsigned char ${SYMBOL}[];\nextern const std::size_t ${SYMBOL}_size;\n\n"
"alignas(16) const unsigned char ${SYMBOL}[] = {\n  ${bytes}0x00};\n"
"const std::size_t ${SYMBOL}_size = ${size};\n")
