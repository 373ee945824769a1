# Writes OUT, a C++ source that defines the bytes of IN as pelkano::NAME() (a std::string_view),
# so that a file the program ships is also built into it.
#   cmake -DIN=file -DOUT=file.cpp -DNAME=Function -P embed_file.cmake
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REGEX REPLACE "(([^,]*,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUT}.new"
  "// Generated from ${IN} at build time; do not edit.\n"
  "#include <string_view>\n\n"
  "namespace pelkano {\n"
  "namespace {\n"
  "constexpr char kBytes[${size} + 1] = {\n    ${bytes}'\\0'};\n"
  "}  // namespace\n\n"
  "std::string_view ${NAME}() { return {kBytes, ${size}}; }\n\n"
  "}  // namespace pelkano\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
