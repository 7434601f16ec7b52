# nestiva_idl(TARGET_NAME IDL_FILE [IMPORTS idl_target...])
#
# Runs idlgen on one interface description at build time and makes TARGET_NAME, a static,
# position-independent library of the generated type information whose include directory holds
# the generated headers (Lib.h, LibPtr.h, LibBases.h). IMPORTS names the targets of the descriptions that
# this one imports: their directories are searched and their libraries linked.
function(nestiva_idl target idl)
    cmake_parse_arguments(ARG "" "" "IMPORTS" ${ARGN})
    get_filename_component(idl_path "${idl}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")

    # The output names follow the description's `name "..."`; read it now so the build knows
    # them, and have idlgen check it, so that a change to it is an error, not a stale header.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${idl_path}")
    file(STRINGS "${idl_path}" name_lines REGEX "^[ \t]*name[ \t]+\"[A-Za-z_][A-Za-z0-9_]*\"")
    list(LENGTH name_lines name_count)
    if(NOT name_count EQUAL 1)
        message(FATAL_ERROR "${idl_path}: expected one line 'name \"Lib\";' (found ${name_count})")
    endif()
    string(REGEX REPLACE "^[ \t]*name[ \t]+\"([A-Za-z_][A-Za-z0-9_]*)\".*" "\\1"
           lib "${name_lines}")

    set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_generated")
    file(MAKE_DIRECTORY "${out_dir}")
    set(outputs "${out_dir}/${lib}.h" "${out_dir}/${lib}_typeinfo.cpp" "${out_dir}/${lib}Ptr.h"
        "${out_dir}/${lib}Bases.h")

    set(search_args)
    foreach(imported IN LISTS ARG_IMPORTS)
        get_target_property(imported_idl ${imported} NESTIVA_IDL_FILE)
        if(NOT imported_idl)
            message(FATAL_ERROR "nestiva_idl(${target}): ${imported} is no nestiva_idl target")
        endif()
        get_filename_component(imported_dir "${imported_idl}" DIRECTORY)
        list(APPEND search_args -I "${imported_dir}")
    endforeach()

    add_custom_command(
        OUTPUT ${outputs}
        COMMAND idlgen ${search_args} --expect-name ${lib} --depfile "${out_dir}/${lib}.d"
                -o "${out_dir}" "${idl_path}"
        DEPENDS "${idl_path}" idlgen
        DEPFILE "${out_dir}/${lib}.d"
        COMMENT "Generating ${lib}.h, ${lib}_typeinfo.cpp, ${lib}Ptr.h and ${lib}Bases.h from ${idl}"
        VERBATIM)

    add_library(${target} STATIC ${outputs})
    target_include_directories(${target} PUBLIC "${out_dir}")
    target_link_libraries(${target} PUBLIC nestiva_com ${ARG_IMPORTS})
    # Each module keeps its own copy of the type information it links.
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        NESTIVA_IDL_FILE "${idl_path}")
endfunction()
