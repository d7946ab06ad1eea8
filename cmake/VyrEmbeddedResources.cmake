# Compiles resource files into a target as byte arrays with a name lookup
# (EmbeddedResources::getNamedResource), through the project's own resource compiler.
#
#   vyr_add_embedded_resources(<target> NAMESPACE <ns> RESOURCES <file name> <path> ...
#                              [ALIASES <further file name> <file name> ...])
#
# Each resource is a pair: the file name its resource name is formed from, and the path of
# its bytes (so a font from a Debian package can be embedded under the name the system asks for).
# Each alias is a pair too: a further file name whose resource name answers with the bytes of
# the resource of the given file name (the bytes are embedded once).

add_executable(vyr_resource_compiler ${PROJECT_SOURCE_DIR}/tools/resource-compiler/ResourceCompiler.cpp)

function(vyr_add_embedded_resources target)
    cmake_parse_arguments(ARG "" "NAMESPACE" "RESOURCES;ALIASES" ${ARGN})
    list(LENGTH ARG_RESOURCES count)
    math(EXPR odd "${count} % 2")
    if(count EQUAL 0 OR odd)
        message(FATAL_ERROR "vyr_add_embedded_resources: RESOURCES takes pairs of file name and path")
    endif()
    # The further names, gathered under the file name they answer for.
    list(LENGTH ARG_ALIASES alias_count)
    math(EXPR alias_odd "${alias_count} % 2")
    if(alias_odd)
        message(FATAL_ERROR "vyr_add_embedded_resources: ALIASES takes pairs of further file name and file name")
    endif()
    set(unmatched_aliases "")
    if(alias_count GREATER 0)
        math(EXPR alias_last "${alias_count} - 1")
        foreach(i RANGE 0 ${alias_last} 2)
            math(EXPR j "${i} + 1")
            list(GET ARG_ALIASES ${i} alias)
            list(GET ARG_ALIASES ${j} aliased)
            string(MAKE_C_IDENTIFIER "${aliased}" key)
            string(APPEND further_names_${key} "|${alias}")
            list(APPEND unmatched_aliases "${aliased}")
        endforeach()
    endif()

    set(out_dir "${CMAKE_BINARY_DIR}/generated/resources")
    file(MAKE_DIRECTORY "${out_dir}")
    set(manifest_text "")
    set(inputs "")
    set(outputs "${out_dir}/${ARG_NAMESPACE}.h" "${out_dir}/${ARG_NAMESPACE}.cpp")
    math(EXPR last "${count} - 1")
    set(index 0)
    foreach(i RANGE 0 ${last} 2)
        math(EXPR j "${i} + 1")
        list(GET ARG_RESOURCES ${i} file_name)
        list(GET ARG_RESOURCES ${j} path)
        if(NOT EXISTS "${path}")
            message(FATAL_ERROR "Embedded resource ${file_name}: ${path} does not exist (scripts/setup.sh installs the font packages)")
        endif()
        string(MAKE_C_IDENTIFIER "${file_name}" key)
        list(REMOVE_ITEM unmatched_aliases "${file_name}")
        string(APPEND manifest_text "${file_name}|${path}${further_names_${key}}\n")
        list(APPEND inputs "${path}")
        list(APPEND outputs "${out_dir}/${ARG_NAMESPACE}_${index}.cpp")
        math(EXPR index "${index} + 1")
    endforeach()
    if(unmatched_aliases)
        message(FATAL_ERROR "vyr_add_embedded_resources: ALIASES name files that are no resource: ${unmatched_aliases}")
    endif()

    set(manifest "${out_dir}/${ARG_NAMESPACE}.manifest")
    file(CONFIGURE OUTPUT "${manifest}" CONTENT "${manifest_text}")
    set(stamp "${out_dir}/${ARG_NAMESPACE}.stamp")
    add_custom_command(OUTPUT "${stamp}"
        BYPRODUCTS ${outputs}
        COMMAND vyr_resource_compiler "${manifest}" "${out_dir}" ${ARG_NAMESPACE}
        COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
        DEPENDS vyr_resource_compiler "${manifest}" ${inputs}
        COMMENT "Compiling embedded resources"
        VERBATIM)
    add_custom_target(${target}_resources DEPENDS "${stamp}")
    add_dependencies(${target} ${target}_resources)
    target_sources(${target} PRIVATE ${outputs})
    target_include_directories(${target} PUBLIC "${out_dir}")
endfunction()
