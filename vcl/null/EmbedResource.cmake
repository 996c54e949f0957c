# Writes OUTPUT, a C++ source that registers the bytes of INPUT as the
# recording backend's resource NAME. Run at build time (cmake -P), so that
# a changed description is embedded again.
file(READ "${INPUT}" bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
file(WRITE "${OUTPUT}.new"
     "// Made by vcl/null/EmbedResource.cmake from ${INPUT}.\n"
     "#include \"vcl/null/NullPeer.h\"\n"
     "namespace {\n"
     "const char Bytes[] = {${bytes}};\n"
     "const TNullResource Registered(\"${NAME}\", Bytes, sizeof Bytes);\n"
     "}  // namespace\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
