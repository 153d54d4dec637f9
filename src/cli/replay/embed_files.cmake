# Writes a C++ source that holds files as byte arrays, each behind a function
# returning std::string_view. Run as
#   cmake -DOUTPUT=file.cpp -DHEADER=name.h -DNAMESPACE=ns
#         -DFILES="Function=path;..." -P embed_files.cmake
set(text "// Made by src/cli/replay/embed_files.cmake; do not edit.\n")
string(APPEND text "#include \"${HEADER}\"\n\nnamespace ${NAMESPACE} {\n")
foreach(entry IN LISTS FILES)
  string(FIND "${entry}" "=" split)
  string(SUBSTRING "${entry}" 0 ${split} function)
  math(EXPR from "${split} + 1")
  string(SUBSTRING "${entry}" ${from} -1 path)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Sixteen bytes to a line keep the file readable in a diff.
  string(REPEAT "0x..," 16 line)
  string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
  get_filename_component(name "${path}" NAME)
  string(APPEND text "\n// ${name}\nstatic const unsigned char k${function}Bytes[${size}] = {\n    ${bytes}};\n")
  string(APPEND text "std::string_view ${function}() {\n  return {reinterpret_cast<const char*>(k${function}Bytes), sizeof k${function}Bytes};\n}\n")
endforeach()
string(APPEND text "\n}  // namespace ${NAMESPACE}\n")
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
