# Compiles resource files into a target as byte arrays with a name lookup
# (EmbeddedResources::getNamedResource), through the project's own resource compiler.
#
#   vyr_add_embedded_resources(<target> NAMESPACE <ns> RESOURCES <file name> <path> ...)
#
# Each resource is a pair: the file name its resource name is formed from, and the path of
# its bytes (so a font from a Debian package can be embedded under the name the system asks for).

add_executable(vyr_resource_compiler ${PROJECT_SOURCE_DIR}/tools/resource-compiler/ResourceCompiler.cpp)

function(vyr_add_embedded_resources target)
    cmake_parse_arguments(ARG "" "NAMESPACE" "RESOURCES" ${ARGN})
    list(LENGTH ARG_RESOURCES count)
    math(EXPR odd "${count} % 2")
    if(count EQUAL 0 OR odd)
        message(FATAL_ERROR "vyr_add_embedded_resources: RESOURCES takes pairs of file name and path")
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
        string(APPEND manifest_text "${file_name}|${path}\n")
        list(APPEND inputs "${path}")
        list(APPEND outputs "${out_dir}/${ARG_NAMESPACE}_${index}.cpp")
        math(EXPR index "${index} + 1")
    endforeach()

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
