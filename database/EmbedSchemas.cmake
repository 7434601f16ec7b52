# Writes a C++ source holding the schema files, so the installed tool needs no source tree.
# usage: cmake -DOUTPUT=file.cpp -DSCHEMAS="a.sql;b.sql" -P EmbedSchemas.cmake
set(body "")
set(entries "")
set(index 0)
foreach(schema IN LISTS SCHEMAS)
    get_filename_component(name ${schema} NAME)
    file(READ ${schema} hex HEX)
    string(LENGTH "${hex}" hexLength)
    math(EXPR size "${hexLength} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
    string(APPEND body "const char kFile${index}[] = {${bytes}};\n")
    string(APPEND entries "    {\"${name}\", std::string_view(kFile${index}, ${size})},\n")
    math(EXPR index "${index} + 1")
endforeach()
set(source "// Generated from the schema files by EmbedSchemas.cmake; do not edit.
#include \"embedded_schemas.h\"

#include <utility>

namespace database {
namespace {
${body}
const std::pair<std::string_view, std::string_view> kFiles[] = {
${entries}};
}  // namespace

std::optional<std::string_view> EmbeddedSchemaFile(std::string_view fileName) {
    for (const auto& [name, text] : kFiles) {
        if (name == fileName) return text;
    }
    return std::nullopt;
}

}  // namespace database
")
# Rewrite only on change, so the library is not rebuilt for nothing.
if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} old)
    if(old STREQUAL source)
        return()
    endif()
endif()
file(WRITE ${OUTPUT} "${source}")
