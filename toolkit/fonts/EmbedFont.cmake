# cmake -DINPUT=font.ttf -DOUTPUT=file.cpp -P EmbedFont.cmake
# Writes the font's bytes as a C++ array, so the font travels inside the executables and needs
# no resource that a static library's linker would drop.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# A line break every 32 bytes keeps the generated file readable by editors and compilers alike.
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp" "// Generated from ${INPUT}; do not edit.\n"
  "#include \"toolkit/IconFont.h\"\n\n"
  "namespace lumo {\n"
  "namespace {\n"
  "const unsigned char Data[] = {\n${bytes}\n};\n"
  "} // namespace\n\n"
  "std::span<const unsigned char> EmbeddedIconFontData() {\n"
  "    static_assert(sizeof(Data) == ${size});\n"
  "    return Data;\n"
  "}\n\n"
  "} // namespace lumo\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
